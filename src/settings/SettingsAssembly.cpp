#include "settings/SettingsAssembly.h"

#include "platform/Paths.h"
#include "platform/host/XdgAutostartLoginItems.h"
#include "platform/sim/SimNativeVuze.h"
#include "settings/InterfaceLanguage.h"
#include "settings/SettingsWindowController.h"
#include "statusmenu/LaunchAtLoginService.h"
#include "statusmenu/NativeVuzePreferencesService.h"
#include "statusmenu/SettingsCoordinator.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>

namespace wrenfold {

SettingsAssembly::SettingsAssembly(Services services) : services_(std::move(services)) {}

SettingsAssembly::~SettingsAssembly() = default;

SettingsCoordinator& SettingsAssembly::settingsCoordinator() {
    if (settingsCoordinator_)
        return *settingsCoordinator_;
    nativeVuze_ = std::make_unique<platform::SimNativeVuze>();
    loginItems_ = std::make_unique<platform::XdgAutostartLoginItems>(services_.paths.autostart(),
                                                                     services_.bundleIdentifier.value_or(""),
                                                                     services_.bundlePath / "wrenfold");
    launchAtLoginService_ =
        std::make_unique<LaunchAtLoginService>(*loginItems_, services_.queues, services_.scheduler);
    auto& vuze = *nativeVuze_;
    const bool present = services_.hasNativeVuze;
    nativeVuzePreferencesService_ = std::make_unique<NativeVuzePreferencesService>(
        false, vuze,
        VuzePreferenceDomain{[&vuze, present] { return present && vuze.synchronizes(); },
                             [&vuze](const std::string& key) { return vuze.value(key); }},
        // This desktop has no settings pane of the Vuze to open.
        [](const std::string&) { return false; }, services_.queues, services_.scheduler, present);
    settingsCoordinator_ = std::make_unique<SettingsCoordinator>(
        services_.settings, *launchAtLoginService_, *nativeVuzePreferencesService_,
        &services_.updateService(), services_.feedbackSubmitter(),
        SettingsCoordinator::AppIdentity{.shortVersion = services_.session.version,
                                         .buildNumber = services_.session.build,
                                         .bundlePath = services_.bundlePath,
                                         .systemVersion = services_.session.operatingSystem,
                                         .language = "en"});
    settingsCoordinator_->hotKeyRegistrar = services_.registerHotKey;
    return *settingsCoordinator_;
}

void SettingsAssembly::refreshLaunchAtLoginState() {
    if (settingsCoordinator_)
        settingsCoordinator_->refreshLaunchAtLoginState();
}

void SettingsAssembly::showSettings() {
    settingsWindowController().show();
}

SettingsWindowController& SettingsAssembly::settingsWindowController() {
    if (settingsWindowController_)
        return *settingsWindowController_;
    SettingsWindowServices services{
        .clock = services_.clock,
        .scheduler = services_.scheduler,
        .defaults = services_.defaults,
        .environment = services_.environment,
        .screens = services_.screens,
        .pointer = services_.pointer,
        .issueLog = &services_.issueLog(),
        .zone = QTimeZone::systemTimeZone(),
        .bundleLocalization = "en",
        .appDisplayName = services_.appDisplayName,
        .copyToPasteboard =
            [](const std::string& text) {
                QGuiApplication::clipboard()->setText(QString::fromStdString(text));
            },
        .chooseAttachmentFiles =
            [] {
                QFileDialog dialog(nullptr, QCoreApplication::translate(
                                                "Settings", "Choose screenshots or screen recordings to "
                                                            "send with your feedback."));
                dialog.setFileMode(QFileDialog::ExistingFiles);
                dialog.setNameFilter(QStringLiteral("*.png *.jpg *.jpeg *.gif *.heic *.mov *.mp4"));
                dialog.setLabelText(QFileDialog::Accept, QCoreApplication::translate("Settings", "Attach"));
                std::vector<std::filesystem::path> files;
                if (dialog.exec() == QDialog::Accepted) {
                    for (const auto& file : dialog.selectedFiles())
                        files.emplace_back(file.toStdString());
                }
                return files;
            },
        .relaunch =
            [launcher = services_.launcher, program = services_.bundlePath / "wrenfold",
             quit = services_.requestTermination] { InterfaceLanguage::relaunch(launcher, program, quit); },
        .scrollReversalReachesAnyDevice = services_.scrollReversalReachesAnyDevice,
    };
    settingsWindowController_ = std::make_unique<SettingsWindowController>(
        std::move(services), services_.settings, settingsCoordinator(), services_.showWelcomeGuide,
        services_.collectDiagnostics());
    return *settingsWindowController_;
}

} // namespace wrenfold

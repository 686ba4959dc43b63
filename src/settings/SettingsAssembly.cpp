#include "app/AppDelegate.h"

#include "diagnostics/IssueLog.h"
#include "settings/InterfaceLanguage.h"
#include "settings/SettingsWindowController.h"
#include "statusmenu/SettingsCoordinator.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>

namespace wrenfold {

void AppDelegate::showSettings() {
    settingsWindowController().show();
}

SettingsWindowController& AppDelegate::settingsWindowController() {
    if (settingsWindowController_)
        return *settingsWindowController_;
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    SettingsWindowServices services{
        .clock = services_.clock,
        .scheduler = services_.scheduler,
        .defaults = services_.defaults,
        .environment = services_.environment,
        .screens = services_.screens,
        .pointer = services_.pointer,
        .issueLog = &issueLog(),
        .zone = QTimeZone::systemTimeZone(),
        .bundleLocalization = "en",
        .appDisplayName =
            [weak](const std::string& bundleID) {
                const auto self = weak.lock();
                return self ? self->appDisplayName(bundleID) : bundleID;
            },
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
            [weak] {
                if (const auto self = weak.lock())
                    InterfaceLanguage::relaunch(self->services_.launcher,
                                                self->services_.bundlePath / "wrenfold",
                                                [self] { self->requestTermination(); });
            },
    };
    settingsWindowController_ = std::make_unique<SettingsWindowController>(
        std::move(services), *settingsStore_, settingsCoordinator(),
        [weak] {
            if (const auto self = weak.lock())
                self->showWelcomeWindow();
        },
        collectDiagnostics());
    return *settingsWindowController_;
}

} // namespace wrenfold

#include "feedback/FeedbackAssembly.h"

#include "appearance/AppAppearance.h"
#include "appearance/icons/AppIconResolver.h"
#include "appearance/icons/IconBitmapCache.h"
#include "feedback/DebugConsoleWindow.h"
#include "feedback/DiagnosticsCollector.h"
#include "feedback/FeedbackEndpoint.h"
#include "feedback/WebsiteFeedbackSubmitter.h"
#include "panels/DiagnosticVisibilityRecorder.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/DispatchQueue.h"
#include "platform/DisplayPreferences.h"
#include "platform/Displays.h"
#include "platform/Screens.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"
#include "runtime/AppRuntime.h"
#include "runtime/DebugRuntimeState.h"
#include "stores/AppSettingsStore.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace wrenfold {

namespace {

// The version line the report and feedback carry: "1.2 (34)", or the version alone.
std::optional<std::string> versionLine(const SessionInfo& session) {
    if (!session.version) {
        return std::nullopt;
    }
    return session.build ? *session.version + " (" + *session.build + ")" : *session.version;
}

// The icon of an application without the strips' icons.
QImage genericIcon(int pixels) {
    const auto bitmap = IconBitmapCache::rasterize(AppIconResolver::genericApplicationIcon(), pixels, 1);
    return bitmap && !bitmap->isEmpty() ? bitmap->representations.front() : QImage();
}

// The scale the toolkit draws a display at (an X11 screen is named after its output, as the display is);
// the display's own where no screen of that name shows.
double displayScale(const platform::Display& display) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->name().toStdString() == display.uuid)
            return screen->devicePixelRatio();
    return display.backingScaleFactor;
}

} // namespace

FeedbackAssembly::FeedbackAssembly(Services services) : services_(std::move(services)) {}

FeedbackAssembly::~FeedbackAssembly() = default;

std::vector<DiagnosticUnit> FeedbackAssembly::diagnosticUnits() const {
    std::vector<DiagnosticUnit> units;
    const auto* taskbars = services_.taskbars ? services_.taskbars() : nullptr;
    if (taskbars == nullptr || services_.screens == nullptr) {
        return units;
    }
    const auto screens = services_.screens->screens();
    const auto mainIndex = services_.screens->mainScreenIndex().value_or(0);
    for (const auto& unit : taskbars->units()) {
        const auto& coordinator = *unit.coordinator;
        DiagnosticUnit line{.surfaceID = coordinator.stripSurfaceID(),
                            .screen = std::nullopt,
                            .visible = coordinator.panelsAreVisible(),
                            .hideReasons = {},
                            .fullscreenVerdict = coordinator.diagnosticFullscreenVerdict(),
                            .fullscreenSource = std::nullopt};
        // Until a unit decides anything about full screen, its source reads as unknown.
        if (coordinator.diagnosticFullscreenSource() != "not recorded")
            line.fullscreenSource = coordinator.diagnosticFullscreenSource();
        if (const auto* panel = coordinator.dockPanel()) {
            if (const auto screen = coordinator.screen(*panel)) {
                const bool isMain = mainIndex < screens.size() && screens[mainIndex] == *screen;
                line.screen = DiagnosticUnit::Screen{screen->uuid, screen->frame, isMain};
            }
        }
        for (const auto reason : coordinator.visibilityState().hideReasons) {
            line.hideReasons.emplace_back(diagnosticName(reason));
        }
        units.push_back(std::move(line));
    }
    return units;
}

std::vector<std::string> FeedbackAssembly::visibilityChangeLines() const {
    std::vector<std::string> lines;
    const auto* recorder = services_.visibilityRecorder ? services_.visibilityRecorder() : nullptr;
    if (!recorder)
        return lines;
    for (const auto& change : recorder->history().changes)
        lines.push_back(diagnosticVisibilityChangeLine(change));
    return lines;
}

void FeedbackAssembly::showDebugConsole() {
    if (!debugWindow_) {
        auto& runtime = services_.runtime();
        DebugConsoleWindow::IconProvider icons = [](const std::string&, int pixels, bool) {
            return genericIcon(pixels);
        };
        if (services_.icons) {
            // The strips' icons are drawn at two pixels a point.
            icons = [chipIcons = services_.icons()](const std::string& key, int pixels, bool) {
                return chipIcons(key, pixels / 2.0);
            };
        }
        debugWindow_ = std::make_unique<DebugConsoleWindow>(runtime, runtime.debugState(), std::move(icons));
        if (services_.followIconChanges) {
            services_.followIconChanges(*debugWindow_, [console = debugWindow_.get()] { console->update(); });
        }
        // Centred on the main display.
        const auto displays = services_.displays.displays();
        if (!displays.empty()) {
            const auto& frame = displays.front().frame;
            debugWindow_->move(static_cast<int>(frame.midX() - DebugConsoleWindow::kWidth / 2.0),
                               static_cast<int>(frame.midY() - DebugConsoleWindow::kHeight / 2.0));
        }
        platform::Logger(services_.log, "feedback").info("debug console opened");
    }
    debugWindow_->show();
    debugWindow_->raise();
    debugWindow_->activateWindow();
}

FeedbackSubmitting* FeedbackAssembly::feedbackSubmitter() {
    if (!feedbackSubmitter_ && services_.httpClient != nullptr) {
        feedbackPool_ =
            services_.queues.make("com.ostrel.wrenfold.v2.feedback", platform::QueueKind::concurrent,
                                  platform::QualityOfService::userInitiated);
        const platform::Logger logger(services_.log, "feedback");
        feedbackSubmitter_ = std::make_unique<WebsiteFeedbackSubmitter>(
            WebsiteFeedbackSubmitter::Services{*services_.httpClient, *feedbackPool_, services_.scheduler},
            FeedbackEndpoint::resolve(services_.defaults, logger));
    } else if (!feedbackSubmitter_ && !feedbackOffLogged_) {
        feedbackOffLogged_ = true;
        platform::Logger(services_.log, "feedback")
            .notice("[feedback] no HTTP client: feedback cannot be sent");
    }
    return feedbackSubmitter_.get();
}

FeedbackAssembly::CollectDiagnostics FeedbackAssembly::collectDiagnostics() {
    if (!diagnosticsCollector_) {
        diagnosticsCollector_ = std::make_unique<DiagnosticsCollector>(
            DiagnosticsCollector::Services{services_.clock, services_.scheduler, services_.queues,
                                           services_.workspace, services_.windowServer,
                                           services_.accessibility, services_.home},
            [this, token = lifetime_.token()]() -> std::optional<DiagnosticsCollector::Sources> {
                if (!token.isAlive()) {
                    return std::nullopt;
                }
                DiagnosticEnvironmentInputs environment{
                    .appVersion = versionLine(services_.session),
                    .systemVersion = services_.session.operatingSystem,
                    .hardwareModel = services_.hardwareModel,
                    .language = services_.interfaceLanguage,
                    .darkAppearance = colorScheme(QGuiApplication::palette()) == ColorScheme::dark,
                    .appearanceFixed = services_.settings.appearanceMode() != AppearanceMode::system,
                    .reduceTransparency = false,
                    .increaseContrast = false,
                    .screens = {},
                    .glass = {}};
                if (services_.displayPreferences) {
                    const auto options = services_.displayPreferences->accessibilityDisplayOptions();
                    environment.increaseContrast = options.highContrast;
                    environment.reduceMotion = options.reduceMotion;
                }
                for (const auto& display : services_.displays.displays())
                    environment.screens.push_back(diagnosticScreen(display, displayScale(display)));
                std::optional<std::vector<std::string>> selection;
                if (const auto languages = services_.defaults.arrayForKey("AppleLanguages")) {
                    selection.emplace();
                    for (const auto& language : *languages) {
                        const auto* text = language.getIf<std::string>();
                        if (text == nullptr) {
                            selection.reset();
                            break;
                        }
                        selection->push_back(*text);
                    }
                }
                return DiagnosticsCollector::Sources{
                    .runtime = services_.runtime(),
                    .settings = services_.settings,
                    .keptApps = services_.keptApps,
                    .drawer = services_.drawer,
                    .messagingApps = services_.messagingApps,
                    .issueLog = services_.issueLog(),
                    .appNames = services_.appNames,
                    .environment = std::move(environment),
                    .pinnedFolderCount = services_.pinnedFolderCount ? services_.pinnedFolderCount() : 0,
                    .languageSelection = std::move(selection),
                    .finderAutomation = services_.finderAutomation,
                    .units = diagnosticUnits(),
                    .visibilityChangeLines = visibilityChangeLines()};
            });
    }
    return
        [this, token = lifetime_.token()](bool includeTitles, std::function<void(std::string)> completion) {
            if (token.isAlive()) {
                diagnosticsCollector_->collect(includeTitles, std::move(completion));
            }
        };
}

} // namespace wrenfold

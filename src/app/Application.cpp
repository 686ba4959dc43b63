#include "app/Application.h"

#include "app/AppDelegate.h"
#include "app/LaunchEnvironmentScrub.h"
#include "feedback/FeedbackAssembly.h"
#include "model/FinderTrashWindows.h"

#include "platform/BundleIdentifiers.h"
#include "platform/DesktopApplications.h"
#include "platform/DesktopRoles.h"
#include "platform/LibraryFilesMove.h"
#include "platform/Paths.h"
#include "platform/SystemLog.h"
#include "platform/ThemeNameDesktopAppearance.h"
#include "platform/host/DesktopApplicationsModule.h"
#include "platform/host/DesktopTrashNames.h"
#include "platform/host/FileUserDefaults.h"
#include "platform/host/HardwareModel.h"
#include "platform/host/HostAllocatorPages.h"
#include "platform/host/HostAppIcons.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFileIcons.h"
#include "platform/host/HostFileOpener.h"
#include "platform/host/HostPointer.h"
#include "platform/host/HostProcessLauncher.h"
#include "platform/host/HostProcessRunner.h"
#include "platform/host/HostProcesses.h"
#include "platform/host/HostRecentDocuments.h"
#include "platform/host/HostScreens.h"
#include "platform/host/HostThreadSchedule.h"
#include "platform/host/HttpClientModule.h"
#include "platform/host/IconTheme.h"
#include "platform/host/InotifyDirectoryEvents.h"
#include "platform/host/LazyHttpClient.h"
#include "platform/host/MountTableVolumes.h"
#include "platform/host/OperatingSystemVersion.h"
#include "platform/host/ProcessEnvironment.h"
#include "platform/host/QtAppActivation.h"
#include "platform/host/QtScheduler.h"
#include "platform/host/SemaphoreCompletions.h"
#include "platform/host/StderrSystemLog.h"
#include "platform/host/ThreadDispatchQueues.h"
#include "platform/host/X11ClaimedTimes.h"
#include "platform/host/X11PanelWindowRoles.h"
#include "platform/host/XdgDataDirectories.h"
#include "platform/host/dbus/AtspiWindowLocations.h"
#include "platform/host/dbus/DBusFileManagerItems.h"
#include "platform/host/dbus/DBusLauncherBadges.h"
#include "platform/host/dbus/DBusLogindSessionEvents.h"
#include "platform/host/portal/PortalDesktopAppearance.h"
#include "platform/host/sound/CanberraSound.h"
#include "platform/sim/RecordingPanelWindowRoles.h"
#include "platform/sim/SimAppIcons.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDesktopSettings.h"
#include "platform/sim/SimHotKeys.h"
#include "platform/sim/SimProgramCopies.h"
#include "platform/sim/SimScreens.h"
#include "platform/ui/SymbolFont.h"
#include "platform/ui/UiFont.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11DesktopSettings.h"
#include "platform/x11/X11EventTaps.h"
#include "platform/x11/X11PointerState.h"
#include "platform/x11/X11Seed.h"

#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QSystemTrayIcon>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace wrenfold {

namespace {
int signalPipe[2] = {-1, -1};

std::expected<platform::SimScenario, platform::ScenarioError> builtInScenario() {
    QFile file(QStringLiteral(":/scenarios/demo.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::unexpected(platform::ScenarioError{platform::ScenarioError::Kind::unreadable,
                                                       "the built-in demo is missing from the executable",
                                                       0,
                                                       0,
                                                       {}});
    }
    const QByteArray text = file.readAll();
    return platform::SimScenario::parse(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

sigset_t quitSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

// The alerts' English texts are the keys of their translations; texts made with names pass unchanged.
QString alertText(const std::string& text) {
    return QCoreApplication::translate("Alert", text.c_str());
}

void forwardSignal(int signal) {
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] auto written = ::write(signalPipe[0], &byte, 1);
}
} // namespace

Application::Application()
    : environment_(std::make_unique<platform::ProcessEnvironment>()),
      clock_(std::make_unique<platform::HostClock>()),
      log_(std::make_unique<platform::StderrSystemLog>(*clock_)),
      scheduler_(std::make_unique<platform::QtScheduler>()),
      allocatorPages_(std::make_unique<platform::HostAllocatorPages>()),
      mainThreadSchedule_(std::make_unique<platform::HostThreadSchedule>()),
      queues_(std::make_unique<platform::ThreadDispatchQueues>(allocatorPages_.get())) {
    // Before the scrub takes the locale's variables away: the file manager titles its Trash window in the
    // user's language.
    addTrashDisplayNames(platform::desktopTrashNames(*environment_));
    LaunchEnvironmentScrub::unsetInheritedTerminalVariables(*environment_);
    paths_ = std::make_unique<platform::Paths>(platform::Paths::fromEnvironment(*environment_));
    // Before anything reads settings or opens a log.
    platform::moveLibraryFiles(*paths_, *log_);
    defaults_ = std::make_unique<platform::FileUserDefaults>(paths_->preferences(), *log_,
                                                             platform::FileUserDefaults::Writes::background);
    platform::setSymbolLog(log_.get());
}

Application::~Application() {
    // The icons go before the desktop that tells them of windows' new icons.
    if (x11Desktop_)
        x11Desktop_->observeIconChanges({});
    platform::setSymbolLog(nullptr);
}

std::expected<void, std::string> Application::startDesktop(const QString& scenarioFile) {
    auto scenario =
        scenarioFile.isEmpty() ? builtInScenario() : platform::SimScenario::load(scenarioFile.toStdString());
    if (!scenario)
        return std::unexpected(scenario.error().describe());

    desktop_ = std::make_unique<platform::SimDesktop>(*clock_, *scheduler_);
    scenarioRun_ = scenario->apply(*desktop_, *scheduler_);
    platform::Logger(*log_, "app")
        .info("[scenario] {}: {} displays, {} applications, {} windows, {} timeline events",
              {scenarioFile.isEmpty() ? platform::pub("built-in demo")
                                      : platform::priv(scenarioFile.toStdString()),
               platform::pub(std::to_string(scenario->displayCount())),
               platform::pub(std::to_string(scenario->applicationCount())),
               platform::pub(std::to_string(scenario->windowCount())),
               platform::pub(std::to_string(scenario->eventCount()))});

    screens_ = std::make_unique<platform::SimScreens>(desktop_->displays(), desktop_->workspace());
    desktopSettings_ = std::make_unique<platform::SimDesktopSettings>();
    // The desktop's applications are simulated, and so are their bundles and icons.
    appIcons_ = std::make_unique<platform::SimAppIcons>(&desktop_->workspace());
    simHotKeys_ = std::make_unique<platform::SimHotKeys>();
    // The simulated desktop's copies of the program are its own simulated applications.
    simProgramCopies_ = std::make_unique<platform::SimProgramCopies>(
        desktop_->workspace(), desktop_->processes().currentPid(), std::string(platform::kBundleIdentifier));
    launchDelegate({desktop_->workspace(), desktop_->accessibility(), desktop_->windowServer(),
                    desktop_->displays(), desktop_->processes(), *simHotKeys_, *simProgramCopies_});
    return {};
}

std::expected<void, std::string> Application::startX11Desktop(std::unique_ptr<platform::x11::X11Seed> seed) {
    // The bundled fonts load on a thread of their own, with fontconfig's reading of the system's fonts that
    // comes first, begun before the roles' round trips: nothing before the panels draws text.
    auto fonts = std::async(std::launch::async, [] {
        platform::HostAllocatorPages::useThreadCache();
        platform::ui::UiFont::load();
        platform::loadSymbolFont();
    });
    // The panels' roles next: their reading of the other docks' bands then waits for the X server beside
    // the desktop's first reading rather than after it.
    panelWindowRoles_ = platform::X11PanelWindowRoles::forApplication();
    auto processes = std::make_unique<platform::HostProcesses>();
    const platform::ProcessSignals* signals = processes.get();
    processes_ = std::move(processes);
    // The start times of the windows' processes are read and kept meanwhile, on the seed's side: the desktop
    // asks for each as it admits the applications, and the taskbar as it first sweeps them.
    seed->askStartTimes(*processes_);
    screens_ = std::make_unique<platform::HostScreens>();
    // Without a connection of its own the settings stay empty: the look falls back to the toolkit's.
    if (auto settings = platform::X11DesktopSettings::open(nullptr, *scheduler_, *log_)) {
        desktopSettings_ = std::move(*settings);
    } else {
        desktopSettings_ = std::make_unique<platform::SimDesktopSettings>();
        platform::Logger(*log_, "app")
            .error("[desktop] the desktop's settings are not read: {}", {platform::pub(settings.error())});
    }
    // The user's icon theme is the settings manager's; without one, the toolkit's guess. Its themes' index
    // files are read on a thread of their own meanwhile.
    auto iconTheme =
        std::async(std::launch::async, [bases = platform::IconTheme::baseDirectories(*environment_),
                                        pixmaps = platform::IconTheme::pixmapDirectories(*environment_),
                                        name = desktopSettings_->text(platform::kIconThemeNameSetting)
                                                   .value_or(QIcon::themeName().toStdString())] {
            platform::HostAllocatorPages::useThreadCache();
            return platform::IconTheme(bases, pixmaps, name);
        });
    auto hostPointer = std::make_unique<platform::HostPointer>();
    auto sessionEvents = hostPointer->sessionEvents(*scheduler_);
    pointer_ = std::move(hostPointer);
    eventTaps_ = std::make_unique<platform::X11EventTaps>(
        std::string(), *scheduler_, *log_, paths_->applicationSupport() / "Reversed Wheels.json");
    // The folder a file manager's window shows, as it tells the accessibility bus (asked only when a preview
    // needs it, on the preview's queue).
    windowLocations_ = std::make_unique<platform::AtspiWindowLocations>(QDBusConnection::sessionBus(), *log_);
    // What the delegate shares with the other desktops needs none of what is still being read (the windows):
    // made meanwhile, rather than after them on the way to the first panel. So is the system bus's
    // connection, which logind's listener takes after the desktop.
    makeSharedServices();
    QDBusConnection::systemBus();
    // The portal's colour scheme first, then GSettings' (its colour scheme, else its theme's name), else the
    // theme's name in the XSETTINGS; without any the appearance follows Qt's own theme.
    // Asked before the desktop entries are read, whose module the GSettings reading also loads.
    std::vector<std::unique_ptr<platform::DesktopAppearance>> appearances;
    auto answers = platform::askDesktopAppearance(
        QDBusConnection::sessionBus(),
        [directory =
             QCoreApplication::applicationDirPath()]() -> std::unique_ptr<platform::DesktopAppearance> {
            auto settings = platform::loadDesktopAppearanceModule(directory);
            return settings ? std::move(*settings) : nullptr;
        });
    if (answers.portal)
        appearances.push_back(std::move(answers.portal));
    else
        platform::Logger(*log_, "app")
            .info("[appearance] no settings portal; the theme's name is followed", {});
    if (answers.other)
        appearances.push_back(std::move(answers.other));
    appearances.push_back(std::make_unique<platform::ThemeNameDesktopAppearance>(*desktopSettings_));
    desktopAppearance_ = std::make_unique<platform::FirstPreferenceDesktopAppearance>(std::move(appearances));
    // The desktop entries name the applications, and say which of them are the file manager and the
    // messaging applications, before any store reads those roles. Without them applications are named after
    // their windows' classes, and no application has a role.
    if (auto loaded = platform::loadDesktopApplicationsModule(QCoreApplication::applicationDirPath(),
                                                              platform::xdgDataDirectories(*environment_))) {
        desktopApplications_ = std::move(*loaded);
        platform::setDesktopRoles(platform::DesktopRoles::of(*desktopApplications_));
    } else {
        platform::setDesktopRoles({});
        platform::Logger(*log_, "app")
            .error("[desktop] no desktop entries are read: {}", {platform::pub(loaded.error())});
    }
    // The panels need not wait for the windows' facts: the desktop takes them in once read.
    auto connected = platform::X11Desktop::connectBeforeTheWindows(
        std::move(seed),
        {*scheduler_, *processes_, *log_, desktopApplications_.get(), signals, windowLocations_.get()});
    if (!connected)
        return std::unexpected(connected.error());
    x11Desktop_ = std::move(*connected);
    auto hostIcons = std::make_unique<platform::HostAppIcons>(
        iconTheme.get(), platform::HostAppIcons::kDefaultIconSize,
        [desktop = x11Desktop_.get()](std::string_view bundleIdentifier) {
            return desktop->applicationIcon(bundleIdentifier);
        },
        paths_->applicationSupport() / "Window Icons",
        queues_->make(std::string(platform::kBundleIdentifier) + ".window-icons", platform::QueueKind::serial,
                      platform::QualityOfService::utility));
    x11Desktop_->observeIconChanges([icons = hostIcons.get()](const std::string& bundleIdentifier) {
        icons->runningIconChanged(bundleIdentifier);
    });
    appIcons_ = std::move(hostIcons);
    platform::Logger(*log_, "app").info("[desktop] the X11 session", {});
    launcherBadges_ = platform::DBusLauncherBadges::listen(QDBusConnection::sessionBus(), *log_);
    fileManagerItems_ =
        std::make_unique<platform::DBusFileManagerItems>(QDBusConnection::sessionBus(), *log_);
    sessionEvents_ = platform::DBusLogindSessionEvents::listen(
        QDBusConnection::systemBus(), static_cast<std::uint32_t>(QCoreApplication::applicationPid()), *log_);
    if (auto preferences = platform::loadDisplayPreferencesModule(QCoreApplication::applicationDirPath()))
        displayPreferences_ = std::move(*preferences);
    else
        platform::Logger(*log_, "app")
            .error("[desktop] the display settings are not read: {}", {platform::pub(preferences.error())});
    // Without the session's clicks, window lift sees no zoom toggle; it works on otherwise.
    const auto clicksUnseen = [log = log_.get()](const std::string& why) {
        platform::Logger(*log, "app").error("[desktop] clicks are not seen: {}", {platform::pub(why)});
    };
    // The session's presses and Escape reach the pointer's global monitors: a click on another
    // application's window or the desktop closes what a click elsewhere closes.
    platform::X11PointerState* clicks = nullptr;
    if (auto opened = platform::X11PointerState::open(std::string(), *pointer_, std::move(sessionEvents),
                                                      platform::X11PointerState::Hearing::later)) {
        (*opened)->followMaximizes(*x11Desktop_);
        clicks = opened->get();
        pointerState_ = std::move(*opened);
    } else
        clicksUnseen(opened.error());
    fonts.get();
    launchDelegate({x11Desktop_->workspace(), x11Desktop_->accessibility(), x11Desktop_->windowServer(),
                    x11Desktop_->displays(), *processes_, x11Desktop_->hotKeys(),
                    x11Desktop_->programCopies(), false,
                    [desktop = x11Desktop_.get()](std::function<void()> then) {
                        desktop->whenWindowsListed(std::move(then));
                    }});
    // The session's presses from the panels' first map on, when the user can first reach them: asked before,
    // the server's walk of every window of the desktop for the selection came on the way to the map.
    if (clicks)
        clicks->hearPressesSoon(clicksUnseen);
    // The panels' map requests are out: the facts of a desktop of many windows, held back until now, follow.
    x11Desktop_->readTheWindows();
    return {};
}

void Application::makeSharedServices() {
    if (activation_)
        return;
    // The guide and the panels are real Qt windows, so the application is active when the user brings one
    // of them to the front.
    activation_ = std::make_unique<platform::QtAppActivation>();
    recentDocuments_ = std::make_unique<platform::HostRecentDocuments>(
        platform::HostRecentDocuments::defaultFile(*environment_, *paths_));
    directoryEvents_ = std::make_unique<platform::InotifyDirectoryEvents>(*scheduler_);
    fileIcons_ = std::make_unique<platform::HostFileIcons>();
    processRunner_ = std::make_unique<platform::HostProcessRunner>();
    volumes_ = std::make_unique<platform::MountTableVolumes>(*scheduler_, *processRunner_,
                                                             platform::MountTableVolumes::Options{});
    completions_ = std::make_unique<platform::SemaphoreCompletions>();
    if (!pointer_)
        pointer_ = std::make_unique<platform::HostPointer>();
    // On an X server the panels are docks with a reserved band; elsewhere what they ask for is only kept.
    // (The X11 session's start made them already.)
    if (!panelWindowRoles_)
        panelWindowRoles_ = platform::X11PanelWindowRoles::forApplication();
    if (!panelWindowRoles_)
        panelWindowRoles_ = std::make_unique<platform::RecordingPanelWindowRoles>();
    claimedTimes_ = platform::X11ClaimedTimes::forApplication(*log_);
    httpClient_ = std::make_unique<platform::LazyHttpClient>(
        [] { return platform::loadHttpClientModule(QCoreApplication::applicationDirPath()); }, *scheduler_,
        *log_);
    launcher_ = std::make_unique<platform::HostProcessLauncher>();
    sound_ = std::make_unique<platform::CanberraSound>(*log_);
}

void Application::launchDelegate(const Desktop& desktop) {
    makeSharedServices();
    // What nothing on the desktop opens is said, never dropped: a window of its own, so the menu or pop-up
    // that asked is not held up.
    fileOpener_ = std::make_unique<platform::HostFileOpener>(
        desktopApplications_.get(), [](const std::filesystem::path& file, const std::string& reason) {
            auto* alert =
                new QMessageBox(QMessageBox::Warning, QStringLiteral("Wrenfold"),
                                QCoreApplication::translate("Application", "Can’t open “%1”")
                                    .arg(QString::fromStdString(
                                        file.filename().empty() ? file.string() : file.filename().string())),
                                QMessageBox::NoButton);
            alert->addButton(alertText("OK"), QMessageBox::AcceptRole);
            alert->setInformativeText(QString::fromStdString(reason));
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->show();
        });
    const auto version = QCoreApplication::applicationVersion().toStdString();
    delegate_ = std::make_shared<AppDelegate>(AppDelegate::Services{
        .clock = *clock_,
        .scheduler = *scheduler_,
        .queues = *queues_,
        .environment = *environment_,
        .log = *log_,
        .defaults = *defaults_,
        .paths = *paths_,
        .workspace = desktop.workspace,
        .accessibility = desktop.accessibility,
        .windowServer = desktop.windowServer,
        .displays = desktop.displays,
        .processes = desktop.processes,
        .hotKeys = desktop.hotKeys,
        .activation = *activation_,
        .bundlePath = QCoreApplication::applicationDirPath().toStdString(),
        .bundleIdentifier = std::string(platform::kBundleIdentifier),
        .session = {version.empty() ? std::nullopt : std::optional(version), std::nullopt,
                    platform::operatingSystemVersion()},
        .printLine = [](const std::string& line) { std::printf("%s\n", line.c_str()); },
        .quit = [] { QCoreApplication::quit(); },
        .recentDocuments = recentDocuments_.get(),
        .fileOpener = fileOpener_.get(),
        .directoryEvents = directoryEvents_.get(),
        .fileIcons = fileIcons_.get(),
        .volumes = volumes_.get(),
        .completions = completions_.get(),
        .screens = screens_.get(),
        .pointer = pointer_.get(),
        .pointerState = pointerState_.get(),
        .panelWindowRoles = panelWindowRoles_.get(),
        .httpClient = httpClient_.get(),
        .hasSystemTray = [] { return QSystemTrayIcon::isSystemTrayAvailable(); },
        .presentAlert =
            [](const std::string& title, const std::string& message) {
                QMessageBox alert(QMessageBox::Warning, alertText(title), alertText(title));
                alert.addButton(alertText("OK"), QMessageBox::AcceptRole);
                alert.setInformativeText(alertText(message));
                alert.exec();
            },
        .eventTaps = eventTaps_.get(),
        .appIcons = appIcons_.get(),
        .launcher = launcher_.get(),
        .confirmAlert =
            [](const std::string& message, const std::string& informative, const std::string& button) {
                QMessageBox alert(QMessageBox::NoIcon, alertText(message), alertText(message));
                alert.setInformativeText(alertText(informative));
                QPushButton* confirm = alert.addButton(alertText(button), QMessageBox::DestructiveRole);
                // Qt's own button texts are not translated here: the tables carry the program's.
                alert.setEscapeButton(alert.addButton(alertText("Cancel"), QMessageBox::RejectRole));
                alert.exec();
                return alert.clickedButton() == confirm;
            },
        .desktopAppearance = desktopAppearance_.get(),
        .hasNativeVuze = desktop.hasNativeVuze,
        .allocatorPages = allocatorPages_.get(),
        .mainThreadSchedule = mainThreadSchedule_.get(),
        .programCopies = &desktop.programCopies,
        .launcherBadges = launcherBadges_.get(),
        .fileManagerItems = fileManagerItems_.get(),
        .sound = sound_.get(),
        .hardwareModel = platform::hardwareModel(),
        .displayPreferences = displayPreferences_.get(),
        .desktopSettings = desktopSettings_.get(),
        .sessionEvents = sessionEvents_.get(),
        .whenWindowsListed = desktop.whenWindowsListed});
    delegate_->finishLaunching();
}

void Application::holdQuitSignals() {
    const sigset_t set = quitSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void Application::installSignalHandlers() {
    // Whatever happens here, the held signals are let through at the end (also when the process was started
    // with them blocked): those that came meanwhile arrive now, with the handlers in place.
    const struct Release {
        ~Release() {
            const sigset_t set = quitSignals();
            ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        }
    } release;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        platform::Logger(*log_, "app").error("[signals] cannot create the signal pipe");
        return;
    }
    // A handler must never block: with the pipe full, a further signal is dropped, one quit being enough.
    ::fcntl(signalPipe[0], F_SETFL, ::fcntl(signalPipe[0], F_GETFL) | O_NONBLOCK);
    signalNotifier_ = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
    QObject::connect(signalNotifier_.get(), &QSocketNotifier::activated, signalNotifier_.get(), [this] {
        char byte = 0;
        [[maybe_unused]] auto got = ::read(signalPipe[1], &byte, 1);
        platform::Logger(*log_, "app")
            .info("[signals] received signal {}, quitting", {platform::pub(std::to_string(byte))});
        // A quit request like any other: the delegate may hold it until moved windows are back.
        if (delegate_)
            delegate_->requestTermination();
        else
            QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal ends the program like a quit request, so pending work is written first.
    sigaction(SIGHUP, &action, nullptr);
}

void Application::showDebugConsole() {
    if (delegate_)
        delegate_->feedback().showDebugConsole();
}

int Application::run() {
    platform::Logger(*log_, "app").info("[launch] wrenfold started");
    const int status = QCoreApplication::exec();
    if (delegate_)
        delegate_->willTerminate();
    platform::Logger(*log_, "app").info("[terminate] wrenfold stopped");
    return status;
}

} // namespace wrenfold

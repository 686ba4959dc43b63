#include "platform/x11/X11DesktopState.h"

#include <algorithm>
#include <csignal>

namespace wrenfold::platform {

namespace {
// How long a launch may take to show its first window before its completion runs anyway.
constexpr TimeInterval kLaunchWait = 10;
// How often a launch that has not shown a window yet looks whether its process still runs.
constexpr TimeInterval kLaunchExitPoll = 0.1;
} // namespace

std::optional<std::vector<xcb_window_t>>
X11Desktop::WorkspaceService::windowsOfLive(const RunningApplication& application) const {
    std::lock_guard lock(state_.mutex);
    const auto* app = state_.application(application.pid);
    if (!app || app->info.instance != application.instance)
        return std::nullopt;
    std::vector<xcb_window_t> windows;
    for (const auto* facts : state_.windowsOf(application.pid))
        windows.push_back(facts->id);
    return windows;
}

std::vector<RunningApplication> X11Desktop::WorkspaceService::runningApplications() const {
    std::lock_guard lock(state_.mutex);
    std::vector<RunningApplication> list;
    for (const auto& [pid, app] : state_.applications)
        list.push_back(state_.snapshot(app));
    std::ranges::sort(list, {}, &RunningApplication::instance);
    return list;
}

std::optional<RunningApplication> X11Desktop::WorkspaceService::runningApplication(Pid pid) const {
    std::lock_guard lock(state_.mutex);
    if (const auto* app = state_.application(pid))
        return state_.snapshot(*app);
    return std::nullopt;
}

std::vector<RunningApplication>
X11Desktop::WorkspaceService::runningApplications(std::string_view bundleIdentifier) const {
    auto list = runningApplications();
    std::erase_if(list,
                  [&](const RunningApplication& app) { return app.bundleIdentifier != bundleIdentifier; });
    return list;
}

const X11Desktop::State::Application* X11Desktop::WorkspaceService::frontmost() const {
    if (!state_.active)
        return nullptr;
    const auto pid = state_.clients.applicationOf(*state_.active);
    return pid ? state_.application(*pid) : nullptr;
}

std::optional<RunningApplication> X11Desktop::WorkspaceService::frontmostApplication() const {
    std::lock_guard lock(state_.mutex);
    if (const auto* app = frontmost())
        return state_.snapshot(*app);
    return std::nullopt;
}

std::optional<Pid> X11Desktop::WorkspaceService::frontmostPid() const {
    std::lock_guard lock(state_.mutex);
    if (const auto* app = frontmost())
        return app->info.pid;
    return std::nullopt;
}

bool X11Desktop::WorkspaceService::hide(const RunningApplication& application) {
    std::vector<xcb_window_t> shown;
    {
        std::lock_guard lock(state_.mutex);
        auto* app = state_.application(application.pid);
        if (!app || app->info.instance != application.instance)
            return false;
        // Those minimized before stay minimized when it shows again.
        for (const auto* facts : state_.windowsOf(application.pid)) {
            if (!x11::isMinimized(*facts) &&
                std::ranges::find(app->hiddenWindows, facts->id) == app->hiddenWindows.end()) {
                app->hiddenWindows.push_back(facts->id);
                shown.push_back(facts->id);
            }
        }
    }
    markHidden(application.pid, true);
    for (const auto window : shown)
        state_.connection->iconify(window);
    return true;
}

bool X11Desktop::WorkspaceService::unhide(const RunningApplication& application) {
    return restoreHidden(application, std::nullopt).has_value();
}

std::optional<std::vector<xcb_window_t>>
X11Desktop::WorkspaceService::restoreHidden(const RunningApplication& application,
                                            std::optional<xcb_window_t> front) {
    std::vector<xcb_window_t> hidden;
    {
        std::lock_guard lock(state_.mutex);
        auto* app = state_.application(application.pid);
        if (!app || app->info.instance != application.instance)
            return std::nullopt;
        hidden = std::exchange(app->hiddenWindows, {});
    }
    // Said here rather than when the windows are seen again: the reader may never see them iconified when
    // they come back before it reads them.
    markHidden(application.pid, false);
    // The hide took them front to back.
    std::ranges::reverse(hidden);
    if (const auto asked = front ? std::ranges::find(hidden, *front) : hidden.end(); asked != hidden.end())
        std::rotate(asked, asked + 1, hidden.end());
    for (const auto window : hidden)
        state_.connection->restore(window);
    return hidden;
}

std::vector<xcb_window_t>
X11Desktop::WorkspaceService::unhideApplicationOf(Pid pid, std::optional<xcb_window_t> front) {
    std::optional<RunningApplication> hidden;
    {
        std::lock_guard lock(state_.mutex);
        if (const auto* app = state_.application(pid); app && app->hiddenByUs)
            hidden = app->info;
    }
    if (!hidden)
        return {};
    return restoreHidden(*hidden, front).value_or(std::vector<xcb_window_t>{});
}

void X11Desktop::WorkspaceService::markHidden(Pid pid, bool hidden) {
    State::Outbox out;
    {
        std::lock_guard lock(state_.mutex);
        auto* app = state_.application(pid);
        if (!app || app->hiddenByUs == hidden)
            return;
        app->hiddenByUs = hidden;
        state_.changedWindowsOf(pid);
        out.workspace.emplace_back(hidden ? WorkspaceEvent::didHideApplication
                                          : WorkspaceEvent::didUnhideApplication,
                                   state_.snapshot(*app));
    }
    state_.services.scheduler.post(
        state_.lifetime.token(),
        [state = &state_, out = std::move(out)]() mutable { state->deliver(std::move(out)); });
}

bool X11Desktop::WorkspaceService::terminate(const RunningApplication& application) {
    const auto windows = windowsOfLive(application);
    if (!windows)
        return false;
    for (const auto window : *windows)
        state_.connection->close(window);
    return true;
}

bool X11Desktop::WorkspaceService::forceTerminate(const RunningApplication& application) {
    ProcessIdentity process{application.pid, std::nullopt};
    {
        std::lock_guard lock(state_.mutex);
        const auto* app = state_.application(application.pid);
        if (!app || app->info.instance != application.instance)
            return false;
        // A pid only a window's own word gave is no process of the window's: it is never signalled.
        if (!state_.ownsItsWindows(application.pid)) {
            Logger(state_.services.log, "x11")
                .error("[terminate] pid {} is not proved to own its windows; not signalled",
                       {pub(std::to_string(application.pid))});
            return false;
        }
        process.startTime = app->startTime;
    }
    return state_.services.signals && state_.services.signals->signal(process, SIGKILL);
}

bool X11Desktop::WorkspaceService::activate(const RunningApplication& application, unsigned) {
    const auto windows = windowsOfLive(application);
    if (!windows || windows->empty())
        return false;
    unhideApplicationOf(application.pid, std::nullopt);
    // Its most recent window: the one of it we asked to activate a moment ago (an activation of the
    // application follows a raise of one of its windows before the reads have it in front), else the front
    // one in stacking order, one on this desktop before one on another.
    std::optional<xcb_window_t> shown;
    {
        std::lock_guard lock(state_.mutex);
        shown = state_.activationAskedOf(application.pid);
        if (!shown)
            shown = state_.frontWindowShownOf(application.pid);
    }
    state_.activate(shown.value_or(windows->front()));
    return true;
}

void X11Desktop::State::activate(xcb_window_t window) {
    // Long enough for a window manager on a busy machine to answer; an answer the events never bring (the
    // window manager refused) stops counting then.
    constexpr auto kHold = std::chrono::seconds(1);
    {
        std::lock_guard lock(mutex);
        askedActivation = AskedActivation{window, std::chrono::steady_clock::now() + kHold};
    }
    connection->activate(window);
}

std::optional<xcb_window_t> X11Desktop::State::activationAskedOf(Pid pid) const {
    if (!askedActivation || std::chrono::steady_clock::now() > askedActivation->until)
        return std::nullopt;
    const auto* facts = clients.find(askedActivation->window);
    if (!facts || memberOf(*facts) != pid)
        return std::nullopt;
    return askedActivation->window;
}

bool X11Desktop::WorkspaceService::openNewWindowByCommand(const RunningApplication& application) {
    constexpr std::string_view kNewWindowAction = "new-window";
    auto* applications = state_.services.applications;
    if (!applications || !application.bundleIdentifier)
        return false;
    const auto entry = applications->application(*application.bundleIdentifier);
    if (!entry || std::ranges::find(entry->actions, kNewWindowAction) == entry->actions.end())
        return false;
    // Launches happen on the main thread; the window it opens comes when it comes.
    state_.services.scheduler.post(
        state_.lifetime.token(), [&log = state_.services.log, applications, entry = *entry] {
            if (const auto launched = applications->launchAction(entry, kNewWindowAction); !launched) {
                Logger(log, "x11")
                    .error("[workspace] the new-window action of {} failed: {}",
                           {pub(entry.id), pub(launched.error())});
            }
        });
    return true;
}

void X11Desktop::WorkspaceService::openApplication(
    const std::filesystem::path& bundleURL, const OpenConfiguration& configuration,
    std::function<void(std::expected<RunningApplication, WorkspaceError>)> completion) {
    using Result = std::expected<RunningApplication, WorkspaceError>;
    auto& scheduler = state_.services.scheduler;
    const auto answer = [&](Result result) {
        scheduler.post(state_.lifetime.token(), [completion, result] {
            if (completion)
                completion(result);
        });
    };
    const auto entry =
        state_.services.applications ? state_.services.applications->applicationAt(bundleURL) : std::nullopt;
    if (!entry) {
        answer(std::unexpected(WorkspaceError::applicationNotFound));
        return;
    }
    if (!configuration.createsNewInstance) {
        for (const auto& running : runningApplications(entry->id)) {
            if (configuration.activates)
                activate(running, 0);
            answer(running);
            return;
        }
    }
    const auto launched = state_.services.applications->launch(*entry, {});
    if (!launched) {
        Logger(state_.services.log, "x11")
            .error("[launch] {} did not start: {}", {pub(entry->id), priv(launched.error())});
        answer(std::unexpected(WorkspaceError::launchFailed));
        return;
    }
    auto launch = std::make_shared<State::PendingLaunch>();
    launch->pid = *launched;
    launch->bundleIdentifier = entry->id;
    launch->completion = std::move(completion);
    const auto finish = [state = &state_](const std::shared_ptr<State::PendingLaunch>& pending,
                                          Result result) {
        {
            std::lock_guard lock(state->mutex);
            if (std::erase(state->launches, pending) == 0)
                return;
        }
        pending->deadline.cancel();
        pending->exitWatch.cancel();
        if (pending->completion)
            pending->completion(result);
    };
    // Without a window in time, the launch still completes: with its process when it runs, else an error.
    launch->deadline = scheduler.after(kLaunchWait, [state = &state_, finish, weak = std::weak_ptr(launch)] {
        const auto pending = weak.lock();
        if (!pending)
            return;
        Result result = std::unexpected(WorkspaceError::launchFailed);
        if (pending->pid && state->services.processes.isAlive(*pending->pid)) {
            RunningApplication app;
            app.pid = *pending->pid;
            app.bundleIdentifier = pending->bundleIdentifier;
            app.isFinishedLaunching = false;
            result = app;
        }
        finish(pending, result);
    });
    // A process that ends before a window of its (or of a process it started) came has failed, and says so
    // as it ends: a program that exits at once is not shown launching for the rest of the wait.
    if (launch->pid) {
        const ProcessIdentity process = state_.services.processes.identity(*launch->pid);
        launch->exitWatch = scheduler.every(
            kLaunchExitPoll, [state = &state_, finish, process, weak = std::weak_ptr(launch)] {
                const auto pending = weak.lock();
                if (!pending)
                    return;
                const auto& processes = state->services.processes;
                if (!processes.hasExited(process.pid) &&
                    (!process.startTime || processes.isStillRunning(process)))
                    return;
                Logger(state->services.log, "x11")
                    .notice("[launch] {} ended before it showed a window", {pub(pending->bundleIdentifier)});
                finish(pending, std::unexpected(WorkspaceError::launchFailed));
            });
    }
    std::lock_guard lock(state_.mutex);
    state_.launches.push_back(std::move(launch));
}

std::vector<std::string>
X11Desktop::WorkspaceService::launchCommand(const RunningApplication& application) const {
    std::lock_guard lock(state_.mutex);
    const auto* app = state_.application(application.pid);
    if (!app || app->info.instance != application.instance)
        return {};
    return app->commandLine;
}

std::optional<std::filesystem::path>
X11Desktop::WorkspaceService::urlForApplication(std::string_view bundleIdentifier) const {
    if (!state_.services.applications)
        return std::nullopt;
    if (const auto entry = state_.services.applications->application(bundleIdentifier))
        return entry->path;
    return std::nullopt;
}

std::vector<std::filesystem::path>
X11Desktop::WorkspaceService::urlsForApplications(std::string_view bundleIdentifier) const {
    if (const auto url = urlForApplication(bundleIdentifier))
        return {*url};
    return {};
}

std::optional<PropertyDictionary>
X11Desktop::WorkspaceService::infoDictionary(const std::filesystem::path& bundleURL) const {
    if (!state_.services.applications)
        return std::nullopt;
    const auto entry = state_.services.applications->applicationAt(bundleURL);
    if (!entry)
        return std::nullopt;
    return PropertyDictionary{{"CFBundleIdentifier", entry->id},
                              {"CFBundleName", entry->name},
                              {"CFBundleDisplayName", entry->name},
                              {"CFBundleExecutable", entry->executable}};
}

std::optional<PropertyDictionary>
X11Desktop::WorkspaceService::localizedInfoDictionary(const std::filesystem::path& bundleURL) const {
    // The entry's Name is read in the user's language already.
    return infoDictionary(bundleURL);
}

WorkspaceObservation
X11Desktop::WorkspaceService::observe(WorkspaceEvent event,
                                      std::function<void(const WorkspaceNotification&)> handler) {
    std::lock_guard lock(state_.mutex);
    const std::uint64_t id = state_.nextWorkspaceObserver++;
    state_.workspaceObservers.emplace(
        id,
        State::WorkspaceObserverRecord{
            event, std::make_shared<std::function<void(const WorkspaceNotification&)>>(std::move(handler))});
    return WorkspaceObservation([weak = state_.weak_from_this(), id] {
        if (const auto state = weak.lock()) {
            std::lock_guard stateLock(state->mutex);
            state->workspaceObservers.erase(id);
        }
    });
}

} // namespace wrenfold::platform

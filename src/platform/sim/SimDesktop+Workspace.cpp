#include "platform/sim/SimDesktopServices.h"

#include <algorithm>

namespace wrenfold::platform {

void SimDesktop::World::openInstalled(
    const std::filesystem::path& bundleURL, const OpenConfiguration& configuration,
    std::function<void(std::expected<RunningApplication, WorkspaceError>)> completion) {
    const bool activates = configuration.activates;
    using Result = std::expected<RunningApplication, WorkspaceError>;
    const auto answer = [completion](Result result) {
        return [completion, result = std::move(result)](World&) {
            if (completion)
                completion(result);
        };
    };
    // A copy that runs already is activated rather than launched again, unless a new instance is asked for.
    if (const auto running = std::ranges::find_if(
            applications,
            [&](const auto& app) { return app.info.bundleURL && *app.info.bundleURL == bundleURL; });
        running != applications.end() && !configuration.createsNewInstance) {
        if (activates)
            activate(running->info.pid, false);
        later(0, answer(snapshot(*running)));
        return;
    }
    const auto* copy = installed.find(bundleURL);
    if (!copy) {
        later(0, answer(std::unexpected(WorkspaceError::applicationNotFound)));
        return;
    }
    if (copy->launchFails) {
        later(copy->launchDelay, answer(std::unexpected(WorkspaceError::launchFailed)));
        return;
    }
    ApplicationSpec desc = copy->application;
    desc.bundleURL = copy->bundleURL;
    later(copy->launchDelay, [desc, activates, completion](World& world) {
        Result result = std::unexpected(WorkspaceError::launchFailed);
        {
            ChangeLock lock(world);
            const Pid pid = world.launch(desc);
            if (pid != 0) {
                if (activates)
                    world.activate(pid, false);
                result = world.snapshot(*world.application(pid));
            }
        }
        if (completion)
            completion(result);
    });
}

SimDesktop::World::ApplicationRecord*
SimDesktop::WorkspaceService::live(const RunningApplication& application) const {
    auto* record = world_.application(application.pid);
    return record && record->info.instance == application.instance ? record : nullptr;
}

void SimDesktop::World::InstalledApplications::install(InstalledApplication application) {
    // A copy installed again at the same place replaces the old one and counts as installed last.
    if (const auto old = byURL_.find(application.bundleURL); old != byURL_.end()) {
        if (const auto& bundle = old->second.application.bundleIdentifier)
            std::erase(urlsByBundle_[*bundle], application.bundleURL);
        byURL_.erase(old);
    }
    if (const auto& bundle = application.application.bundleIdentifier)
        urlsByBundle_[*bundle].push_back(application.bundleURL);
    auto url = application.bundleURL;
    byURL_.emplace(std::move(url), std::move(application));
}

const SimDesktop::InstalledApplication*
SimDesktop::World::InstalledApplications::find(const std::filesystem::path& bundleURL) const {
    const auto it = byURL_.find(bundleURL);
    return it == byURL_.end() ? nullptr : &it->second;
}

const std::vector<std::filesystem::path>&
SimDesktop::World::InstalledApplications::urls(std::string_view bundleIdentifier) const {
    static const std::vector<std::filesystem::path> none;
    const auto it = urlsByBundle_.find(bundleIdentifier);
    return it == urlsByBundle_.end() ? none : it->second;
}

const SimDesktop::InstalledApplication*
SimDesktop::WorkspaceService::installed(const std::filesystem::path& bundleURL) const {
    return world_.installed.find(bundleURL);
}

std::vector<RunningApplication> SimDesktop::WorkspaceService::runningApplications() const {
    std::lock_guard lock(world_.mutex);
    std::vector<RunningApplication> list;
    for (const auto& app : world_.applications)
        list.push_back(world_.snapshot(app));
    return list;
}

std::vector<std::string>
SimDesktop::WorkspaceService::launchCommand(const RunningApplication& application) const {
    std::lock_guard lock(world_.mutex);
    const auto* record = live(application);
    return record ? record->commandLine : std::vector<std::string>{};
}

std::optional<RunningApplication> SimDesktop::WorkspaceService::runningApplication(Pid pid) const {
    std::lock_guard lock(world_.mutex);
    if (const auto* app = world_.application(pid))
        return world_.snapshot(*app);
    return std::nullopt;
}

std::vector<RunningApplication>
SimDesktop::WorkspaceService::runningApplications(std::string_view bundleIdentifier) const {
    std::lock_guard lock(world_.mutex);
    std::vector<RunningApplication> list;
    for (const auto& app : world_.applications) {
        if (app.info.bundleIdentifier == bundleIdentifier)
            list.push_back(world_.snapshot(app));
    }
    return list;
}

std::optional<RunningApplication> SimDesktop::WorkspaceService::frontmostApplication() const {
    Pid pid = 0;
    {
        std::lock_guard lock(world_.mutex);
        pid = world_.activePid;
    }
    if (pid == 0)
        return std::nullopt;
    return runningApplication(pid);
}

bool SimDesktop::WorkspaceService::hide(const RunningApplication& application) {
    World::ChangeLock lock(world_);
    if (!live(application))
        return false;
    world_.setHidden(application.pid, true);
    return true;
}

bool SimDesktop::WorkspaceService::unhide(const RunningApplication& application) {
    World::ChangeLock lock(world_);
    if (!live(application))
        return false;
    world_.setHidden(application.pid, false);
    return true;
}

bool SimDesktop::WorkspaceService::terminate(const RunningApplication& application) {
    World::ChangeLock lock(world_);
    const auto* record = live(application);
    if (!record)
        return false;
    if (!record->ignoresTerminate)
        world_.terminate(application.pid);
    return true;
}

bool SimDesktop::WorkspaceService::forceTerminate(const RunningApplication& application) {
    World::ChangeLock lock(world_);
    if (!live(application))
        return false;
    world_.terminate(application.pid);
    return true;
}

bool SimDesktop::WorkspaceService::activate(const RunningApplication& application, unsigned options) {
    World::ChangeLock lock(world_);
    if (!live(application))
        return false;
    world_.activate(application.pid, (options & kActivateAllWindows) != 0);
    return true;
}

void SimDesktop::WorkspaceService::setOwnActivationPolicy(ActivationPolicy policy) {
    World::ChangeLock lock(world_);
    world_.ownActivationPolicy = policy;
}

void SimDesktop::WorkspaceService::openApplication(
    const std::filesystem::path& bundleURL, const OpenConfiguration& configuration,
    std::function<void(std::expected<RunningApplication, WorkspaceError>)> completion) {
    World::ChangeLock lock(world_);
    world_.openInstalled(bundleURL, configuration, std::move(completion));
}

std::optional<std::filesystem::path>
SimDesktop::WorkspaceService::urlForApplication(std::string_view bundleIdentifier) const {
    const auto copies = urlsForApplications(bundleIdentifier);
    std::lock_guard lock(world_.mutex);
    for (const auto& url : copies) {
        if (installed(url)->preferred)
            return url;
    }
    if (copies.empty())
        return std::nullopt;
    return copies.front();
}

std::vector<std::filesystem::path>
SimDesktop::WorkspaceService::urlsForApplications(std::string_view bundleIdentifier) const {
    std::lock_guard lock(world_.mutex);
    return world_.installed.urls(bundleIdentifier);
}

std::optional<PropertyDictionary>
SimDesktop::WorkspaceService::infoDictionary(const std::filesystem::path& bundleURL) const {
    std::lock_guard lock(world_.mutex);
    const auto* app = installed(bundleURL);
    return app ? app->infoDictionary : std::nullopt;
}

std::optional<PropertyDictionary>
SimDesktop::WorkspaceService::localizedInfoDictionary(const std::filesystem::path& bundleURL) const {
    std::lock_guard lock(world_.mutex);
    const auto* app = installed(bundleURL);
    return app ? app->localizedInfoDictionary : std::nullopt;
}

WorkspaceObservation
SimDesktop::WorkspaceService::observe(WorkspaceEvent event,
                                      std::function<void(const WorkspaceNotification&)> handler) {
    std::lock_guard lock(world_.mutex);
    const std::uint64_t id = world_.nextWorkspaceObserver++;
    world_.workspaceObservers.emplace(id, World::WorkspaceObserverRecord{event, std::move(handler)});
    return WorkspaceObservation([weak = world_.weak_from_this(), id] {
        if (const auto world = weak.lock()) {
            std::lock_guard worldLock(world->mutex);
            world->workspaceObservers.erase(id);
        }
    });
}

std::optional<ActivationPolicy> SimDesktop::ownActivationPolicy() const {
    std::lock_guard lock(world_->mutex);
    return world_->ownActivationPolicy;
}

} // namespace wrenfold::platform

#pragma once

#include "platform/Processes.h"
#include "platform/PropertyValue.h"
#include "platform/Time.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wrenfold::platform {

// As the platform numbers them.
enum class ActivationPolicy : int { regular = 0, accessory = 1, prohibited = 2 };

// Options of activate(); combine with |.
inline constexpr unsigned kActivateAllWindows = 1;
inline constexpr unsigned kActivateIgnoringOtherApps = 2;

// One running application as it was when read. `instance` tells two launches that shared a pid apart;
// the workspace's operations act only on the instance they are given. Bundle and executable locations are
// file URLs, held as their paths.
struct RunningApplication {
    Pid pid = 0;
    std::uint64_t instance = 0;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> localizedName;
    std::optional<std::filesystem::path> bundleURL;
    std::optional<std::filesystem::path> executableURL;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    bool isHidden = false;
    bool isActive = false;
    bool isTerminated = false;
    bool isFinishedLaunching = true;
    std::optional<Date> launchDate;

    bool operator==(const RunningApplication&) const = default;
};

enum class WorkspaceEvent {
    didLaunchApplication,
    didTerminateApplication,
    didHideApplication,
    didUnhideApplication,
    didActivateApplication,
    didDeactivateApplication,
    // An application's activation policy changed (observed on the application itself).
    activationPolicyDidChange,
    activeSpaceDidChange,
    // Displays were added, removed or changed their frames.
    screenParametersDidChange,
    didWake,
    sessionDidBecomeActive,
    sessionDidResignActive,
};

struct WorkspaceNotification {
    WorkspaceEvent event = WorkspaceEvent::didLaunchApplication;
    // The application the notification is about; nothing for the Space, screen, wake and session events.
    std::optional<RunningApplication> application;
};

// An observer's registration. Destroying or resetting it removes the observer; no handler runs afterwards.
class WorkspaceObservation {
public:
    WorkspaceObservation() = default;
    explicit WorkspaceObservation(std::function<void()> remove) : remove_(std::move(remove)) {}
    WorkspaceObservation(const WorkspaceObservation&) = delete;
    WorkspaceObservation& operator=(const WorkspaceObservation&) = delete;
    WorkspaceObservation(WorkspaceObservation&& other) noexcept : remove_(std::exchange(other.remove_, {})) {}
    WorkspaceObservation& operator=(WorkspaceObservation&& other) noexcept {
        if (this != &other) {
            reset();
            remove_ = std::exchange(other.remove_, {});
        }
        return *this;
    }
    ~WorkspaceObservation() { reset(); }

    void reset() {
        if (auto remove = std::exchange(remove_, {}))
            remove();
    }
    bool isActive() const { return static_cast<bool>(remove_); }

private:
    std::function<void()> remove_;
};

enum class WorkspaceError { applicationNotFound, launchFailed };

struct OpenConfiguration {
    bool activates = true;
    // Launches another copy even when one from the same bundle runs already, instead of activating it.
    bool createsNewInstance = false;
};

// The workspace and its running applications. Reads and requests are safe from any thread; notifications
// and completions are delivered on the main thread.
class Workspace {
public:
    virtual ~Workspace() = default;

    // Every running application, in launch order.
    virtual std::vector<RunningApplication> runningApplications() const = 0;
    virtual std::optional<RunningApplication> runningApplication(Pid pid) const = 0;
    virtual std::vector<RunningApplication> runningApplications(std::string_view bundleIdentifier) const = 0;
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    // The frontmost application's pid, as frontmostApplication() names it. A platform that keeps its
    // applications at hand answers without copying the application's record: the polls ask twice a second.
    virtual std::optional<Pid> frontmostPid() const {
        const auto frontmost = frontmostApplication();
        return frontmost ? std::optional(frontmost->pid) : std::nullopt;
    }

    // Requests to one running application: true when the request was taken (false once it has terminated or
    // when its pid now belongs to another launch). The application's state changes as the platform's does;
    // read it again to see it.
    virtual bool hide(const RunningApplication& application) = 0;
    virtual bool unhide(const RunningApplication& application) = 0;
    virtual bool terminate(const RunningApplication& application) = 0;
    virtual bool forceTerminate(const RunningApplication& application) = 0;
    virtual bool activate(const RunningApplication& application, unsigned options) = 0;
    // Asks the application for a new window through its own launcher's command for it (a desktop entry's
    // "new-window" action), where it has one: true when asked. The answer does not wait for the window.
    // Without such a command (the default) false: the caller launches the application again instead.
    virtual bool openNewWindowByCommand(const RunningApplication&) { return false; }
    // What starts the application again where no installed bundle does (a program without a desktop entry,
    // started from a terminal): its command line, the program first. Empty for one with a bundle, or where
    // the platform cannot tell (the default).
    virtual std::vector<std::string> launchCommand(const RunningApplication&) const { return {}; }
    // Switches this process between an agent (accessory: no Dock tile, no menu bar of its own) and an
    // ordinary application (regular), so that a window of ours can come to the front. Platforms without the
    // distinction ignore it.
    virtual void setOwnActivationPolicy(ActivationPolicy) {}

    // Opens the application bundle at the location (launching it, or activating the running copy unless the
    // configuration asks for a new instance). The
    // completion, when given, runs on the main thread with the application or the error.
    virtual void
    openApplication(const std::filesystem::path& bundleURL, const OpenConfiguration& configuration,
                    std::function<void(std::expected<RunningApplication, WorkspaceError>)> completion) = 0;

    // Installed applications: the system's preferred copy for a bundle identifier, and every copy in the
    // order the system lists them.
    virtual std::optional<std::filesystem::path>
    urlForApplication(std::string_view bundleIdentifier) const = 0;
    virtual std::vector<std::filesystem::path>
    urlsForApplications(std::string_view bundleIdentifier) const = 0;
    // A bundle's Info dictionary and its localized one; nothing when the bundle cannot be opened or has none.
    virtual std::optional<PropertyDictionary>
    infoDictionary(const std::filesystem::path& bundleURL) const = 0;
    virtual std::optional<PropertyDictionary>
    localizedInfoDictionary(const std::filesystem::path& bundleURL) const = 0;

    // Calls `handler` on the main thread for every notification of the kind, until the registration goes.
    [[nodiscard]] virtual WorkspaceObservation
    observe(WorkspaceEvent event, std::function<void(const WorkspaceNotification&)> handler) = 0;
};

} // namespace wrenfold::platform

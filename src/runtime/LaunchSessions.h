#pragma once

#include "model/LaunchGateDecision.h"
#include "model/LaunchSessionTokenRegistry.h"
#include "model/VuzeSnapshot.h"
#include "platform/ApplicationHandle.h"
#include "platform/Lifetime.h"
#include "platform/Processes.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class ProcessLauncher;
} // namespace platform

// The runtime's launch sessions: each follows one launch from the open request until the application shows a
// new real window, the open fails, its process goes, it turns out windowless, or 20 seconds pass. The set of
// bundles being launched is published through `bundleIDsChanged`. Main thread only; stale work is dropped
// by each session's token, and work outliving this object by its lifetime.
class LaunchSessions {
public:
    using Token = std::uint64_t;

    struct Services {
        const platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::Workspace& workspace;
        const platform::Processes& processes;
        platform::SystemLog& systemLog;
        // Starts a program without a bundle from its command line; without it such a program cannot start.
        platform::ProcessLauncher* launcher = nullptr;
    };

    struct Hooks {
        // The "[launch]" trace lines; none when the trace is off.
        std::function<void(const std::string&)> trace;
        // The runtime's published snapshot.
        std::function<const VuzeSnapshot&()> published;
        // The set of bundles being launched changed.
        std::function<void()> bundleIDsChanged;
        // The command line that starts a kept program without a bundle, program first; empty when none.
        std::function<std::vector<std::string>(const std::string& bundleID)> launchCommand = {};
    };

    LaunchSessions(Services services, Hooks hooks);

    const std::set<std::string>& bundleIDs() const { return bundleIDs_; }
    // Opens the application (a program without a bundle from its kept command line), or reopens a running
    // windowless instance; false when the request was rejected (nothing to start for the bundle, a command
    // that did not start, or a launch of it already under way).
    bool launch(const std::string& bundleID);
    // Every session judged against a snapshot just published, in ascending order of bundle identifier.
    void reevaluate(const VuzeSnapshot& snapshot);
    void cancelAll();

private:
    // What a launch opens.
    struct Launch {
        std::string bundleID;
        std::filesystem::path url;
        // The quoted resolved location, as the trace writes it.
        std::string target;
        bool declaresNoWindow = false;
    };
    bool launchByCommand(const std::string& bundleID, const std::vector<std::string>& command);

    // A location as the trace quotes it, and an application's activation policy as the trace names it.
    static std::string quotedPath(const std::filesystem::path& path);
    static std::string_view policyText(const std::optional<platform::RunningApplication>& app);

    // One chip of a live process: a chip id on a restarted process is another identity.
    struct WindowIdentity {
        std::string chipID;
        platform::Pid pid = 0;
        platform::ProcessStartTime startTime;
        auto operator<=>(const WindowIdentity&) const = default;
    };
    using WindowIdentities = std::set<WindowIdentity>;

    struct Session {
        std::string bundleID;
        Token token = 0;
        platform::TimeInterval startedAt = 0;
        WindowIdentities baselineRealWindows;
        bool bundleDeclaresNoWindow = false;
        // Read again at every evaluation: the policy and launch state change while the session waits.
        std::optional<platform::ApplicationHandle> app;
        std::optional<platform::ProcessIdentity> processIdentity;
        bool openFailed = false;
        // The re-check and time-out timers; shared because the registry hands out copies.
        std::shared_ptr<std::vector<platform::TimerHandle>> tasks =
            std::make_shared<std::vector<platform::TimerHandle>>();
        std::optional<std::string> lastTraceClassification;
    };

    std::optional<platform::RunningApplication> runningNonRegularInstance(const std::string& bundleID,
                                                                          bool declaresNoWindow) const;
    // Registers a session for the launch and sends the open request.
    void begin(const Launch& launch);
    // The live real windows of the bundle, and of the launched process when there is one.
    WindowIdentities realWindowIdentities(const VuzeSnapshot& snapshot, const std::string& bundleID,
                                          std::optional<platform::Pid> launched) const;
    void evaluate(const std::string& bundleID, Token token, const VuzeSnapshot* snapshot);
    void
    handleOpenCompletion(const std::string& bundleID, Token token, const std::string& targetPath,
                         const std::expected<platform::RunningApplication, platform::WorkspaceError>& result);
    void traceEvaluation(const Session& session, const LaunchGateDecision::Facts& facts,
                         const LaunchGateDecision::Verdict& verdict, platform::TimeInterval elapsed);
    void release(const std::string& bundleID, Token token, LaunchGateDecision::ReleaseReason reason,
                 platform::TimeInterval elapsed);
    void republish();
    void trace(const std::string& line) const;

    Services services_;
    Hooks hooks_;
    platform::Logger logger_;
    LaunchSessionTokenRegistry<Session> sessions_;
    std::set<std::string> bundleIDs_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold

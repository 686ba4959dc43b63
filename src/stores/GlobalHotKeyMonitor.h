#pragma once

#include "platform/Scheduler.h"
#include "stores/GlobalHotKeyBackend.h"
#include "stores/GlobalHotKeyShortcut.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace wrenfold {

namespace platform {
class SystemLog;
} // namespace platform

// The taskbar's one system-wide hot key. A physical press runs `onPressed` at most once, in its own
// main-thread task; registration is attempted once until unregistered or the shortcut changes, and a
// shortcut that cannot be registered is rolled back to the previous one. Main thread only.
class GlobalHotKeyMonitor {
public:
    static constexpr platform::TimeInterval kTakeOverRetryInterval = 0.2;
    // An older copy is forced to quit 3 s after it was asked; its key is free once it has gone.
    static constexpr platform::TimeInterval kTakeOverWait = 5.0;

    struct RegistrationStatus {
        enum class Kind { registered, handlerInstallFailed, registrationFailed };
        Kind kind = Kind::registered;
        // The service's status; 0 when registered.
        std::int32_t code = 0;
        bool operator==(const RegistrationStatus&) const = default;
        std::string description() const;
    };

    GlobalHotKeyMonitor(GlobalHotKeyShortcut shortcut, platform::HotKeys& service,
                        platform::Scheduler& scheduler, std::function<void()> onPressed);
    ~GlobalHotKeyMonitor();
    GlobalHotKeyMonitor(const GlobalHotKeyMonitor&) = delete;
    GlobalHotKeyMonitor& operator=(const GlobalHotKeyMonitor&) = delete;

    // Answers the recorded outcome without touching the service once an attempt was made.
    RegistrationStatus registerHotKey();
    // The launch registration: a failure is logged once in "hotkey" and not retried during this launch.
    // `olderCopyQuitting`: an older copy of the program was asked to quit and may hold the key until it has:
    // while the key is taken it is tried again every kTakeOverRetryInterval, for kTakeOverWait, and only a
    // failure after that is logged.
    RegistrationStatus registerAtLaunch(platform::SystemLog& log, bool olderCopyQuitting = false);
    // Releases a registered hot key and allows a new attempt; a failed attempt stays recorded.
    void unregister();
    // Registers the new shortcut; on failure the previous one is registered again and the failure returned.
    RegistrationStatus updateShortcut(const GlobalHotKeyShortcut& shortcut);
    // Whether the event was handled.
    bool handle(const HotKeyEvent& event);

    const GlobalHotKeyShortcut& shortcut() const { return shortcut_; }
    bool isRegistered() const { return isRegistered_; }
    const std::optional<RegistrationStatus>& attemptedStatus() const { return attemptedStatus_; }

private:
    GlobalHotKeyShortcut shortcut_;
    GlobalHotKeyBackend backend_;
    platform::Scheduler& scheduler_;
    std::function<void()> onPressed_;
    bool isRegistered_ = false;
    bool isPressedDown_ = false;
    std::uint64_t registrationGeneration_ = 0;
    std::optional<RegistrationStatus> attemptedStatus_;
    // Tries the launch registration again while an older copy holds the key.
    platform::TimerHandle takeOverRetry_;
    long takeOverAttemptsLeft_ = 0;
    // Queued presses hold this weakly, so one that outlives the monitor does nothing.
    std::shared_ptr<GlobalHotKeyMonitor*> self_;
};

} // namespace wrenfold

#include "stores/GlobalHotKeyMonitor.h"

#include "platform/Scheduler.h"
#include "platform/SystemLog.h"

#include <cmath>

namespace wrenfold {

using platform::HotKeyStatus;
using Kind = GlobalHotKeyMonitor::RegistrationStatus::Kind;

std::string GlobalHotKeyMonitor::RegistrationStatus::description() const {
    switch (kind) {
    case Kind::handlerInstallFailed:
        return "handlerInstallFailed(" + std::to_string(code) + ")";
    case Kind::registrationFailed:
        return "registrationFailed(" + std::to_string(code) + ")";
    case Kind::registered:
        break;
    }
    return "registered";
}

GlobalHotKeyMonitor::GlobalHotKeyMonitor(GlobalHotKeyShortcut shortcut, platform::HotKeys& service,
                                         platform::Scheduler& scheduler, std::function<void()> onPressed)
    : shortcut_(std::move(shortcut)), backend_(service), scheduler_(scheduler),
      onPressed_(std::move(onPressed)), self_(std::make_shared<GlobalHotKeyMonitor*>(this)) {}

GlobalHotKeyMonitor::~GlobalHotKeyMonitor() {
    unregister();
}

GlobalHotKeyMonitor::RegistrationStatus GlobalHotKeyMonitor::registerHotKey() {
    if (attemptedStatus_)
        return *attemptedStatus_;
    const auto installed =
        backend_.installHandler([this](const HotKeyEvent& event) { return handle(event); });
    if (installed != HotKeyStatus::noError) {
        attemptedStatus_ =
            RegistrationStatus{Kind::handlerInstallFailed, static_cast<std::int32_t>(installed)};
        return *attemptedStatus_;
    }
    const auto registered = backend_.registerHotKey(shortcut_.keyCode, shortcut_.carbonModifiers,
                                                    {shortcut_.signature, shortcut_.id});
    if (registered != HotKeyStatus::noError) {
        backend_.removeHandler();
        attemptedStatus_ =
            RegistrationStatus{Kind::registrationFailed, static_cast<std::int32_t>(registered)};
        return *attemptedStatus_;
    }
    isRegistered_ = true;
    ++registrationGeneration_;
    attemptedStatus_ = RegistrationStatus{Kind::registered, 0};
    return *attemptedStatus_;
}

GlobalHotKeyMonitor::RegistrationStatus GlobalHotKeyMonitor::registerAtLaunch(platform::SystemLog& log,
                                                                              bool olderCopyQuitting) {
    const auto logFailure = [&log](const RegistrationStatus& status) {
        platform::Logger(log, "hotkey")
            .error("常驻切换全局快捷键注册失败：{}，本次启动不重试", {platform::pub(status.description())});
    };
    const RegistrationStatus taken{Kind::registrationFailed,
                                   static_cast<std::int32_t>(HotKeyStatus::hotKeyExists)};
    const auto status = registerHotKey();
    if (status == taken && olderCopyQuitting) {
        // The older copy lets the key go as it quits: it is taken then, not given up for the session.
        takeOverAttemptsLeft_ = std::lround(kTakeOverWait / kTakeOverRetryInterval);
        takeOverRetry_ = scheduler_.every(kTakeOverRetryInterval, [this, logFailure, taken] {
            attemptedStatus_.reset();
            const auto again = registerHotKey();
            if (again != taken || --takeOverAttemptsLeft_ == 0) {
                takeOverRetry_.cancel();
                if (again.kind != Kind::registered)
                    logFailure(again);
            }
        });
    } else if (status.kind != Kind::registered) {
        logFailure(status);
    }
    return status;
}

void GlobalHotKeyMonitor::unregister() {
    takeOverRetry_.cancel();
    const bool wasRegistered = isRegistered_;
    isRegistered_ = false;
    isPressedDown_ = false;
    if (!wasRegistered)
        return;
    backend_.unregisterHotKey();
    backend_.removeHandler();
    attemptedStatus_.reset();
}

GlobalHotKeyMonitor::RegistrationStatus
GlobalHotKeyMonitor::updateShortcut(const GlobalHotKeyShortcut& shortcut) {
    const GlobalHotKeyShortcut previous = shortcut_;
    unregister();
    attemptedStatus_.reset();
    shortcut_ = shortcut;
    const auto status = registerHotKey();
    if (status.kind == Kind::registered)
        return status;
    unregister();
    attemptedStatus_.reset();
    shortcut_ = previous;
    registerHotKey();
    return status;
}

bool GlobalHotKeyMonitor::handle(const HotKeyEvent& event) {
    if (!isRegistered_ || event.signature != shortcut_.signature || event.id != shortcut_.id)
        return false;
    if (event.kind == HotKeyEvent::Kind::released) {
        isPressedDown_ = false;
        return true;
    }
    // A key repeat, or a second press before the release.
    if (isPressedDown_)
        return true;
    isPressedDown_ = true;
    const std::uint64_t generation = registrationGeneration_;
    scheduler_.post([weak = std::weak_ptr(self_), generation] {
        const auto self = weak.lock();
        if (!self)
            return;
        GlobalHotKeyMonitor& monitor = **self;
        // A press queued before an unregister or a re-registration is dropped.
        if (monitor.isRegistered_ && monitor.registrationGeneration_ == generation && monitor.onPressed_) {
            monitor.onPressed_();
        }
    });
    return true;
}

} // namespace wrenfold

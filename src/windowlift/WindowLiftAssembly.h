#pragma once

#include "platform/Lifetime.h"
#include "windowlift/WindowLiftAvoidanceController.h"

#include <QMetaObject>

#include <functional>
#include <memory>

namespace wrenfold {

class AppSettingsStore;
class IssueLog;
class WindowLiftAvoidanceHost;

// Window lift in the running taskbar: made when the taskbar starts, run with its setting, frozen and put back
// by the permission recovery, stopped (windows put back) at quit. Main thread only.
class WindowLiftAssembly {
public:
    struct Services {
        // What the controller is built with; its issue log comes from `issueLog` when the taskbar starts.
        WindowLiftAvoidanceController::Services controller;
        AppSettingsStore& settings;
        std::function<IssueLog&()> issueLog;
        std::function<bool()> isTrusted;
    };

    explicit WindowLiftAssembly(Services services);
    ~WindowLiftAssembly();
    WindowLiftAssembly(const WindowLiftAssembly&) = delete;
    WindowLiftAssembly& operator=(const WindowLiftAssembly&) = delete;

    // Makes window lift, which follows its setting from now on; `host` says where the strips lie (without
    // panels there is no strip to keep clear).
    void start(std::weak_ptr<WindowLiftAvoidanceHost> host);
    // Puts back every window it moved.
    void stop();
    // The setting's rule: off stops window lift (putting windows back), on starts it unless frozen.
    void applySetting(bool enabled);
    void freeze();
    void unfreeze();
    // Puts back what window lift moved, then drops window lift: a recovered permission relaunches the
    // application.
    void restoreLiftedWindows(std::function<void()> completion);
    // Asked at quit: true when the quit may end the process now. While window lift runs and the permission
    // holds, it stops, and a quit that must wait for the windows it moved to be put back answers false; once
    // they are back, `quit` runs. Asked again meanwhile, it answers false.
    bool mayQuitNow(std::function<void()> quit);
    // From the start of the taskbar until a permission recovery has put its windows back.
    WindowLiftAvoidanceController* controller() const { return controller_.get(); }

private:
    Services services_;
    std::unique_ptr<WindowLiftAvoidanceController> controller_;
    QMetaObject::Connection settingSubscription_;
    // Set while a quit waits for the windows to be put back.
    bool quitPending_ = false;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold

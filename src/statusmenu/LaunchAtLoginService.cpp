#include "statusmenu/LaunchAtLoginService.h"

#include "platform/DispatchQueue.h"

namespace wrenfold {

std::string describe(LaunchAtLoginError error) {
    return error == LaunchAtLoginError::unsupported ? "Open at Login isn’t available on this computer."
                                                    : "Couldn’t update the Login Items list.";
}

LaunchAtLoginMenuItem launchAtLoginMenuItem(LaunchAtLoginState state) {
    switch (state) {
    case LaunchAtLoginState::unsupported:
        return {"Open at Login (Unavailable)", false, false, false};
    case LaunchAtLoginState::on:
        return {"Open at Login", true, true, false};
    case LaunchAtLoginState::requiresApproval:
        return {"Open at Login (Pending Approval)", true, false, true};
    case LaunchAtLoginState::off:
        break;
    }
    return {"Open at Login", true, false, false};
}

LaunchAtLoginService::LaunchAtLoginService(platform::LoginItems& backend, platform::DispatchQueues& queues,
                                           platform::Scheduler& scheduler)
    : backend_(backend),
      readerQueue_(queues.make("com.ostrel.wrenfold.v2.launch-at-login-reader", platform::QueueKind::serial,
                               platform::QualityOfService::userInitiated)),
      scheduler_(scheduler) {}

void LaunchAtLoginService::currentState(std::function<void(LaunchAtLoginState)> completion) {
    platform::asyncThenMain(
        *readerQueue_, scheduler_, lifetime_.token(), [&backend = backend_] { return backend.status(); },
        std::move(completion));
}

} // namespace wrenfold

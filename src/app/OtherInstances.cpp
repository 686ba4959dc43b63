#include "app/OtherInstances.h"

#include "platform/ProgramCopies.h"
#include "platform/SystemLog.h"

namespace wrenfold {

bool OtherInstances::terminate() {
    if (!services_.copies)
        return false;
    auto others = services_.copies->takeOver();
    if (others.empty())
        return false;
    const platform::Logger logger(services_.log, "instance");
    for (const auto& copy : others) {
        logger.error("发现另一个Corvelle实例，终止它：pid={} path={}",
                     {platform::pub(std::to_string(copy.process.pid)),
                      platform::pub(copy.location ? copy.location->string() : "(unknown)")});
        services_.copies->askToQuit(copy);
    }
    forceTerminateTimer_ = services_.scheduler.after(
        kForceTerminateDelay, [copies = services_.copies, &log = services_.log, others = std::move(others)] {
            for (const auto& copy : others) {
                // One that has gone, or whose pid another process took, is left alone.
                if (!copies->isRunning(copy))
                    continue;
                platform::Logger(log, "instance")
                    .error("旧实例 pid={} 3 秒内未退出，强制结束",
                           {platform::pub(std::to_string(copy.process.pid))});
                copies->forceQuit(copy);
            }
        });
    return true;
}

} // namespace wrenfold

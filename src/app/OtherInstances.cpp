#include "app/OtherInstances.h"

#include "platform/Processes.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"

#include <algorithm>

namespace wrenfold {

void OtherInstances::terminate() {
    if (!services_.bundleIdentifier)
        return;
    const auto ownPid = services_.processes.currentPid();
    auto others = services_.workspace.runningApplications(*services_.bundleIdentifier);
    std::erase_if(others, [ownPid](const platform::RunningApplication& application) {
        return application.pid == ownPid || application.isTerminated;
    });
    if (others.empty())
        return;
    const platform::Logger logger(services_.log, "instance");
    for (const auto& application : others) {
        logger.error("发现另一个Corvelle实例，终止它：pid={} path={}",
                     {platform::pub(std::to_string(application.pid)),
                      platform::pub(application.bundleURL ? application.bundleURL->string() : "(unknown)")});
        services_.workspace.terminate(application);
    }
    forceTerminateTimer_ =
        services_.scheduler.after(kForceTerminateDelay, [&workspace = services_.workspace,
                                                         &log = services_.log, others = std::move(others)] {
            for (const auto& application : others) {
                const auto current = workspace.runningApplication(application.pid);
                // A pid now owned by another launch is not the copy we asked to quit.
                if (!current || current->isTerminated || current->instance != application.instance)
                    continue;
                platform::Logger(log, "instance")
                    .error("旧实例 pid={} 3 秒内未退出，强制结束",
                           {platform::pub(std::to_string(application.pid))});
                workspace.forceTerminate(*current);
            }
        });
}

} // namespace wrenfold

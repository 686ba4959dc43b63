#include "platform/ApplicationHandle.h"

#include <utility>

namespace wrenfold::platform {

ApplicationHandle::ApplicationHandle(const Workspace& workspace, RunningApplication application)
    : workspace_(&workspace), last_(std::move(application)) {}

std::optional<RunningApplication> ApplicationHandle::current() const {
    if (last_.isTerminated)
        return std::nullopt;
    auto now = workspace_->runningApplication(last_.pid);
    if (!now || now->instance != last_.instance || now->isTerminated) {
        last_.isTerminated = true;
        last_.isActive = false;
        return std::nullopt;
    }
    last_ = *now;
    return now;
}

RunningApplication ApplicationHandle::latest() const {
    (void)current();
    return last_;
}

} // namespace wrenfold::platform

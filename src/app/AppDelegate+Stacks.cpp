#include "app/AppDelegate.h"

#include "stacks/StackPopupSnapshot.h"

namespace wrenfold {

void AppDelegate::runStackPopupSnapshot() {
    stackPopupSnapshot_ = std::make_unique<StackPopupSnapshot>(StackPopupSnapshot::Services{
        services_.scheduler, services_.environment, services_.paths, services_.fileIcons});
    if (!stackPopupSnapshot_->runIfRequested())
        stackPopupSnapshot_.reset();
}

} // namespace wrenfold

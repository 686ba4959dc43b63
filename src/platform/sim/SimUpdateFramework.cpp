#include "platform/sim/SimUpdateFramework.h"

namespace wrenfold::platform {

void SimUpdateFramework::start(UpdateFrameworkDelegate& delegate) {
    delegate_ = &delegate;
}

void SimUpdateFramework::setCanCheck(bool value) {
    canCheck_ = value;
    if (canCheckHandler_)
        canCheckHandler_(value);
}

void SimUpdateFramework::runCheck(UpdateCheckKind kind) {
    if (!delegate_)
        return;
    if (const auto allowed = delegate_->mayPerformCheck(kind); !allowed) {
        events_.push_back("refused " + std::to_string(allowed.error().code));
        return;
    }
    if (!feed_) {
        events_.emplace_back("none");
        delegate_->didNotFindUpdate();
        delegate_->didFinishUpdateCycle();
        return;
    }
    // An update whose signature does not check out is never offered.
    if (!feed_->validSignature) {
        events_.push_back("rejected signature " + feed_->version);
        delegate_->didFinishUpdateCycle();
        return;
    }
    if (const auto proceed = delegate_->shouldProceed(feed_->version, kind); !proceed) {
        events_.push_back("refused " + std::to_string(proceed.error().code));
        delegate_->didFinishUpdateCycle();
        return;
    }
    const bool userInitiated = kind == UpdateCheckKind::userInitiated;
    if (automaticallyDownloads_ && !userInitiated && prepared_ != feed_->version) {
        prepared_ = feed_->version;
        events_.push_back("prepared " + feed_->version);
        delegate_->willInstallOnQuit(feed_->version);
    } else {
        events_.push_back("shown " + feed_->version);
        delegate_->willShowUpdate(feed_->version, userInitiated,
                                  prepared_ == feed_->version ? UpdateStage::installing
                                                              : UpdateStage::notDownloaded);
    }
    delegate_->didFinishUpdateCycle();
}

void SimUpdateFramework::choose(UpdateChoice choice) {
    if (delegate_)
        delegate_->userMadeChoice(choice);
}

} // namespace wrenfold::platform

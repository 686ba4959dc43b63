#pragma once

#include "platform/DispatchQueue.h"

namespace wrenfold::platform {

// Queues on real threads: a serial queue has one worker, a concurrent one a small pool. Destroying a queue
// finishes the work already queued, then joins its threads.
class ThreadDispatchQueues final : public DispatchQueues {
public:
    std::shared_ptr<DispatchQueue> make(std::string label, QueueKind kind, QualityOfService qos) override;
};

} // namespace wrenfold::platform

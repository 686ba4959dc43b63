#include "platform/sim/ManualCompletions.h"

#include "platform/sim/ManualDispatchQueues.h"
#include "platform/sim/VirtualClock.h"

#include <atomic>

namespace wrenfold::platform {

namespace {

class ManualCompletion final : public Completion {
public:
    ManualCompletion(ManualCompletions& owner, ManualDispatchQueues& queues, VirtualClock& clock)
        : owner_(owner), queues_(queues), clock_(clock) {}
    void signal() override { signalled_ = true; }
    bool wait(TimeInterval timeout) override {
        if (owner_.stalled) {
            clock_.advance(timeout);
            return signalled_;
        }
        queues_.drainAll();
        return signalled_;
    }

private:
    ManualCompletions& owner_;
    ManualDispatchQueues& queues_;
    VirtualClock& clock_;
    std::atomic<bool> signalled_ = false;
};

} // namespace

std::shared_ptr<Completion> ManualCompletions::make() {
    return std::make_shared<ManualCompletion>(*this, queues_, clock_);
}

} // namespace wrenfold::platform

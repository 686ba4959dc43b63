#pragma once

#include "platform/Completion.h"

namespace wrenfold::platform {

class ManualDispatchQueues;
class VirtualClock;

// Completions for tests: a wait drains the manual queues (the awaited work runs then) and answers whether it
// was signalled. While `stalled` is set a wait runs nothing and times out, moving the virtual clock on by the
// time-out, as a listing slower than its limit would.
class ManualCompletions final : public Completions {
public:
    ManualCompletions(ManualDispatchQueues& queues, VirtualClock& clock) : queues_(queues), clock_(clock) {}
    std::shared_ptr<Completion> make() override;

    bool stalled = false;

private:
    ManualDispatchQueues& queues_;
    VirtualClock& clock_;
};

} // namespace wrenfold::platform

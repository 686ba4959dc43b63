#pragma once

#include "platform/Completion.h"

namespace wrenfold::platform {

// Completions over a binary semaphore; waits use the steady clock.
class SemaphoreCompletions final : public Completions {
public:
    std::shared_ptr<Completion> make() override;
};

} // namespace wrenfold::platform

#include "platform/host/SemaphoreCompletions.h"

#include <chrono>
#include <semaphore>

namespace wrenfold::platform {

namespace {

class SemaphoreCompletion final : public Completion {
public:
    void signal() override { semaphore_.release(); }
    bool wait(TimeInterval timeout) override {
        return semaphore_.try_acquire_for(std::chrono::duration<double>(std::max(0.0, timeout)));
    }

private:
    std::binary_semaphore semaphore_{0};
};

} // namespace

std::shared_ptr<Completion> SemaphoreCompletions::make() {
    return std::make_shared<SemaphoreCompletion>();
}

} // namespace wrenfold::platform

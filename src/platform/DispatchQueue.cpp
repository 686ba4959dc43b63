#include "platform/DispatchQueue.h"

namespace wrenfold::platform::detail {

const DispatchQueue*& currentQueueSlot() {
    thread_local const DispatchQueue* current = nullptr;
    return current;
}

} // namespace wrenfold::platform::detail

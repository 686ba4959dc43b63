#include "stacks/StackReopenCooldown.h"

namespace wrenfold {

const std::string StackReopenCooldown::shelfKey{std::string_view("\0shelf", 6)};
const std::string StackReopenCooldown::trashKey{std::string_view("\0trash", 6)};

void StackReopenCooldown::record(std::string_view path, double at) {
    lastClosed_ = Closed{std::string(path), at};
}

bool StackReopenCooldown::suppresses(std::string_view path, double now) const {
    return lastClosed_ && lastClosed_->path == path && now - lastClosed_->at < kInterval;
}

} // namespace wrenfold

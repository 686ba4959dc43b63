#include "platform/SharedText.h"

#include <cstring>
#include <new>
#include <ostream>
#include <utility>

namespace wrenfold::platform {

SharedText::SharedText(std::string_view text) {
    if (text.empty())
        return;
    void* memory = ::operator new(sizeof(Block) + text.size());
    block_ = new (memory) Block{.count = 1, .size = static_cast<std::uint32_t>(text.size())};
    std::memcpy(block_->characters(), text.data(), text.size());
}

SharedText& SharedText::operator=(const SharedText& other) noexcept {
    // A table rewritten with the ids it held writes each over itself: that costs nothing.
    if (block_ == other.block_)
        return *this;
    Block* const kept = other.block_;
    other.retain();
    release();
    block_ = kept;
    return *this;
}

SharedText& SharedText::operator=(SharedText&& other) noexcept {
    if (this != &other) {
        release();
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

void SharedText::destroy() noexcept {
    block_->~Block();
    ::operator delete(block_);
}

std::ostream& operator<<(std::ostream& out, const SharedText& text) {
    return out << text.view();
}

} // namespace wrenfold::platform

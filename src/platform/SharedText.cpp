#include "platform/SharedText.h"

#include <atomic>
#include <cstring>
#include <new>
#include <ostream>
#include <utility>

namespace wrenfold::platform {

// The count and the length, with the characters right behind them in the same allocation: a chip's id of 17
// characters takes one 32-byte allocation, as a std::string of it would, however many tables hold it.
struct SharedText::Block {
    std::atomic<std::uint32_t> count;
    std::uint32_t size;

    char* characters() { return reinterpret_cast<char*>(this + 1); }
};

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

std::string_view SharedText::view() const noexcept {
    return block_ ? std::string_view(block_->characters(), block_->size) : std::string_view();
}

void SharedText::retain() const noexcept {
    if (block_)
        block_->count.fetch_add(1, std::memory_order_relaxed);
}

void SharedText::release() noexcept {
    // The last copy, on whichever thread, must see every write the others made before theirs went.
    if (block_ && block_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block_->~Block();
        ::operator delete(block_);
    }
    block_ = nullptr;
}

std::ostream& operator<<(std::ostream& out, const SharedText& text) {
    return out << text.view();
}

} // namespace wrenfold::platform

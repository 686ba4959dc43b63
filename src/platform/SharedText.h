#pragma once

#include <atomic>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace wrenfold::platform {

// An immutable text its copies share: a copy is a pointer and a count, and the characters go with the last
// copy. For values that come and go with windows (a chip's id, kept by every table that keys on it), where an
// InternedText would keep each for the life of the process. Compared and hashed as its text. The count is
// atomic, so copies may be made and dropped on any thread.
class SharedText {
public:
    // The empty text, which holds nothing.
    SharedText() noexcept = default;
    SharedText(std::string_view text);
    SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
    SharedText(const char* text) : SharedText(std::string_view(text)) {}
    SharedText(const SharedText& other) noexcept : block_(other.block_) { retain(); }
    SharedText(SharedText&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    SharedText& operator=(const SharedText& other) noexcept;
    SharedText& operator=(SharedText&& other) noexcept;
    ~SharedText() { release(); }

    std::string_view view() const noexcept {
        return block_ ? std::string_view(block_->characters(), block_->size) : std::string_view();
    }
    operator std::string_view() const noexcept { return view(); }
    // A copy, for the code that keeps or passes a std::string.
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }
    bool empty() const noexcept { return block_ == nullptr; }
    std::size_t size() const noexcept { return view().size(); }
    bool starts_with(std::string_view prefix) const noexcept { return view().starts_with(prefix); }

    // Templates, so that a string converted to a shared text never makes a comparison ambiguous.
    template <std::same_as<SharedText> Text> friend bool operator==(const Text& a, const Text& b) noexcept {
        return a.block_ == b.block_ || a.view() == b.view();
    }
    template <std::same_as<SharedText> Text>
    friend std::strong_ordering operator<=>(const Text& a, const Text& b) noexcept {
        return a.view() <=> b.view();
    }
    friend bool operator==(const SharedText& a, std::string_view b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const SharedText& a, std::string_view b) noexcept {
        return a.view() <=> b;
    }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& text);

private:
    // The count and the length, with the characters right behind them in the same allocation: a chip's id of
    // 17 characters takes one 32-byte allocation, as a std::string of it would, however many tables hold it.
    struct Block {
        std::atomic<std::uint32_t> count;
        std::uint32_t size;

        char* characters() { return reinterpret_cast<char*>(this + 1); }
    };

    // Inline: a strip rebuild copies and drops every chip's id several times.
    void retain() const noexcept {
        if (block_)
            block_->count.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept {
        // The last copy, on whichever thread, must see every write the others made before theirs went.
        if (block_ && block_->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            destroy();
        block_ = nullptr;
    }
    void destroy() noexcept;

    Block* block_ = nullptr;
};

template <class Text>
concept StringOrView = std::same_as<Text, std::string> || std::same_as<Text, std::string_view>;

} // namespace wrenfold::platform

// A shared text and a string or a view of one meet as a view, so that the ranges algorithms and concepts
// compare them (each converts to the other, which leaves them no common type of their own).
template <class Text, template <class> class TQual, template <class> class UQual>
requires wrenfold::platform::StringOrView<Text>
struct std::basic_common_reference<wrenfold::platform::SharedText, Text, TQual, UQual> {
    using type = std::string_view;
};
template <class Text, template <class> class TQual, template <class> class UQual>
requires wrenfold::platform::StringOrView<Text>
struct std::basic_common_reference<Text, wrenfold::platform::SharedText, TQual, UQual> {
    using type = std::string_view;
};

template <> struct std::hash<wrenfold::platform::SharedText> {
    std::size_t operator()(const wrenfold::platform::SharedText& text) const noexcept {
        return std::hash<std::string_view>{}(text.view());
    }
};

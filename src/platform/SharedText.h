#pragma once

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

    std::string_view view() const noexcept;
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
    struct Block;

    void retain() const noexcept;
    void release() noexcept;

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

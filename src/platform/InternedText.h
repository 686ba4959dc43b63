#pragma once

#include <concepts>
#include <iosfwd>
#include <string>
#include <string_view>

namespace wrenfold::platform {

// A text the whole process holds once: equal texts share one immutable copy, so a value thousands of records
// repeat (every read window's role and subrole, every window's application and display) costs a pointer in
// each rather than a string, and a long one no allocation per copy. For the small vocabularies of such values
// only: a text, once interned, stays for the life of the process. Safe on any thread.
class InternedText {
public:
    // The empty text.
    InternedText();
    InternedText(std::string_view text);
    InternedText(const std::string& text) : InternedText(std::string_view(text)) {}
    InternedText(const char* text) : InternedText(std::string_view(text)) {}

    const std::string& str() const { return *text_; }
    operator const std::string&() const { return *text_; }
    operator std::string_view() const { return *text_; }

    // Templates, so that a string converted to an interned text never makes a comparison ambiguous.
    template <std::same_as<InternedText> Text> friend bool operator==(const Text& a, const Text& b) {
        return a.text_ == b.text_;
    }
    friend bool operator==(const InternedText& a, std::string_view b) { return *a.text_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const InternedText& text);

private:
    const std::string* text_;
};

} // namespace wrenfold::platform

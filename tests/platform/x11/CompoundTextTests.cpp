#include "platform/x11/CompoundText.h"

#include <gtest/gtest.h>

namespace wrenfold::platform::x11 {
namespace {

// Compound text as clients write it: the escape sequences choose the sets and never reach the label.
TEST(CompoundText, EachDesignatedSetIsReadAsText) {
    const struct {
        const char* what;
        std::string_view text;
        std::string_view utf8;
    } cases[] = {
        {"ASCII and Latin-1 by default", "Caf\xe9 au lait", "Caf\xc3\xa9 au lait"},
        {"a UTF-8 segment", "Report \x1b%G\xe2\x80\x94\x1b%@ Verdict", "Report \xe2\x80\x94 Verdict"},
        {"a UTF-8 segment left open", "A \x1b%G\xe2\x86\x92 B", "A \xe2\x86\x92 B"},
        {"Latin-2 in the right half",
         "\x1b-B\xb3\xf3"
         "d\xbc",
         "\xc5\x82\xc3\xb3"
         "d\xc5\xba"},
        {"Cyrillic, then Latin-1 again", "\x1b-L\xbf\xe0\xd8\xd2\xd5\xe2 \x1b-A\xe9",
         "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xc3\xa9"},
        {"JIS X 0208 in the left half", "\x1b$(B\x46\x7c\x4b\x5c\x1b(B!", "\xe6\x97\xa5\xe6\x9c\xac!"},
        {"an extended segment", "a\x1b%/1\x80\x87name\x02xy b", "a\xef\xbf\xbd b"},
        {"an unknown set", "\x1b(Zab\x1b(B c", "\xef\xbf\xbd\xef\xbf\xbd c"},
        {"a direction change",
         "\x9b"
         "1]ab\x9b]",
         "ab"},
        {"a cut escape", "ab\x1b$", "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compoundTextToUtf8(c.text), c.utf8) << c.what;
}

} // namespace
} // namespace wrenfold::platform::x11

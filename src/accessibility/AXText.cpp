#include "accessibility/AXText.h"

#include "model/UnicodeText.h"

namespace wrenfold::axtext {

std::string trimmed(std::string_view text) {
    return unicodetext::toUtf8(unicodetext::trimmed(unicodetext::fromUtf8(text)));
}

bool isBlank(std::string_view text) {
    return unicodetext::trimmed(unicodetext::fromUtf8(text)).isEmpty();
}

std::string folded(std::string_view text) {
    return unicodetext::toUtf8(unicodetext::normalizedName(unicodetext::fromUtf8(text)));
}

} // namespace wrenfold::axtext

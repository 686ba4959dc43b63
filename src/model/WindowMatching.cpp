#include "model/WindowMatching.h"

#include "model/CanonicalText.h"
#include "model/UnicodeText.h"

#include <cmath>

namespace wrenfold {

namespace {

bool within(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance; // false for any NaN
}

} // namespace

bool framesMatch(const platform::Rect& a, const platform::Rect& b, double tolerance) {
    return within(a.origin.x, b.origin.x, tolerance) && within(a.origin.y, b.origin.y, tolerance) &&
           within(a.width(), b.width(), tolerance) && within(a.height(), b.height(), tolerance);
}

std::string normalizedMatchTitle(std::string_view title) {
    QString text = unicodetext::fromUtf8(title);
    for (char16_t invisible : {u'\u200B', u'\u200C', u'\u200D', u'\u2060', u'\uFEFF'}) {
        text.remove(QChar(invisible));
    }
    return unicodetext::toUtf8(unicodetext::lowercased(unicodetext::trimmed(text)));
}

bool titlesMatch(std::string_view first, std::string_view second) {
    const std::string normalized = normalizedMatchTitle(first);
    return !normalized.empty() && unicodetext::canonicallyEqual(normalized, normalizedMatchTitle(second));
}

} // namespace wrenfold

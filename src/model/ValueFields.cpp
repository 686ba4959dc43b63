#include "model/ValueFields.h"

#include "model/CanonicalText.h"

namespace wrenfold {

bool sameText(const std::string& a, const std::string& b) {
    return unicodetext::canonicallyEqual(a, b);
}

bool sameText(const platform::InternedText& a, const platform::InternedText& b) {
    return a == b || sameText(a.str(), b.str());
}

bool sameText(const platform::SharedText& a, const platform::SharedText& b) {
    return a == b || unicodetext::canonicallyEqual(a, b);
}

void hashText(std::size_t& seed, const std::string& text) {
    hashCombine(seed, unicodetext::canonicalHash(text));
}

void hashText(std::size_t& seed, const platform::SharedText& text) {
    hashCombine(seed, unicodetext::canonicalHash(text));
}

bool sameRect(const std::optional<platform::Rect>& a, const std::optional<platform::Rect>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || a->standardized() == b->standardized();
}

void hashRect(std::size_t& seed, const std::optional<platform::Rect>& rect) {
    hashCombine(seed, rect.has_value() ? 1 : 0);
    if (rect) {
        const platform::Rect s = rect->standardized();
        for (double value : {s.origin.x, s.origin.y, s.size.width, s.size.height}) {
            hashField(seed, value);
        }
    }
}

} // namespace wrenfold

#include "platform/InternedText.h"

#include <array>
#include <functional>
#include <mutex>
#include <ostream>
#include <unordered_set>

namespace wrenfold::platform {

namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

const std::string* internShared(std::string_view text) {
    static std::mutex mutex;
    // Never destroyed: texts may be read by objects destroyed after it. A hash set's elements keep their
    // address through rehashing. Hashed, not ordered: the vocabulary's texts share long prefixes (bundle
    // identifiers), which an ordered set compares again at every level.
    static auto* const texts = new std::unordered_set<std::string, TextHash, std::equal_to<>>;
    const std::lock_guard lock(mutex);
    auto it = texts->find(text);
    if (it == texts->end())
        it = texts->emplace(text).first;
    return &*it;
}

const std::string* intern(std::string_view text) {
    // Reads repeat a few texts in runs (one application's windows, the same role and subrole), so each thread
    // remembers the last ones it interned and takes no lock for them. Interned texts never go away, so the
    // pointers stay good.
    thread_local std::array<const std::string*, 4> recent{};
    thread_local std::size_t next = 0;
    for (const std::string* known : recent)
        if (known && *known == text)
            return known;
    const std::string* shared = internShared(text);
    recent[next] = shared;
    next = (next + 1) % recent.size();
    return shared;
}

} // namespace

InternedText::InternedText() {
    // Records made empty and filled in later take no lock.
    static const std::string* const empty = intern({});
    text_ = empty;
}

InternedText::InternedText(std::string_view text) : text_(intern(text)) {}

std::ostream& operator<<(std::ostream& out, const InternedText& text) {
    return out << *text.text_;
}

} // namespace wrenfold::platform

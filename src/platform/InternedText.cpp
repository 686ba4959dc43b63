#include "platform/InternedText.h"

#include <mutex>
#include <ostream>
#include <set>

namespace wrenfold::platform {

namespace {

const std::string* intern(std::string_view text) {
    static std::mutex mutex;
    // Never destroyed: texts may be read by objects destroyed after it. The set's nodes never move.
    static auto* const texts = new std::set<std::string, std::less<>>;
    const std::lock_guard lock(mutex);
    auto it = texts->find(text);
    if (it == texts->end())
        it = texts->emplace(text).first;
    return &*it;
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

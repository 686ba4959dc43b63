#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <unordered_map>

namespace wrenfold {

// Finds the elements of an earlier list by id, for lists whose elements mostly keep their places from one
// version to the next: each id is looked for right after the last element found, and only when it is not
// there through an index of the elements by id, built on the first miss. Of a repeated id the first element
// is found by the index.
template <class Element, class IdOf> class PlaceKeepingLookup {
public:
    PlaceKeepingLookup(std::span<Element> elements, IdOf idOf) : elements_(elements), idOf_(idOf) {}

    Element* find(std::string_view id) {
        if (next_ < elements_.size() && std::string_view(idOf_(elements_[next_])) == id) {
            return &elements_[next_++];
        }
        if (index_.empty()) {
            index_.reserve(elements_.size());
            for (std::size_t i = 0; i < elements_.size(); ++i) {
                index_.try_emplace(idOf_(elements_[i]), i);
            }
        }
        const auto found = index_.find(id);
        if (found == index_.end()) {
            return nullptr;
        }
        next_ = found->second + 1;
        return &elements_[found->second];
    }

private:
    std::span<Element> elements_;
    IdOf idOf_;
    std::size_t next_ = 0;
    // Views into the elements' ids, which outlive the lookup.
    std::unordered_map<std::string_view, std::size_t> index_;
};

} // namespace wrenfold

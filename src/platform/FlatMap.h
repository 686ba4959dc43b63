#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <ranges>
#include <stdexcept>
#include <utility>
#include <vector>

namespace wrenfold::platform {

// A map held as one array of entries sorted by key, for tables built once from a whole list and then only
// read (a capture's alpha and bounds of every window): a third of a tree's memory and lookups over one
// block. An entry added before the end moves what follows it, so a large table is made from all its entries
// at once.
template <class Key, class Value> class FlatMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using size_type = std::size_t;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using iterator = typename std::vector<value_type>::iterator;

    FlatMap() = default;
    FlatMap(std::initializer_list<value_type> entries) : FlatMap(std::vector<value_type>(entries)) {}
    // The entries in any order; of entries with one key the last counts, as when each is written in turn.
    explicit FlatMap(std::vector<value_type> entries) : entries_(std::move(entries)) {
        std::ranges::stable_sort(entries_, {}, &value_type::first);
        // Keeps the last of each run of one key: reversed, unique keeps the first.
        std::ranges::reverse(entries_);
        const auto repeats = std::ranges::unique(entries_, {}, &value_type::first);
        entries_.erase(repeats.begin(), repeats.end());
        std::ranges::reverse(entries_);
        entries_.shrink_to_fit();
    }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_type size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    const_iterator find(const Key& key) const {
        const auto it = lowerBound(key);
        return it != end() && it->first == key ? it : end();
    }
    bool contains(const Key& key) const { return find(key) != end(); }
    size_type count(const Key& key) const { return contains(key) ? 1 : 0; }
    const Value& at(const Key& key) const {
        const auto it = find(key);
        if (it == end())
            throw std::out_of_range("FlatMap::at");
        return it->second;
    }
    Value& operator[](const Key& key) {
        auto it = std::ranges::lower_bound(entries_, key, {}, &value_type::first);
        if (it == entries_.end() || it->first != key)
            it = entries_.insert(it, value_type(key, Value{}));
        return it->second;
    }

    size_type erase(const Key& key) {
        const auto it = lowerBound(key);
        if (it == end() || it->first != key)
            return 0;
        entries_.erase(it);
        return 1;
    }
    template <class Predicate> friend size_type erase_if(FlatMap& map, Predicate predicate) {
        return std::erase_if(map.entries_, predicate);
    }

    // Rewrites the table from `entries`, given in key order (of a run of one key the last counts), in the
    // memory of the entries it holds: a key written over a key keeps its storage, so a table rewritten with
    // the keys it held allocates nothing. Memory left mostly unused by a much smaller table goes back.
    template <std::ranges::input_range Entries> void assignSorted(Entries&& entries) {
        // Room for an eighth more, so that a table growing by an entry at a time is not moved each time.
        if constexpr (std::ranges::sized_range<Entries>) {
            if (const auto size = static_cast<std::size_t>(std::ranges::size(entries));
                entries_.capacity() < size)
                entries_.reserve(size + size / 8);
        }
        std::size_t count = 0;
        for (auto&& [key, value] : entries) {
            if (count > 0 && entries_[count - 1].first == key) {
                entries_[count - 1].second = value;
            } else if (count < entries_.size()) {
                entries_[count].first = key;
                entries_[count++].second = value;
            } else {
                entries_.emplace_back(Key(key), value);
                ++count;
            }
        }
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(count), entries_.end());
        if (entries_.capacity() > 2 * entries_.size() + 16)
            entries_.shrink_to_fit();
    }

    template <std::same_as<FlatMap> Map> friend bool operator==(const Map& a, const Map& b) {
        return a.entries_ == b.entries_;
    }

private:
    const_iterator lowerBound(const Key& key) const {
        return std::ranges::lower_bound(entries_, key, {}, &value_type::first);
    }

    std::vector<value_type> entries_;
};

} // namespace wrenfold::platform

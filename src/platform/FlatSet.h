#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace wrenfold::platform {

// A set held as one sorted array. The window numbers a capture or a seat keeps are built once and then only
// read: as an array they take a twelfth of a tree's memory (4 bytes a number, not a node of 48), and a lookup
// reads one block. An insertion before the end moves what follows it, so a large set of numbers in no
// particular order is made from all of them at once.
template <class T> class FlatSet {
public:
    using value_type = T;
    using key_type = T;
    using size_type = std::size_t;
    using const_iterator = typename std::vector<T>::const_iterator;
    // Values are never changed in place: that would break the order.
    using iterator = const_iterator;
    using reference = const T&;
    using const_reference = const T&;

    FlatSet() = default;
    FlatSet(std::initializer_list<T> values) : FlatSet(std::vector<T>(values)) {}
    template <std::input_iterator It> FlatSet(It first, It last) : FlatSet(std::vector<T>(first, last)) {}
    // The values in any order, repeats allowed.
    explicit FlatSet(std::vector<T> values) : values_(std::move(values)) {
        std::ranges::sort(values_);
        const auto repeats = std::ranges::unique(values_);
        values_.erase(repeats.begin(), repeats.end());
        values_.shrink_to_fit();
    }

    const_iterator begin() const { return values_.begin(); }
    const_iterator end() const { return values_.end(); }
    size_type size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    void clear() { values_.clear(); }

    const_iterator lower_bound(const T& value) const { return std::ranges::lower_bound(values_, value); }
    const_iterator find(const T& value) const {
        const auto it = lower_bound(value);
        return it != end() && *it == value ? it : end();
    }
    bool contains(const T& value) const { return find(value) != end(); }
    size_type count(const T& value) const { return contains(value) ? 1 : 0; }

    std::pair<iterator, bool> insert(const T& value) {
        // Numbers arrive in order more often than not: appending needs no search.
        if (values_.empty() || values_.back() < value) {
            values_.push_back(value);
            return {std::prev(values_.cend()), true};
        }
        const auto it = lower_bound(value);
        if (*it == value)
            return {it, false};
        return {values_.insert(it, value), true};
    }
    iterator insert(const_iterator /*hint*/, const T& value) { return insert(value).first; }
    // The new values are sorted on their own and merged in: a few numbers added to thousands cost one pass.
    template <std::input_iterator It> void insert(It first, It last) {
        const auto before = static_cast<std::ptrdiff_t>(values_.size());
        values_.insert(values_.end(), first, last);
        std::sort(values_.begin() + before, values_.end());
        std::inplace_merge(values_.begin(), values_.begin() + before, values_.end());
        const auto repeats = std::ranges::unique(values_);
        values_.erase(repeats.begin(), repeats.end());
    }

    iterator erase(const_iterator position) { return values_.erase(position); }
    iterator erase(const_iterator first, const_iterator last) { return values_.erase(first, last); }
    size_type erase(const T& value) {
        const auto it = find(value);
        if (it == end())
            return 0;
        values_.erase(it);
        return 1;
    }
    template <class Predicate> friend size_type erase_if(FlatSet& set, Predicate predicate) {
        return std::erase_if(set.values_, predicate);
    }

    // A template, as the standard sets' is, so that nothing that converts to a set (a shared table of one)
    // takes part in comparing sets.
    template <std::same_as<FlatSet> Set> friend bool operator==(const Set& a, const Set& b) {
        return a.values_ == b.values_;
    }

private:
    std::vector<T> values_;
};

} // namespace wrenfold::platform

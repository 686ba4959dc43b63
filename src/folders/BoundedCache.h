#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace wrenfold {

// A map that keeps at most `limit` values, dropping the least recently used first, so caches of pictures
// stay small however many items pass through them. Safe to use from any thread.
template <class Key, class Value, class Hash = std::hash<Key>> class BoundedCache {
public:
    explicit BoundedCache(std::size_t limit) : limit_(limit) {}

    std::optional<Value> find(const Key& key) {
        const std::lock_guard lock(mutex_);
        const auto found = index_.find(key);
        if (found == index_.end())
            return std::nullopt;
        order_.splice(order_.begin(), order_, found->second);
        return found->second->second;
    }

    void insert(const Key& key, Value value) {
        const std::lock_guard lock(mutex_);
        if (const auto found = index_.find(key); found != index_.end()) {
            found->second->second = std::move(value);
            order_.splice(order_.begin(), order_, found->second);
            return;
        }
        order_.emplace_front(key, std::move(value));
        index_.emplace(key, order_.begin());
        while (order_.size() > limit_) {
            index_.erase(order_.back().first);
            order_.pop_back();
        }
    }

    void erase(const Key& key) {
        const std::lock_guard lock(mutex_);
        if (const auto found = index_.find(key); found != index_.end()) {
            order_.erase(found->second);
            index_.erase(found);
        }
    }

    std::size_t size() const {
        const std::lock_guard lock(mutex_);
        return order_.size();
    }

private:
    using Order = std::list<std::pair<Key, Value>>;
    std::size_t limit_;
    mutable std::mutex mutex_;
    Order order_;
    std::unordered_map<Key, typename Order::iterator, Hash> index_;
};

} // namespace wrenfold

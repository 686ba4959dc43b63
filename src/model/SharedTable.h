#pragma once

#include <memory>
#include <utility>

namespace wrenfold {

// A table of a projection that the projections after it share while they leave it as it was: an in-place
// update (a retitle, a focus move) changes few tables, and copying the rest for each of a thousand windows
// cost more than the update itself. Read only; the first edit() of a table another holder shares gives this
// holder a copy of its own, so no projection's change reaches another's. Equal when the contents are.
template <class T> class SharedTable {
public:
    SharedTable() = default;
    SharedTable(T table) : table_(std::make_shared<T>(std::move(table))) {}

    const T& operator*() const { return table_ ? *table_ : empty(); }
    const T* operator->() const { return &**this; }
    operator const T&() const { return **this; }

    T& edit() {
        if (!table_) {
            table_ = std::make_shared<T>();
        } else if (table_.use_count() > 1) {
            table_ = std::make_shared<T>(*table_);
        }
        return *table_;
    }
    // Both hold the very same table (none being the one empty table).
    bool sharesWith(const SharedTable& other) const { return table_ == other.table_; }

    friend bool operator==(const SharedTable& a, const SharedTable& b) {
        return a.table_ == b.table_ || *a == *b;
    }

private:
    static const T& empty() {
        static const T none;
        return none;
    }

    std::shared_ptr<T> table_;
};

} // namespace wrenfold

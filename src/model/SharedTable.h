#pragma once

#include <memory>
#include <utility>

namespace wrenfold {

// A table its holders share while they leave it as it was: an in-place update of a projection (a retitle, a
// focus move) changes few tables, and a poll at rest hands the same on-screen numbers on, so copying the rest
// for each of a thousand windows cost more than the update itself. Read only; the first edit() of a table
// another holder shares, or one lent from a larger immutable object, gives this holder a copy of its own, so
// no holder's change reaches another's. Equal when the contents are, compared by address first.
template <class T> class SharedTable {
public:
    SharedTable() = default;
    SharedTable(T table) : table_(std::make_shared<T>(std::move(table))), owned_(true) {}
    // A table held by something else that never changes (a part of an immutable capture): never changed
    // through this holder.
    explicit SharedTable(std::shared_ptr<const T> lent) : table_(std::move(lent)) {}

    const T& get() const { return table_ ? *table_ : empty(); }
    const T& operator*() const { return get(); }
    const T* operator->() const { return &get(); }
    operator const T&() const { return get(); }

    T& edit() {
        if (!owned_ || table_.use_count() > 1)
            *this = SharedTable(get());
        // Made here as a changeable table, and held by no one else.
        return const_cast<T&>(*table_);
    }
    // Both hold the very same table (none being the one empty table).
    bool sharesWith(const SharedTable& other) const { return table_ == other.table_; }

    friend bool operator==(const SharedTable& a, const SharedTable& b) {
        return a.sharesWith(b) || a.get() == b.get();
    }

private:
    static const T& empty() {
        static const T none;
        return none;
    }

    std::shared_ptr<const T> table_;
    // The table was made by this class as a changeable one, not lent.
    bool owned_ = false;
};

} // namespace wrenfold

#pragma once

#include <memory_resource>
#include <optional>
#include <utility>

namespace wrenfold::platform {

// A table (a `std::pmr` container) whose entries live in an arena of its own, for caches that keep every
// entry until they start over: then the entries' blocks (a string or two each, tens of thousands after a
// burst of changes) go back in the arena's few large ones rather than one by one. What the table frees
// before it starts over stays in the arena, so an entry rewritten in place belongs elsewhere.
template <typename Table> class ArenaTable {
public:
    // `memory` is where the arena takes its blocks from.
    explicit ArenaTable(std::pmr::memory_resource* memory = std::pmr::new_delete_resource())
        : arena_(memory), table_(std::in_place, typename Table::allocator_type(&arena_)) {}
    ArenaTable(const ArenaTable&) = delete;
    ArenaTable& operator=(const ArenaTable&) = delete;

    Table& operator*() { return *table_; }
    const Table& operator*() const { return *table_; }
    Table* operator->() { return &*table_; }
    const Table* operator->() const { return &*table_; }

    // Forgets every entry and gives the arena's blocks back.
    void startOver() {
        table_.reset();
        arena_.release();
        table_.emplace(typename Table::allocator_type(&arena_));
    }

private:
    std::pmr::monotonic_buffer_resource arena_;
    std::optional<Table> table_;
};

} // namespace wrenfold::platform

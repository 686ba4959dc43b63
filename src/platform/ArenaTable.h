#pragma once

#include <memory>
#include <memory_resource>

namespace wrenfold::platform {

// A table (a `std::pmr` container) whose entries live in an arena of its own, for caches that keep every
// entry until they start over: then the entries' blocks (a string or two each, tens of thousands after a
// burst of changes) go back in the arena's few large ones rather than one by one. What the table frees
// before it starts over stays in the arena, so an entry rewritten in place belongs elsewhere.
// The table and its entries hold nothing but the arena's memory: starting over, and the end, give the arena
// back without running their destructors, whose walk over every entry would only hand each block to an
// arena that keeps it anyway.
template <typename Table> class ArenaTable {
public:
    // `memory` is where the arena takes its blocks from.
    explicit ArenaTable(std::pmr::memory_resource* memory = std::pmr::new_delete_resource())
        : arena_(memory) {
        std::construct_at(&slot_.table, typename Table::allocator_type(&arena_));
    }
    ArenaTable(const ArenaTable&) = delete;
    ArenaTable& operator=(const ArenaTable&) = delete;

    Table& operator*() { return slot_.table; }
    const Table& operator*() const { return slot_.table; }
    Table* operator->() { return &slot_.table; }
    const Table* operator->() const { return &slot_.table; }

    // Forgets every entry and gives the arena's blocks back.
    void startOver() {
        arena_.release();
        // The new table takes the old one's place, whose memory went with the arena.
        std::construct_at(&slot_.table, typename Table::allocator_type(&arena_));
    }

private:
    std::pmr::monotonic_buffer_resource arena_;
    // Declared after the arena. A union, so the table is never destroyed: the arena's release ends it.
    union Slot {
        Slot() {}
        ~Slot() {}
        Table table;
    } slot_;
};

} // namespace wrenfold::platform

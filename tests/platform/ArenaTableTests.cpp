#include "platform/ArenaTable.h"

#include "support/CountingMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory_resource>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace wrenfold::platform {
namespace {

using testing::CountingMemory;

// A value that counts the destructors run: in an arena a table's destructor only hands each block to it.
struct Counted {
    explicit Counted(int& destructions) : destroyed(&destructions) {}
    ~Counted() { ++*destroyed; }
    int* destroyed;
};

// Starting over and the end give every block back in the arena's few, without a walk over the entries; the
// table started over is empty and keeps taking entries.
TEST(ArenaTableTest, StartingOverGivesTheArenaBackWithoutVisitingTheEntries) {
    CountingMemory memory;
    int destroyed = 0;
    {
        ArenaTable<std::pmr::unordered_map<std::pmr::string, Counted>> table(&memory);
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 1000; ++i) {
                const auto title = "a title long enough for a block of its own, number " + std::to_string(i);
                table->emplace(std::piecewise_construct, std::forward_as_tuple(std::string_view(title)),
                               std::forward_as_tuple(destroyed));
            }
            EXPECT_EQ(table->size(), 1000u);
            EXPECT_GT(memory.held, 0);
            table.startOver();
            EXPECT_EQ(memory.held, 0);
            EXPECT_TRUE(table->empty());
        }
        table->emplace(std::piecewise_construct, std::forward_as_tuple("kept to the end"),
                       std::forward_as_tuple(destroyed));
        EXPECT_TRUE(table->contains("kept to the end"));
    }
    EXPECT_EQ(memory.held, 0);
    EXPECT_EQ(destroyed, 0);
}

} // namespace
} // namespace wrenfold::platform

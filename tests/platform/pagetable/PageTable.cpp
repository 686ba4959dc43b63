// A library of read-only data alone, for the tests of releasing libraries' pages: nothing but those tests
// reads it, so its pages are mapped only where they map them, and no two of its pages read alike.
#include "PageTable.h"

#include <array>

namespace {

constexpr std::size_t kWordsPerPage = 4096 / sizeof(std::uint64_t);

constexpr std::array<std::uint64_t, kPageTableWords> make() {
    std::array<std::uint64_t, kPageTableWords> table{};
    std::uint64_t value = 0x9e3779b97f4a7c15ULL;
    for (std::size_t page = 0; page < kPageTablePages; ++page) {
        for (std::size_t word = 0; word < kWordsPerPage; ++word) {
            value = value * 6364136223846793005ULL + 1442695040888963407ULL;
            table[page * kWordsPerPage + word] = value;
        }
    }
    return table;
}

[[gnu::aligned(4096)]] constexpr std::array<std::uint64_t, kPageTableWords> table = make();

} // namespace

extern "C" [[gnu::visibility("default")]] const std::uint64_t* test_page_table() {
    return table.data();
}

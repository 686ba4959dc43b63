// A module the tests load themselves, which needs a library of its own that comes with it, as the toolkit's
// plugins bring theirs: both then loaded after the program started.
#include "PageTable.h"

#include <array>

namespace {

// Two pages of read-only data, so the module has pages of its own to release.
[[gnu::aligned(4096)]] constexpr std::array<std::uint64_t, 2 * 4096 / sizeof(std::uint64_t)> ownPages{1, 2,
                                                                                                      3};

} // namespace

extern "C" [[gnu::visibility("default")]] const std::uint64_t* test_page_table_plugin() {
    return ownPages[0] != 0 ? test_page_table() : nullptr;
}

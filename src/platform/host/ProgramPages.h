#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace wrenfold::platform {

// A page-aligned range of the program's address space.
struct PageRange {
    std::uintptr_t start = 0;
    std::size_t length = 0;
};

// The program's own read-only file mappings: the code and read-only data of the executable and of the
// modules it ships beside it (the libwrenfold_ libraries), trimmed to the pages they alone hold, so that no
// page of a writable segment (relocated data) is among them; of a segment holding `keptCodeEnd`, only the
// pages above the one it lies in; and without the pages of the executable's procedure linkage tables.
std::vector<PageRange> programReadOnlyPages(std::uintptr_t keptCodeEnd = 0);

// Where the code a wake at rest runs ends in the release build's executable, whose link places it first; none
// (0) in a build linked in the default order.
std::uintptr_t restCodeEnd();

class PageReleaseBatch;

// Whether a loaded object at `path` is one of the modules the program ships beside its executable, which are
// loaded from there under names of their own.
bool isProgramModule(std::string_view path);

// Holds in `batch`, to be unmapped from the process at its release, the pages of `programReadOnlyPages` but
// the code a wake at rest runs (they stay in the file cache and map again on their next use), and returns the
// bytes held; nothing while a debugger is attached, whose breakpoints are written into the code pages and
// would be lost with them.
std::size_t holdProgramReadOnlyPages(PageReleaseBatch& batch);

} // namespace wrenfold::platform

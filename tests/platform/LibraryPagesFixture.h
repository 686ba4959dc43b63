#pragma once

#include "pagetable/PageTable.h"

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// The test library's pages, and what /proc/self/pagemap says of each.
namespace page_table {

inline const volatile char* page(std::size_t index) {
    return reinterpret_cast<const volatile char*>(test_page_table()) + index * 4096;
}

// Maps the pages from `first` up to `end` by reading a byte of each.
inline void touch(std::size_t first, std::size_t end) {
    for (std::size_t index = first; index < end; ++index)
        static_cast<void>(*page(index));
}

inline std::uint64_t entryAt(const volatile void* address) {
    const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    std::uint64_t value = 0;
    if (pagemap >= 0) {
        if (pread(pagemap, &value, sizeof(value),
                  static_cast<off_t>(reinterpret_cast<std::uintptr_t>(address) / 4096 * sizeof(value))) !=
            static_cast<ssize_t>(sizeof(value)))
            value = 0;
        close(pagemap);
    }
    return value;
}

inline std::uint64_t entry(std::size_t index) {
    return entryAt(page(index));
}

inline bool mappedAt(const volatile void* address) {
    return (entryAt(address) >> 63) != 0;
}

inline bool mapped(std::size_t index) {
    return mappedAt(page(index));
}

// Mapped as the process's own copy (written since the library was loaded), no longer the file's page.
inline bool ownCopy(std::size_t index) {
    const std::uint64_t value = entry(index);
    return (value >> 63) != 0 && ((value >> 61) & 1) == 0;
}

} // namespace page_table

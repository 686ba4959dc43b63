#include "platform/host/ProgramPages.h"

#include "platform/FileNames.h"
#include "platform/host/PageReleaseBatch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <link.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

// The release link places this right after the functions a wake at rest runs, at the head of the code
// (bench/code-order.txt names it there): the pages before it stay mapped when the program's pages go, so the
// wakes after do not map them again. It is never called.
extern "C" [[gnu::noinline, gnu::used]] void wrenfold_rest_code_end() {
    asm volatile("");
}

namespace wrenfold::platform {

namespace {

bool tracerAttached() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("TracerPid:"))
            return std::strtol(line.c_str() + std::string_view("TracerPid:").size(), nullptr, 10) != 0;
    }
    return false;
}

// The executable's procedure linkage tables, from its load base, whole pages: every call of the program into
// a library goes through one, each wake at rest's too, so a page of them given back maps again within a
// second. The loader maps no section headers, so they are read from the file, once; none where it cannot be
// read.
PageRange linkageTables() {
    static const PageRange tables = [] {
        PageRange found;
        const int file = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
        if (file < 0)
            return found;
        ElfW(Ehdr) header{};
        std::vector<ElfW(Shdr)> sections;
        std::string names;
        const bool read =
            pread(file, &header, sizeof(header), 0) == static_cast<ssize_t>(sizeof(header)) &&
            std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_shentsize == sizeof(ElfW(Shdr)) &&
            header.e_shstrndx < header.e_shnum && [&] {
                sections.resize(header.e_shnum);
                const auto bytes = static_cast<ssize_t>(sections.size() * sizeof(ElfW(Shdr)));
                if (pread(file, sections.data(), static_cast<std::size_t>(bytes),
                          static_cast<off_t>(header.e_shoff)) != bytes)
                    return false;
                const ElfW(Shdr)& table = sections[header.e_shstrndx];
                names.resize(table.sh_size);
                return pread(file, names.data(), names.size(), static_cast<off_t>(table.sh_offset)) ==
                       static_cast<ssize_t>(names.size());
            }();
        close(file);
        if (!read)
            return found;
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        for (const ElfW(Shdr) & section : sections) {
            const std::string_view name =
                section.sh_name < names.size() ? std::string_view(names.c_str() + section.sh_name) : "";
            if (section.sh_size == 0 || !(name == ".plt" || name == ".plt.sec" || name == ".plt.got"))
                continue;
            start = end == 0 ? section.sh_addr : std::min<std::uintptr_t>(start, section.sh_addr);
            end = std::max<std::uintptr_t>(end, section.sh_addr + section.sh_size);
        }
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        if (end > start)
            found = {start & ~(page - 1), ((end + page - 1) & ~(page - 1)) - (start & ~(page - 1))};
        return found;
    }();
    return tables;
}

struct Collection {
    std::vector<PageRange> ranges;
    std::uintptr_t keptCodeEnd = 0;
    bool executableSeen = false;
};

// Adds [start, end) but the pages of `kept` (from the object's load base `base`).
void addAround(std::vector<PageRange>& ranges, std::uintptr_t start, std::uintptr_t end, std::uintptr_t base,
               const PageRange& kept) {
    const std::uintptr_t keptStart = base + kept.start;
    const std::uintptr_t keptEnd = keptStart + kept.length;
    if (kept.length == 0 || keptEnd <= start || keptStart >= end) {
        ranges.push_back({start, end - start});
        return;
    }
    if (keptStart > start)
        ranges.push_back({start, keptStart - start});
    if (end > keptEnd)
        ranges.push_back({keptEnd, end - keptEnd});
}

int collectProgramRanges(dl_phdr_info* info, std::size_t, void* data) {
    auto& collection = *static_cast<Collection*>(data);
    // The loader lists the executable first.
    const bool executable = !collection.executableSeen;
    collection.executableSeen = true;
    if (!executable && !(info->dlpi_name && isProgramModule(info->dlpi_name)))
        return 0;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0)
            continue;
        // Inward to whole pages: a page shared with a writable segment holds data written at load.
        const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
        std::uintptr_t start = (begin + page - 1) & ~(page - 1);
        const std::uintptr_t end = (begin + header.p_memsz) & ~(page - 1);
        // The segment's head up to the page holding `keptCodeEnd` stays.
        if (collection.keptCodeEnd >= begin && collection.keptCodeEnd < begin + header.p_memsz)
            start = std::max(start, (collection.keptCodeEnd + page) & ~(page - 1));
        if (end > start)
            addAround(collection.ranges, start, end, info->dlpi_addr,
                      executable ? linkageTables() : PageRange{});
    }
    return 0;
}

} // namespace

bool isProgramModule(std::string_view path) {
    return lastPathComponent(path).starts_with("libwrenfold_");
}

std::uintptr_t restCodeEnd() {
#ifdef WRENFOLD_CODE_LAYOUT
    return reinterpret_cast<std::uintptr_t>(&wrenfold_rest_code_end);
#else
    return 0;
#endif
}

std::vector<PageRange> programReadOnlyPages(std::uintptr_t keptCodeEnd) {
    Collection collection;
    collection.keptCodeEnd = keptCodeEnd;
    dl_iterate_phdr(collectProgramRanges, &collection);
    return std::move(collection.ranges);
}

std::size_t holdProgramReadOnlyPages(PageReleaseBatch& batch) {
    if (tracerAttached())
        return 0;
    // Clean file pages only (the loader never writes into a segment without write permission), so dropping
    // them loses nothing.
    std::size_t held = 0;
    for (const PageRange& range : programReadOnlyPages(restCodeEnd())) {
        batch.hold(reinterpret_cast<void*>(range.start), range.length);
        held += range.length;
    }
    return held;
}

} // namespace wrenfold::platform

#include "platform/host/LibraryPages.h"

#include "platform/host/PageReleaseBatch.h"
#include "platform/host/ProgramPages.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace wrenfold::platform {

namespace {

constexpr std::uintptr_t kPage = 4096;
// /proc/self/pagemap: one 64-bit entry a page.
constexpr std::uint64_t kPresent = 1ULL << 63;
// A page of a file (or shared memory): dropping it from the process loses nothing. A private page written
// since it was mapped (relocations, a debugger's breakpoint) is anonymous and has this bit clear.
constexpr std::uint64_t kFilePage = 1ULL << 61;

struct Segment {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
};

struct Library {
    std::string name;
    std::uintptr_t base = 0;
    std::vector<Segment> segments;
};

int collect(dl_phdr_info* info, std::size_t, void* data) {
    auto& libraries = *static_cast<std::vector<Library>*>(data);
    // The executable (listed first, without a name) and the kernel's vDSO have no file behind them to name.
    const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
    if (name.empty() || !name.contains('/') || isProgramModule(name) || everyWakeRuns(name))
        return 0;
    Library library{std::string(name), info->dlpi_addr, {}};
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0)
            continue;
        // Inward to whole pages: a page shared with a writable segment holds data written at load.
        const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
        const std::uintptr_t start = (begin + kPage - 1) & ~(kPage - 1);
        const std::uintptr_t end = (begin + header.p_memsz) & ~(kPage - 1);
        if (end > start)
            library.segments.push_back({start, end});
    }
    if (!library.segments.empty())
        libraries.push_back(std::move(library));
    return 0;
}

// Marks the library never to be unloaded (a library loaded at the start never is; a module loaded since
// could be, and another mapping take its place before the batch is released), and confirms that the one
// pinned is the one listed. Waits for a library being loaded meanwhile to be ready.
bool pin(const Library& library) {
    void* handle = dlopen(library.name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    if (!handle)
        return false;
    link_map* map = nullptr;
    const bool same = dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_addr == library.base;
    dlclose(handle);
    return same;
}

// The loaded libraries, each pinned; `pinned` holds where those pinned before are loaded, ascending.
std::vector<Library> pinnedLibraries(std::vector<std::uintptr_t>& pinned) {
    std::vector<Library> libraries;
    dl_iterate_phdr(collect, &libraries);
    // A library pinned once stays where it is, so no other can be loaded there: only those loaded since are
    // pinned (but one loaded where it was linked, at 0, which is no library's own place).
    std::erase_if(libraries, [&pinned](const Library& library) {
        if (library.base != 0 && std::ranges::binary_search(pinned, library.base))
            return false;
        if (!pin(library))
            return true;
        pinned.insert(std::ranges::upper_bound(pinned, library.base), library.base);
        return false;
    });
    return libraries;
}

// Calls `visit(page, entry)` for every page of the libraries' read-only segments.
template <typename Visit> void eachPage(const std::vector<Library>& libraries, Visit&& visit) {
    const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pagemap < 0)
        return;
    std::vector<std::uint64_t> entries;
    for (const Library& library : libraries) {
        for (const Segment& segment : library.segments) {
            entries.resize((segment.end - segment.start) / kPage);
            const auto bytes = static_cast<std::size_t>(entries.size() * sizeof(std::uint64_t));
            const auto offset = static_cast<off_t>(segment.start / kPage * sizeof(std::uint64_t));
            if (pread(pagemap, entries.data(), bytes, offset) != static_cast<ssize_t>(bytes))
                continue;
            for (std::size_t i = 0; i < entries.size(); ++i)
                visit(segment.start + i * kPage, entries[i]);
        }
    }
    close(pagemap);
}

} // namespace

bool everyWakeRuns(std::string_view path) {
    // What the wakes at rest map again is nearly all in these: the first check after a burst would otherwise
    // release them and the next wakes fault them back in, once each quiet period.
    static constexpr std::array<std::string_view, 13> kLibraries{
        "libc.so.",         "libm.so.",        "libstdc++.so.",  "libgcc_s.so.",  "ld-linux",
        "libjemalloc.so.",  "libglib-2.0.so.", "libQt6Core.so.", "libQt6Gui.so.", "libQt6Widgets.so.",
        "libQt6XcbQpa.so.", "libxcb.so.",      "libX11.so."};
    const auto slash = path.rfind('/');
    const std::string_view file = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
    return std::ranges::any_of(kLibraries,
                               [file](std::string_view library) { return file.starts_with(library); });
}

std::size_t LibraryPages::hold(PageReleaseBatch& batch) {
    const std::vector<Library> libraries = pinnedLibraries(pinned_);
    std::size_t held = 0;
    // Runs of pages that are either not mapped or clean file pages not kept; a page not mapped costs the
    // release nothing, so runs reach across them and the batch holds fewer, longer ranges.
    std::uintptr_t runStart = 0;
    std::uintptr_t runEnd = 0;
    bool runHasPages = false;
    const auto endRun = [&] {
        if (runHasPages) {
            batch.hold(reinterpret_cast<void*>(runStart), runEnd - runStart);
            held += runEnd - runStart;
        }
        runHasPages = false;
        runStart = runEnd = 0;
    };
    eachPage(libraries, [&](std::uintptr_t page, std::uint64_t entry) {
        const bool present = (entry & kPresent) != 0;
        const bool releasable = present && (entry & kFilePage) != 0 && !keeps(page);
        if (present && !releasable) {
            endRun();
            return;
        }
        if (page != runEnd)
            endRun();
        if (runEnd == 0)
            runStart = page;
        runEnd = page + kPage;
        runHasPages = runHasPages || present;
    });
    endRun();
    return held;
}

void LibraryPages::keepMappedPages() {
    std::vector<std::uintptr_t> mapped;
    eachPage(pinnedLibraries(pinned_), [&](std::uintptr_t page, std::uint64_t entry) {
        if ((entry & kPresent) != 0 && (entry & kFilePage) != 0)
            mapped.push_back(page);
    });
    std::ranges::sort(mapped);
    std::vector<std::uintptr_t> merged;
    merged.reserve(kept_.size() + mapped.size());
    std::ranges::set_union(kept_, mapped, std::back_inserter(merged));
    kept_ = std::move(merged);
}

bool LibraryPages::keeps(std::uintptr_t page) const {
    return std::ranges::binary_search(kept_, page & ~(kPage - 1));
}

} // namespace wrenfold::platform

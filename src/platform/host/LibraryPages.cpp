#include "platform/host/LibraryPages.h"

#include "platform/FileNames.h"
#include "platform/host/PageReleaseBatch.h"
#include "platform/host/ProgramPages.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

namespace wrenfold::platform {

namespace {

constexpr std::uintptr_t kPage = 4096;
// /proc/self/pagemap: one 64-bit entry a page.
constexpr std::uint64_t kPresent = 1ULL << 63;
// A page of a file (or shared memory): dropping it from the process loses nothing. A private page written
// since it was mapped (relocations, a debugger's breakpoint) is anonymous and has this bit clear.
constexpr std::uint64_t kFilePage = 1ULL << 61;

struct Library {
    std::string name;
    std::uintptr_t base = 0;
    std::vector<LibraryPages::Segment> segments;
    // The name the loader knows it by (its DT_SONAME, else its file's), and those of the libraries it was
    // linked against (DT_NEEDED).
    std::string soname;
    std::vector<std::string> needs;
};

// Reads the library's own name and the names it needs from its dynamic section, copied while the loader lists
// it (and so cannot unload it).
void readDependencies(const dl_phdr_info& info, Library& library) {
    const ElfW(Dyn)* dynamic = nullptr;
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        if (info.dlpi_phdr[i].p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
    }
    library.soname = std::string(lastPathComponent(library.name));
    if (!dynamic)
        return;
    std::uintptr_t strings = 0;
    for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        if (entry->d_tag == DT_STRTAB)
            strings = entry->d_un.d_ptr;
    }
    if (strings == 0)
        return;
    // The loader relocates the table's address in place where the dynamic section is writable (as on x86-64),
    // else it is still the offset from the library's base.
    if (strings < info.dlpi_addr)
        strings += info.dlpi_addr;
    for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        const char* text = reinterpret_cast<const char*>(strings + entry->d_un.d_val);
        if (entry->d_tag == DT_NEEDED)
            library.needs.emplace_back(text);
        else if (entry->d_tag == DT_SONAME)
            library.soname = text;
    }
}

struct Listing {
    std::vector<Library> libraries;
    // Where the libraries known to stay lie, ascending: their dependencies need not be read.
    const std::vector<std::uintptr_t>* staying = nullptr;
};

int collectLibraries(dl_phdr_info* info, std::size_t, void* data) {
    auto& listing = *static_cast<Listing*>(data);
    auto& libraries = listing.libraries;
    // The executable (listed first, without a name) and the kernel's vDSO have no file behind them to name.
    const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
    if (name.empty() || !name.contains('/') || isProgramModule(name) || everyWakeRuns(name))
        return 0;
    Library library{std::string(name), info->dlpi_addr, {}, {}, {}};
    std::vector<LibraryPages::Segment> writable;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
        if ((header.p_flags & PF_W) != 0) {
            writable.push_back({begin & ~(kPage - 1), (begin + header.p_memsz + kPage - 1) & ~(kPage - 1)});
            continue;
        }
        // Inward to whole pages: a page shared with a writable segment holds data written at load.
        const std::uintptr_t start = (begin + kPage - 1) & ~(kPage - 1);
        const std::uintptr_t end = (begin + header.p_memsz) & ~(kPage - 1);
        if (end > start)
            library.segments.push_back({start, end});
    }
    // Two read-only segments meet in a page of both, which joins them unless a writable one shares it: one
    // range a library, where the release would take one a segment.
    std::ranges::sort(library.segments, {}, &LibraryPages::Segment::start);
    std::vector<LibraryPages::Segment> joined;
    for (const LibraryPages::Segment& segment : library.segments) {
        const bool meets = !joined.empty() && segment.start - joined.back().end <= kPage &&
                           std::ranges::none_of(writable, [&](const LibraryPages::Segment& written) {
                               return written.start < segment.start && written.end > joined.back().end;
                           });
        if (meets)
            joined.back().end = segment.end;
        else
            joined.push_back(segment);
    }
    library.segments = std::move(joined);
    if (!library.segments.empty()) {
        if (library.base == 0 || !std::ranges::binary_search(*listing.staying, library.base))
            readDependencies(*info, library);
        libraries.push_back(std::move(library));
    }
    return 0;
}

// Marks the library never to be unloaded (a library loaded at the start never is; a module loaded since
// could be, and another mapping take its place before the batch is released), and confirms that the one
// pinned is the one listed. Waits for a library being loaded meanwhile to be ready. The handle is kept: the
// library stays loaded for good anyway, and closing it costs a pass over every loaded object.
bool pin(const Library& library) {
    void* handle = dlopen(library.name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    if (!handle)
        return false;
    link_map* map = nullptr;
    return dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_addr == library.base;
}

// Where the libraries loaded with the program lie, ascending, taken once before `main` and so before any
// module was loaded: the loader never unloads one of those, so they need no pin, whose look-up by name walks
// every loaded object and its dependencies (some 45,000 instructions a library, most of the first check's
// own).
const std::vector<std::uintptr_t>& loadedWithTheProgram() {
    static const std::vector<std::uintptr_t> bases = [] {
        std::vector<std::uintptr_t> loaded;
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* data) {
                if (info->dlpi_addr != 0)
                    static_cast<std::vector<std::uintptr_t>*>(data)->push_back(info->dlpi_addr);
                return 0;
            },
            &loaded);
        std::ranges::sort(loaded);
        return loaded;
    }();
    return bases;
}
[[maybe_unused]] const auto& takenBeforeMain = loadedWithTheProgram();

// The loaded libraries, each staying loaded; `pinned` holds where those that stay where they are lie,
// ascending. A library pinned once stays where it is, so no other can be loaded there: only those loaded
// since are pinned (but one loaded where it was linked, at 0, which is no library's own place). Nor is a
// library another staying one needs: the loader unloads no dependency of a loaded library. So only the
// modules loaded since (the toolkit's plugins, GIO's modules) are pinned, not the libraries they brought,
// whose pins cost as much as their own (the loader builds a dependency's lookup scope at its first `dlopen`).
std::vector<Library> pinnedLibraries(std::vector<std::uintptr_t>& pinned) {
    Listing listing{{}, &pinned};
    dl_iterate_phdr(collectLibraries, &listing);
    std::vector<Library>& libraries = listing.libraries;
    // The libraries not known to stay, and which of them each needs: a library known to stay needs none of
    // them (those loaded with the program need only each other, and the needs of one pinned before were
    // marked then).
    std::vector<std::size_t> loadedSince;
    for (std::size_t i = 0; i < libraries.size(); ++i) {
        if (libraries[i].base == 0 || !std::ranges::binary_search(pinned, libraries[i].base))
            loadedSince.push_back(i);
    }
    std::vector<std::vector<std::size_t>> needs(loadedSince.size());
    for (std::size_t needer = 0; needer < loadedSince.size(); ++needer) {
        for (std::size_t needed = 0; needed < loadedSince.size(); ++needed) {
            const Library& library = libraries[loadedSince[needer]];
            if (needed != needer && std::ranges::find(library.needs, libraries[loadedSince[needed]].soname) !=
                                        library.needs.end())
                needs[needer].push_back(needed);
        }
    }
    enum class State { open, stays, unpinnable };
    std::vector<State> states(loadedSince.size(), State::open);
    // Marks the library and, through what it needs, every library it keeps loaded as staying.
    const auto markStaying = [&](std::size_t first) {
        std::vector<std::size_t> reached{first};
        states[first] = State::stays;
        while (!reached.empty()) {
            const std::size_t i = reached.back();
            reached.pop_back();
            const std::uintptr_t base = libraries[loadedSince[i]].base;
            if (base != 0 && !std::ranges::binary_search(pinned, base))
                pinned.insert(std::ranges::upper_bound(pinned, base), base);
            for (const std::size_t needed : needs[i]) {
                if (states[needed] != State::stays) {
                    states[needed] = State::stays;
                    reached.push_back(needed);
                }
            }
        }
    };
    const auto neededByAnOpenOne = [&](std::size_t i) {
        for (std::size_t other = 0; other < loadedSince.size(); ++other) {
            if (states[other] == State::open && std::ranges::find(needs[other], i) != needs[other].end())
                return true;
        }
        return false;
    };
    for (;;) {
        // A library no open one needs; of a ring of libraries needing each other, any one.
        std::optional<std::size_t> next;
        for (std::size_t i = 0; i < loadedSince.size(); ++i) {
            if (states[i] != State::open)
                continue;
            if (!neededByAnOpenOne(i)) {
                next = i;
                break;
            }
            if (!next)
                next = i;
        }
        if (!next)
            break;
        if (pin(libraries[loadedSince[*next]]))
            markStaying(*next);
        else
            states[*next] = State::unpinnable;
    }
    for (std::size_t i = loadedSince.size(); i-- > 0;) {
        if (states[i] == State::unpinnable)
            libraries.erase(libraries.begin() + static_cast<std::ptrdiff_t>(loadedSince[i]));
    }
    return std::move(libraries);
}

// The libraries loaded and unloaded so far: the loader counts both, so an unchanged pair means the same set.
struct LoadCounts {
    unsigned long long adds = 0;
    unsigned long long subs = 0;
    bool operator==(const LoadCounts&) const = default;
};

std::optional<LoadCounts> loadCounts() {
    std::optional<LoadCounts> counts;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t size, void* data) {
            if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof(info->dlpi_subs))
                *static_cast<std::optional<LoadCounts>*>(data) = LoadCounts{info->dlpi_adds, info->dlpi_subs};
            return 1; // the first object carries the counts
        },
        &counts);
    return counts;
}

// `PAGEMAP_SCAN` (Linux 6.7): the kernel walks a range of the page table and returns its mapped pages as runs
// alike in the asked categories, where reading an entry a page costs a copy and a look at every page.
struct PageRegion {
    std::uint64_t start;
    std::uint64_t end;
    std::uint64_t categories;
};
struct PageScan {
    std::uint64_t size;
    std::uint64_t flags;
    std::uint64_t start;
    std::uint64_t end;
    std::uint64_t walkEnd;
    std::uint64_t vec;
    std::uint64_t vecLength;
    std::uint64_t maxPages;
    std::uint64_t categoryInverted;
    std::uint64_t categoryMask;
    std::uint64_t categoryAnyOfMask;
    std::uint64_t returnMask;
};
constexpr std::uint64_t kIsFile = 1U << 2;
constexpr std::uint64_t kIsPresent = 1U << 3;
constexpr unsigned long kPageMapScan = _IOWR('f', 16, PageScan);

// Calls `visit(start, end, file)` for each run of mapped pages of `segment`, ascending, `file` where they are
// the file's pages; false where the kernel has no scan.
template <typename Visit> bool scanRegions(int pagemap, const LibraryPages::Segment& segment, Visit& visit) {
    std::array<PageRegion, 64> regions{};
    PageScan scan{.size = sizeof(PageScan),
                  .flags = 0,
                  .start = segment.start,
                  .end = segment.end,
                  .walkEnd = 0,
                  .vec = reinterpret_cast<std::uintptr_t>(regions.data()),
                  .vecLength = regions.size(),
                  .maxPages = 0,
                  .categoryInverted = 0,
                  .categoryMask = kIsPresent,
                  .categoryAnyOfMask = 0,
                  .returnMask = kIsPresent | kIsFile};
    while (scan.start < scan.end) {
        const int found = ioctl(pagemap, kPageMapScan, &scan);
        if (found < 0)
            return false;
        for (int i = 0; i < found; ++i) {
            const PageRegion& region = regions[static_cast<std::size_t>(i)];
            visit(static_cast<std::uintptr_t>(region.start), static_cast<std::uintptr_t>(region.end),
                  (region.categories & kIsFile) != 0);
        }
        if (scan.walkEnd <= scan.start)
            break;
        scan.start = scan.walkEnd;
    }
    return true;
}

// The same from one entry a page, for kernels without the scan.
template <typename Visit> void readRegions(int pagemap, const LibraryPages::Segment& segment, Visit& visit) {
    std::vector<std::uint64_t> entries((segment.end - segment.start) / kPage);
    const auto bytes = static_cast<std::size_t>(entries.size() * sizeof(std::uint64_t));
    const auto offset = static_cast<off_t>(segment.start / kPage * sizeof(std::uint64_t));
    if (pread(pagemap, entries.data(), bytes, offset) != static_cast<ssize_t>(bytes))
        return;
    std::size_t i = 0;
    while (i < entries.size()) {
        if ((entries[i] & kPresent) == 0) {
            ++i;
            continue;
        }
        const bool file = (entries[i] & kFilePage) != 0;
        const std::size_t first = i;
        while (i < entries.size() && (entries[i] & kPresent) != 0 && ((entries[i] & kFilePage) != 0) == file)
            ++i;
        visit(segment.start + first * kPage, segment.start + i * kPage, file);
    }
}

// Calls `visit(start, end, file)` for every run of mapped pages of the segments, and `visit(end, end, false)`
// where a segment ends short of the next one.
template <typename Visit>
void eachRegion(const std::vector<LibraryPages::Segment>& segments, LibraryPages::PageTableReading reading,
                Visit&& visit) {
    const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pagemap < 0)
        return;
    bool scan = reading == LibraryPages::PageTableReading::scan;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const LibraryPages::Segment& segment = segments[i];
        if (scan && !scanRegions(pagemap, segment, visit))
            scan = false;
        if (!scan)
            readRegions(pagemap, segment, visit);
        if (i + 1 == segments.size() || segments[i + 1].start != segment.end)
            visit(segment.end, segment.end, false);
    }
    close(pagemap);
}

} // namespace

bool everyWakeRuns(std::string_view path) {
    // What the wakes at rest map again is nearly all in these: the first check after a burst would otherwise
    // release them and the next wakes fault them back in, once each quiet period.
    // The toolkit's D-Bus, the X extensions' clients and libpng are run by a few wakes only, but of every
    // quiet period: released at the first check, they were faulted back within the second after it.
    static constexpr std::array<std::string_view, 16> kLibraries{
        "libc.so.",      "libm.so.",          "libstdc++.so.",    "libgcc_s.so.",
        "ld-linux",      "libjemalloc.so.",   "libglib-2.0.so.",  "libQt6Core.so.",
        "libQt6Gui.so.", "libQt6Widgets.so.", "libQt6XcbQpa.so.", "libQt6DBus.so.",
        "libxcb.so.",    "libxcb-",           "libX11.so.",       "libpng16.so."};
    const std::string_view file = lastPathComponent(path);
    return std::ranges::any_of(kLibraries,
                               [file](std::string_view library) { return file.starts_with(library); });
}

LibraryPages::LibraryPages(PageTableReading reading) : reading_(reading), pinned_(loadedWithTheProgram()) {}

const std::vector<LibraryPages::Segment>& LibraryPages::segments() {
    // Every library listed is pinned and stays where it is, so the list holds until another is loaded (or
    // one loaded since is unloaded).
    const std::optional<LoadCounts> counts = loadCounts();
    if (counts && listedAt_ && *counts == LoadCounts{listedAt_->first, listedAt_->second})
        return segments_;
    segments_.clear();
    for (const Library& library : pinnedLibraries(pinned_))
        segments_.insert(segments_.end(), library.segments.begin(), library.segments.end());
    std::ranges::sort(segments_, {}, &Segment::start);
    listedAt_.reset();
    if (counts)
        listedAt_ = std::pair{counts->adds, counts->subs};
    return segments_;
}

std::size_t LibraryPages::hold(PageReleaseBatch& batch) {
    std::size_t held = 0;
    // Runs of pages that are either not mapped or clean file pages not kept, within one segment; a page not
    // mapped costs the release nothing, so runs reach across them and the batch holds fewer, longer ranges.
    std::uintptr_t runStart = 0;
    std::uintptr_t runEnd = 0;
    const auto endRun = [&] {
        if (runEnd > runStart) {
            batch.hold(reinterpret_cast<void*>(runStart), runEnd - runStart);
            held += runEnd - runStart;
        }
        runStart = runEnd = 0;
    };
    const auto extend = [&](std::uintptr_t start, std::uintptr_t end) {
        if (runEnd == 0)
            runStart = start;
        runEnd = end;
    };
    eachRegion(segments(), reading_, [&](std::uintptr_t start, std::uintptr_t end, bool file) {
        if (!file) {
            endRun();
            return;
        }
        // The kept pages split the region.
        auto kept = std::ranges::lower_bound(kept_, start);
        for (; kept != kept_.end() && *kept < end; ++kept) {
            if (*kept > start)
                extend(start, *kept);
            endRun();
            start = *kept + kPage;
        }
        if (end > start)
            extend(start, end);
    });
    endRun();
    return held;
}

void LibraryPages::keepMappedPages() {
    std::vector<std::uintptr_t> mapped;
    eachRegion(segments(), reading_, [&](std::uintptr_t start, std::uintptr_t end, bool file) {
        for (std::uintptr_t page = start; file && page < end; page += kPage)
            mapped.push_back(page);
    });
    // A scan the kernel refused partway is read again an entry a page, from the segment's start.
    std::ranges::sort(mapped);
    const auto repeated = std::ranges::unique(mapped);
    mapped.erase(repeated.begin(), repeated.end());
    std::vector<std::uintptr_t> merged;
    merged.reserve(kept_.size() + mapped.size());
    std::ranges::set_union(kept_, mapped, std::back_inserter(merged));
    kept_ = std::move(merged);
}

bool LibraryPages::keeps(std::uintptr_t page) const {
    return std::ranges::binary_search(kept_, page & ~(kPage - 1));
}

} // namespace wrenfold::platform

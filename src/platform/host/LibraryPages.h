#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace wrenfold::platform {

class PageReleaseBatch;

// Whether `path` names a library nearly every wake of the process runs code in (the C and C++ runtimes, the
// loader, the allocator, GLib, the toolkit's core, painting, widgets and X client): its pages are never
// released.
bool everyWakeRuns(std::string_view path);

// The pages of the system's libraries (GIO, the font libraries, ICU, the toolkit's D-Bus and SVG modules)
// that the process maps from their read-only segments, but those of the libraries every wake runs: the start
// and each burst of work fault in megabytes of their code and read-only data, of which a wake at rest runs a
// few dozen blocks. A page mapped again costs a fault (some 80 µs on the bench's virtual machine for a block
// of up to sixteen pages), so the pages the rest uses stay: they are learned as those mapped again after a
// release and before the next burst of work. Main thread.
class LibraryPages {
public:
    // How the page table is read: scanned for the runs of mapped pages where the kernel can, else an entry a
    // page.
    enum class PageTableReading { scan, entries };
    struct Segment {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
    };

    explicit LibraryPages(PageTableReading reading = PageTableReading::scan);

    // Holds in `batch`, to be released with it, the clean file pages of every loaded library's read-only
    // segments but the pages kept; a page written since it was loaded (the process's own copy) is never held,
    // nor anything of the executable and its own modules (`holdProgramReadOnlyPages` holds those).
    // The libraries held from are kept loaded for good, so no other mapping can take their place before the
    // batch is released. Returns the bytes held.
    std::size_t hold(PageReleaseBatch& batch);
    // The libraries' pages mapped now stay at every later `hold`: called once the rest has run after one.
    void keepMappedPages();
    bool keeps(std::uintptr_t page) const;

private:
    // The read-only segments of the libraries listed (and pinned), ascending; listed again only when the
    // loader's counts of libraries loaded and unloaded (at `listedAt_`) changed.
    const std::vector<Segment>& segments();

    PageTableReading reading_;
    std::vector<Segment> segments_;
    std::optional<std::pair<unsigned long long, unsigned long long>> listedAt_;
    // Page addresses, ascending.
    std::vector<std::uintptr_t> kept_;
    // Where the libraries that stay where they are lie, ascending: those loaded with the program and those
    // pinned so far.
    std::vector<std::uintptr_t> pinned_;
};

} // namespace wrenfold::platform

#include "LibraryPagesFixture.h"
#include "platform/host/LibraryPages.h"
#include "platform/host/PageReleaseBatch.h"
#include "platform/host/ProgramPages.h"

#include <QProcess>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <link.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace wrenfold::platform;

namespace {

// Resident KiB of a file's mappings: the read-only ones and the writable ones.
struct Residence {
    long readOnly = 0;
    long writable = 0;
};

Residence residenceOfMappingsOf(const std::string& file) {
    Residence residence;
    std::ifstream smaps("/proc/self/smaps");
    bool inFile = false;
    bool writable = false;
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream fields(line);
        std::string range;
        std::string permissions;
        fields >> range >> permissions;
        if (range.find('-') != std::string::npos && permissions.size() == 4) {
            std::string offset, device, inode, path;
            fields >> offset >> device >> inode >> path;
            inFile = path == file;
            writable = permissions[1] == 'w';
        } else if (inFile && range == "Rss:") {
            (writable ? residence.writable : residence.readOnly) += std::stol(permissions);
        }
    }
    return residence;
}

std::string executablePath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

} // namespace

// The executable's code and read-only data leave the resident set, its relocated and written data stay (they
// would be lost), and the program runs on from the pages it maps again.
TEST(ProgramPages, TheExecutablesReadOnlyPagesLeaveTheResidentSetAndItsDataStays) {
    const auto ranges = programReadOnlyPages();
    ASSERT_FALSE(ranges.empty());
    const auto code = reinterpret_cast<std::uintptr_t>(&programReadOnlyPages);
    bool codeCovered = false;
    for (const PageRange& range : ranges) {
        EXPECT_EQ(range.start % 4096, 0U);
        EXPECT_EQ(range.length % 4096, 0U);
        codeCovered = codeCovered || (code >= range.start && code < range.start + range.length);
    }
    EXPECT_TRUE(codeCovered) << "the executable's code is not among the ranges";

    static volatile int written = 0;
    written = 42;
    const std::string file = executablePath();
    const Residence before = residenceOfMappingsOf(file);
    ASSERT_GT(before.readOnly, 256) << "the test's own run should have mapped much of its code";
    PageReleaseBatch batch;
    EXPECT_GT(holdProgramReadOnlyPages(batch), 0U);
    batch.release();
    const Residence after = residenceOfMappingsOf(file);
    EXPECT_LT(after.readOnly, before.readOnly / 2);
    EXPECT_GE(after.writable, before.writable);
    EXPECT_EQ(written, 42);
}

// The release link places the code a wake at rest runs at the head of the executable's code: the pages up to
// the one its end lies in stay mapped, the code above goes as before, and the other segments are untouched.
TEST(ProgramPages, TheCodeUpToTheRestCodesEndStays) {
    const auto keptEnd = reinterpret_cast<std::uintptr_t>(&programReadOnlyPages);
    const std::uintptr_t page = 4096;
    const std::uintptr_t keptPage = keptEnd & ~(page - 1);
    const auto all = programReadOnlyPages();
    const auto trimmed = programReadOnlyPages(keptEnd);
    ASSERT_EQ(trimmed.size(), all.size());
    bool trimmedOne = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::uintptr_t end = all[i].start + all[i].length;
        if (keptEnd >= all[i].start && keptEnd < end) {
            EXPECT_EQ(trimmed[i].start, keptPage + page);
            EXPECT_EQ(trimmed[i].start + trimmed[i].length, end);
            trimmedOne = true;
        } else {
            EXPECT_EQ(trimmed[i].start, all[i].start);
            EXPECT_EQ(trimmed[i].length, all[i].length);
        }
    }
    EXPECT_TRUE(trimmedOne);
}

// The executable's calls into the libraries go through its procedure linkage table, each wake's too: its
// pages are never among those given back, and the code around it still is.
TEST(ProgramPages, TheExecutablesLinkageTableStays) {
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("--section-headers"), QStringLiteral("--wide"),
                                              QString::fromStdString(executablePath())});
    ASSERT_TRUE(readelf.waitForFinished(60000) && readelf.exitCode() == 0);
    std::uintptr_t tableStart = 0;
    std::uintptr_t tableEnd = 0;
    std::istringstream sections(readelf.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(sections, line);) {
        std::istringstream fields(line.substr(line.find(']') + 1));
        std::string name, type, address, offset, size;
        fields >> name >> type >> address >> offset >> size;
        if (name == ".plt") {
            tableStart = std::stoull(address, nullptr, 16);
            tableEnd = tableStart + std::stoull(size, nullptr, 16);
        }
    }
    ASSERT_GT(tableEnd, tableStart) << "no .plt section";
    // The sections' addresses are where the program was loaded plus their own: the bias is nothing for a
    // program linked at a fixed address. The first object the loader reports is the program.
    std::uintptr_t base = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            *static_cast<std::uintptr_t*>(data) = info->dlpi_addr;
            return 1;
        },
        &base);
    bool codeGoes = false;
    for (const PageRange& range : programReadOnlyPages()) {
        EXPECT_TRUE(range.start + range.length <= base + tableStart || range.start >= base + tableEnd)
            << "the range at " << range.start << " covers the table";
        codeGoes = codeGoes || range.start + range.length == ((base + tableStart) & ~std::uintptr_t{4095}) ||
                   range.start == ((base + tableEnd + 4095) & ~std::uintptr_t{4095});
    }
    EXPECT_TRUE(codeGoes) << "the code beside the table should go";
}

// A library's clean pages leave the process and read byte for byte the same when used again, whichever way
// the page table is read.
TEST(LibraryPages, ReleasedPagesLeaveTheProcessAndReadTheSameWhenUsedAgain) {
    const std::uint64_t* table = test_page_table();
    const std::vector<std::uint64_t> before(table, table + kPageTableWords);
    for (const auto reading :
         {LibraryPages::PageTableReading::scan, LibraryPages::PageTableReading::entries}) {
        SCOPED_TRACE(reading == LibraryPages::PageTableReading::scan ? "scan" : "entries");
        page_table::touch(0, kPageTablePages);
        ASSERT_TRUE(page_table::mapped(0) && page_table::mapped(kPageTablePages - 1));
        LibraryPages pages(reading);
        PageReleaseBatch batch;
        EXPECT_GE(pages.hold(batch), kPageTablePages * 4096);
        batch.release();
        for (std::size_t index = 0; index < kPageTablePages; ++index)
            ASSERT_FALSE(page_table::mapped(index)) << "page " << index;
        EXPECT_EQ(std::memcmp(before.data(), table, before.size() * sizeof(std::uint64_t)), 0);
    }
}

// The libraries nearly every wake runs code in keep their pages: releasing them would only have the next
// wakes fault them back in.
TEST(LibraryPages, TheLibrariesEveryWakeRunsKeepTheirPages) {
    const auto* cLibrary = reinterpret_cast<const volatile char*>(&::getpid);
    const auto* qtCore = reinterpret_cast<const volatile char*>(&::qVersion);
    static_cast<void>(*cLibrary);
    static_cast<void>(*qtCore);
    page_table::touch(0, kPageTablePages);
    LibraryPages pages;
    PageReleaseBatch batch;
    pages.hold(batch);
    batch.release();
    EXPECT_TRUE(page_table::mappedAt(cLibrary));
    EXPECT_TRUE(page_table::mappedAt(qtCore));
    EXPECT_FALSE(page_table::mapped(0));
    for (const char* path :
         {"/usr/lib/x86_64-linux-gnu/libcanberra.so.0", "/lib/x86_64-linux-gnu/libgio-2.0.so.0",
          "/lib/x86_64-linux-gnu/libicudata.so.72", "/lib/x86_64-linux-gnu/libxkbcommon.so.0"})
        EXPECT_FALSE(everyWakeRuns(path)) << path;
    // Run by a few wakes of every quiet period: the toolkit's D-Bus, the X extensions' clients, libpng.
    for (const char* path :
         {"/lib/x86_64-linux-gnu/libstdc++.so.6", "/lib/x86_64-linux-gnu/libQt6DBus.so.6",
          "/lib/x86_64-linux-gnu/libxcb-xinput.so.0", "/lib/x86_64-linux-gnu/libxcb-randr.so.0",
          "/lib/x86_64-linux-gnu/libpng16.so.16"})
        EXPECT_TRUE(everyWakeRuns(path)) << path;
}

// A page of a read-only segment the process wrote (as the loader does in relocating, or a debugger in setting
// a breakpoint) is its own copy, which a release would lose: it stays, and the clean pages around it go.
TEST(LibraryPages, APageTheProcessWroteStaysWithWhatWasWritten) {
    page_table::touch(0, kPageTablePages);
    auto* written = const_cast<char*>(page_table::page(100));
    ASSERT_EQ(mprotect(written, 4096, PROT_READ | PROT_WRITE), 0);
    const char original = written[8];
    written[8] = static_cast<char>(original ^ 0x5a);
    ASSERT_EQ(mprotect(written, 4096, PROT_READ), 0);
    ASSERT_TRUE(page_table::ownCopy(100));

    for (const auto reading :
         {LibraryPages::PageTableReading::scan, LibraryPages::PageTableReading::entries}) {
        SCOPED_TRACE(reading == LibraryPages::PageTableReading::scan ? "scan" : "entries");
        page_table::touch(0, kPageTablePages);
        LibraryPages pages(reading);
        PageReleaseBatch batch;
        pages.hold(batch);
        batch.release();
        EXPECT_TRUE(page_table::ownCopy(100));
        EXPECT_EQ(written[8], static_cast<char>(original ^ 0x5a));
        EXPECT_FALSE(page_table::mapped(99));
        EXPECT_FALSE(page_table::mapped(101));
    }

    ASSERT_EQ(mprotect(written, 4096, PROT_READ | PROT_WRITE), 0);
    written[8] = original;
    ASSERT_EQ(mprotect(written, 4096, PROT_READ), 0);
}

namespace {

// The test library's twin, which no test links: loaded and unloaded by the tests themselves.
std::string pageTableModule() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&test_page_table), &info) == 0 || !info.dli_fname)
        return {};
    return (std::filesystem::path(info.dli_fname).parent_path() / "libtest_page_table_module.so").string();
}

using TableOf = const std::uint64_t* (*)();

} // namespace

// The libraries are listed again only once the loader's set changed: one loaded since the last check gives
// its pages at the next, and what is mapped where one loaded and unloaded meanwhile lay is never touched.
TEST(LibraryPages, ALibraryLoadedSinceTheLastCheckGoesAtTheNextAndOneUnloadedIsLeftAlone) {
    const std::string module = pageTableModule();
    LibraryPages pages;
    PageReleaseBatch batch;
    pages.hold(batch);
    batch.release();

    void* loaded = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(loaded, nullptr) << dlerror();
    auto* former = const_cast<std::uint64_t*>(reinterpret_cast<TableOf>(dlsym(loaded, "test_page_table"))());
    ASSERT_EQ(dlclose(loaded), 0);
    ASSERT_EQ(dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module was not unloaded";
    constexpr std::size_t kLength = kPageTablePages * 4096;
    void* reused = mmap(former, kLength, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ(reused, static_cast<void*>(former));
    std::memset(reused, 0x5a, kLength);
    pages.hold(batch);
    batch.release();
    const auto* bytes = static_cast<const unsigned char*>(reused);
    EXPECT_TRUE(std::all_of(bytes, bytes + kLength, [](unsigned char byte) { return byte == 0x5a; }));

    loaded = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(loaded, nullptr) << dlerror();
    const std::uint64_t* table = reinterpret_cast<TableOf>(dlsym(loaded, "test_page_table"))();
    ASSERT_EQ(std::memcmp(table, test_page_table(), kLength), 0); // maps every page
    ASSERT_TRUE(page_table::mappedAt(table + kPageTableWords / 2));
    pages.hold(batch);
    batch.release();
    for (std::size_t page = 0; page < kPageTablePages; ++page)
        ASSERT_FALSE(page_table::mappedAt(table + page * 512)) << "page " << page;
    EXPECT_EQ(std::memcmp(table, test_page_table(), kLength), 0);
    munmap(reused, kLength);
}

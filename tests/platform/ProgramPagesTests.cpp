#include "LibraryPagesFixture.h"
#include "platform/host/LibraryPages.h"
#include "platform/host/PageReleaseBatch.h"
#include "platform/host/ProgramPages.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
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
    EXPECT_GT(unmapProgramReadOnlyPages(batch), 0U);
    EXPECT_EQ(batch.heldCount(), 0U);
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

// A library's clean pages leave the process and read byte for byte the same when used again.
TEST(LibraryPages, ReleasedPagesLeaveTheProcessAndReadTheSameWhenUsedAgain) {
    const std::uint64_t* table = test_page_table();
    const std::vector<std::uint64_t> before(table, table + kPageTableWords);
    ASSERT_TRUE(page_table::mapped(0) && page_table::mapped(kPageTablePages - 1));
    LibraryPages pages;
    PageReleaseBatch batch;
    EXPECT_GE(pages.hold(batch), kPageTablePages * 4096);
    batch.release();
    for (std::size_t index = 0; index < kPageTablePages; ++index)
        ASSERT_FALSE(page_table::mapped(index)) << "page " << index;
    EXPECT_EQ(std::memcmp(before.data(), table, before.size() * sizeof(std::uint64_t)), 0);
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
    EXPECT_FALSE(everyWakeRuns("/usr/lib/x86_64-linux-gnu/libcanberra.so.0"));
    EXPECT_TRUE(everyWakeRuns("/lib/x86_64-linux-gnu/libstdc++.so.6"));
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

    LibraryPages pages;
    PageReleaseBatch batch;
    pages.hold(batch);
    batch.release();
    EXPECT_TRUE(page_table::ownCopy(100));
    EXPECT_EQ(written[8], static_cast<char>(original ^ 0x5a));
    EXPECT_FALSE(page_table::mapped(99));
    EXPECT_FALSE(page_table::mapped(101));

    ASSERT_EQ(mprotect(written, 4096, PROT_READ | PROT_WRITE), 0);
    written[8] = original;
    ASSERT_EQ(mprotect(written, 4096, PROT_READ), 0);
}

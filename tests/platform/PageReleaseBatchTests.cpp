#include "platform/host/PageReleaseBatch.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace wrenfold::platform;

namespace {

const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

// Private anonymous pages, each written with its own value.
struct Pages {
    explicit Pages(std::size_t pageCount)
        : count(pageCount),
          base(static_cast<unsigned char*>(
              mmap(nullptr, pageCount * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {
        for (std::size_t i = 0; i < count; ++i)
            page(i)[0] = static_cast<unsigned char>(i + 1);
    }
    ~Pages() { munmap(base, count * kPage); }
    unsigned char* page(std::size_t i) const { return base + i * kPage; }
    bool resident(std::size_t i) const {
        unsigned char state = 0;
        return mincore(page(i), kPage, &state) == 0 && (state & 1) != 0;
    }

    std::size_t count;
    unsigned char* base;
};

} // namespace

// Held pages keep what they hold until the release, which unmaps every held range at once (they read as zero
// again) and leaves the others alone.
TEST(PageReleaseBatch, HeldRangesKeepTheirContentsUntilReleasedTogether) {
    Pages pages(8);
    ASSERT_NE(pages.base, MAP_FAILED);
    PageReleaseBatch batch;
    batch.hold(pages.page(1), kPage);
    batch.hold(pages.page(3), 2 * kPage);
    batch.hold(pages.page(7), kPage);
    batch.hold(pages.page(0), 0);
    EXPECT_EQ(batch.heldCount(), 3U);
    for (std::size_t i = 0; i < pages.count; ++i) {
        EXPECT_TRUE(pages.resident(i)) << "page " << i << " went before the release";
        EXPECT_EQ(pages.page(i)[0], i + 1);
    }

    EXPECT_EQ(batch.release(), 4 * kPage);
    EXPECT_EQ(batch.heldCount(), 0U);
    const std::vector<bool> released{false, true, false, true, true, false, false, true};
    for (std::size_t i = 0; i < pages.count; ++i) {
        EXPECT_EQ(pages.resident(i), !released[i]) << "page " << i;
        EXPECT_EQ(pages.page(i)[0], released[i] ? 0 : i + 1) << "page " << i;
    }
    EXPECT_EQ(batch.release(), 0U);
}

// A full batch releases what it holds before taking more, so nothing held is lost or kept unbounded.
TEST(PageReleaseBatch, AFullBatchReleasesWhatItHoldsBeforeHoldingMore) {
    Pages pages(PageReleaseBatch::kCapacity + 1);
    ASSERT_NE(pages.base, MAP_FAILED);
    PageReleaseBatch batch;
    for (std::size_t i = 0; i < pages.count; ++i)
        batch.hold(pages.page(i), kPage);
    EXPECT_EQ(batch.heldCount(), 1U);
    EXPECT_EQ(pages.page(0)[0], 0);
    EXPECT_EQ(pages.page(PageReleaseBatch::kCapacity - 1)[0], 0);
    EXPECT_EQ(pages.page(PageReleaseBatch::kCapacity)[0],
              static_cast<unsigned char>(PageReleaseBatch::kCapacity + 1));
    EXPECT_EQ(batch.release(), kPage);
    EXPECT_EQ(pages.page(PageReleaseBatch::kCapacity)[0], 0);
}

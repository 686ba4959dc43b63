#include "folders/FolderIconResolver.h"

#include "platform/host/HostFileIcons.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace wrenfold {
namespace {

using ID = FolderIconResolver::ThumbnailID;

TEST(FolderIconResolver, ThumbnailKeysHoldPathStampScaleAndSide) {
    struct Case {
        ID id;
        std::string key;
    };
    const Case cases[] = {
        {{"/a/b.png", std::nullopt, 2, 100}, "/a/b.png|0.0|2.0|100.0"},
        {{"/a/b.png", platform::Date{978307200 + 12.5}, 1, 64}, "/a/b.png|12.5|1.0|64.0"},
        {{"/a/b.png", platform::Date{978307200 - 3}, 1.5, 37.25}, "/a/b.png|-3.0|1.5|37.25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.id.cacheKey(), c.key);
}

TEST(FolderIconResolver, IconsAndThumbnailsAreCachedWithinTheirBounds) {
    testing::TempDir tree;
    const auto picture = (tree / "p.png").string();
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "PNG"));
    std::ofstream(tree / "notes.txt") << "text";

    platform::HostFileIcons icons;
    FolderIconResolver resolver(icons);
    const ID atScale1{picture, std::nullopt, 1, 50};
    const ID atScale2{picture, std::nullopt, 2, 50};
    ASSERT_TRUE(resolver.loadThumbnail(atScale1));
    EXPECT_EQ(resolver.cachedThumbnail(atScale1)->size(), QSize(50, 50));
    EXPECT_FALSE(resolver.cachedThumbnail(atScale2)); // another scale is another picture
    EXPECT_FALSE(resolver.loadThumbnail({(tree / "notes.txt").string(), std::nullopt, 2, 50}));

    std::vector<std::string> paths;
    for (std::size_t i = 0; i <= FolderIconResolver::kIconCacheLimit; ++i)
        paths.push_back((tree / ("missing " + std::to_string(i))).string());
    resolver.cacheIcons(paths);
    EXPECT_FALSE(resolver.cachedIcon(paths.front())); // the oldest went to keep the bound
    const auto last = resolver.cachedIcon(paths.back());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->size(), QSize(200, 200));
    resolver.evictIcon(paths.back());
    EXPECT_FALSE(resolver.cachedIcon(paths.back()));
}

} // namespace
} // namespace wrenfold

#include "appearance/icons/IconBitmapCache.h"
#include "appearance/icons/IconRenditionChoice.h"

#include <QColorSpace>

#include <gtest/gtest.h>

#include <map>

namespace wrenfold {
namespace {

using IconRenditionChoice::Rendition;

QImage representation(int pixels, double density = 1, QColor colour = Qt::red) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    image.setDevicePixelRatio(density);
    return image;
}

IconImage iconOf(std::vector<QImage> representations) {
    return IconImage{QSizeF(32, 32), std::move(representations)};
}

TEST(IconRenditionChoice, PixelSize) {
    EXPECT_EQ(IconRenditionChoice::pixelSize(0, 2), 1);
    EXPECT_EQ(IconRenditionChoice::pixelSize(0.7, 2), 1);
    EXPECT_EQ(IconRenditionChoice::pixelSize(0.75, 2), 2);
    EXPECT_EQ(IconRenditionChoice::pixelSize(16, 2), 32);
    EXPECT_EQ(IconRenditionChoice::pixelSize(std::nan(""), 2), std::nullopt);
    EXPECT_EQ(IconRenditionChoice::pixelSize(1e300, 2), std::nullopt);
}

TEST(IconRenditionChoice, BestRendition) {
    struct Case {
        const char* what;
        std::vector<Rendition> renditions;
        double points;
        double scale;
        std::optional<std::size_t> expected;
    };
    const std::vector<Case> cases{
        {"empty", {}, 16, 2, std::nullopt},
        {"all too small: most pixels", {{16, 16}, {16, 32}, {8, 16}}, 64, 2, 1},
        {"smallest sufficient point size", {{512, 1024}, {32, 64}, {16, 32}, {128, 256}}, 32, 2, 1},
        {"density of the scale preferred", {{32, 96}, {32, 64}, {32, 128}}, 32, 2, 1},
        {"no density match: most pixels", {{32, 96}, {32, 128}}, 32, 1.5, 1},
        {"first of equals", {{32, 64}, {32, 64}}, 32, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IconRenditionChoice::bestRendition(c.renditions, c.points, c.scale), c.expected) << c.what;
    }
}

TEST(IconRenditionChoice, PixelSizeAtLeast) {
    EXPECT_EQ(IconRenditionChoice::pixelSizeAtLeast(30, {64, 32, 16}), 32);
    EXPECT_EQ(IconRenditionChoice::pixelSizeAtLeast(30, {16, 8}), 16);
    EXPECT_EQ(IconRenditionChoice::pixelSizeAtLeast(30, {}), std::nullopt);
}

// A cache whose sources count how often they are asked.
struct CacheFixture : ::testing::Test {
    std::map<std::string, int> asked;
    IconBitmapCache cache{IconBitmapCache::Sources{
        [this](const std::string& bundleIdentifier) {
            ++asked[bundleIdentifier];
            return iconOf({representation(16), representation(64, 2)});
        },
        [this](const std::string& name, const IconBitmapCache::Appearance& appearance) {
            ++asked[name + "/" + appearance.value_or("none")];
            return name == "missing" ? IconImage{} : iconOf({representation(32, 1, Qt::blue)});
        },
        [this](const IconBitmapCache::Appearance&) {
            ++asked["eject"];
            return iconOf({representation(32)});
        },
    }};

    static IconBitmapCache::Request at(double points, bool exact = false,
                                       IconBitmapCache::Appearance appearance = std::nullopt) {
        return {std::move(appearance), exact, points, 2};
    }
    static int pixels(const IconImage& image) { return image.representations.at(0).width(); }
};

TEST_F(CacheFixture, RendersExactPixelSquaresAndReturnsThemFromTheCache) {
    const IconImage first = cache.appIconBitmap("com.example.a", at(16));
    ASSERT_EQ(first.representations.size(), 1u);
    const QImage& bitmap = first.representations[0];
    EXPECT_EQ(bitmap.size(), QSize(32, 32));
    EXPECT_EQ(bitmap.format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(bitmap.colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_EQ(first.size, QSizeF(16, 16));
    EXPECT_EQ(bitmap.pixelColor(16, 16), QColor(Qt::red));

    EXPECT_EQ(cache.appIconBitmap("com.example.a", at(16)).representations[0].cacheKey(), bitmap.cacheKey());
    EXPECT_EQ(asked["com.example.a"], 1);

    EXPECT_EQ(pixels(cache.appIconBitmap("com.example.b", at(0, true))), 1);
}

TEST_F(CacheFixture, ReusesANearbySizeUnlessAskedForTheExactOne) {
    cache.appIconBitmap("com.example.a", at(16)); // 32 pixels
    EXPECT_EQ(pixels(cache.appIconBitmap("com.example.a", at(15))), 32);
    EXPECT_EQ(asked["com.example.a"], 1);
    EXPECT_EQ(pixels(cache.appIconBitmap("com.example.a", at(15, true))), 30);
    EXPECT_EQ(asked["com.example.a"], 2);

    cache.appIconBitmap("com.example.b", at(8)); // only 16 pixels rendered
    EXPECT_EQ(pixels(cache.appIconBitmap("com.example.b", at(15))), 16);
}

TEST_F(CacheFixture, AppearancesAreKeptApart) {
    cache.namedImageBitmap("trash", at(16, false, "light"));
    cache.namedImageBitmap("trash", at(16, false, "dark"));
    cache.namedImageBitmap("trash", at(16));
    cache.namedImageBitmap("trash", at(16, false, "dark"));
    EXPECT_EQ(asked["trash/light"], 1);
    EXPECT_EQ(asked["trash/dark"], 1);
    EXPECT_EQ(asked["trash/none"], 1);
    cache.ejectIconBitmap("eject", at(10));
    cache.ejectIconBitmap("eject", at(10));
    EXPECT_EQ(asked["eject"], 1);
}

TEST_F(CacheFixture, AnImageWithoutRepresentationsIsReturnedAsItIsAndNotCached) {
    EXPECT_TRUE(cache.namedImageBitmap("missing", at(16)).isEmpty());
    cache.namedImageBitmap("missing", at(16));
    EXPECT_EQ(asked["missing/none"], 2);
}

TEST_F(CacheFixture, EmptiesItselfWhenFullAndForgetsOneNameOnInvalidation) {
    for (int i = 0; i < 256; ++i) {
        cache.appIconBitmap("app" + std::to_string(i), at(16));
    }
    cache.appIconBitmap("app0", at(16));
    EXPECT_EQ(asked["app0"], 1);
    cache.appIconBitmap("app256", at(16)); // the 257th: everything goes first
    cache.appIconBitmap("app0", at(16));
    EXPECT_EQ(asked["app0"], 2);

    cache.appIconBitmap("app1", at(16, false, "dark"));
    cache.appIconBitmap("app2", at(16, false, "dark"));
    cache.invalidate("app1");
    cache.appIconBitmap("app1", at(15, false, "dark")); // no nearby size survives either
    cache.appIconBitmap("app2", at(15, false, "dark"));
    EXPECT_EQ(asked["app1"], 3);
    EXPECT_EQ(asked["app2"], 2);
}

TEST(IconBitmapCacheRasterize, DrawsTheBestRepresentationScaledIntoTheSquare) {
    const IconImage source = iconOf({representation(8, 1, Qt::green), representation(16, 1, Qt::blue)});
    const std::optional<IconImage> bitmap = IconBitmapCache::rasterize(source, 32, 2);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->representations[0].size(), QSize(64, 64));
    EXPECT_EQ(bitmap->representations[0].pixelColor(32, 32), QColor(Qt::blue));
    EXPECT_EQ(IconBitmapCache::rasterize(IconImage{}, 32, 2), std::nullopt);
}

} // namespace
} // namespace wrenfold

#include "stacks/StackPopupFanView.h"

#include "folders/FolderIconResolver.h"
#include "platform/DispatchQueue.h"
#include "platform/host/HostFileIcons.h"
#include "stacks/StackPopupBackdrop.h"
#include "support/PixelAssertions.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Point;

TEST(StackFanFlight, TheArcRunsFromTheChipToTheItemBowingAlongTheCircle) {
    const Point from{100, 20};
    const Point to{130, 420};
    const auto path = StackPopupFanView::arcPath(from, to);
    ASSERT_EQ(path.size(), 13u);
    EXPECT_EQ(path.front(), from);
    EXPECT_EQ(path.back(), to);
    // Half-way up the circle the path bows left of the straight line, then bends right to the item.
    EXPECT_NEAR(path[6].y, from.y + 3000 * std::sin(std::asin(400.0 / 3000) / 2), 1e-9);
    EXPECT_LT(path[6].x, (from.x + to.x) / 2);
    // Paced: a fraction of the length, not of the points.
    EXPECT_EQ(StackPopupFanView::alongPath(path, 0), from);
    EXPECT_EQ(StackPopupFanView::alongPath(path, 1), to);
    EXPECT_NEAR(StackPopupFanView::alongPath({{0, 0}, {0, 10}, {0, 40}}, 0.5).y, 20, 1e-9);
}

TEST(StackFanFlight, IconsFadeOnTheWayBackByTheirStyle) {
    EXPECT_EQ(StackPopupFanView::closeStyle(0, false, true), FanCloseStyle::staysVisible);
    EXPECT_EQ(StackPopupFanView::closeStyle(2, false, true), FanCloseStyle::staysVisible);
    EXPECT_EQ(StackPopupFanView::closeStyle(3, false, true), FanCloseStyle::fadesLate);
    EXPECT_EQ(StackPopupFanView::closeStyle(0, false, false), FanCloseStyle::fadesMidway);
    EXPECT_EQ(StackPopupFanView::closeStyle(1, true, true), FanCloseStyle::fadesAtOnce);

    struct Case {
        FanCloseStyle style;
        double elapsed;
        double opacity;
    };
    for (const auto& c : std::vector<Case>{{FanCloseStyle::staysVisible, 0.3, 1},
                                           {FanCloseStyle::fadesLate, 0.2, 1},
                                           {FanCloseStyle::fadesLate, 0.25, 0.5},
                                           {FanCloseStyle::fadesLate, 0.3, 0},
                                           {FanCloseStyle::fadesMidway, 1.0 / 12, 1},
                                           {FanCloseStyle::fadesMidway, 1.0 / 6, 0.5},
                                           {FanCloseStyle::fadesMidway, 0.25, 0},
                                           {FanCloseStyle::fadesAtOnce, 0, 1},
                                           {FanCloseStyle::fadesAtOnce, 0.175, 0}})
        EXPECT_NEAR(StackPopupFanView::iconOpacity(c.style, c.elapsed), c.opacity, 1e-9)
            << static_cast<int>(c.style) << " at " << c.elapsed;
}

TEST(StackFanFlight, AnEntryDragsOutAsItsLocationAndTheFolderItemDragsNothing) {
    FolderContentsLoader::Entry report;
    report.url = "/home/u/Docs/my report.pdf";
    report.name = "my report.pdf";
    const auto items = StackPopupFanView::items({report}, 0);
    StackPopupFanView fan(items, StackFanLayout(StackPopupFanView::labelSizes(items), {100, 20}, 32.5), {},
                          {0, 0, 400, 300}, {}, false);
    const auto carried = fan.dragData(0);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->urls(),
              QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/u/Docs/my report.pdf"))});
    EXPECT_TRUE(carried->hasFormat(QStringLiteral("text/uri-list")));
    EXPECT_EQ(fan.dragData(1), nullptr);
}

// A fan of one file and the item that opens the folder, at rest in a 400 by 300 box.
struct RestingFan {
    explicit RestingFan(bool dark)
        : items(StackPopupFanView::items({entry()}, 0)),
          fan(items, StackFanLayout(StackPopupFanView::labelSizes(items), {200, 20}, 32.5), {},
              {0, 0, 400, 300}, {}, dark) {
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(QColor(200, 30, 30));
        fan.setIcon(0, icon);
        fan.setInteractive(true);
    }
    static FolderContentsLoader::Entry entry() {
        FolderContentsLoader::Entry report;
        report.url = "/home/u/Docs/report.pdf";
        report.name = "report.pdf";
        return report;
    }
    // An item's centre on the canvas, moved by (dx, dy) along the canvas (y down).
    QPoint at(int item, double dx = 0, double dy = 0) const {
        const auto centre = fan.layout().items()[static_cast<std::size_t>(item)].center;
        return QPointF(centre.x + dx, 300 - centre.y + dy).toPoint();
    }
    QImage render() {
        QImage image(400, 300, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        fan.render(&image);
        return image;
    }
    void press(QPoint point) {
        QMouseEvent event(QEvent::MouseButtonPress, point, fan.mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&fan, &event);
    }
    void release(QPoint point) {
        QMouseEvent event(QEvent::MouseButtonRelease, point, fan.mapToGlobal(point), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&fan, &event);
    }

    std::vector<StackFanItem> items;
    StackPopupFanView fan;
};

TEST(StackFanFinish, EntriesStandOnTheirShadowAndTheFolderItemIsAGlyphPlate) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        RestingFan fan(dark);
        const QImage image = fan.render();
        EXPECT_TRUE(testing::near(image.pixelColor(fan.at(0)), {200, 30, 30, 255}));
        // Under the icon, the soft black shadow.
        const QColor shadow = image.pixelColor(fan.at(0, 0, 45));
        EXPECT_GT(shadow.alpha(), 10);
        EXPECT_LT(shadow.alpha(), 120);
        EXPECT_LT(shadow.lightness(), 40);
        // The folder item: a round plate of the frosted material with the folder glyph cut into it, darker on
        // a light plate and lighter on a dark one.
        const QColor material =
            StackPopupBackdrop::materialFill(dark ? ColorScheme::dark : ColorScheme::light);
        EXPECT_TRUE(testing::near(image.pixelColor(fan.at(1, 0, -25)),
                                  {material.red(), material.green(), material.blue(), material.alpha()}, 8));
        int glyph = 0;
        for (int dx = -14; dx <= 14; ++dx)
            for (int dy = -14; dy <= 14; ++dy) {
                const int lightness = image.pixelColor(fan.at(1, dx, dy)).lightness();
                glyph += dark ? lightness > material.lightness() + 60 : lightness < material.lightness() - 60;
            }
        EXPECT_GT(glyph, 100);
    }
}

TEST(StackFanFinish, APressedIconIsDarkenedAndAPressedPlateShaded) {
    RestingFan fan(false);
    fan.press(fan.at(0));
    ASSERT_EQ(fan.fan.pressedIndex(), 0);
    // The icon's colours at about 13 % of their brightness, its alpha whole.
    EXPECT_TRUE(testing::near(fan.render().pixelColor(fan.at(0)), {27, 4, 4, 255}, 3));
    fan.release(fan.at(0));
    EXPECT_TRUE(testing::near(fan.render().pixelColor(fan.at(0)), {200, 30, 30, 255}));

    const QColor plate = fan.render().pixelColor(fan.at(1, 0, -25));
    fan.press(fan.at(1));
    ASSERT_EQ(fan.fan.pressedIndex(), 1);
    // The plate under a black shade of 60 %.
    const QColor shaded = fan.render().pixelColor(fan.at(1, 0, -25));
    EXPECT_NEAR(shaded.red(), plate.red() * 0.4, 6);
}

TEST(StackFanFinish, FilesTakeTheirThumbnailsFoldersKeepTheirIcons) {
    testing::TempDir folder;
    QImage picture(60, 60, QImage::Format_RGB32);
    picture.fill(QColor(30, 160, 40));
    picture.save(QString::fromStdString((folder.path() / "picture.png").string()), "PNG");
    std::filesystem::create_directory(folder.path() / "Sub");
    std::vector<FolderContentsLoader::Entry> entries(2);
    entries[0].url = folder.path() / "picture.png";
    entries[0].name = "picture.png";
    entries[1].url = folder.path() / "Sub";
    entries[1].name = "Sub";
    entries[1].isDirectory = true;
    const auto items = StackPopupFanView::items(entries, 0);

    testing::TestPlatform platform;
    platform::HostFileIcons fileIcons;
    const StackPopupFanView::ThumbnailServices services{
        .icons = std::make_shared<FolderIconResolver>(fileIcons),
        .queue = platform.queues.make("com.ostrel.wrenfold.v2.folder-icons", platform::QueueKind::concurrent,
                                      platform::QualityOfService::userInitiated),
        .scheduler = platform.scheduler};
    const auto makeFan = [&] {
        auto fan = std::make_unique<StackPopupFanView>(
            items, StackFanLayout(StackPopupFanView::labelSizes(items), {200, 20}, 32.5),
            std::vector<platform::Rect>{}, platform::Rect{0, 0, 400, 300}, StackPopupFanView::Actions{},
            false);
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(Qt::blue);
        fan->setIcon(0, icon);
        fan->setIcon(1, icon);
        return fan;
    };
    const auto colourOf = [](const QImage& image) {
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };

    // The thumbnail is made off the main thread and replaces the icon when it comes back.
    auto fan = makeFan();
    fan->loadThumbnails(services, 2);
    EXPECT_EQ(colourOf(fan->icon(0)), QColor(Qt::blue));
    platform.settle();
    EXPECT_TRUE(testing::near(colourOf(fan->icon(0)), {30, 160, 40, 255}));
    EXPECT_EQ(colourOf(fan->icon(1)), QColor(Qt::blue));

    // A later fan takes it from the cache in its first frame.
    auto again = makeFan();
    again->loadThumbnails(services, 2);
    EXPECT_TRUE(testing::near(colourOf(again->icon(0)), {30, 160, 40, 255}));

    // A fan gone before its thumbnail is made drops it.
    makeFan()->loadThumbnails({.icons = std::make_shared<FolderIconResolver>(fileIcons),
                               .queue = services.queue,
                               .scheduler = platform.scheduler},
                              2);
    platform.settle();
}

} // namespace
} // namespace wrenfold

#include "folders/FolderGridPopupView.h"

#include "chips/ClosureMenuItem.h"
#include "folders/FolderIconResolver.h"
#include "folders/StackCellLabel.h"
#include "platform/DispatchQueue.h"
#include "platform/host/HostFileIcons.h"
#include "platform/host/InotifyDirectoryEvents.h"
#include "platform/sim/SimFileOpener.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <fstream>

namespace wrenfold {
namespace {

namespace fs = std::filesystem;
using Opened = platform::SimFileOpener::Opened;

// A grid over a real folder tree, on virtual time with manual queues.
class FolderGridPopupViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tree / "Root" / "Sub" / "Deeper");
        fs::create_directories(tree / "Root" / "Tool.app" / "Contents");
        std::ofstream(tree / "Root" / "notes.txt") << "x";
        QImage picture(60, 60, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        picture.save(QString::fromStdString((tree / "Root" / "a picture.png").string()), "PNG");
    }
    std::unique_ptr<FolderGridPopupView> make(const fs::path& root) {
        auto view = std::make_unique<FolderGridPopupView>(
            FolderGridPopupView::Services{
                .model = {.directoryEvents = &events,
                          .scheduler = platform.scheduler,
                          .reloadQueue = platform.queues.make(
                              std::string(FolderPopupModel::kReloadQueueLabel), platform::QueueKind::serial,
                              platform::QualityOfService::userInitiated)},
                .icons = std::make_shared<FolderIconResolver>(fileIcons),
                .iconQueue = platform.queues.make("com.ostrel.wrenfold.v2.folder-icons",
                                                  platform::QueueKind::concurrent,
                                                  platform::QualityOfService::userInitiated),
                .menu = {.opener = opener,
                         .applications = {},
                         .defaultApplication = {},
                         .copyItem = [](const fs::path&) {},
                         .copyText = [](const std::string&) {},
                         .moveToTrash = [](const fs::path&) { return false; },
                         .noteItemTrashed = {},
                         .beep = {}},
                .clock = &platform.clock},
            root, FolderSortOrder::name, std::nullopt,
            [](int count, bool hasNote) {
                // One row of up to seven cells per seven, five rows shown; a note widens to three columns.
                const int columns = std::clamp(hasNote ? std::max(count, 3) : count, 1, 7);
                const int rows = (count + columns - 1) / columns;
                return FolderGridContent::Shape{columns, std::min(rows, 5), rows > 5};
            },
            FolderGridPopupView::Callbacks{
                .onFileOpened = [this] { ++closed; },
                .onOpenFailed = [this](const fs::path& p) { failedOpens.push_back(p); },
                .onPinFolder = [this](const fs::path& p) { pinned.push_back(p); },
                .isFolderPinned =
                    [this](const fs::path& p) { return std::ranges::find(pinned, p) != pinned.end(); }},
            ColorScheme::light);
        view->appear();
        settle();
        return view;
    }
    void settle() {
        events.readPending();
        platform.settle();
        platform.scheduler.advance(0.31);
        platform.settle();
    }
    static std::vector<std::string> labels(const FolderGridPopupView& view) {
        std::vector<std::string> result;
        for (const auto& cell : view.content().cells)
            result.push_back(cell.label);
        return result;
    }
    std::size_t index(const FolderGridPopupView& view, const std::string& label) {
        const auto all = labels(view);
        return static_cast<std::size_t>(std::ranges::find(all, label) - all.begin());
    }

    testing::TestPlatform platform;
    testing::TempDir tree;
    platform::InotifyDirectoryEvents events{platform.scheduler};
    platform::HostFileIcons fileIcons;
    platform::SimFileOpener opener;
    std::vector<fs::path> pinned;
    std::vector<fs::path> failedOpens;
    int closed = 0;
};

// A left-button event at a point of the view, as the pointer would send it.
void sendLeftButton(QWidget& view, QEvent::Type type, QPointF at) {
    QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

TEST_F(FolderGridPopupViewTest, ItemsThenOpenInFinderAndTheUnreadableState) {
    auto view = make(tree / "Root");
    EXPECT_EQ(labels(*view),
              (std::vector<std::string>{"a picture.png", "notes.txt", "Sub", "Tool.app", "Open in Files"}));
    EXPECT_EQ(view->content().title, "Root");
    EXPECT_FALSE(view->content().note);
    // One row of five cells; the chrome adds the title and the paddings around it.
    EXPECT_EQ(view->size(), QSize(5 * 128, 128));
    EXPECT_TRUE(view->animatesGridChanges()); // set after the first filling was drawn

    fs::create_directory(tree / "Empty");
    EXPECT_EQ(labels(*make(tree / "Empty")), std::vector<std::string>{"Open in Files"});

    std::ofstream(tree / "file") << "x";
    auto unreadable = make(tree / "file");
    EXPECT_EQ(unreadable->content().note, "Can’t read this folder");
    EXPECT_EQ(labels(*unreadable), std::vector<std::string>{"Open in Files"});
    EXPECT_EQ(unreadable->content().columns, 3); // room for the note
}

TEST_F(FolderGridPopupViewTest, ALaterChangeOfTheItemsAnimatesButTheFirstFillingDoesNot) {
    auto view = make(tree / "Root");
    EXPECT_FALSE(view->isAnimatingGridChange());
    // A press held while the items change opens nothing: the cell under it now shows another item.
    const auto second = view->content().cellFrame(1).center();
    const auto send = [&view](QEvent::Type type, QPointF at) { sendLeftButton(*view, type, at); };
    send(QEvent::MouseButtonPress, second);
    std::ofstream(tree / "Root" / "b new.txt") << "x";
    events.readPending();
    platform.scheduler.advance(0.31);
    platform.settle(); // the watcher's notice and the reload
    ASSERT_EQ(labels(*view)[1], "b new.txt");
    EXPECT_TRUE(view->isAnimatingGridChange());
    const auto openedBefore = opener.opened.size();
    send(QEvent::MouseButtonRelease, second);
    EXPECT_EQ(opener.opened.size(), openedBefore);
    platform.run(0.3);
    EXPECT_FALSE(view->isAnimatingGridChange());
}

TEST_F(FolderGridPopupViewTest, DrillingDownAndBackAndOpening) {
    auto view = make(tree / "Root");
    view->tap(index(*view, "Sub"));
    settle();
    EXPECT_EQ(view->content().title, "Sub");
    EXPECT_TRUE(view->content().showsBack);
    EXPECT_EQ(labels(*view), (std::vector<std::string>{"Deeper", "Open in Files"}));
    view->tap(index(*view, "Deeper"));
    settle();
    view->tap(index(*view, "Open in Files")); // opens the folder shown, not the pinned one
    EXPECT_EQ(opener.opened.back(), (Opened{tree / "Root" / "Sub" / "Deeper", std::nullopt}));
    view->back();
    view->back();
    settle();
    EXPECT_FALSE(view->content().showsBack);
    EXPECT_EQ(view->content().title, "Root");

    view->tap(index(*view, "Tool.app")); // bundles drill in too
    settle();
    EXPECT_EQ(labels(*view), (std::vector<std::string>{"Contents", "Open in Files"}));
    view->back();
    settle();
    const int closedBefore = closed;
    view->tap(index(*view, "notes.txt"));
    EXPECT_EQ(opener.opened.back(), (Opened{tree / "Root" / "notes.txt", std::nullopt}));
    EXPECT_EQ(closed, closedBefore + 1);

    // An item nothing opens keeps the pop-up and is reported, so the user sees it failed and can retry.
    opener.unopenable.push_back(tree / "Root" / "notes.txt");
    view->tap(index(*view, "notes.txt"));
    EXPECT_EQ(closed, closedBefore + 1);
    EXPECT_EQ(failedOpens, std::vector<fs::path>{tree / "Root" / "notes.txt"});
}

TEST_F(FolderGridPopupViewTest, AClickOpensOnReleaseAndACellDragsItsLocationOut) {
    auto view = make(tree / "Root");
    const auto send = [&view](QEvent::Type type, QPointF at) { sendLeftButton(*view, type, at); };
    const auto notes = view->content().cellFrame(index(*view, "notes.txt")).center();
    const auto other = view->content().cellFrame(index(*view, "Sub")).center();
    // A press that is released over another cell opens nothing; a press and release on one cell opens it.
    const auto openedBefore = opener.opened.size();
    send(QEvent::MouseButtonPress, notes);
    send(QEvent::MouseButtonRelease, other);
    EXPECT_EQ(opener.opened.size(), openedBefore);
    send(QEvent::MouseButtonPress, notes);
    send(QEvent::MouseButtonRelease, notes);
    EXPECT_EQ(opener.opened.back(), (Opened{tree / "Root" / "notes.txt", std::nullopt}));

    // A drag carries the item's location as a URI list; the trailing "Open in Files" cell has none.
    const auto carried = view->dragData(index(*view, "notes.txt"));
    ASSERT_NE(carried, nullptr);
    EXPECT_TRUE(carried->hasFormat(QStringLiteral("text/uri-list")));
    EXPECT_EQ(carried->urls().front().toLocalFile().toStdString(), (tree / "Root" / "notes.txt").string());
    EXPECT_EQ(view->dragData(index(*view, "Open in Files")), nullptr);

    // Moved the drag distance away first, the press became a drag (of nothing, here) and opens nothing; a
    // smaller wobble still clicks.
    const auto finder = view->content().cellFrame(index(*view, "Open in Files")).center();
    const auto openedBeforeDrag = opener.opened.size();
    send(QEvent::MouseButtonPress, finder);
    send(QEvent::MouseMove, finder + QPointF(QApplication::startDragDistance(), 0));
    send(QEvent::MouseButtonRelease, finder);
    EXPECT_EQ(opener.opened.size(), openedBeforeDrag);
    send(QEvent::MouseButtonPress, finder);
    send(QEvent::MouseMove, finder + QPointF(1, 0));
    send(QEvent::MouseButtonRelease, finder);
    EXPECT_EQ(opener.opened.size(), openedBeforeDrag + 1);
}

TEST_F(FolderGridPopupViewTest, OnlyUnpinnedSubFoldersOfferPinning) {
    auto view = make(tree / "Root");
    auto hasPin = [&](const std::string& label) {
        const auto menu = view->contextMenu(index(*view, label));
        return menu && menu->item("Pin to Taskbar") != nullptr;
    };
    EXPECT_FALSE(hasPin("notes.txt"));
    ASSERT_TRUE(hasPin("Sub"));
    view->contextMenu(index(*view, "Sub"))->item("Pin to Taskbar")->invoke();
    EXPECT_EQ(pinned, std::vector{tree / "Root" / "Sub"});
    EXPECT_FALSE(hasPin("Sub"));
    EXPECT_FALSE(view->contextMenu(index(*view, "Open in Files")));
}

TEST_F(FolderGridPopupViewTest, RendersThumbnailsIconsAndLabels) {
    auto view = make(tree / "Root");
    EXPECT_TRUE(view->hasImage(tree / "Root" / "a picture.png"));
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view->render(&image);
    // The picture's thumbnail fills the first cell's image square (14 … 114, 6 … 106).
    const QColor middle = image.pixelColor(64, 56);
    EXPECT_NEAR(middle.red(), 200, 8);
    EXPECT_NEAR(middle.green(), 30, 8);
    // Under it, dark label text on the white plate.
    int darkPixels = 0;
    for (int x = 0; x < 128; ++x)
        for (int y = 106; y < 122; ++y)
            darkPixels += image.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(darkPixels, 20);
}

TEST(StackCellLabel, LongNamesAreCutInTheMiddleToTheLabelWidth) {
    const StackCellLabel label;
    const std::string shortName = "notes.txt";
    EXPECT_TRUE(label.fitsOnOneLine(shortName));
    EXPECT_EQ(label.shownText(shortName), QString::fromStdString(shortName));
    EXPECT_EQ(label.frame(0, 0, shortName), QRectF(0, 0, 128, 16));

    const std::string longName = "A quarterly report with a very long name 2026.pdf";
    EXPECT_FALSE(label.fitsOnOneLine(longName));
    const QString shown = label.shownText(longName);
    EXPECT_TRUE(shown.startsWith(QLatin1String("A qu")));
    EXPECT_TRUE(shown.endsWith(QLatin1String(".pdf")));
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_LE(QFontMetricsF(label.font()).horizontalAdvance(shown), 120);
    EXPECT_EQ(label.frame(0, 0, longName), QRectF(4, 0, 120, 16));

    // A command's label is not cut inside a word: it shrinks to show whole.
    const StackCellLabel command{.isCommand = true};
    const std::string open = "Open in PCManFM File Manager";
    EXPECT_EQ(command.shownText("Open in PCManFM"), QStringLiteral("Open in PCManFM"));
    EXPECT_LE(
        QFontMetricsF(command.font("Open in PCManFM")).horizontalAdvance(QStringLiteral("Open in PCManFM")),
        128);
    // Too long even so, it is cut at its end.
    EXPECT_TRUE(command.shownText(open).startsWith(QLatin1String("Open in PC")));
}

} // namespace
} // namespace wrenfold

#include "chips/DragPasteboardInspector.h"
#include "chips/StripFileDropDelegate.h"
#include "chips/StripFileDropEvents.h"
#include "chips/TrashLocations.h"
#include "platform/Volumes.h"
#include "support/SimDesktopTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QWidget>

#include <fstream>

namespace wrenfold {
namespace {

namespace fs = std::filesystem;
using namespace StripDropRouting;
using Session = DragPasteboardInspector::Session;

// A home folder with a Trash, folders, a file, an application bundle and links to them.
struct StripDropTest : testing::SimDesktopTest {
    fs::path home = platform.home.path();
    DragPasteboardInspector inspector{workspace, TrashLocations(platform.paths)};
    std::int64_t changeCount = 0;

    StripDropTest() {
        for (const auto* folder : {".local/share/Trash/files/old", "Projects", "Photos", "Tools/Edit.app",
                                   "Tools/Copy of Edit.app"}) {
            fs::create_directories(home / folder);
        }
        for (const auto* file : {".local/share/Trash/files/gone.txt", "notes.txt"}) {
            std::ofstream(home / file) << "x";
        }
        fs::create_symlink(home / "Tools/Edit.app", home / "Edit alias");
        fs::create_symlink(home / "Projects", home / "Projects link");
        for (const auto* bundle : {"Tools/Edit.app", "Tools/Copy of Edit.app"}) {
            platform::SimDesktop::InstalledApplication app;
            app.bundleURL = home / bundle;
            app.infoDictionary =
                platform::PropertyDictionary{{"CFBundleIdentifier", std::string("com.example.edit")}};
            desktop.installApplication(app);
        }
    }
    QUrl file(const char* relative) const {
        return QUrl::fromLocalFile(QString::fromStdString((home / relative).string()));
    }
    DragPasteboard drag(std::vector<QUrl> urls) { return {++changeCount, std::move(urls)}; }
};

TEST_F(StripDropTest, ADragIsClassifiedOnceFromItsItems) {
    const QUrl web(QStringLiteral("https://example.com/page"));
    const struct {
        const char* name;
        std::vector<QUrl> urls;
        bool onlyTrash, app;
        std::optional<std::string> bundleID;
        bool pins, ejects;
    } cases[] = {
        {"two items from the Trash",
         {file(".local/share/Trash/files/gone.txt"), file(".local/share/Trash/files/old")},
         true,
         false,
         {},
         false,
         false},
        // The application is not counted among the items that pin.
        {"a folder and an application",
         {file("Projects"), file("Tools/Edit.app")},
         false,
         true,
         "com.example.edit",
         true,
         false},
        {"a folder and a file", {file("Projects"), file("notes.txt")}, false, false, {}, false, false},
        {"folders", {file("Projects"), file("Photos")}, false, false, {}, true, false},
        {"an alias of an application", {file("Edit alias")}, false, true, "com.example.edit", false, false},
        // A link to a folder is not itself a folder.
        {"a link to a folder", {file("Projects link")}, false, false, {}, false, false},
        {"a web link", {web}, false, false, {}, false, false},
        {"the start-up volume", {QUrl::fromLocalFile(QStringLiteral("/"))}, false, false, {}, true, false},
        {"nothing", {}, false, false, {}, false, false},
    };
    for (const auto& c : cases) {
        const auto& session = inspector.inspect(drag(c.urls));
        EXPECT_EQ(session.containsOnlyTrashItems, c.onlyTrash) << c.name;
        EXPECT_EQ(session.containsApplication, c.app) << c.name;
        EXPECT_EQ(session.applicationBundleID, c.bundleID) << c.name;
        EXPECT_EQ(session.pinsFolders, c.pins) << c.name;
        EXPECT_EQ(session.ejectsVolumes, c.ejects) << c.name;
    }

    // Two copies of one application give its identifier once; the Trash items are still dragged URLs.
    const auto& copies = inspector.inspect(drag({file("Tools/Edit.app"), file("Tools/Copy of Edit.app"), web,
                                                 file(".local/share/Trash/files/gone.txt")}));
    EXPECT_EQ(copies.applicationBundleIDs, std::vector<std::string>{"com.example.edit"});
    EXPECT_EQ(copies.draggedURLs.size(), 3u);

    // A mounted volume's root ejects; "/proc" is one on this machine.
    if (platform::isMountPoint("/proc")) {
        EXPECT_TRUE(inspector.inspect(drag({QUrl::fromLocalFile(QStringLiteral("/proc"))})).ejectsVolumes);
    }

    // The same drag again is answered from the cache, whatever changed on disk meanwhile.
    const auto pasteboard = drag({file("Projects")});
    EXPECT_TRUE(inspector.inspect(pasteboard).pinsFolders);
    fs::remove_all(home / "Projects");
    EXPECT_TRUE(inspector.inspect(pasteboard).pinsFolders);
}

TEST(StripDropRoutingTests, TrashPathsAndCommitPlans) {
    // The home's Trash in a data home of its own, and the volumes' Trash folders of user 1000.
    const TrashLocations trash("/data/u/Trash", "1000");
    const auto url = [](const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); };
    for (const auto* inside :
         {"/data/u/Trash/files/a", "/data/u/Trash/info/a.trashinfo", "/data/u/./Trash/x/../files/a",
          "/media/usb/.Trash-1000/files/a", "/media/usb/.Trash/1000/files/a", "/.Trash-1000/files/a"}) {
        EXPECT_TRUE(trash.contains(url(inside))) << inside;
    }
    for (const auto* outside : {"/data/u/Trash", "/data/u/Trashcan/a", "/home/u/.local/share/Trash/files/a",
                                "/media/usb/.Trash-1000", "/media/usb/.Trash/1000",
                                "/media/usb/.Trash-1001/files/a", "/media/usb/.Trash/1001/files/a",
                                "/home/u/.Trash/a", "/.Trashes/501/a", "/media/usb/.trash-1000/files/a"}) {
        EXPECT_FALSE(trash.contains(url(outside))) << outside;
    }
    EXPECT_FALSE(trash.contains(QUrl(QStringLiteral("https://example.com/.Trash-1000/files/a"))));

    // Loaded URLs win; without any, the pasteboard's list; Trash items never.
    EXPECT_EQ(droppedFileURLs({std::nullopt, url("/a")}, {url("/b")}, trash), std::vector<QUrl>{url("/a")});
    EXPECT_EQ(droppedFileURLs({std::nullopt, std::nullopt}, {url("/b"), url("/data/u/Trash/files/c")}, trash),
              std::vector<QUrl>{url("/b")});

    EXPECT_EQ(describe(Pin{2}), "pin(insertIndex: 2)");
    EXPECT_EQ(describe(MoveInto{"/a"}), "moveInto(path: \"/a\")");
    EXPECT_EQ(describe(None{}), "none");
}

TEST_F(StripDropTest, DroppedURLsArePartitionedForTheTrash) {
    const auto resolve = [this](const QUrl& url) {
        return resolveDroppedApplicationURL(url, TrashLocations(platform.paths));
    };
    const std::set<std::string> known{resolvedDropPath(file("Tools/Edit.app"))};
    const auto web = QUrl(QStringLiteral("https://example.com/Edit.app"));
    const auto root = QUrl::fromLocalFile(QStringLiteral("/"));
    std::vector<QUrl> urls{file("notes.txt"), file("Edit alias"), file("Tools/Copy of Edit.app"), web, root};
    Partition expected{.volumes = {},
                       .newApplications = {file("Tools/Copy of Edit.app")},
                       .knownApplications = {file("Edit alias")}, // by its application's real path
                       .others = {file("notes.txt"), web, root}};
    // A volume's root, also with a trailing "/"; "/proc" is one on this machine.
    if (platform::isMountPoint("/proc")) {
        const auto proc = QUrl::fromLocalFile(QStringLiteral("/proc/"));
        urls.push_back(proc);
        expected.volumes.push_back(proc);
    }
    EXPECT_EQ(partitionDroppedURLs(urls, resolve, known), expected);
}

struct StripFileDropDelegateTest : StripDropTest {
    StripFileDropDelegate delegate{inspector, platform.scheduler, TrashLocations(platform.paths), nullptr};
    std::optional<platform::Rect> shelf;
    std::optional<platform::Rect> trash = platform::Rect(500, 0, 40, 54);
    std::map<std::string, platform::Rect> folders{{"folder-/a", {100, 0, 40, 54}},
                                                  {"folder-/b", {150, 0, 40, 54}}};
    std::vector<std::string> committed;
    std::vector<bool> ended;

    StripFileDropDelegateTest() { configure({}); }
    void configure(std::optional<OpenFolderGap> gap) {
        StripFileDropDelegate::Inputs inputs;
        inputs.shelfFrame = [this] { return shelf; };
        inputs.trashFrame = [this] { return trash; };
        inputs.folderFrames = [this] { return folders; };
        inputs.orderedPaths = {"/a", "/b"};
        inputs.headSlack = 12;
        inputs.openFolderGap = gap;
        inputs.onHoverEnded = [this](bool keep) { ended.push_back(keep); };
        inputs.onCommit = [this](const Target& t, const std::vector<QUrl>& urls) {
            committed.push_back(describe(t) + " " + std::to_string(urls.size()));
        };
        inputs.onCommitTrash = [this](const std::vector<QUrl>& urls) {
            committed.push_back("trash " + std::to_string(urls.size()));
        };
        inputs.onCommitApplications = [this](const std::vector<QUrl>& urls, platform::Point p) {
            committed.push_back("apps " + std::to_string(urls.size()) + " at " + std::to_string(int(p.x)));
        };
        delegate.setInputs(std::move(inputs));
    }
    std::string routed(double x, std::vector<QUrl> urls) {
        const StripFileDropDelegate::DropInfo info{{x, 20}, drag(std::move(urls))};
        return describe(delegate.route(info, inspector.inspect(info.pasteboard).containsApplication));
    }
};

TEST_F(StripFileDropDelegateTest, RoutesByThePointersPlaceAndWhatIsDragged) {
    const std::vector<QUrl> aFile{file("notes.txt")};
    const std::vector<QUrl> anApp{file("Tools/Edit.app")};
    const std::vector<QUrl> aFolder{file("Projects")};
    const struct {
        double x;
        std::vector<QUrl> urls;
        const char* expected;
    } cases[] = {
        {510, aFile, "trash"},                 // over the Trash chip
        {600, aFile, "trash"},                 // right of it, still the Trash
        {600, anApp, "keepApp"},               // an application right of the Trash is kept
        {510, anApp, "trash"},                 // over the Trash it is trashed
        {120, anApp, "keepApp"},               // anywhere left of the Trash, even over a folder
        {90, aFile, "pin(insertIndex: 0)"},    // 10 pt left of the first folder, head slack 12
        {80, aFile, "none"},                   // 20 pt left
        {103, aFolder, "pin(insertIndex: 0)"}, // a folder over a chip's left quarter pins
        {120, aFolder, "moveInto(path: \"/a\")"},
        {103, aFile, "moveInto(path: \"/a\")"}, // a plain file goes in anywhere over the chip
        {210, aFile, "pin(insertIndex: 2)"},    // 20 pt right of the last folder
        {220, aFile, "none"},                   // 30 pt right
        {510, {file(".local/share/Trash/files/gone.txt")}, "none"}, // nothing but Trash items
    };
    for (const auto& c : cases) {
        EXPECT_EQ(routed(c.x, c.urls), c.expected) << c.x;
    }

    // A gap opened at the end widens the reach; one at the start widens the slack.
    configure(OpenFolderGap{2, 20});
    EXPECT_EQ(routed(220, aFile), "pin(insertIndex: 2)");
    configure(OpenFolderGap{0, 20});
    EXPECT_EQ(routed(80, aFile), "pin(insertIndex: 0)");

    // A shelf not laid out yet sends every file left of the Trash nowhere; a shown shelf takes what is over
    // it.
    shelf = platform::Rect{};
    EXPECT_EQ(routed(120, aFile), "none");
    shelf = platform::Rect(20, 0, 40, 54);
    EXPECT_EQ(routed(30, aFile), "stash");
    // No folders and no Trash: nothing but the shelf takes files.
    shelf.reset();
    trash.reset();
    folders.clear();
    EXPECT_EQ(routed(120, aFile), "none");
}

TEST_F(StripFileDropDelegateTest, ADropCommitsEachKindToItsHandlerOnTheNextTurn) {
    // An application and a file over a folder chip: the application is kept at the drop point, the file goes
    // into the folder.
    const StripFileDropDelegate::DropInfo mixed{{120, 20}, drag({file("Tools/Edit.app"), file("notes.txt")})};
    delegate.entered(mixed);
    ASSERT_TRUE(delegate.lastRoutedTarget());
    EXPECT_EQ(describe(*delegate.lastRoutedTarget()), "keepApp");
    EXPECT_EQ(delegate.updated(mixed), StripDropOperation::copy);
    EXPECT_TRUE(delegate.perform(mixed));
    EXPECT_FALSE(delegate.lastRoutedTarget());
    EXPECT_TRUE(committed.empty());
    platform.settle();
    EXPECT_EQ(committed, (std::vector<std::string>{"apps 1 at 120", "moveInto(path: \"/a\") 1"}));
    EXPECT_EQ(ended, std::vector<bool>{true});

    // Onto the Trash everything goes to the Trash, applications included.
    committed.clear();
    EXPECT_TRUE(delegate.perform({{510, 20}, drag({file("Tools/Edit.app"), file("notes.txt")})}));
    platform.settle();
    EXPECT_EQ(committed, std::vector<std::string>{"trash 2"});

    // Right of the folders an application is kept; the file beside it goes nowhere.
    committed.clear();
    const StripFileDropDelegate::DropInfo appAndFileRightOfFolders{
        {300, 20}, drag({file("Tools/Edit.app"), file("notes.txt")})};
    EXPECT_TRUE(delegate.perform(appAndFileRightOfFolders));
    platform.settle();
    EXPECT_EQ(committed, std::vector<std::string>{"apps 1 at 300"});

    // Nowhere: the drop is refused and the proposal forbids it.
    const StripFileDropDelegate::DropInfo nowhere{{80, 20}, drag({file("notes.txt")})};
    EXPECT_EQ(delegate.updated(nowhere), StripDropOperation::none);
    EXPECT_FALSE(delegate.perform(nowhere));
    delegate.exited(nowhere);
    EXPECT_FALSE(delegate.lastRoutedTarget());
}

TEST_F(StripFileDropDelegateTest, QtDragsShowTheBadgeOnlyWhereTheDropCopiesAndDropAsCopies) {
    QWidget strip;
    strip.resize(600, 54);
    StripFileDropEvents target(strip, delegate, [](QPointF p) { return platform::Point{p.x(), p.y()}; });
    EXPECT_TRUE(strip.acceptDrops());
    QMimeData files;
    files.setUrls({file("notes.txt")});
    const auto send = [&](QDropEvent& event) {
        QApplication::sendEvent(&strip, &event);
        return std::pair(event.isAccepted(), event.dropAction());
    };
    const auto both = Qt::CopyAction | Qt::MoveAction;

    QDragEnterEvent enter(QPoint(120, 20), both, &files, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(send(enter), std::pair(true, Qt::CopyAction)); // into a folder: the copy badge
    QDragMoveEvent overTrash(QPoint(510, 20), both, &files, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(send(overTrash), std::pair(true, Qt::MoveAction)); // onto the Trash: no badge
    QDragMoveEvent copyOnly(QPoint(510, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(send(copyOnly), std::pair(true, Qt::CopyAction)); // a source that only copies
    QDragMoveEvent nowhere(QPoint(80, 20), both, &files, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(send(nowhere).first);

    // The drop onto the Trash is a copy for the source, whatever the badge showed.
    QDropEvent drop(QPointF(510, 20), both, &files, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(send(drop), std::pair(true, Qt::CopyAction));
    platform.settle();
    EXPECT_EQ(committed, std::vector<std::string>{"trash 1"});

    // A drag that comes in where a drop would go nowhere is still taken: Qt hands a drag's later moves only
    // to the widget that took its enter, and the move onto the folder must reach the strip.
    QDragEnterEvent fromTheLeft(QPoint(80, 20), both, &files, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(send(fromTheLeft).first);
    QDragMoveEvent ontoTheFolder(QPoint(120, 20), both, &files, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(send(ontoTheFolder), std::pair(true, Qt::CopyAction));
    QDragLeaveEvent leave;
    QApplication::sendEvent(&strip, &leave);

    // A drag of no files is refused at once.
    QMimeData text;
    text.setText(QStringLiteral("words"));
    QDragEnterEvent words(QPoint(120, 20), both, &text, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(send(words).first);
}

TEST(DropBadgeTests, TheCopyBadgeShowsOnlyWhereTheDropCopies) {
    using Op = StripDropOperation;
    const struct {
        Op answered;
        bool allowsGeneric;
        std::optional<Target> target;
        bool pins;
        Op expected;
    } cases[] = {
        {Op::copy, true, Trash{}, false, Op::generic},
        {Op::copy, true, MoveInto{"/a"}, false, Op::copy},
        {Op::copy, true, Pin{1}, true, Op::generic}, // folders being pinned
        {Op::copy, true, Pin{1}, false, Op::copy},   // plain files pinned into a new folder stack
        {Op::copy, true, KeepApp{}, false, Op::generic},
        {Op::copy, false, Trash{}, false, Op::copy}, // a source that only copies
        {Op::copy, true, std::nullopt, false, Op::copy},
        {Op::none, true, Trash{}, false, Op::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dropBadgeOperation(c.answered, c.allowsGeneric, c.target, c.pins), c.expected)
            << (c.target ? describe(*c.target) : "nothing");
    }
}

} // namespace
} // namespace wrenfold

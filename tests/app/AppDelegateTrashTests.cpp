#include "app/AppDelegate.h"
#include "chips/ClosureMenuItem.h"
#include "folders/PinnedFolderStore.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/DesktopEventSounds.h"
#include "platform/ProcessRunner.h"
#include "platform/host/FreedesktopFinderScripting.h"
#include "platform/host/MountTableVolumes.h"
#include "platform/host/dbus/DBusFileManagerItems.h"
#include "platform/sim/FixedDisplayPreferences.h"
#include "platform/sim/SimFinderScripting.h"
#include "platform/ui/OffscreenRenderer.h"
#include "platform/ui/ScreenCoordinates.h"
#include "runtime/AppRuntime.h"
#include "stacks/StackPopupBackdrop.h"
#include "stacks/StackPopupChrome.h"
#include "stacks/StackPopupCoordinator.h"
#include "stacks/StackPopupPlacement.h"
#include "stores/AppSettingsStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "strip/StripAssembly.h"
#include "strip/StripChip.h"
#include "strip/VuzeStripView.h"
#include "support/DelegateDesktopTest.h"
#include "support/PrivateSessionBus.h"
#include "trash/GridPopupView.h"
#include "trash/ShelfStore.h"
#include "trash/TrashAndShelfAssembly.h"
#include "trash/TrashChips.h"
#include "trash/TrashStateStore.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

namespace wrenfold {
namespace {

// The real delegate over a temporary home: the Trash is the home's freedesktop Trash.
struct AppDelegateTrashTest : testing::DelegateDesktopTest {
    void SetUp() override { withMenuServices = true; }

    std::filesystem::path home() const { return platform.home.path(); }
    std::filesystem::path trashFiles() const { return home() / ".local/share/Trash/files"; }
    std::filesystem::path makeFile(const std::string& name) {
        const auto path = home() / name;
        std::ofstream(path) << "x";
        return path;
    }
    // Lets the Trash folder's watcher see what changed, then its 0.5 s burst pass.
    void settleTrash() {
        directoryEvents.readPending();
        run(1.0);
        directoryEvents.readPending();
        run(1.0);
    }
    VuzeStripView* strip(AppDelegate& app) {
        return dynamic_cast<VuzeStripView*>(
            app.panelCoordinator()->units().front().coordinator->dockPanel()->content());
    }
    std::optional<StripChip> chip(AppDelegate& app, StripChip::Kind kind) {
        for (const auto& chip : strip(app)->chips())
            if (chip.kind == kind)
                return chip;
        return std::nullopt;
    }
    // The strip's stack pop-ups, which show the Trash and the shelf too.
    StackPopupCoordinator& popups(AppDelegate& app) {
        return *strip(app)->findChild<StackPopupCoordinator*>();
    }
    // The open pop-up's grid when it is the Trash's or the shelf's.
    StackPopupChrome* chrome(AppDelegate& app) {
        return dynamic_cast<StackPopupChrome*>(popups(app).activeContent());
    }
    GridPopupView* grid(AppDelegate& app) {
        auto* shown = chrome(app);
        return shown ? dynamic_cast<GridPopupView*>(shown->grid()) : nullptr;
    }
    // Clicks a chip of the strip as the user does.
    void clickChip(AppDelegate& app, const std::string& entryID) {
        auto& view = *strip(app);
        const auto* slot = view.rowLayout().slot(entryID);
        ASSERT_NE(slot, nullptr);
        const platform::Point centre{slot->frame.midX(), slot->frame.midY()};
        view.pointerPressed(centre);
        view.pointerReleased(centre);
    }
    void clickChip(AppDelegate& app, StripChip::Kind kind) {
        const auto zone = chip(app, kind);
        ASSERT_TRUE(zone);
        clickChip(app, zone->entryID);
    }
    // Clicks a cell of a pop-up's grid: a press and its release.
    static void clickCell(GridPopupView& grid, std::size_t index) {
        const QPointF centre = grid.content().cellFrame(index).center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, QPointF(), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&grid, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, QPointF(), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&grid, &release);
    }
    // The Trash chip as the strip draws it now.
    QImage trashChipPixels(AppDelegate& app) {
        const platform::Rect& f = strip(app)->frames().trashFrame;
        const QRect slot =
            QRectF(f.origin.x + 20, f.origin.y + 20, f.size.width, f.size.height).toAlignedRect();
        return strip(app)->grab().toImage().copy(slot);
    }
    // The Trash chip on screen (y up).
    platform::Rect trashChipOnScreen(AppDelegate& app) {
        return *strip(app)->screenRect(strip(app)->frames().trashFrame);
    }
};

TEST_F(AppDelegateTrashTest, droppedFilesGoToTheTrashAndTheChipFollowsTheTrash) {
    auto& app = startDelegate();
    auto& trash = app.trashAndShelf().trashStore();
    EXPECT_TRUE(trash.isLive());
    EXPECT_EQ(trash.status(), FinderAutomationStatus::granted);
    EXPECT_FALSE(trash.isFull());
    ASSERT_TRUE(chip(app, StripChip::Kind::trash));
    const QImage empty = trashChipPixels(app);

    // A drop on the Trash chip moves the file into the freedesktop Trash, with its record.
    const auto file = makeFile("report.txt");
    app.trashAndShelf().dropOnTrash({file.string()});
    run(1.0);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(trashFiles() / "report.txt"));
    EXPECT_TRUE(std::filesystem::exists(home() / ".local/share/Trash/info/report.txt.trashinfo"));
    EXPECT_TRUE(trash.isFull());
    const QImage full = trashChipPixels(app);
    EXPECT_NE(full, empty);
    // With the sound theme's drag-to-Trash sound.
    EXPECT_EQ(sound.played, std::vector<std::string>{"trash-empty"});

    // Emptied from outside: the watcher notices and the chip shows empty.
    std::filesystem::remove(trashFiles() / "report.txt");
    settleTrash();
    EXPECT_FALSE(trash.isFull());
    EXPECT_EQ(trashChipPixels(app), empty);

    // Moved in from outside: full again.
    std::ofstream(trashFiles() / "other") << "x";
    settleTrash();
    EXPECT_TRUE(trash.isFull());
    EXPECT_EQ(trashChipPixels(app), full);

    // One drop sorted: a volume is ejected (refused here, with its warning), an application that is not
    // running goes through the Finder road and leaves the kept applications and the drawer, and a plain file
    // is recycled.
    std::filesystem::create_directories(home() / "Tool.app/Contents");
    platform::SimDesktop::InstalledApplication tool;
    tool.bundleURL = home() / "Tool.app";
    tool.application.bundleIdentifier = "com.example.tool";
    tool.infoDictionary =
        platform::PropertyDictionary{{"CFBundleIdentifier", std::string("com.example.tool")}};
    desktop.installApplication(tool);
    app.keptAppStore().add("com.example.tool");
    app.drawerStore().add("com.example.tool");
    const auto plain = makeFile("plain.txt");
    app.trashAndShelf().dropOnTrash({"/proc", (home() / "Tool.app").string(), plain.string()});
    run(1.0);
    EXPECT_TRUE(std::filesystem::exists(trashFiles() / "Tool.app"));
    EXPECT_FALSE(app.keptAppStore().contains("com.example.tool"));
    EXPECT_EQ(std::ranges::count(app.drawerStore().bundleIDs(), "com.example.tool"), 0);
    EXPECT_TRUE(std::filesystem::exists(trashFiles() / "plain.txt"));
    EXPECT_TRUE(std::filesystem::exists("/proc/self"));
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), "You can’t eject “proc” because it’s in use.: ");
}

// Running applications dropped together stay where they are and are named in one warning, listed as the
// user's language lists.
TEST_F(AppDelegateTrashTest, droppedRunningApplicationsAreNamedInTheLocalesListStyle) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto& app = startDelegate();
    std::vector<std::string> bundles;
    for (const std::string name : {"Chat", "Mail", "Notes"}) {
        const auto bundle = home() / (name + ".app");
        std::filesystem::create_directories(bundle);
        platform::SimDesktop::InstalledApplication installed;
        installed.bundleURL = bundle;
        installed.application.bundleIdentifier = "com.example." + name;
        installed.application.bundleURL = bundle;
        installed.infoDictionary =
            platform::PropertyDictionary{{"CFBundleIdentifier", "com.example." + name}};
        desktop.installApplication(installed);
        // Running from the bundle dropped, as an application is.
        platform::SimDesktop::ApplicationSpec running;
        running.localizedName = name;
        running.bundleIdentifier = "com.example." + name;
        running.bundleURL = bundle;
        desktop.launchApplication(running);
        bundles.push_back(bundle.string());
    }

    app.trashAndShelf().dropOnTrash(bundles);
    run(1.0);
    QLocale::setDefault(saved);

    for (const auto& bundle : bundles)
        EXPECT_TRUE(std::filesystem::exists(bundle));
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), "The operation can’t be completed because the item “Chat.app, Mail.app und "
                             "Notes.app” is in use.: Quit the app, then try again.");
    EXPECT_TRUE(sound.played.empty());
}

// The pop-ups' item menus list what the desktop registers for the item's type, each with the application's
// own icon (an application without one falls back to its entry file's), and open it with the one chosen.
TEST_F(AppDelegateTrashTest, openWithListsTheApplicationsRegisteredForTheItemAndOpensWithTheChosenOne) {
    fileOpener.applications = {{"/apps/reader.desktop", "Reader", false},
                               {"/apps/writer.desktop", "Writer", true}};
    appIcons.addBundle("/apps/writer.desktop", "org.example.Writer");
    auto& app = startDelegate();
    const auto file = makeFile("notes.txt");

    FileItemMenuBuilder::Context context;
    context.url = file;
    const auto menu =
        FileItemMenuBuilder::makeMenu(context, app.trashAndShelf().fileItemMenuServices(fileOpener));

    const auto& openWith = menu.item("Open With")->submenu;
    EXPECT_EQ(MenuModel{openWith}.titles(), (std::vector<std::string>{"Writer (default)", "Reader"}));
    ASSERT_NE(openWith.front().iconImage, nullptr);
    EXPECT_EQ(*openWith.front().iconImage, *appIcons.iconForFile("/apps/writer.desktop"));
    EXPECT_EQ(openWith.back().iconImage, nullptr);
    EXPECT_EQ(openWith.back().iconFile, "/apps/reader.desktop");
    openWith.front().invoke();
    ASSERT_FALSE(fileOpener.opened.empty());
    EXPECT_EQ(fileOpener.opened.back(),
              (platform::SimFileOpener::Opened{file, std::filesystem::path("/apps/writer.desktop")}));
}

TEST_F(AppDelegateTrashTest, namesTakenByALeftoverTooLongOrNotUTF8StillGoToTheTrash) {
    auto& app = startDelegate();
    std::filesystem::create_directories(trashFiles());
    std::ofstream(trashFiles() / "a.txt") << "leftover without its record";
    const std::string notUtf8 = "caf\xe9.txt";
    const std::string longest = std::string(251, 'n') + ".txt";
    const std::vector<std::filesystem::path> files{makeFile("a.txt"), makeFile(notUtf8), makeFile(longest)};
    app.trashAndShelf().dropOnTrash({files[0].string(), files[1].string(), files[2].string()});
    run(1.0);
    for (const auto& file : files)
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    EXPECT_TRUE(std::filesystem::exists(trashFiles() / "a.txt.2"));
    EXPECT_TRUE(std::filesystem::exists(trashFiles() / notUtf8));
    EXPECT_TRUE(std::filesystem::exists(trashFiles() / longest.substr(0, 245)));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(AppDelegateTrashTest, theChipMenuEmptiesAfterTheConfirmationAndThePopUpListsTheTrash) {
    auto& app = startDelegate();
    auto& trash = app.trashAndShelf().trashStore();
    app.trashAndShelf().dropOnTrash({makeFile("b.txt").string(), makeFile("a.txt").string()});
    run(1.0);

    // The pop-up asks for the listing and shows it sorted, with the two action cells.
    clickChip(app, StripChip::Kind::trash);
    run(1.0);
    ASSERT_NE(grid(app), nullptr);
    const auto& cells = grid(app)->content().cells;
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].label, "a.txt");
    EXPECT_EQ(cells[1].label, "b.txt");
    EXPECT_EQ(cells[2].kind, GridPopupCell::Kind::openInFinder);
    EXPECT_EQ(cells[3].kind, GridPopupCell::Kind::emptyTrash);
    // The chrome around the grid shows its title; all is listed, so there is no note.
    EXPECT_EQ(chrome(app)->header(),
              (StackPopupChrome::Header{.title = "Trash", .note = {}, .showsBack = false}));
    // What the Trash holds is not dragged out of it.
    EXPECT_EQ(grid(app)->dragData(0), nullptr);
    // "Empty Trash…" shows the full Trash as the chip draws it.
    const QImage shot = grid(app)->grab().toImage();
    const QImage& full = trashFullImage(100, shot.devicePixelRatio());
    const QPointF icon = grid(app)->content().cellFrame(3).topLeft() + QPointF(14, 6);
    for (const QPointF at : {QPointF(12, 50), QPointF(50, 60)})
        EXPECT_NEAR(shot.pixelColor(((icon + at) * shot.devicePixelRatio()).toPoint()).lightness(),
                    full.pixelColor((at * full.devicePixelRatio()).toPoint()).lightness(), 8)
            << at.y();
    clickChip(app, StripChip::Kind::trash);
    EXPECT_FALSE(popups(app).sessions().active());

    // Declined: nothing is erased.
    confirmAnswer = false;
    auto menu = app.strips().chipMenu(*chip(app, StripChip::Kind::trash));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->titles(), (std::vector<std::string>{"Open Trash", "Empty Trash…"}));
    menu->item("Empty Trash…")->invoke();
    run(1.0);
    EXPECT_EQ(confirmations.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(trashFiles() / "a.txt"));
    EXPECT_TRUE(trash.isFull());

    confirmAnswer = true;
    app.strips().chipMenu(*chip(app, StripChip::Kind::trash))->item("Empty Trash…")->invoke();
    run(1.0);
    EXPECT_EQ(confirmations.size(), 2u);
    EXPECT_TRUE(std::filesystem::is_empty(trashFiles()));
    EXPECT_FALSE(trash.isFull());
    EXPECT_FALSE(trash.isEmptying());
}

// No desktop tools here: an eject fails to launch them all.
struct NoTools final : platform::ProcessRunner {
    std::expected<void, platform::ProcessRunError>
    run(const std::string& executable, const std::vector<std::string>&, platform::TimeInterval) override {
        return std::unexpected(
            platform::ProcessRunError{platform::ProcessRunError::Kind::launchFailed, executable, -1});
    }
};

// A volume mounted and unmounted while the taskbar runs, told by the mount table (the test's own file, its
// change signalled as the kernel would): its Trash is the Trash's too while it is mounted.
TEST_F(AppDelegateTrashTest, aMountedVolumesTrashIsListedAndFollowedUntilItIsUnmounted) {
    const auto table = home() / "mountinfo";
    const auto writeTable = [&](const std::string& volumeLine) {
        std::ofstream(home() / "mountinfo.new") << "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n" << volumeLine;
        std::filesystem::rename(home() / "mountinfo.new", table);
    };
    const auto stick = home() / "media/My Stick";
    const std::string uid = platform.paths.userID();
    std::filesystem::create_directories(stick / (".Trash-" + uid) / "files");
    std::ofstream(stick / (".Trash-" + uid) / "files/old.txt") << "x";
    // A shared ".Trash" without the sticky bit is not the user's Trash: what it holds is not listed.
    std::filesystem::create_directories(stick / ".Trash" / uid / "files");
    std::ofstream(stick / ".Trash" / uid / "files/not-mine.txt") << "x";
    writeTable("");
    NoTools tools;
    platform::MountTableVolumes mounted(platform.scheduler, tools,
                                        {.mountTable = table, .visibleRoots = {home() / "media"}});
    volumes = &mounted;
    // The mount table is read on its own thread; its news reaches the main thread within a deadline.
    const auto changeMounts = [&](const std::string& volumeLine, bool expectFull) {
        writeTable(volumeLine);
        mounted.signalChange();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (delegate->trashAndShelf().trashStore().isFull() != expectFull &&
               std::chrono::steady_clock::now() < deadline) {
            directoryEvents.readPending();
            run(0.6);
            std::this_thread::yield();
        }
        return delegate->trashAndShelf().trashStore().isFull() == expectFull;
    };
    auto& app = startDelegate();
    EXPECT_FALSE(app.trashAndShelf().trashStore().isFull());

    ASSERT_TRUE(changeMounts(
        "40 1 8:17 / " + home().string() + "/media/My\\040Stick rw - vfat /dev/sdb1 rw\n", true));
    // A file of the volume goes to the volume's own Trash, its record naming it below the volume.
    std::ofstream(stick / "photo.jpg") << "x";
    app.trashAndShelf().dropOnTrash({(stick / "photo.jpg").string()});
    run(1.0);
    EXPECT_TRUE(std::filesystem::exists(stick / (".Trash-" + uid) / "files/photo.jpg"));
    std::ifstream record(stick / (".Trash-" + uid) / "info/photo.jpg.trashinfo");
    std::string header, path;
    std::getline(record, header);
    std::getline(record, path);
    EXPECT_EQ(path, "Path=photo.jpg");

    clickChip(app, StripChip::Kind::trash);
    run(1.0);
    ASSERT_NE(grid(app), nullptr);
    std::vector<std::string> labels;
    for (const auto& cell : grid(app)->content().cells)
        if (cell.kind == GridPopupCell::Kind::item)
            labels.push_back(cell.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"old.txt", "photo.jpg"}));
    clickChip(app, StripChip::Kind::trash);

    // Unmounted: its Trash is no longer the Trash's, and the chip shows empty.
    ASSERT_TRUE(changeMounts("", false));
    clickChip(app, StripChip::Kind::trash);
    run(1.0);
    ASSERT_NE(grid(app), nullptr);
    EXPECT_EQ(grid(app)->content().cells.front().kind, GridPopupCell::Kind::openInFinder);
}

TEST_F(AppDelegateTrashTest, switchingTheTrashOffStopsItAndSuspendingStopsTheStore) {
    auto& app = startDelegate();
    app.settingsStore().setShowTrash(false);
    EXPECT_FALSE(app.trashAndShelf().trashStore().isLive());
    app.settingsStore().setShowTrash(true);
    EXPECT_TRUE(app.trashAndShelf().trashStore().isLive());
    app.suspendPanelsAndStores();
    EXPECT_FALSE(app.trashAndShelf().trashStore().isLive());
}

// "Open Trash" shows the file manager's own Trash view; only a desktop that cannot show one gets the folder
// of the Trash's items.
TEST_F(AppDelegateTrashTest, openTrashShowsTheFileManagersTrashElseItsItemsFolder) {
    auto& app = startDelegate();
    ASSERT_TRUE(chip(app, StripChip::Kind::trash));
    const auto openTrash = [&] {
        auto menu = app.strips().chipMenu(*chip(app, StripChip::Kind::trash));
        ASSERT_TRUE(menu);
        menu->item("Open Trash")->invoke();
        run(1.0);
    };
    openTrash();
    EXPECT_EQ(fileOpener.openedLocations, std::vector<std::string>{"trash:///"});
    EXPECT_TRUE(fileOpener.opened.empty());

    fileOpener.openedLocations.clear();
    fileOpener.unopenableLocations = {"trash:///"};
    openTrash();
    EXPECT_TRUE(fileOpener.openedLocations.empty());
    ASSERT_EQ(fileOpener.opened.size(), 1u);
    EXPECT_EQ(fileOpener.opened.front().file, trashFiles());
}

// The file manager's "show items" service as a desktop has it: it records what it was asked to show and
// answers, or refuses with an error. It answers from a thread of its own, since the delegate's queues run on
// the test's thread and wait for the answer.
class FakeFileManager final : public QDBusVirtualObject {
public:
    bool refuses = false;

    std::vector<QStringList> asked() const {
        std::scoped_lock lock(mutex_);
        return asked_;
    }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QStringLiteral("org.freedesktop.FileManager1") ||
            message.member() != QStringLiteral("ShowItems"))
            return false;
        {
            std::scoped_lock lock(mutex_);
            asked_.push_back(message.arguments().value(0).toStringList());
        }
        connection.send(refuses ? message.createErrorReply(QDBusError::Failed, QStringLiteral("no window"))
                                : message.createReply());
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::vector<QStringList> asked_;
};

// Showing an item of the Trash: the file manager shows it selected in its Trash where it offers to; where it
// does not (no service given, none on the bus, or it refuses), its Trash opens, the item among the others.
TEST_F(AppDelegateTrashTest, anItemOfTheTrashShowsSelectedInTheFileManagersTrashElseTheTrashOpens) {
    enum class Manager { none, notOnTheBus, shows, refuses };
    for (const auto manager : {Manager::none, Manager::notOnTheBus, Manager::shows, Manager::refuses}) {
        SCOPED_TRACE(static_cast<int>(manager));
        std::unique_ptr<testing::PrivateSessionBus> bus;
        std::unique_ptr<platform::DBusFileManagerItems> items;
        FakeFileManager fake;
        fake.refuses = manager == Manager::refuses;
        QThread serving;
        const auto endBus = qScopeGuard([&] {
            delegate.reset();
            items.reset();
            QDBusConnection::disconnectFromBus(QStringLiteral("wrenfold-files"));
            QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
            serving.quit();
            serving.wait();
        });
        if (manager != Manager::none) {
            std::string whyNot;
            bus = testing::PrivateSessionBus::start(whyNot);
            if (!bus) {
                GTEST_SKIP() << whyNot;
            }
            if (manager != Manager::notOnTheBus) {
                fake.moveToThread(&serving);
                serving.start();
                auto service = QDBusConnection::connectToBus(bus->address(), QStringLiteral("file-manager"));
                ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
                ASSERT_TRUE(
                    service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake));
            }
            items = std::make_unique<platform::DBusFileManagerItems>(
                QDBusConnection::connectToBus(bus->address(), QStringLiteral("wrenfold-files")),
                platform.log);
            fileManagerItems = items.get();
        }
        fileOpener.openedLocations.clear();
        std::filesystem::remove_all(trashFiles().parent_path());
        auto& app = startDelegate();
        app.trashAndShelf().dropOnTrash({makeFile("a b.txt").string()});
        run(1.0);
        clickChip(app, StripChip::Kind::trash);
        run(1.0);
        auto* shown = grid(app);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->content().cells.front().label, "a b.txt");
        const QPointF at = shown->content().cellFrame(0).center();
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, shown->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(shown, &event);
        }
        run(1.0);
        EXPECT_FALSE(popups(app).sessions().active());
        const bool offered = manager == Manager::shows || manager == Manager::refuses;
        EXPECT_EQ(fake.asked(), offered ? std::vector<QStringList>{{QStringLiteral("trash:///a%20b.txt")}}
                                        : std::vector<QStringList>{});
        EXPECT_EQ(fileOpener.openedLocations, manager == Manager::shows
                                                  ? std::vector<std::string>{}
                                                  : std::vector<std::string>{"trash:///"});
    }
}

// The desktop keeps the home's Trash in its data home: the chip, the listing and drops use the same one, and
// what is already in it is never trashed again (which would lose the record of where it came from).
TEST_F(AppDelegateTrashTest, theHomesTrashIsTheDesktopsOneInItsDataHome) {
    const auto dataHome = home() / "data";
    platform.paths = platform::Paths(home(), home() / "run", dataHome);
    const auto files = dataHome / "Trash/files";
    std::filesystem::create_directories(files);
    std::filesystem::create_directories(dataHome / "Trash/info");
    std::ofstream(files / "b.txt") << "x";
    std::ofstream(dataHome / "Trash/info/b.txt.trashinfo") << "[Trash Info]\nPath=/home/u/b.txt\n";
    auto& app = startDelegate();
    auto& trash = app.trashAndShelf().trashStore();
    run(1.0);
    EXPECT_TRUE(trash.isFull());

    app.trashAndShelf().dropOnTrash({(files / "b.txt").string()});
    app.trashAndShelf().dropOnTrash({makeFile("c.txt").string()});
    run(1.0);
    EXPECT_TRUE(std::filesystem::exists(files / "b.txt"));
    EXPECT_FALSE(std::filesystem::exists(files / "b.txt.2"));
    EXPECT_TRUE(std::filesystem::exists(files / "c.txt"));
    EXPECT_FALSE(std::filesystem::exists(trashFiles()));
    std::ifstream record(dataHome / "Trash/info/b.txt.trashinfo");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(record), {}), "[Trash Info]\nPath=/home/u/b.txt\n");
}

// The drag-to-Trash sound follows the desktop's switch for event sounds: XSETTINGS' where the settings
// manager publishes it, else GSettings', else it plays.
TEST_F(AppDelegateTrashTest, theTrashSoundFollowsTheDesktopsEventSoundsSwitch) {
    platform::FixedDisplayPreferences gsettingsOff{{}, false};
    displayPreferences = &gsettingsOff;
    auto& app = startDelegate();
    struct Case {
        const char* what;
        std::optional<std::int32_t> xsettings;
        bool plays;
    };
    const Case cases[] = {{"off in GSettings", std::nullopt, false},
                          {"off in XSETTINGS", 0, false},
                          {"on in XSETTINGS, which comes first", 1, true}};
    int file = 0;
    for (const auto& c : cases) {
        if (c.xsettings)
            desktopSettings.set(platform::DesktopEventSounds::kEnableEventSoundsSetting, *c.xsettings);
        sound.played.clear();
        app.trashAndShelf().dropOnTrash({makeFile("f" + std::to_string(++file)).string()});
        run(1.0);
        EXPECT_EQ(sound.played.size(), c.plays ? 1u : 0u) << c.what;
    }
}

TEST_F(AppDelegateTrashTest, theShelfParksDroppedFilesAcrossARestartAndItsPopUpPrunesGoneOnes) {
    auto& app = startDelegate();
    const auto kept = makeFile("kept.txt");
    const auto gone = makeFile("gone.txt");
    app.strips().commitStripDrop(StripDropRouting::Stash{}, {kept.string(), gone.string()});
    EXPECT_EQ(app.trashAndShelf().shelfStore().itemPaths(),
              (std::vector<std::string>{kept.string(), gone.string()}));
    const auto shelfChip = chip(app, StripChip::Kind::shelf);
    ASSERT_TRUE(shelfChip);
    EXPECT_EQ(app.strips().chipMenu(*shelfChip)->titles(),
              (std::vector<std::string>{"Open Shelf", "Clear Shelf", "---", "Add Folder…"}));
    EXPECT_EQ(strip(app)->tooltipTitle(StripEntry::shelf()), "Shelf · 2");

    std::filesystem::remove(gone);
    clickChip(app, StripChip::Kind::shelf);
    run(0.5);
    ASSERT_NE(grid(app), nullptr);
    EXPECT_EQ(app.trashAndShelf().shelfStore().itemPaths(), std::vector<std::string>{kept.string()});
    ASSERT_EQ(grid(app)->content().cells.size(), 1u);
    EXPECT_EQ(grid(app)->content().cells.front().label, "kept.txt");

    // Dragged out, the item carries its file to other programs.
    const auto carried = grid(app)->dragData(0);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->urls(), QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(kept.string()))});

    // A click opens the item and closes the pop-up.
    clickCell(*grid(app), 0);
    EXPECT_EQ(fileOpener.opened.back().file, kept);
    EXPECT_FALSE(popups(app).sessions().active());
    run(0.5);

    // "Open Shelf" in the chip's menu opens the same pop-up above the chip.
    const auto* slot = strip(app)->rowLayout().slot(shelfChip->entryID);
    ASSERT_NE(slot, nullptr);
    strip(app)->secondaryClick({slot->frame.midX(), slot->frame.midY()}, QPoint(500, 800));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const auto actions = menu->actions();
    const auto open = std::ranges::find(actions, QStringLiteral("Open Shelf"), &QAction::text);
    ASSERT_NE(open, actions.end());
    (*open)->trigger();
    menu->close();
    ASSERT_TRUE(popups(app).sessions().active());
    EXPECT_EQ(popups(app).sessions().active()->content, PopupContent::shelf());
    EXPECT_EQ(popups(app).sessions().active()->anchor,
              *strip(app)->screenRect(strip(app)->frames().shelfFrame));

    // The next launch reads the same shelf.
    delegate->willTerminate();
    delegate.reset();
    auto& again = startDelegate();
    EXPECT_EQ(again.trashAndShelf().shelfStore().itemPaths(), std::vector<std::string>{kept.string()});
}

// An item moved away while the shelf shows (dragged out to another folder) is not opened: the user is told
// it is gone, in plain words, and may take it off the shelf.
TEST_F(AppDelegateTrashTest, aShelfItemMovedAwayIsSaidToBeGoneAndCanBeRemoved) {
    auto& app = startDelegate();
    const auto report = makeFile("report.txt");
    const auto notes = makeFile("notes.txt");
    app.strips().commitStripDrop(StripDropRouting::Stash{}, {report.string(), notes.string()});
    clickChip(app, StripChip::Kind::shelf);
    run(0.5);
    ASSERT_NE(grid(app), nullptr);
    ASSERT_EQ(grid(app)->content().cells.size(), 2u);
    std::filesystem::create_directory(home() / "Archive");
    std::filesystem::rename(report, home() / "Archive" / "report.txt");
    std::filesystem::rename(notes, home() / "Archive" / "notes.txt");
    const auto openedBefore = fileOpener.opened.size();

    // Kept when the user says so; removed when asked.
    confirmAnswer = false;
    clickCell(*grid(app), 0);
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(confirmations.back(), "“report.txt” can’t be found.");
    EXPECT_EQ(app.trashAndShelf().shelfStore().itemPaths().size(), 2u);
    confirmAnswer = true;
    clickCell(*grid(app), 0);
    run(0.5);
    EXPECT_EQ(app.trashAndShelf().shelfStore().itemPaths(), std::vector<std::string>{notes.string()});
    EXPECT_EQ(fileOpener.opened.size(), openedBefore) << "nothing was asked to open a missing file";
    EXPECT_TRUE(alerts.empty());
}

// The pop-up closes on a press anywhere outside it and its chip, on Escape, and when its chip is clicked
// again; its items show their file pictures, loaded off the main thread.
TEST_F(AppDelegateTrashTest, popUpsCloseOnAnOutsidePressOrEscapeAndShowFilePictures) {
    auto& app = startDelegate();
    const auto picture = home() / "dot.png";
    QImage dot(8, 8, QImage::Format_ARGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(QString::fromStdString(picture.string())));
    app.strips().commitStripDrop(StripDropRouting::Stash{}, {picture.string()});
    const platform::ui::ScreenCoordinates coordinates(screens.screens().front().frame.maxY());
    const auto pressAt = [&](platform::Point at, platform::PointerMonitorScope scope) {
        pointer.send({platform::PointerEventKind::leftDown, at}, scope);
    };
    auto& shell = popups(app);

    clickChip(app, StripChip::Kind::shelf);
    run(0.5);
    ASSERT_NE(grid(app), nullptr);
    EXPECT_TRUE(grid(app)->isVisible());
    EXPECT_EQ(shell.sessions().active()->content, PopupContent::shelf());
    // The thumbnail of the parked picture replaces the document symbol.
    const QImage shot = grid(app)->grab().toImage();
    const QPointF iconCentre = grid(app)->content().cellFrame(0).topLeft() + QPointF(64, 56);
    EXPECT_EQ(shot.pixelColor(iconCentre.toPoint()), QColor(Qt::red));

    // Presses inside the pop-up or on its chip leave it open.
    const platform::Rect frame = shell.activePanel()->frame();
    pressAt({frame.midX(), frame.midY()}, platform::PointerMonitorScope::local);
    const platform::Rect shelfChip = shell.sessions().active()->anchor;
    pressAt({shelfChip.midX(), shelfChip.midY()}, platform::PointerMonitorScope::local);
    ASSERT_NE(grid(app), nullptr);
    // A press in another application closes it.
    pressAt(coordinates.fromQt(QPointF(20, 20)), platform::PointerMonitorScope::global);
    EXPECT_FALSE(shell.sessions().active());
    EXPECT_EQ(pointer.monitorCount(platform::PointerMonitorScope::global), 0u);

    clickChip(app, StripChip::Kind::trash);
    run(0.5);
    ASSERT_NE(grid(app), nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(qApp, &escape);
    EXPECT_FALSE(shell.sessions().active());
    run(0.5);

    // Clicking the Trash chip opens the pop-up and clicking it again closes it.
    clickChip(app, StripChip::Kind::trash);
    run(0.5);
    ASSERT_NE(grid(app), nullptr);
    clickChip(app, StripChip::Kind::trash);
    EXPECT_FALSE(shell.sessions().active());
}

// The Trash pop-up is a stack pop-up like a folder's: it stands above its chip with the arrow on the chip,
// grows in, closes on a click outside, and gives way to a folder's pop-up and back.
TEST_F(AppDelegateTrashTest, theTrashPopUpIsAStackPopUpAboveItsChip) {
    const auto downloads = home() / "Downloads";
    std::filesystem::create_directory(downloads);
    std::ofstream(downloads / "notes.txt") << "x";
    auto& app = startDelegate();
    app.pinnedFolderStore().setViewMode(FolderViewMode::grid, downloads.string());
    auto& shell = popups(app);
    auto* unit = app.panelCoordinator()->units().front().coordinator.get();

    // Closed before the Trash was read: the listing under way for it is dropped.
    clickChip(app, StripChip::Kind::trash);
    ASSERT_TRUE(shell.sessions().active());
    pointer.send({platform::PointerEventKind::leftDown, {20, 700}});
    run(1.0);
    EXPECT_NE(app.trashAndShelf().trashStore().listing().state, TrashListing::State::loaded);

    clickChip(app, StripChip::Kind::trash);
    run(0.5);
    ASSERT_TRUE(shell.sessions().active());
    EXPECT_EQ(app.trashAndShelf().trashStore().listing().state, TrashListing::State::loaded);
    EXPECT_EQ(shell.sessions().active()->content, PopupContent::trash());
    EXPECT_EQ(shell.sessions().active()->presentation, PopupPresentation::grid);
    auto* panel = shell.activePanel();
    ASSERT_NE(panel, nullptr);
    auto* backdrop = dynamic_cast<StackPopupBackdrop*>(panel->content());
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(grid(app), nullptr);
    // The plate is the grid's size; the panel stands over the chip with the arrow's tip on its centre.
    EXPECT_EQ(backdrop->plateSize(),
              StackPopupChrome::contentSize(StackPlateMetrics::stack(), grid(app)->content().layout,
                                            grid(app)->content().note.has_value()));
    const platform::Rect chip = trashChipOnScreen(app);
    EXPECT_EQ(panel->frame(),
              stackplacement::gridFrame(screens.screens().front(), chip,
                                        StackPopupBackdrop::panelSize(backdrop->plateSize())));
    EXPECT_NEAR(panel->frame().minX() + StackPopupBackdrop::kMargin + backdrop->plateSize().width / 2 +
                    backdrop->arrowOffset(),
                chip.midX(), 0.5);
    EXPECT_EQ(panel->alpha(), 1);
    EXPECT_EQ(backdrop->growth(), 1);
    EXPECT_TRUE(panel->isOrderedIn());
    EXPECT_TRUE(unit->visibilityState().autoHideInhibitors.contains(EdgeAutoHideInhibitor::folderPopupOpen));

    // A click outside closes it with the shell's animation.
    pointer.send({platform::PointerEventKind::leftDown, {20, 700}});
    EXPECT_FALSE(shell.sessions().active());
    EXPECT_EQ(shell.exitingPanel(), panel);
    run(1.0);
    EXPECT_EQ(shell.exitingPanel(), nullptr);
    EXPECT_FALSE(unit->visibilityState().autoHideInhibitors.contains(EdgeAutoHideInhibitor::folderPopupOpen));

    // Open again, then a folder's chip: the folder's pop-up takes over while the Trash's closes, and back.
    clickChip(app, StripChip::Kind::trash);
    run(0.5);
    ASSERT_NE(grid(app), nullptr);
    clickChip(app, "folder-" + downloads.string());
    run(0.1);
    ASSERT_TRUE(shell.sessions().active());
    EXPECT_EQ(shell.sessions().active()->content, PopupContent::folder(downloads.string()));
    ASSERT_TRUE(shell.sessions().exiting());
    EXPECT_EQ(shell.sessions().exiting()->content, PopupContent::trash());
    EXPECT_EQ(grid(app), nullptr);
    run(0.5);
    clickChip(app, StripChip::Kind::trash);
    run(0.5);
    ASSERT_TRUE(shell.sessions().active());
    EXPECT_EQ(shell.sessions().active()->content, PopupContent::trash());
    EXPECT_NE(grid(app), nullptr);

    // The drawer opening closes it too, and so does switching the Trash's chip off.
    unit->openDrawer();
    EXPECT_FALSE(shell.sessions().active());
    run(0.5);
    clickChip(app, StripChip::Kind::trash);
    run(0.5);
    ASSERT_TRUE(shell.sessions().active());
    app.settingsStore().setShowShelf(false);
    EXPECT_TRUE(shell.sessions().active());
    app.settingsStore().setShowTrash(false);
    EXPECT_FALSE(shell.sessions().active());
}

// The Trash pop-up drawn in light and dark: the shell's plate and arrow, the title and the action cells.
TEST_F(AppDelegateTrashTest, theTrashPopUpDrawsOnTheShellsPlateInLightAndDark) {
    auto& app = startDelegate();
    app.trashAndShelf().dropOnTrash({makeFile("report.txt").string()});
    run(1.0);
    auto& shell = popups(app);
    for (const auto mode : {AppearanceMode::light, AppearanceMode::dark}) {
        app.settingsStore().setAppearanceMode(mode);
        run(0.5);
        clickChip(app, StripChip::Kind::trash);
        run(1.0);
        auto* panel = shell.activePanel();
        ASSERT_NE(panel, nullptr);
        const auto plate = dynamic_cast<StackPopupBackdrop*>(panel->content())->plateSize();
        const QImage image = platform::ui::OffscreenRenderer::render(*panel, 1.0);
        if (const auto* out = std::getenv("WRENFOLD_TRASH_POPUP_PNG"))
            image.save(QString::fromStdString(std::string(out) +
                                              (mode == AppearanceMode::dark ? "-dark.png" : "-light.png")));
        const auto lightness = [&image](double x, double y) {
            return image.pixelColor(int(x), int(y)).lightness();
        };
        // The shell's plate in the appearance's shade, with the title standing out on its centre line.
        const double middle = StackPopupBackdrop::kMargin + plate.width / 2;
        const int plateShade = lightness(middle, StackPopupBackdrop::kMargin + plate.height - 6);
        EXPECT_EQ(plateShade > 128, mode == AppearanceMode::light) << plateShade;
        int strongest = 0;
        for (double x = middle - 20; x < middle + 20; ++x)
            strongest =
                std::max(strongest, std::abs(lightness(x, StackPopupBackdrop::kMargin + 18) - plateShade));
        EXPECT_GT(strongest, 100);
        // One item and the two action cells fill a row of three.
        EXPECT_EQ(plate.width, 17 * 2 + 3 * 128);
        shell.dismiss(true);
        run(0.2);
    }
}

TEST_F(AppDelegateTrashTest, activatingFinderWithoutAWindowOpensItsPreferredFolder) {
    auto& app = startDelegate();
    std::filesystem::create_directories(home() / "Documents");
    platform.defaults.setPersistentDomain({{"NewWindowTarget", platform::PropertyValue(std::string("PfDo"))}},
                                          "com.apple.finder");
    launch("com.apple.finder");
    run(2.0);
    const WindowID finderChip = WindowID::fallback("com.apple.finder");
    ASSERT_TRUE(app.runtime().snapshot().windows.contains(finderChip));

    // A click on Finder's application chip: no Finder answers the reopen event on this machine, so the
    // preference decides.
    app.runtime().performIntent(UserIntentAction::activate, finderChip);
    run(2.0);
    ASSERT_FALSE(fileOpener.opened.empty());
    EXPECT_EQ(fileOpener.opened.back().file, home() / "Documents");
}

} // namespace
} // namespace wrenfold

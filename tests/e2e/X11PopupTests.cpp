#include "WrenfoldProcess.h"
#include "support/XServer.h"
#include "support/XvfbOpenboxSession.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

using wrenfold::testing::WrenfoldProcess;
using wrenfold::testing::X11TestClient;
using wrenfold::testing::XvfbOpenboxSession;

// The shown window called `title`, once it is mapped and more than the one-pixel spare; waited for `limit`.
std::optional<XvfbOpenboxSession::Geometry>
shownGeometry(XvfbOpenboxSession& session, const std::string& title,
              std::chrono::milliseconds limit = XvfbOpenboxSession::kDeadline) {
    std::optional<XvfbOpenboxSession::Geometry> found;
    session.waitUntil(
        [&] {
            for (const xcb_window_t window : session.windowsNamed(title))
                if (const auto frame = session.rootGeometry(window);
                    session.isViewable(window) && frame && frame->width > 1 && frame->height > 1)
                    found = frame;
            return found.has_value();
        },
        limit);
    return found;
}

xcb_window_t selectionOwner(XvfbOpenboxSession& session, const std::string& selection) {
    auto* reply = xcb_get_selection_owner_reply(
        session.connection(), xcb_get_selection_owner(session.connection(), session.atom(selection)),
        nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t{XCB_NONE};
    std::free(reply);
    return owner;
}

std::string at(const char* verb, int x, int y) {
    return std::string(verb) + " " + std::to_string(x) + " " + std::to_string(y);
}

// The real taskbar on the session's desktop, with the Downloads folder a fresh install pins holding files,
// and a client that drags, clicks and types as the user and another program do.
class X11Popups : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
        // A compositing manager, as on a desktop with translucency: the panels are then whole windows, their
        // transparent margins included, rather than cut to what they draw.
        compositor.setProcessEnvironment(session.environment());
        compositor.setStandardOutputFile(QProcess::nullDevice());
        compositor.setStandardErrorFile(QProcess::nullDevice());
        compositor.start(QStringLiteral("xcompmgr"), {});
        ASSERT_TRUE(compositor.waitForStarted(10000)) << "xcompmgr could not start";
        ASSERT_TRUE(session.waitUntil([&] { return selectionOwner(session, "_NET_WM_CM_S0") != XCB_NONE; }));
        std::filesystem::create_directories(app.home / "Downloads");
        for (const char* name : {"report.txt", "notes.txt"})
            std::ofstream(app.home / "Downloads" / name) << name;
        // Two applications another program can drag in; the taskbar learns its applications as it starts.
        const auto entries = app.home / ".local/share/applications";
        std::filesystem::create_directories(entries);
        for (const char* name : {"alpha", "beta"})
            std::ofstream(entries / (std::string(name) + ".desktop"))
                << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=true\n";
        // Pinned, shown as a grid, and the last chip: the Trash is not shown.
        const std::string downloads = (app.home / "Downloads").string();
        std::filesystem::create_directories(app.preferences());
        std::ofstream(app.preferences() / "com.ostrel.wrenfold.v2.json")
            << R"({"com.corvelle.showTrash": false, "pinnedFolderPaths": [")" << downloads
            << R"("], "pinnedFolderViewModes": {")" << downloads << R"(": "grid"}})";
        // The X client libraries keep allocations until exit that are not the program's.
        ASSERT_TRUE(app.start({}, {{QStringLiteral("DISPLAY"), session.display()},
                                   {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                                   {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}}) &&
                    app.waitFor({"[launch] wrenfold started"}))
            << app.errors();
        user.emplace(session.display().toStdString());
        const auto strip = shownGeometry(session, "Wrenfold strip");
        ASSERT_TRUE(strip) << app.errors();
        // The strip's window is its bar with a margin of 20 on every side; the folder's chip ends the row,
        // inside the bar's end inset (at most 20 at the bar's scale).
        const double scale = (strip->height - 40) / 54.0;
        folderX = strip->x + strip->width - 20 - static_cast<int>(20 * scale) - 10;
        folderY = strip->y + strip->height / 2;
    }

    void TearDown() override {
        compositor.terminate();
        compositor.waitForFinished(5000);
    }

    // The folder's pop-up opened by a click on its chip, and its first cell: the plate stands 40 inside the
    // window, the chrome's title row above the cells.
    void openPopup() {
        ASSERT_EQ(user->send(at("click", folderX, folderY) + " 1"), "ok");
        popup = shownGeometry(session, "Wrenfold pop-up");
        ASSERT_TRUE(popup) << app.errors();
        // Faded in: its window's opacity is whole.
        ASSERT_TRUE(session.waitUntil([&] {
            return std::ranges::any_of(session.windowsNamed("Wrenfold pop-up"), [&](xcb_window_t window) {
                return session.isViewable(window) && session.cardinals(window, "_NET_WM_WINDOW_OPACITY") ==
                                                         std::vector<std::uint32_t>{0xFFFFFFFFu};
            });
        })) << app.errors();
        findFirstCell();
    }

    void findFirstCell() {
        cellX = popup->x + 40 + 64;
        cellY = popup->y + 40 + 36 + 50;
    }

    // A file manager's window that takes drops (it stamps its requests for a drag's data with its own clock,
    // far ahead of the server's), the first cell of the folder's pop-up ("notes.txt") dragged to it, another
    // program's file dropped on the folder's chip, and the first cell (now that file) dragged to the window.
    void dragOutTwiceToAFileManager() {
        // The file manager's window: 400 by 300 at (100, 100), outside the window manager.
        const auto opened = user->send("droptarget Files Files");
        ASSERT_TRUE(opened && opened->starts_with("window ")) << opened.value_or("no answer");
        const auto files = static_cast<xcb_window_t>(std::stoul(opened->substr(7)));
        ASSERT_TRUE(session.waitUntil([&] { return session.isViewable(files); }));
        const int filesX = 300;
        const int filesY = 250;
        openPopup();
        if (HasFatalFailure())
            return;
        // The cell dragged to the file manager's window, pressed, moved in steps and let go there; the drag's
        // selection is owned while it goes on.
        const auto dragOut = [&](const std::filesystem::path& item) {
            ASSERT_EQ(user->send(at("move", cellX, cellY)), "ok");
            ASSERT_EQ(user->send("press 1"), "ok");
            for (int step = 1; step <= 8; ++step)
                ASSERT_EQ(user->send(at("move", cellX + (filesX - cellX) * step / 8,
                                        cellY + (filesY - cellY) * step / 8)),
                          "ok");
            EXPECT_TRUE(session.waitUntil([&] {
                return selectionOwner(session, "XdndSelection") != XCB_NONE;
            })) << app.errors();
            // Let go once the window has taken the drag over it. The hand stays on the mouse meanwhile,
            // moving it a pixel at a time: under load the toolkit was seen to leave the window once more
            // without a motion of the user's (its drag icon left where the drag began), and only the next
            // motion enters the window again.
            int nudge = 0;
            ASSERT_TRUE(session.waitUntil([&] {
                return user->send(at("move", filesX + 1 + (nudge ^= 1), filesY)) == "ok" &&
                       user->send("hovered " + std::to_string(files)) == "yes";
            })) << app.errors();
            ASSERT_EQ(user->send("release 1"), "ok");
            EXPECT_EQ(user->readLine(), "received file://" + item.string()) << app.errors();
        };
        app.drain();
        const auto mark = app.err.size();
        dragOut(app.home / "Downloads/notes.txt");
        if (HasFatalFailure())
            return;
        // The taskbar's X time is walked back to the server's once the window has finished the drop.
        ASSERT_TRUE(session.waitUntil([&] {
            app.drain();
            return app.err.indexOf("walked back", mark) >= 0;
        })) << app.errors();
        dropAnotherProgramsFileOnTheFolder();
        if (HasFatalFailure())
            return;
        dragged = app.home / "Downloads/elsewhere.txt";
        dragOut(dragged);
    }

    // Another program's file ("elsewhere.txt") dropped on the folder's chip (the open pop-up's window reaches
    // over it), which takes it into the folder; the program then gives the drag's selection up. Waits for the
    // pop-up to show the file first, a cell wider: a press on a cell while the items change is let go.
    void dropAnotherProgramsFileOnTheFolder() {
        const auto elsewhere = app.home / "elsewhere.txt";
        std::ofstream(elsewhere) << "x";
        const int grown = popup->width + 128;
        ASSERT_EQ(user->send(at("xdnddrop", folderX, folderY) + " file://" + elsewhere.string()), "dropped")
            << app.errors();
        ASSERT_TRUE(session.waitUntil([&] {
            popup = shownGeometry(session, "Wrenfold pop-up", std::chrono::milliseconds(0));
            return popup && popup->width == grown;
        })) << app.errors();
        EXPECT_TRUE(std::filesystem::exists(app.home / "Downloads/elsewhere.txt"));
        findFirstCell();
    }

    XvfbOpenboxSession session;
    QProcess compositor;
    WrenfoldProcess app;
    std::optional<X11TestClient> user;
    int folderX = 0;
    int folderY = 0;
    // The folder's pop-up, its first cell, and the item last dragged out of it.
    std::optional<XvfbOpenboxSession::Geometry> popup;
    int cellX = 0;
    int cellY = 0;
    std::filesystem::path dragged;
};

// Another program's file dropped on the folder chip leaves the taskbar taking selections: a drag out of the
// folder's pop-up then owns the drag's selection while it lasts, as before any drop.
TEST_F(X11Popups, ADragOutOfAPopUpOwnsItsSelectionAfterAnotherProgramsDropOnTheStrip) {
    openPopup();
    dropAnotherProgramsFileOnTheFolder();
    ASSERT_EQ(user->send(at("move", cellX, cellY)), "ok");
    ASSERT_EQ(user->send("press 1"), "ok");
    for (int step = 1; step <= 4; ++step)
        ASSERT_EQ(user->send(at("move", cellX + 15 * step, cellY - 40 * step)), "ok");
    EXPECT_TRUE(session.waitUntil([&] { return selectionOwner(session, "XdndSelection") != XCB_NONE; }))
        << app.errors();
    ASSERT_EQ(user->send(at("move", 20, 20)), "ok");
    ASSERT_EQ(user->send("release 1"), "ok");
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// A file manager's window that the user drags files to and from: it stamps its requests for a drag's data
// with its own clock, far ahead of the server's. The taskbar still takes its selections afterwards: a drag
// out of the folder's pop-up owns the drag's selection after another program's drop on the strip left it
// without an owner, and the file manager receives the item again.
TEST_F(X11Popups, DragsOutTakeTheirSelectionAfterAFileManagerStampedItsRequestsWithItsOwnClock) {
    dragOutTwiceToAFileManager();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// The same, and then, right after the drop, Copy Path and Copy from the item's menu put the item on the
// clipboard, where another program reads it: the taskbar's X time is back at the server's as soon as the file
// manager has finished the drop.
TEST_F(X11Popups, DragsOutAndCopiesTakeTheirSelectionsAfterAFileManagerStampedItsRequestsWithItsOwnClock) {
    dragOutTwiceToAFileManager();
    if (HasFatalFailure())
        return;

    // The cell's menu, an item chosen by its row: Open, Open With, Show in …, a separator, Copy (78 below the
    // menu's top), Copy Path (100 below).
    const auto choose = [&](int row) {
        ASSERT_EQ(user->send(at("click", cellX, cellY) + " 1 3"), "ok");
        // The toolkit titles the menu's window with the program's name.
        const auto menu = shownGeometry(session, "Wrenfold");
        ASSERT_TRUE(menu) << app.errors();
        ASSERT_EQ(user->send(at("click", menu->x + 50, menu->y + row) + " 1"), "ok");
        ASSERT_TRUE(session.waitUntil([&] {
            return !shownGeometry(session, "Wrenfold", std::chrono::milliseconds(0));
        })) << app.errors();
    };
    choose(100);
    EXPECT_TRUE(session.waitUntil([&] {
        return user->send("paste CLIPBOARD UTF8_STRING") == "text " + dragged.string();
    })) << app.errors();
    choose(78);
    EXPECT_TRUE(session.waitUntil([&] {
        return user->send("paste CLIPBOARD text/uri-list") == "text file://" + dragged.string();
    })) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// A folder dragged in from another program as a file manager drags it, entering the strip between the shelf
// and the folders, where a drop would go nowhere, and sliding on onto the left quarter of the folder's chip:
// the strip follows the whole drag, opens the gap before the folder as the folder comes near and pins it
// there. The strip keeps its width meanwhile, so the gap takes its room from the chips before it and the
// folder stays under the pointer.
TEST_F(X11Popups, AFolderSlidAlongTheStripFromWhereNothingTakesItIsPinnedWhereItHovers) {
    const auto strip = shownGeometry(session, "Wrenfold strip");
    ASSERT_TRUE(strip);
    const auto folder = app.home / "Projects";
    std::filesystem::create_directories(folder);
    const double scale = (strip->height - 40) / 54.0;
    // Past the shelf's chip, which starts the bar 20 inside the window.
    const int fromX = strip->x + 20 + static_cast<int>(70 * scale);
    // The folder's chip, 40 wide at the bar's scale, ends the row 7 inside the bar's end.
    const int toX = strip->x + strip->width - 20 - static_cast<int>(47 * scale) + static_cast<int>(5 * scale);
    ASSERT_EQ(user->send(at("xdndslide", fromX, folderY) + " " + std::to_string(toX) + " " +
                         std::to_string(folderY) + " 12 file://" + folder.string()),
              "dropped")
        << app.errors();
    const auto pinned = [&] {
        std::ifstream file(app.preferences() / "com.ostrel.wrenfold.v2.json");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return text.find(R"("pinnedFolderPaths":[")" + folder.string() + R"(",)") != std::string::npos;
    };
    EXPECT_TRUE(session.waitUntil(pinned)) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// Applications dragged in from another program as a file manager drags them (the fixture's two), each
// entering at the edge of its target and sliding on: one onto the drawer's capsule, the other into the open
// drawer over its first cell. Both targets follow the whole drag and the applications join the drawer.
TEST_F(X11Popups, ApplicationsSlidOntoTheCapsuleAndIntoTheOpenDrawerJoinIt) {
    const auto entries = app.home / ".local/share/applications";
    const auto uri = [&](const char* name) { return " file://" + (entries / name).string(); };
    const auto drawerHolds = [&](const std::string& members) {
        return session.waitUntil([&] {
            std::ifstream file(app.preferences() / "com.ostrel.wrenfold.v2.json");
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            return text.find(R"("drawerBundleIDs":[)" + members + "]") != std::string::npos;
        });
    };
    // The capsule's plate stands 20 inside its window, as the strip's bar does. The capsule moves with the
    // strip while the strip's chips come in after the start: it is taken once two reads agree.
    std::optional<XvfbOpenboxSession::Geometry> capsule;
    ASSERT_TRUE(session.waitUntil([&] {
        const auto now = shownGeometry(session, "Wrenfold capsule");
        const bool settled = now && capsule && now->x == capsule->x && now->y == capsule->y &&
                             now->width == capsule->width && now->height == capsule->height;
        capsule = now;
        return settled;
    })) << app.errors();
    const int side = capsule->height - 40;
    const int capsuleY = capsule->y + capsule->height / 2;
    ASSERT_EQ(user->send(at("xdndslide", capsule->x + 21, capsuleY) + " " +
                         std::to_string(capsule->x + capsule->width / 2) + " " + std::to_string(capsuleY) +
                         " 8" + uri("alpha.desktop")),
              "dropped")
        << app.errors();
    EXPECT_TRUE(drawerHolds(R"("alpha")")) << app.errors();

    // The capsule's last quarter holds no application: a click there opens the drawer.
    ASSERT_EQ(user->send(at("click", capsule->x + 20 + side * 7 / 8, capsule->y + 20 + side * 7 / 8) + " 1"),
              "ok");
    const auto drawer = shownGeometry(session, "Wrenfold drawer");
    ASSERT_TRUE(drawer) << app.errors();
    // The plate stands 40 inside the drawer's window; its cells start below the header.
    ASSERT_EQ(user->send(at("xdndslide", drawer->x + 41, drawer->y + 80) + " " +
                         std::to_string(drawer->x + 70) + " " + std::to_string(drawer->y + 160) + " 8" +
                         uri("beta.desktop")),
              "dropped")
        << app.errors();
    EXPECT_TRUE(drawerHolds(R"("alpha","beta")")) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// The pop-up's window reaches past its plate, over the chips: a click on its own chip there reaches the chip,
// which closes it.
TEST_F(X11Popups, AClickOnThePopUpsOwnChipClosesIt) {
    ASSERT_EQ(user->send(at("click", folderX, folderY) + " 1"), "ok");
    const auto shown = shownGeometry(session, "Wrenfold pop-up");
    ASSERT_TRUE(shown) << app.errors();
    ASSERT_GT(shown->bottom(), folderY) << "the window does not reach over the chip";
    ASSERT_EQ(user->send(at("click", folderX, folderY) + " 1"), "ok");
    EXPECT_TRUE(session.waitUntil([&] {
        return !shownGeometry(session, "Wrenfold pop-up", std::chrono::milliseconds(0));
    })) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// "Preview Contents" chosen from the folder chip's menu with a quick move and click opens the pop-up, and it
// stays: the click's press, which the session tells after the menu has closed, is not one outside the pop-up.
// Whether the session tells it before or after the menu's release is a race, so the choice is made a few
// times.
TEST_F(X11Popups, PreviewContentsChosenWithAQuickClickOpensThePopUpAndItStays) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_EQ(user->send(at("click", folderX, folderY) + " 1 3"), "ok");
        const auto menu = shownGeometry(session, "Wrenfold");
        ASSERT_TRUE(menu) << app.errors();
        // The menu's first row; the move, the press and the release come at once.
        ASSERT_EQ(user->send(at("click", menu->x + 40, menu->y + 10) + " 1"), "ok");
        ASSERT_TRUE(shownGeometry(session, "Wrenfold pop-up")) << app.errors();
        EXPECT_FALSE(session.waitUntil(
            [&] { return !shownGeometry(session, "Wrenfold pop-up", std::chrono::milliseconds(0)); },
            std::chrono::milliseconds(500)))
            << "the pop-up closed at once";
        ASSERT_EQ(user->send("keys ff1b"), "ok"); // Escape
        ASSERT_TRUE(session.waitUntil([&] {
            return !shownGeometry(session, "Wrenfold pop-up", std::chrono::milliseconds(0));
        })) << app.errors();
    }
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

} // namespace

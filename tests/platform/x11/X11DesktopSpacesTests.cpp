#include "X11DesktopTestBase.h"

#include <QScopeGuard>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace wrenfold::platform {
namespace {

constexpr std::int64_t kFullScreenSpaceBase = std::int64_t{1} << 32;

// One display's Spaces as the callers read them: (id, type) in order, and the current one.
struct Layout {
    std::vector<std::pair<std::int64_t, std::int64_t>> spaces;
    std::int64_t current = 0;
    bool operator==(const Layout&) const = default;
};

// The desktops of openbox (four unless a test asks otherwise) as the Spaces.
class X11DesktopSpacesTest : public X11DesktopTestBase {
protected:
    void SetUp() override {
        X11DesktopTestBase::SetUp();
        if (!desktop)
            return;
        spaceChanges = std::make_unique<WorkspaceObservation>(desktop->workspace().observe(
            WorkspaceEvent::activeSpaceDidChange, [this](const WorkspaceNotification&) { ++changes; }));
    }
    void TearDown() override {
        if (client) {
            // The next test starts on the first of four desktops.
            client->send("desktops 4");
            client->send("switch 0");
            EXPECT_TRUE(waitUntil([&] {
                return layout() && layout()->current == 1 && layout()->spaces.size() == 4;
            })) << "the desktops were not put back for the next test";
        }
        spaceChanges.reset();
        X11DesktopTestBase::TearDown();
    }

    Displays& displays() { return desktop->displays(); }
    std::optional<std::vector<std::int64_t>> spacesOf(WindowNumber window) {
        const auto answer = displays().copySpacesForWindows(7, {window});
        if (!answer)
            return std::nullopt;
        std::vector<std::int64_t> ids;
        for (const auto& id : *answer)
            ids.push_back(*id.getIf<std::int64_t>());
        return ids;
    }
    std::optional<Layout> layout() {
        const auto answer = displays().copyManagedDisplaySpaces();
        if (!answer || answer->empty())
            return std::nullopt;
        const auto& display = *answer->front().getIf<PropertyDictionary>();
        Layout result;
        for (const auto& space : *display.at(std::string(spacekeys::kSpaces)).getIf<PropertyArray>()) {
            const auto& entry = *space.getIf<PropertyDictionary>();
            result.spaces.emplace_back(
                *entry.at(std::string(spacekeys::kManagedSpaceID)).getIf<std::int64_t>(),
                *entry.at(std::string(spacekeys::kType)).getIf<std::int64_t>());
        }
        const auto& current = *display.at(std::string(spacekeys::kCurrentSpace)).getIf<PropertyDictionary>();
        result.current = *current.at(std::string(spacekeys::kManagedSpaceID)).getIf<std::int64_t>();
        return result;
    }
    bool onScreen(WindowNumber window) {
        const auto numbers = desktop->windowServer().copyWindowNumbers(windowlist::optionOnScreenOnly, 0);
        return numbers && std::ranges::any_of(*numbers, [&](const auto& n) { return n.number == window; });
    }

    std::unique_ptr<WorkspaceObservation> spaceChanges;
    int changes = 0;
};

TEST_F(X11DesktopSpacesTest, EachDesktopIsASpaceAndASwitchIsOneSpaceChange) {
    for (const auto function : {SpaceFunction::mainConnectionID, SpaceFunction::copySpacesForWindows,
                                SpaceFunction::copyManagedDisplaySpaces})
        EXPECT_TRUE(displays().hasSpaceFunction(function));
    EXPECT_FALSE(displays().hasSpaceFunction(SpaceFunction::spaceCreate)) << "no Space of our own to make";

    const auto here = client->open("Wrentest", "Here");
    const auto there = client->open("Wrentest", "There");
    const auto everywhere = client->open("Wrentest", "Everywhere");
    client->send("desktop " + std::to_string(there) + " 2");
    client->send("desktop " + std::to_string(everywhere) + " all");
    ASSERT_TRUE(waitUntil([&] {
        return spacesOf(here) == std::vector<std::int64_t>{1} &&
               spacesOf(there) == std::vector<std::int64_t>{3} &&
               spacesOf(everywhere) == std::vector<std::int64_t>{1, 2, 3, 4};
    }));
    EXPECT_EQ(layout(), (Layout{{{1, 0}, {2, 0}, {3, 0}, {4, 0}}, 1}));
    EXPECT_FALSE(onScreen(there));
    EXPECT_EQ(displays().copySpacesForWindows(7, {0x7FFFFFF}), std::nullopt) << "no such window";

    changes = 0;
    client->send("switch 2");
    ASSERT_TRUE(waitUntil([&] { return changes >= 1 && layout() && layout()->current == 3; }));
    EXPECT_TRUE(waitUntil([&] { return onScreen(there) && onScreen(everywhere) && !onScreen(here); }));
    EXPECT_EQ(changes, 1) << "one switch, one Space change";
    const auto minimized = desktop->accessibility().copyAttributeValue(
        AXElement(client->pid(), AXElement::Kind::window, here), ax::kMinimized);
    EXPECT_EQ(minimized.value_or(AXValue()).boolValue(), false)
        << "put away with its desktop (the window manager marks it iconic), not minimized";
    // Raising a window of another desktop brings that desktop.
    changes = 0;
    ASSERT_EQ(desktop->accessibility().performAction(AXElement(client->pid(), AXElement::Kind::window, here),
                                                     ax::kActionRaise),
              AXError::success);
    ASSERT_TRUE(waitUntil([&] { return changes >= 1 && layout() && layout()->current == 1; }));

    // Fewer desktops: the layout follows at once, without a Space change of its own.
    client->send("switch 0");
    ASSERT_TRUE(waitUntil([&] { return layout() && layout()->current == 1; }));
    changes = 0;
    client->send("desktops 2");
    ASSERT_TRUE(waitUntil([&] { return layout() && layout()->spaces.size() == 2; }));
    EXPECT_EQ(spacesOf(everywhere), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(changes, 0);
}

TEST_F(X11DesktopSpacesTest, AFullScreenWindowIsASpaceOfItsOwnAfterItsDesktop) {
    const auto film = client->open("Wrentest", "Film");
    ASSERT_TRUE(
        waitUntil([&] { return desktop->workspace().runningApplication(client->pid()).has_value(); }));
    // On the first desktop once the window manager has placed it (until then it is on none, so on every one).
    ASSERT_TRUE(waitUntil([&] { return spacesOf(film) == std::vector<std::int64_t>{1}; }));
    changes = 0;
    client->send("fullscreen " + std::to_string(film) + " 1");
    const std::int64_t own = kFullScreenSpaceBase | film;
    ASSERT_TRUE(waitUntil([&] { return spacesOf(film) == std::vector<std::int64_t>{own}; }));
    EXPECT_TRUE(waitUntil([&] {
        return layout() == (Layout{{{1, 0}, {own, 4}, {2, 0}, {3, 0}, {4, 0}}, own});
    }));
    EXPECT_EQ(changes, 1);

    // Another desktop: the full-screen Space stays in the list, but is no longer current.
    client->send("switch 1");
    ASSERT_TRUE(waitUntil([&] { return layout() && layout()->current == 2; }));
    EXPECT_EQ(layout()->spaces[1], (std::pair{own, std::int64_t{4}}));

    client->send("switch 0");
    ASSERT_TRUE(waitUntil([&] { return layout() && layout()->current == own; }));
    client->send("fullscreen " + std::to_string(film) + " 0");
    EXPECT_TRUE(waitUntil([&] { return layout() == (Layout{{{1, 0}, {2, 0}, {3, 0}, {4, 0}}, 1}); }));
    EXPECT_EQ(spacesOf(film), std::vector<std::int64_t>{1});
}

TEST_F(X11DesktopSpacesTest, JoiningEverySpacePutsOnlyOurOwnWindowOnEveryDesktop) {
    // A window of our own process's connection, as the panels are, and one of the client's that claims to
    // be ours.
    xcb_connection_t* ours = xcb_connect(server->display().c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(ours), 0);
    const auto closeOurs = qScopeGuard([ours] { xcb_disconnect(ours); });
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(ours)).data;
    const xcb_window_t own = xcb_generate_id(ours);
    xcb_create_window(ours, XCB_COPY_FROM_PARENT, own, screen->root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(ours, own);
    xcb_flush(ours);
    const auto answer = client->send("openpid " + std::to_string(::getpid()) + " Wrenpanel Panel");
    ASSERT_TRUE(answer && answer->starts_with("window "));
    const auto theirs = static_cast<WindowNumber>(std::stoul(answer->substr(7)));
    client->send("desktop " + std::to_string(own) + " 1");
    client->send("desktop " + std::to_string(theirs) + " 1");
    ASSERT_TRUE(waitUntil([&] {
        return spacesOf(own) == std::vector<std::int64_t>{2} &&
               spacesOf(theirs) == std::vector<std::int64_t>{2};
    }));

    displays().setOwnWindowCollectionBehavior(theirs, 337);
    displays().setOwnWindowCollectionBehavior(own, 0);
    displays().setOwnWindowCollectionBehavior(own, 337);
    EXPECT_TRUE(waitUntil([&] { return spacesOf(own) == std::vector<std::int64_t>{1, 2, 3, 4}; }));
    EXPECT_EQ(spacesOf(theirs), std::vector<std::int64_t>{2});
}

} // namespace
} // namespace wrenfold::platform

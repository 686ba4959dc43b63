#include "accessibility/AXWindowReader.h"
#include "fullscreen/FullscreenVerdictProbes.h"
#include "support/SimDesktopTest.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Rect;
using V = FullscreenProbeVerdict;

// The main display is 1440 × 900 at the origin; a second one sits to its right.
struct FullscreenProbeTest : testing::SimDesktopTest {
    AXWindowReader reader{ax, platform.clock};
    const Rect screen{0, 0, 1440, 900};
    platform::Pid app = launch("com.example.player");

    platform::WindowNumber focused(Rect frame, int layer = 0) {
        platform::SimDesktop::WindowSpec desc;
        desc.owner = app;
        desc.title = "Movie";
        desc.frame = frame;
        desc.layer = layer;
        const auto number = desktop.openWindow(desc);
        desktop.activateApplication(app);
        return number;
    }
    FullscreenProbeOutcome probe(std::optional<platform::Pid> pid) {
        return fullscreenprobes::probeFocusedWindow(reader, server, pid, screen);
    }
};

TEST_F(FullscreenProbeTest, TheFocusedWindowDecidesTheVerdictForThisDisplay) {
    EXPECT_EQ(probe(std::nullopt).verdict, V::windowed) << "no active application";

    const auto window = focused(Rect(100, 100, 800, 600));
    EXPECT_EQ(probe(app), (FullscreenProbeOutcome{V::windowed, std::nullopt}));

    desktop.setFullScreen(window, true);
    EXPECT_EQ(probe(app), (FullscreenProbeOutcome{V::fullscreen, std::nullopt})) << "native full screen";
    desktop.setFullScreen(window, false);

    // A borderless window that fills the display is full screen too, and reported for the overlay watch.
    desktop.setFrame(window, Rect(0, 0, 1433, 900));
    EXPECT_EQ(probe(app), (FullscreenProbeOutcome{V::fullscreen, window})) << "7 points short still fills";
    desktop.setFrame(window, Rect(0, 0, 1432, 900));
    EXPECT_EQ(probe(app).verdict, V::windowed) << "8 points short does not";

    // Mostly on another display: this one cannot tell.
    desktop.addDisplay({.frame = Rect(1440, 0, 1920, 1080)});
    desktop.setFrame(window, Rect(1300, 100, 800, 600));
    EXPECT_EQ(probe(app).verdict, V::undetermined);
}

TEST_F(FullscreenProbeTest, AScreenFillingWindowBelowTheNormalLayerIsNoFullScreenWindow) {
    const auto window = focused(screen, -1);
    EXPECT_EQ(fullscreenprobes::windowServerLayer(server, window), -1);
    EXPECT_EQ(probe(app).verdict, V::windowed);
}

TEST_F(FullscreenProbeTest, TheWindowServerCheckLooksAtTheFrontmostLargeWindowOfAnotherProcess) {
    const auto window = focused(Rect(100, 100, 800, 600));
    EXPECT_FALSE(fullscreenprobes::frontmostWindowFillsScreen(server, 90, screen));
    desktop.setFullScreen(window, true);
    EXPECT_TRUE(fullscreenprobes::frontmostWindowFillsScreen(server, 90, screen));
    EXPECT_FALSE(fullscreenprobes::frontmostWindowFillsScreen(server, app, screen))
        << "own windows never count";
}

} // namespace
} // namespace wrenfold

#include "StripDesktopFixture.h"

#include "stores/AppSettingsStore.h"
#include "stores/KeptAppStore.h"

#include <gtest/gtest.h>

namespace wrenfold::testing {
namespace {

// An editor with a window and a kept player beside it, the bar placed at (100, 30) on screen.
struct Hover : StripDesktopTest {
    std::string editorChip;
    static constexpr double kScreenX = 100;
    static constexpr double kScreenY = 30;

    void SetUp() override {
        StripDesktopTest::SetUp();
        install("com.example.player");
        const auto editor = launch("com.example.editor");
        const auto draft = open(editor, "Draft");
        startStrip();
        delegate->settingsStore().setHoverStyle(HoverStyle::standard);
        delegate->keptAppStore().add("com.example.player");
        editorChip = chipOf(draft);
        const auto bar = strip->rowLayout().barSize;
        strip->setStripRootScreenRect({kScreenX, kScreenY, bar.width, bar.height});
    }

    platform::Point centreOf(const std::string& entryID) const {
        const auto& frame = strip->rowLayout().slot(entryID)->frame;
        return {frame.midX(), frame.midY()};
    }
};

TEST_F(Hover, TheHoveredChipAsksForItsTitleAboveItOnScreenAndLeavingEndsIt) {
    strip->pointerMoved(centreOf(editorChip));
    const auto& frame = strip->rowLayout().slot(editorChip)->frame;
    const auto bar = strip->rowLayout().barSize;
    // The strip's space is y down from the bar's top, the screen's y up from its bottom.
    const platform::Rect anchor(kScreenX + frame.minX(), kScreenY + bar.height - frame.maxY(), frame.width(),
                                frame.height());
    EXPECT_EQ(strip->hoveredAnchor(), anchor);
    ASSERT_EQ(tooltipEvents.size(), 1u);
    EXPECT_EQ(std::get<WindowTitleTooltipRequest>(tooltipEvents[0]),
              (WindowTitleTooltipRequest{editorChip, "editor", anchor}));

    // Moving within the chip asks nothing new; the next chip asks for its own title.
    strip->pointerMoved(platform::Point{centreOf(editorChip).x + 1, centreOf(editorChip).y});
    strip->pointerMoved(centreOf("app-com.example.player"));
    ASSERT_EQ(tooltipEvents.size(), 2u);
    EXPECT_EQ(std::get<WindowTitleTooltipRequest>(tooltipEvents[1]).title,
              delegate->appDisplayName("com.example.player"));

    // Leaving the strip ends the bubble once.
    strip->pointerMoved(std::nullopt);
    strip->pointerMoved(std::nullopt);
    ASSERT_EQ(tooltipEvents.size(), 3u);
    EXPECT_EQ(std::get<WindowTitleTooltipExit>(tooltipEvents[2]).chipID, "app-com.example.player");
    EXPECT_FALSE(strip->hoveredAnchor());
}

TEST_F(Hover, NoBubbleInTheQuietStyleOrBeforeTheStripIsPlaced) {
    delegate->settingsStore().setHoverStyle(HoverStyle::quiet);
    strip->pointerMoved(centreOf(editorChip));
    EXPECT_EQ(strip->hoveredEntryID(), editorChip);
    EXPECT_TRUE(tooltipEvents.empty());

    // The standard style while the pointer rests there: the bubble comes.
    delegate->settingsStore().setHoverStyle(HoverStyle::standard);
    EXPECT_EQ(tooltipEvents.size(), 1u);

    // Until the panel tells where the strip is, nothing can be anchored.
    strip->setStripRootScreenRect({});
    EXPECT_FALSE(strip->hoveredAnchor());
    ASSERT_EQ(tooltipEvents.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<WindowTitleTooltipExit>(tooltipEvents[1]));
}

TEST_F(Hover, TitlesOfTheOtherChips) {
    launch("com.example.wrenfold-v2"); // an application that calls itself what this program's process is
    const std::vector<std::pair<StripEntry, std::optional<std::string>>> cases = {
        {StripEntry::pinnedFolder("/Users/me/Projects"), "Projects"},
        {StripEntry::pinnedFolder("/Users/me/Downloads/"), "Downloads"},
        {StripEntry::shelf(), "Shelf"},
        {StripEntry::trash(), "Trash"},
        {StripEntry::keptApp("com.example.wrenfold-v2"), "Taskbar"},
        {StripEntry::divider("zone-divider-0"), std::nullopt},
        {StripEntry::externalDropGhost("ghost"), std::nullopt},
    };
    for (const auto& [entry, title] : cases) {
        SCOPED_TRACE(entry.id());
        EXPECT_EQ(strip->tooltipTitle(entry), title);
    }
}

} // namespace
} // namespace wrenfold::testing

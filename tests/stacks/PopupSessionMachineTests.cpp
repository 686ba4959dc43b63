#include "stacks/PopupSessionMachine.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

namespace E = PopupEffect;
using platform::Rect;

const Rect kChip(100, 0, 54, 54);
const auto kDocs = PopupContent::folder("/home/u/Docs");
const auto kPics = PopupContent::folder("/home/u/Pics");
constexpr auto kPinned = FolderPopupOrigin::pinnedFolder;

// A unit with one pop-up at a time, driven as its coordinator drives it, on a virtual media clock.
struct PopupSessionTest : ::testing::Test {
    PopupSessionMachine machine;
    double now = 100;

    // Press the chip; when it asks to open, open as `presentation` and put the panel on screen.
    PopupEffects press(const PopupContent& content, PopupPresentation presentation = PopupPresentation::grid,
                       FolderPopupOrigin origin = kPinned) {
        auto effects = machine.toggle(content, origin, kChip, now);
        if (effects.size() == 1 && std::holds_alternative<E::Open>(effects[0])) {
            effects = machine.begin(content, origin, presentation, kChip, now, false);
            if (presentation != PopupPresentation::list) {
                machine.panelAttached(machine.active()->id);
                machine.panelShown(machine.active()->id);
            }
        }
        return effects;
    }
};

TEST_F(PopupSessionTest, EventsAndTheirEffects) {
    // Open: the other units and the drawer close, the strip stays up, the chip darkens until rendered.
    EXPECT_EQ(machine.toggle(kDocs, kPinned, kChip, now), (PopupEffects{E::Open{kDocs, kPinned, kChip}}));
    EXPECT_EQ(press(kDocs), (PopupEffects{E::CloseOtherUnits{}, E::CloseDrawer{}, E::InhibitAutoHide{true},
                                          E::SetPresence{{kDocs.path, FolderChipOpenStyle::opening, 1}}}));

    // Switch folder: the first pop-up animates out as the exiting one while the second opens.
    now += 1;
    EXPECT_EQ(press(kPics), (PopupEffects{E::CloseOtherUnits{}, E::CloseDrawer{}, E::InhibitAutoHide{false},
                                          E::RemoveEventMonitors{}, E::StopFrameTween{}, E::ClearPresence{1},
                                          E::AnimateClose{1, PopupPresentation::grid, 1.0},
                                          E::RestoreTooltip{kDocs.path}, E::InhibitAutoHide{true},
                                          E::SetPresence{{kPics.path, FolderChipOpenStyle::opening, 2}}}));
    EXPECT_EQ(machine.exiting()->id, 1);
    EXPECT_EQ(machine.closeFinished(1), (PopupEffects{E::TearDown{1}}));
    // The fallback after the animation finds nothing left to do.
    EXPECT_EQ(machine.closeFinished(1), PopupEffects{});

    // Close by a click away: animated, the tooltip comes back.
    now += 1;
    EXPECT_EQ(machine.dismiss(false, now, false),
              (PopupEffects{E::InhibitAutoHide{false}, E::RemoveEventMonitors{}, E::StopFrameTween{},
                            E::ClearPresence{2}, E::AnimateClose{2, PopupPresentation::grid, 1.0},
                            E::RestoreTooltip{kPics.path}}));

    // A drag of a pinned folder's chip entering the strip closes at once, ending the closing pop-up too.
    now += 1;
    press(kDocs);
    EXPECT_EQ(machine.dismiss(true, now, false),
              (PopupEffects{E::TearDown{2}, E::InhibitAutoHide{false}, E::RemoveEventMonitors{},
                            E::StopFrameTween{}, E::ClearPresence{3}, E::TearDown{3}}));
    EXPECT_FALSE(machine.active());
    EXPECT_FALSE(machine.exiting());

    // Escape: pop-ups never take the keyboard, so there is no key event to close them.
}

TEST_F(PopupSessionTest, ReopenCooldownKeepsTheClosingPressFromReopening) {
    press(kDocs);
    press(kDocs); // the chip's own press closes it
    EXPECT_FALSE(machine.active());
    now += 0.05;
    EXPECT_EQ(press(kDocs), PopupEffects{});
    // Only the last key is remembered: another chip opens at once.
    EXPECT_EQ(machine.toggle(PopupContent::trash(), kPinned, kChip, now).size(), 1u);
    now += 0.05;
    press(kDocs);
    EXPECT_EQ(machine.active()->content, kDocs);
    // A preview of the same folder closes on a press of its chip.
    machine.dismiss(true, now, false);
    now += 1;
    press(kDocs, PopupPresentation::grid, FolderPopupOrigin::finderWindowPreview);
    press(kDocs);
    EXPECT_FALSE(machine.active());
}

TEST_F(PopupSessionTest, ClosingWithoutAnimation) {
    // A list cancels its menu; it has no presence of its own beyond being dimmed, and no tooltip restore.
    EXPECT_EQ(press(kDocs, PopupPresentation::list),
              (PopupEffects{E::CloseOtherUnits{}, E::CloseDrawer{}, E::InhibitAutoHide{true},
                            E::SetPresence{{kDocs.path, FolderChipOpenStyle::dimmedOnly, 1}},
                            E::SuppressTooltip{kDocs.path}}));
    EXPECT_EQ(machine.dismiss(false, now, false).back(), PopupEffectValue{E::CancelListMenu{1}});

    // Reduce Motion: torn down at once, nothing becomes exiting.
    now += 1;
    press(PopupContent::shelf());
    const auto reduced = machine.dismiss(false, now, true);
    EXPECT_EQ(reduced.back(), PopupEffectValue{E::TearDown{2}});
    EXPECT_FALSE(machine.exiting());

    // A Trash pop-up that never showed: its listing is dropped and it goes without animation.
    now += 1;
    machine.toggle(PopupContent::trash(), kPinned, kChip, now);
    machine.begin(PopupContent::trash(), kPinned, PopupPresentation::grid, kChip, now, false);
    machine.panelAttached(3);
    EXPECT_EQ(machine.dismiss(false, now, false),
              (PopupEffects{E::TrashPopupClosed{}, E::InhibitAutoHide{false}, E::RemoveEventMonitors{},
                            E::StopFrameTween{}, E::ClearPresence{3}, E::TearDown{3}}));
}

TEST_F(PopupSessionTest, ASessionWhosePanelWentAwayEnds) {
    press(kDocs);
    press(kPics); // Docs closing, Pics open
    EXPECT_EQ(machine.sessionLost(1, now), (PopupEffects{E::TearDown{1}}));
    const auto lost = machine.sessionLost(2, now);
    EXPECT_EQ(lost.back(), PopupEffectValue{E::TearDown{2}});
    EXPECT_FALSE(machine.active());
    // Late news of an ended session changes nothing.
    EXPECT_EQ(machine.sessionLost(2, now), PopupEffects{});
}

} // namespace
} // namespace wrenfold

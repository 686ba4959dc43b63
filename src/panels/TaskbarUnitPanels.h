#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "panels/TaskbarLayoutMetrics.h"
#include "panels/TaskbarScreenMenuPresentation.h"
#include "platform/Screens.h"

#include <memory>
#include <optional>
#include <vector>

namespace wrenfold {

class AppSettingsStore;
class TaskbarPanel;
class VuzeTaskbarLiquidGlassBackgroundView;

// The panels one unit's coordinator builds (the glass band, the strip and the capsule) and the screens they
// stand on, which every part of the unit places or reads. Only the coordinator builds, suspends and releases
// them; the parts hold it const.
struct TaskbarUnitPanels {
    TaskbarUnitPanels(platform::Screens& screens, AppSettingsStore& settings, TaskbarUnitPlacement placement);
    ~TaskbarUnitPanels();

    platform::Screens& screenSource;
    AppSettingsStore& settings;
    const TaskbarUnitPlacement placement;

    std::unique_ptr<TaskbarPanel> glass;
    VuzeTaskbarLiquidGlassBackgroundView* glassView = nullptr;
    std::unique_ptr<TaskbarPanel> dock;
    std::unique_ptr<TaskbarPanel> capsule;
    // Torn down (or suspended for a permission loss): nothing of the unit runs again.
    bool suspended = false;

    // Glass background, dock and capsule panels, leaving out those not built.
    std::vector<TaskbarPanel*> taskbarPanels() const;

    std::vector<platform::Screen> screens() const;
    // The screen holding the panel: the one under the middle of the strip's band, else one it overlaps,
    // else the main screen, else the first; none without screens.
    std::optional<platform::Screen> screen(const TaskbarPanel& panel) const;
    // screen() among screens already listed, for a caller that needs the list for more than one answer.
    std::optional<platform::Screen> screen(const TaskbarPanel& panel,
                                           const std::vector<platform::Screen>& all) const;
    // The screen holding the strip; none without a strip panel.
    std::optional<platform::Screen> dockScreen() const;
    // The screen a fixed or pinned unit belongs on; none for a unit that follows the pointer.
    std::optional<platform::Screen> pinnedTargetScreen() const;
    bool isFollowMouseUnit() const;
    double primaryScreenMaxY() const;
    static double primaryScreenMaxY(const std::vector<platform::Screen>& all);

    double height() const;
    TaskbarLayoutMetrics metrics() const;
    double edgeDelay() const;
    // The user's appearance choice; "system" follows the palette the desktop gives the application.
    ColorScheme colorScheme() const;
};

// Empties, orders out and destroys one of a unit's panels, as the unit is torn down; nothing without one.
void releaseTaskbarPanel(std::unique_ptr<TaskbarPanel>& panel);

} // namespace wrenfold

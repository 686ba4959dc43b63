#include "panels/TaskbarUnitPanels.h"

#include "appearance/VuzeTaskbarLiquidGlassBackgroundView.h"
#include "panels/TaskbarPanel.h"
#include "stores/AppSettingsStore.h"

#include <QGuiApplication>
#include <QPalette>

namespace wrenfold {

TaskbarUnitPanels::TaskbarUnitPanels(platform::Screens& screenServices, AppSettingsStore& settingsStore,
                                     TaskbarUnitPlacement unitPlacement)
    : screenSource(screenServices), settings(settingsStore), placement(std::move(unitPlacement)) {}

TaskbarUnitPanels::~TaskbarUnitPanels() = default;

std::vector<TaskbarPanel*> TaskbarUnitPanels::taskbarPanels() const {
    std::vector<TaskbarPanel*> panels;
    for (const auto* panel : {&glass, &dock, &capsule})
        if (*panel)
            panels.push_back(panel->get());
    return panels;
}

std::vector<platform::Screen> TaskbarUnitPanels::screens() const {
    return screenSource.screens();
}

double TaskbarUnitPanels::primaryScreenMaxY() const {
    return primaryScreenMaxY(screens());
}

double TaskbarUnitPanels::primaryScreenMaxY(const std::vector<platform::Screen>& all) {
    if (!all.empty())
        return all.front().frame.maxY();
    return 0;
}

std::optional<platform::Screen> TaskbarUnitPanels::screen(const TaskbarPanel& panel) const {
    return screen(panel, screens());
}

std::optional<platform::Screen> TaskbarUnitPanels::screen(const TaskbarPanel& panel,
                                                          const std::vector<platform::Screen>& all) const {
    if (all.empty())
        return std::nullopt;
    const platform::Rect& frame = panel.frame();
    const platform::Point bandMiddle{frame.midX(), frame.minY() + 20 + height() * 0.5};
    for (const auto& candidate : all)
        if (candidate.frame.contains(bandMiddle))
            return candidate;
    for (const auto& candidate : all)
        if (candidate.frame.intersects(frame))
            return candidate;
    const auto main = screenSource.mainScreenIndex();
    return main && *main < all.size() ? all[*main] : all.front();
}

std::optional<platform::Screen> TaskbarUnitPanels::dockScreen() const {
    return dock ? screen(*dock) : std::nullopt;
}

std::optional<platform::Screen> TaskbarUnitPanels::pinnedTargetScreen() const {
    std::optional<std::string> uuid = placement.fixedDisplayUUID;
    const auto& choice = settings.taskbarScreenPlacement();
    if (!uuid && choice.mode == TaskbarScreenPlacement::Mode::pinned)
        uuid = choice.pinnedSelection.uuid;
    if (!uuid)
        return std::nullopt;
    const auto all = screens();
    std::vector<std::optional<std::string>> uuids;
    for (const auto& s : all)
        uuids.push_back(s.uuid);
    const auto resolved = resolveScreenIndex(*uuid, uuids, screenSource.mainScreenIndex());
    if (!resolved)
        return std::nullopt;
    return all[resolved->index];
}

bool TaskbarUnitPanels::isFollowMouseUnit() const {
    return !placement.isFixed() &&
           settings.taskbarScreenPlacement().mode == TaskbarScreenPlacement::Mode::followMouse;
}

double TaskbarUnitPanels::height() const {
    return settings.vuzePanelHeight().points;
}

TaskbarLayoutMetrics TaskbarUnitPanels::metrics() const {
    return TaskbarLayoutMetrics::forHeight(height());
}

double TaskbarUnitPanels::edgeDelay() const {
    return settings.edgeAutoHideDelay();
}

ColorScheme TaskbarUnitPanels::colorScheme() const {
    const AppearanceMode mode = settings.appearanceMode();
    if (mode == AppearanceMode::system)
        return QGuiApplication::palette().window().color().lightness() < 128 ? ColorScheme::dark
                                                                             : ColorScheme::light;
    return mode == AppearanceMode::dark ? ColorScheme::dark : ColorScheme::light;
}

void releaseTaskbarPanel(std::unique_ptr<TaskbarPanel>& panel) {
    if (!panel)
        return;
    panel->setContent(nullptr);
    panel->orderOut();
    panel.reset();
}

} // namespace wrenfold

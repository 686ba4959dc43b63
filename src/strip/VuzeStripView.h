#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "chips/ChipPainting.h"
#include "chips/ChipPressGesture.h"
#include "model/StripProjection.h"
#include "platform/Scheduler.h"
#include "platform/ui/AnimatedValue.h"
#include "strip/StripChip.h"
#include "strip/StripEntryProjection.h"
#include "strip/StripFrameBox.h"
#include "strip/StripRowLayout.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class Environment;
} // namespace platform
class AppDisplayNameCache;
class AppNameRegistry;
class AppRuntime;
class AppSettingsStore;
class AppearanceOverrides;
class BadgeStore;
class DisplayTopologyStore;
class DrawerStore;
class KeptAppStore;
class MessagingAppStore;
class MessagingMainWindowLog;
class RunningApplicationStore;
class StripOrderStore;
class VuzePanelBackdrop;
struct GlassLook;

// One strip surface: the rounded bar of chips a strip panel shows on one display. Every change of the
// runtime or a store rebuilds its projection (recorded in the process-wide registry), lays the chips out
// without Qt, and one canvas paints every chip, divider, fade and the rim over the backdrop. Clicks become
// chip intents for the runtime; hover and presses animate on the injected clock. The widget is the bar
// outset by 20 points on every side. Main thread only.
class VuzeStripView final : public QWidget {
    Q_OBJECT

public:
    struct Stores {
        AppRuntime& runtime;
        AppSettingsStore& settings;
        KeptAppStore& kept;
        RunningApplicationStore& running;
        MessagingAppStore& messaging;
        DrawerStore& drawer;
        BadgeStore& badges;
        StripOrderStore& order;
        DisplayTopologyStore& topology;
    };
    struct Services {
        const platform::Clock& clock;
        platform::Scheduler& scheduler;
        const platform::Environment& environment;
        AppDisplayNameCache& displayNames;
        StripProjectionServices::NameResolver resolveDisplayName;
        AppNameRegistry& appNames;
        MessagingMainWindowLog& messagingLog;
        const AppearanceOverrides& overrides;
        const GlassLook& glassLook;
        ChipIconProvider icons;
        // Where the backdrop's "[glass]" and "[panel]" reports go.
        std::function<void(const std::string&)> printLine;
    };
    struct Surface {
        std::string stripSurfaceID;
        // The display the strip is fixed to; none when the placement follows the settings.
        std::optional<std::string> displayUUID;
        ColorScheme colorScheme = ColorScheme::light;
        bool usesLiquidGlass = false;
        // Shared with the panel, which reads the reported geometry back.
        std::shared_ptr<StripFrameBox> frames = std::make_shared<StripFrameBox>();
        std::shared_ptr<PointerBox> pointer = std::make_shared<PointerBox>();
    };
    struct Callbacks {
        // Label box widths about to change, by chip id.
        std::function<void(const std::map<std::string, double>&)> onLabelWidthChange;
        // Every animated label box width, frame by frame.
        std::function<void(const std::string& chipID, double width)> onLabelBoxWidthTick;
        // A secondary click on the bar outside every chip: the taskbar's menu, at a global position.
        std::function<void(QPoint global)> onRequestTaskbarMenu;
    };

    VuzeStripView(Stores stores, Services services, Surface surface, Callbacks callbacks = {},
                  QWidget* parent = nullptr);
    ~VuzeStripView() override;

    const StripProjection& projection() const { return projection_; }
    const std::vector<StripChip>& chips() const { return chips_; }
    const StripRowLayout& rowLayout() const { return layout_; }
    const StripRowMetrics& metrics() const { return metrics_; }
    const StripFrameBox& frames() const { return *surface_.frames; }
    // The bar inside the widget's 20-point margin.
    QRectF barRect() const;
    const std::optional<std::string>& hoveredEntryID() const { return hoveredEntryID_; }
    bool isChipPressed(const std::string& entryID) const;
    // The chip's scale now: quiet hover growth times press.
    double chipScale(const std::string& entryID) const;

    void setColorScheme(ColorScheme scheme);
    void setStripRootScreenRect(const platform::Rect& screenRect);
    // Rebuilds the projection, the chips and the layout from the current stores.
    void rebuild();

    // Pointer input in the strip's space (the canvas forwards its mouse events here).
    void pointerMoved(std::optional<platform::Point> point);
    void pointerPressed(platform::Point point);
    void pointerReleased(platform::Point point);
    void secondaryClick(platform::Point point, QPoint global);

Q_SIGNALS:
    // The bar's natural size changed; the widget already has its new size.
    void barSizeChanged();

private:
    class Canvas;
    struct ChipAnimation;

    StripProjectionInput projectionInput() const;
    void relayout();
    void tap(const StripChip& chip);
    ChipAnimation& animation(const std::string& entryID);
    void updateHoverTargets();
    void scheduleFrames();
    bool isAnimating() const;
    ChipMotion motion(const StripChip& chip) const;
    void paintRow(QPainter& painter) const;

    Stores stores_;
    Services services_;
    Surface surface_;
    Callbacks callbacks_;
    const VuzeThemeTokens* theme_;
    StripRowMetrics metrics_;
    StripProjection projection_;
    std::vector<StripChip> chips_;
    StripRowLayout layout_;
    std::map<std::string, std::unique_ptr<ChipAnimation>> animations_;
    std::map<std::string, double> labelWidths_;
    std::optional<std::string> hoveredEntryID_;
    std::optional<std::string> pressedEntryID_;
    platform::TimerHandle frameTimer_;
    VuzePanelBackdrop* backdrop_ = nullptr;
    Canvas* canvas_ = nullptr;
};

} // namespace wrenfold

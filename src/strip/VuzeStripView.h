#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "chips/AppActivation.h"
#include "chips/ChipLabelMetrics.h"
#include "chips/ChipPainting.h"
#include "chips/ChipPressGesture.h"
#include "chips/ClosureMenuItem.h"
#include "chips/DragPasteboardInspector.h"
#include "chips/LauncherLaunchTrace.h"
#include "chips/StripFileDropDelegate.h"
#include "chips/StripPointerTracker.h"
#include "chips/StripResizeGripView.h"
#include "chips/WheelScrollInterceptor.h"
#include "dragdrop/CarrierSnapshot.h"
#include "dragdrop/DragPayload.h"
#include "model/StringKeyed.h"
#include "model/StripProjection.h"
#include "panels/WindowTitleTooltip.h"
#include "platform/Scheduler.h"
#include "platform/ui/AnimatedValue.h"
#include "strip/ScreenRectReader.h"
#include "strip/StripChip.h"
#include "strip/StripEntryProjection.h"
#include "strip/StripExternalDrop.h"
#include "strip/StripFrameBox.h"
#include "strip/StripRowLayout.h"
#include "strip/StripRowPainter.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class Environment;
class SystemLog;
class Workspace;
} // namespace platform
class AppDisplayNameCache;
class ChipAnimationTrace;
class GestureMonitorInstaller;
class HoverTrace;
class AppNameRegistry;
class AppRuntime;
class AppSettingsStore;
class AppearanceOverrides;
class BadgeStore;
class DragController;
class DisplayTopologyStore;
class DrawerStore;
class KeptAppStore;
class MessagingAppStore;
class MessagingMainWindowLog;
class PinnedFolderStore;
class RunningApplicationStore;
class StripOrderStore;
class StripTitlePaintTrace;
class VuzePanelBackdrop;
struct GlassLook;

// One strip surface: the rounded bar of chips a strip panel shows on one display. Every change of the
// runtime or a store rebuilds its projection (recorded in the process-wide registry), lays the chips out
// without Qt, and one canvas paints every chip, divider, fade and the rim over the backdrop. Clicks become
// chip intents for the runtime; hover and presses animate on the injected clock. The widget is the bar
// outset by 20 points on every side. Main thread only.
class VuzeStripView final : public QWidget {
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
        // What dragged items are, read through the workspace; where the user's Trash lies.
        const platform::Workspace& workspace;
        TrashLocations trash;
        // The bundle identifier of the application bundle at a path; none for anything else.
        std::function<std::optional<std::string>(const std::string& path)> bundleIdentifierAt;
        // Launcher chips' clicks: activate, hide, reopen or launch their applications.
        AppActivationServices activation;
        // Hears once that force clicks are off.
        platform::SystemLog& log;
        // The pointer on screen now; without it the strip's own mouse events tell where the pointer is.
        std::function<platform::Point()> mouseLocation = {};
        // Records the chips' hover and press animations while its switch is on; may be absent.
        ChipAnimationTrace* animationTrace = nullptr;
        // The developer's hover trace: the pointer and the strip's place on screen; may be absent.
        HoverTrace* hoverTrace = nullptr;
        // Draws the pinned folders' chips; may be absent.
        FolderChipPainter paintFolderChip = {};
        // Draws the shelf and Trash chips; may be absent.
        ZoneChipPainter paintZoneChip = {};
        // How many items the shelf holds, which its chip's bubble names; absent: none.
        std::function<std::size_t()> shelfItemCount = {};
        // Carries dragged chips; without one chips are not dragged.
        DragController* drag = nullptr;
        // Takes the new order of a pinned folder chip dragged along its zone; may be absent.
        PinnedFolderStore* pinnedFolders = nullptr;
        // Delivers the bar's own place on screen as it changes, and where Qt's y axis turns over; without
        // them whoever hosts the strip tells it where it is.
        ScreenRectDeliveryScheduling* screenRects = nullptr;
        std::function<double()> primaryScreenMaxY = {};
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
        // The bar's natural size changed (the size hint has the new one): the host lays its panels out again.
        std::function<void()> onNaturalSizeChange;
        // A secondary or Control click on a chip: its context menu, built at that moment.
        std::function<std::optional<MenuModel>(const StripChip& chip)> chipMenu;
        // The pointer rests on a chip (its title in a bubble above it), or left it.
        std::function<void(const WindowTitleTooltipEvent&)> onWindowTitleTooltipEvent;
        // The resize grip's drag and the pointer resting on the grip (screen coordinates).
        std::function<void(const StripResizeGripEvent&)> onInteractiveResize;
        // A pinned folder's chip was clicked, force clicked or middle clicked: its pop-up opens or closes,
        // anchored at the chip on screen.
        std::function<void(const std::string& path, const platform::Rect& anchor)> onFolderPopupToggle;
        // A pinned folder's chip starts being dragged: its open pop-up closes at once. True when one closed.
        std::function<bool(const std::string& path)> onFolderDragWillBegin;
        // A force or middle click on a Finder window's chip: the folder that window shows, as a pop-up.
        std::function<void(const StripItem& item, const platform::Rect& anchor)> onFinderWindowPreview;
        // A click on the shelf or Trash chip.
        std::function<void(const StripChip& chip)> onZoneChipTap;
        // Files dropped from outside: on the Trash, and on any other target (a folder, a new pin, the shelf).
        std::function<void(const std::vector<QUrl>&)> onCommitTrash;
        std::function<void(const StripDropRouting::Target&, const std::vector<QUrl>&)> onCommitDrop;
    };

    VuzeStripView(Stores stores, Services services, Surface surface, Callbacks callbacks = {},
                  QWidget* parent = nullptr);
    ~VuzeStripView() override;

    const StripProjection& projection() const { return *projection_; }
    const std::vector<StripChip>& chips() const { return chips_; }
    const StripRowLayout& rowLayout() const { return layout_; }
    const StripRowMetrics& metrics() const { return metrics_; }
    const StripFrameBox& frames() const { return *surface_.frames; }
    // The bar's natural size outset by 20 points on every side.
    QSize sizeHint() const override;
    // The bar inside the widget's 20-point margin.
    QRectF barRect() const;
    const std::optional<std::string>& hoveredEntryID() const { return hoveredEntryID_; }
    bool isChipPressed(const std::string& entryID) const;
    // The chip's scale now: quiet hover growth times press.
    double chipScale(const std::string& entryID) const;
    // How a shown or departing chip moves now (the resting motion for any other id).
    ChipMotion chipMotion(const std::string& entryID) const;
    bool isDeparting(const std::string& entryID) const { return departing_.contains(entryID); }
    // The folder, shelf and Trash chips that have played their entrance in this strip.
    const std::set<std::string>& animatedEntryIDs() const { return animatedEntryIDs_; }

    void setColorScheme(ColorScheme scheme);
    // Where the bar is on screen (screen coordinates), as read from the bar itself.
    void handleStripScreenRect(const platform::Rect& screenRect);
    // A rectangle of the strip's space on screen; none until the panel has told where the strip is.
    std::optional<platform::Rect> screenRect(const platform::Rect& stripRect) const;
    // The hovered chip on screen, kept with the hovered entry.
    const std::optional<platform::Rect>& hoveredAnchor() const { return hoveredAnchor_; }
    // The bubble the hovered chip asks for: only in the standard hover style, for a chip that has a title.
    std::optional<WindowTitleTooltipRequest> titleTooltipRequest() const;
    // What a chip's bubble says: its application's name, the folder's name, the shelf's line or "Trash".
    std::optional<std::string> tooltipTitle(const StripEntry& entry) const;
    // Rebuilds the projection, the chips and the layout from the current stores.
    void rebuild();
    // The pinned folders' zone, in strip order; rebuilds when it changed.
    void setPinnedFolderPaths(std::vector<std::string> paths);

    // The pointer over the strip on screen, or none when it left, as the pointer tracker reports it.
    void handlePointerMove(std::optional<platform::Point> screenPoint);
    // A force click or middle click at a screen point: a folder chip's pop-up, or a Finder window's folder.
    void handleGesture(platform::Point screenPoint);
    // A screen point in the strip's space; none until the panel has told where the strip is.
    std::optional<platform::Point> stripLocalPoint(platform::Point screenPoint) const;
    const StripPointerTracker& pointerTracker() const { return pointerTracker_; }
    GestureMonitorInstaller& gestureMonitor() const { return *gestures_; }
    // Pointer input in the strip's space.
    void pointerMoved(std::optional<platform::Point> point);
    void pointerPressed(platform::Point point);
    void pointerReleased(platform::Point point);
    void secondaryClick(platform::Point point, QPoint global);

    // Something dragged from another application: its placeholder, target and frozen width.
    const StripExternalDrop& externalDropState() const { return externalDrop_; }
    // How the shelf or Trash chip moves now: hover, press, drop look and eject.
    ZoneChipLook zoneLook(const StripChip& chip) const;
    const std::set<std::string>& landingEntryIDs() const { return landingEntryIDs_; }

    // The resize grip: empty strip space, kept clear of the chips (screen points).
    std::vector<platform::Rect> allChipFrames() const;
    bool isInResizeGripZone(platform::Point screenPoint) const;
    // The grip zone, but not while the mouse button is down.
    bool isResizeGripHoverPoint(platform::Point screenPoint) const;
    bool isResizeDragActive() const { return grip_->isDragActive(); }

    // A row wider than the bar its panel could give scrolls sideways; a mostly vertical wheel scrolls it.
    double scrollOriginX() const { return scrollOriginX_; }
    // Whether the strip took the wheel event (it scrolls an overflowing row).
    bool wheel(const WheelEventInfo& event);

    // One of the frame tables a relayout publishes, as (id, frame) in slot order, with the order that sorts
    // it by id.
    struct FrameList {
        std::vector<std::pair<std::string_view, platform::Rect>> frames;
        std::vector<std::uint32_t> sorted;
    };

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Canvas;
    struct ChipAnimation;

    StripProjectionInput projectionInput() const;
    void relayout();
    void tap(const StripChip& chip);
    void toggleFolderPopup(const std::string& entryID);
    void accessoryVisibilityChanged(bool shown, const std::string& entryID);
    // The canvas's mouse events, in the strip's space, for the pointer tracker.
    void trackerEvent(platform::Point stripPoint, void (StripPointerTracker::*report)());
    ChipAnimation& animation(const std::string& entryID);
    void updateHoverTargets();
    // Launcher chips of launching applications bounce until the launch ends.
    void updateLaunchBounces();
    void refreshHover();
    void refreshTitleTooltip();
    // The pointer's last position on screen, from the strip's space; records it first.
    platform::Point notePointer(platform::Point stripPoint);
    void refreshGripHover();
    void scheduleFrames();
    // Ends the animation frames once nothing moves; true when it did.
    bool stopFramesAtRest();
    bool isAnimating() const;
    ChipMotion motion(const StripChip& chip) const;
    void traceEvent(const std::optional<std::string>& entryID, std::string_view event) const;
    void paintRow(QPainter& painter) const;
    ChipPaintStyle chipPaintStyle() const;
    void syncStripOrder();
    void animateTransitions(const std::unordered_map<std::string_view, platform::Rect>& previousFrames,
                            const std::vector<StripChip>& previousChips);
    std::vector<std::pair<StripChip, QRectF>> departingChips() const;
    // The shelf or the Trash while files dragged from outside hover it.
    std::optional<StripChip::Kind> dropTargetKind() const;
    StripFileDropDelegate::Inputs dropInputs();
    bool dragAddsNewAppChip(const std::string& bundleID) const;
    void keepDroppedApps(const std::vector<std::string>& bundleIDs, double x);
    // Chip drags through the shared drag controller (VuzeStripView+Drag.cpp).
    void connectDrag();
    // What dragging the chip carries and its slot in the strip's space; none for a chip that is not dragged.
    std::optional<std::pair<DragPayload, platform::Rect>> chipDrag(const StripChip& chip) const;
    void dragPressed(const StripChip& chip, platform::Point stripPoint);
    // True when the move began a drag.
    bool dragPointerMoved(platform::Point stripPoint);
    // True when the release ended a drag rather than a click.
    bool dragReleased();
    void trackDragStripZone();
    void followDragPointer(platform::Point screenPoint);
    void performCarrierClick(const DragPayload& payload);
    void updateDrawerToMessaging(platform::Point screenPoint);
    void updateDrawerToStrip(platform::Point screenPoint);
    // The carrier shows the messaging chip a converted drawer drag became; a drag whose messaging chip left
    // the strip is undone.
    void syncCarriedMessagingSnapshot();
    void revertMessagingConversionIfGone();
    void updateConvertedSlot(platform::Point screenPoint);
    // Messaging and folder chips take their new place among their own kind as the pointer passes.
    void reorderDraggedMessagingChip(platform::Point stripPoint);
    void reorderDraggedFolderChip(platform::Point stripPoint);
    void updateFolderDragZone();
    void reportLandingAnchor();
    std::optional<CarrierSnapshot> chipSnapshot(const std::string& entryID) const;
    std::optional<CarrierSnapshot> renderChipSnapshot(const std::string& entryID) const;

    Stores stores_;
    Services services_;
    Surface surface_;
    std::vector<std::string> pinnedFolderPaths_;
    Callbacks callbacks_;
    const VuzeThemeTokens* theme_;
    StripRowMetrics metrics_;
    // Shared with the process-wide registry.
    std::shared_ptr<const StripProjection> projection_ = std::make_shared<const StripProjection>();
    std::vector<StripChip> chips_;
    // The chips shown before the current ones, emptied on a later turn (a build that comes first empties them
    // itself); the next build makes its chips in their memory.
    std::vector<StripChip> retiredChips_;
    platform::TimerHandle chipRecycling_;
    // The next turn's render of a snapshot the runtime published.
    platform::TimerHandle pendingRebuild_;
    StripRowLayout layout_;
    // Kept from one relayout to the next, so an animation frame reuses them rather than allocating afresh.
    std::vector<std::pair<std::string, double>> rowWidths_;
    struct SlotFrames {
        FrameList hover;
        FrameList chips;
        FrameList folders;
        FrameList messaging;
    };
    SlotFrames slotFrames_;
    // Counts the chips' rebuilds, so that a relayout knows whether the slots' ids are those of the last one.
    std::uint64_t chipsGeneration_ = 0;
    std::uint64_t framesGeneration_ = 0;
    StringKeyedMap<std::unique_ptr<ChipAnimation>> animations_;
    struct Departing {
        StripChip chip;
        QRectF frame;
        std::unique_ptr<ChipAnimation> animation;
    };
    std::map<std::string, Departing> departing_;
    std::set<std::string> animatedEntryIDs_;
    // The farthest any chip was set sliding from its slot since the row last came to rest: no chip is drawn
    // further than this beside its slot (a sliding spring does not overshoot its start).
    double slideReach_ = 0;
    // Whether a label box was still moving at the last animation frame.
    bool labelsMovedLastFrame_ = false;
    std::optional<StripDropGhost> lastAppGhost_;
    bool hasRendered_ = false;
    // Each labelled chip's label box width, marked with the chips' generation that last showed it.
    struct LabelWidth {
        double width = 0;
        std::uint64_t generation = 0;
    };
    StringKeyedMap<LabelWidth> labelWidths_;
    ChipLabelWidthCache labelWidthCache_;
    StripLabelTitleCache labelTitleCache_;
    std::optional<std::string> hoveredEntryID_;
    std::optional<platform::Rect> hoveredAnchor_;
    // The bubble last asked of the panel; its end is told once.
    std::optional<WindowTitleTooltipRequest> shownTooltip_;
    std::optional<std::string> pressedEntryID_;
    platform::TimerHandle frameTimer_;
    // The live order last handed to the order store; cleared when kept or messaging applications change.
    std::optional<std::vector<std::string>> syncedLiveOrderIDs_;
    bool syncingOrder_ = false;
    bool orderChangedWhileSyncing_ = false;
    DragPasteboardInspector dropInspector_;
    StripFileDropDelegate dropDelegate_;
    // The launch trace of the launcher chips, and whether each one shown was launching.
    LauncherLaunchTrace launchTrace_;
    std::map<std::string, std::pair<std::string, bool>> launcherChipsShown_;
    // When painted chips' new titles reach the screen; none unless its switch is on.
    std::unique_ptr<StripTitlePaintTrace> titlePaintTrace_;
    StripExternalDrop externalDrop_;
    std::set<std::string> landingEntryIDs_;
    std::vector<platform::TimerHandle> landingTimers_;
    double scrollOriginX_ = 0;
    // Where a chip was pressed (strip space) until it is dragged or released.
    std::optional<platform::Point> dragPressOrigin_;
    // This press became a drag: its release is no click, even when the drag already ended on a monitor's
    // button-up.
    bool pressBecameDrag_ = false;
    StripDragState lastDragState_;
    std::optional<std::string> carriedMessagingChipID_;
    std::vector<std::string> syncedMessagingIDs_;
    bool hoverSuppressed_ = false;
    std::optional<std::string> hoverExemptEntryID_;
    platform::Point pointerOnScreen_;
    bool mouseButtonDown_ = false;
    bool gripHovered_ = false;
    std::shared_ptr<StripResizeGripView> grip_;
    WheelScrollInterceptor wheelScroll_;
    // Where the canvas's last mouse event put the pointer on screen, when no pointer service tells it.
    platform::Point eventPointOnScreen_;
    StripPointerTracker pointerTracker_;
    GestureMonitorInstaller* gestures_ = nullptr;
    // Label layouts kept between paints.
    mutable ChipLabelCache labelCache_;
    // Pill and icon images kept between paints.
    mutable ChipSurfaceCache surfaceCache_;
    VuzePanelBackdrop* backdrop_ = nullptr;
    Canvas* canvas_ = nullptr;
    ScreenRectReader* screenRectReader_ = nullptr;
};

} // namespace wrenfold

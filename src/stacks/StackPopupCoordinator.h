#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "chips/ClosureMenuItem.h"
#include "folders/FolderContentsLoader.h"
#include "folders/FolderGridContent.h"
#include "folders/FolderModes.h"
#include "folders/FolderPopupPresence.h"
#include "folders/StackFolderOpening.h"
#include "platform/Geometry.h"
#include "platform/Pointer.h"
#include "platform/Scheduler.h"
#include "platform/Screens.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"
#include "platform/ui/Transition.h"
#include "stacks/PopupFrameTween.h"
#include "stacks/PopupSessionMachine.h"
#include "stacks/StackFanLayout.h"
#include "stacks/StackGridLayout.h"

#include <QImage>
#include <QObject>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QPoint;
class QWidget;

namespace wrenfold {

namespace platform {
class Clock;
class PanelWindowRoles;
} // namespace platform
class StackPopupBackdrop;
class StackPopupFanView;
class StackPopupListMenu;
class TaskbarPanel;

// What a grid pop-up's content is built with: the grid's limits on this display, the colour scheme, and
// the two ways the content talks back.
struct StackPopupGridRequest {
    PopupContent content;
    // A pinned folder's opening, when the pop-up opened it (none: the content opens it itself).
    std::optional<StackFolderOpening> folder;
    // The same room as the stack grid lays it out, with the rows that fit under a note.
    StackGridLayout::Limits gridLimits;
    ColorScheme scheme = ColorScheme::light;
    // The content wants its pop-up closed (an item was opened).
    std::function<void()> closePopup;
    // Nothing took an item the content opened: the pop-up stays and the log says which.
    std::function<void(const std::filesystem::path&)> openFailed;
    // The plate's size changed.
    std::function<void(platform::Size plate)> onContentResize;
};

// What the pop-ups show, given by their owners. Folder, shelf and Trash grids all come from `makeGrid`.
struct StackPopupContentProvider {
    // The plate's content for a grid pop-up, sized as its plate; none when it cannot be shown.
    std::function<QWidget*(const StackPopupGridRequest&)> makeGrid;
    // Lists a pinned folder for its opening (and marks a seeded folder as opened); without it folders open
    // as grids.
    std::function<StackFolderOpening(const std::string& path)> openFolder;
    // An item's icon for the fan.
    std::function<QImage(const std::filesystem::path&)> icon;
    // Loads thumbnails into a new fan's items; none: the fan keeps the icons.
    std::function<void(StackPopupFanView& fan)> loadFanThumbnails;
    // Opens an item (or the folder) with its handler; false when nothing took it.
    std::function<bool(const std::filesystem::path&)> open;
    // The file menu of a fan item; `closePopup` closes the pop-up it came from.
    std::function<std::optional<MenuModel>(const FolderContentsLoader::Entry&,
                                           std::function<void()> closePopup)>
        itemMenu;
    // A list pop-up: the folder's menu (rows, options and "Open in Finder"); none for no list.
    std::function<std::shared_ptr<StackPopupListMenu>(const std::string& path,
                                                      const StackFolderOpening& opening)>
        listMenu;
    // Shows a list menu at a global position (Qt's) and calls `done` once it has closed; answers what
    // closes it early.
    std::function<std::function<void()>(StackPopupListMenu& menu, QPoint global, std::function<void()> done)>
        showMenu;
    // An open grid's content, as `makeGrid` made it, takes a new colour scheme.
    std::function<void(QWidget& content, ColorScheme scheme)> recolourGrid;
    // Shows an item's file menu at a global position.
    std::function<void(const MenuModel& menu, QWidget* over, QPoint global)> showItemMenu;
    // The Trash pop-up closed (or never got shown): a listing still under way for it is stale.
    std::function<void()> trashPopupClosed;
};

// The stack pop-ups of one taskbar unit: it performs what the session reducer decides. A grid pop-up (a
// folder's, the shelf's or the Trash's) is a panel with a plate and arrow standing above its chip and
// following its content's size with a tween; a fan rises from the chip; a list is a menu at the chip. Pop-ups
// fade in once shown and fade out on an animated close, and a click outside closes them. Main thread only;
// every delayed step carries its session id and does nothing once that session is over.
class StackPopupCoordinator final : public QObject {
    Q_OBJECT

public:
    static constexpr double kOpenDuration = 0.25;
    static constexpr double kLateThreshold = 0.25;
    static constexpr double kCloseOpacity = 0.2;
    static constexpr double kAnchorSlack = 4;
    // A press or Escape this soon after a menu of ours closed was that menu's: the session hears of it
    // apart from the toolkit, before or after the menu has taken it.
    static constexpr double kMenuAfterglow = 0.3;
    // A pinned folder's pop-up shows once its content is first drawn, or after this long at the latest.
    static constexpr double kRenderProbeTimeout = 0.15;
    static constexpr platform::Size kInitialPopupSize{424, 240};

    struct Services {
        const platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::SystemLog& log;
        // Without one, clicks outside do not close pop-ups (their chips and other closers still do).
        platform::Pointer* pointer = nullptr;
        // What the pop-up panels tell the window manager they are; may be absent.
        platform::PanelWindowRoles* windowRoles = nullptr;
    };
    // What the unit hosting the strip offers.
    struct Host {
        std::function<void()> willOpen;
        std::function<void(bool open)> openChanged;
        std::function<void(const std::string& path, bool suppressed)> folderTooltip;
        std::function<std::optional<platform::Screen>()> screen;
        std::function<int()> stripLevel;
        std::function<double()> primaryScreenMaxY;
        // The strip's height in points: the fan follows the chips' size.
        std::function<double()> stripHeight;
        // The strip panel's frame: a flying fan's clicks are caught above its top part.
        std::function<platform::Rect()> stripFrame;
        // Whether a folder's chip shows a stacked cover, which a closing fan lands on.
        std::function<bool(const std::string& path)> stackedCover;
        bool usesLiquidGlass = false;
        // The appearance a pop-up takes when it opens, and an open one takes on `appearanceChanged`.
        std::function<ColorScheme()> scheme;
    };

    StackPopupCoordinator(Services services, Host host, StackPopupContentProvider content,
                          QObject* parent = nullptr);
    ~StackPopupCoordinator() override;

    // A press on a chip: its own open pop-up closes, another opens.
    void toggle(const PopupContent& content, FolderPopupOrigin origin, const platform::Rect& anchor);
    void dismiss(bool immediately);
    // The pinned folders changed: the pop-up of a folder no longer pinned closes.
    void pinnedFoldersChanged(const std::vector<std::string>& paths);
    // A pinned folder's sort order or view mode changed: an open grid of it takes the new listing in place,
    // and a fan, or a grid that must become a fan or a list, is reopened as what it must be now.
    void refreshActiveFolder();
    // The appearance changed: open and closing pop-ups (plates, chrome, cells, the fan) take the host's
    // scheme at once, as the strip does.
    void appearanceChanged();
    // Whether a screen point lies on the open pop-up: a grid's plate, a fan's item.
    bool activeContains(platform::Point point) const;

    const PopupSessionMachine& sessions() const { return machine_; }
    FolderPopupPresence& presence() { return presence_; }
    // The active pop-up's panel (none for a list or while none is open) and the closing one's.
    TaskbarPanel* activePanel() const;
    TaskbarPanel* exitingPanel() const;
    QWidget* activeContent() const;
    // The panel taking clicks around the active fan while its items fly; none otherwise.
    TaskbarPanel* activeClickCatcher() const;
    TaskbarPanel* sparePanel() const { return sparePanel_.get(); }
    platform::Rect lastTargetFrame() const { return lastTargetFrame_; }

private:
    struct Shown;

    void perform(const PopupEffects& effects);
    void perform(const PopupEffectValue& effect);
    void open(const PopupContent& content, FolderPopupOrigin origin, const platform::Rect& anchor);
    void openGrid(const PopupContent& content, FolderPopupOrigin origin, const platform::Rect& anchor,
                  std::optional<StackFolderOpening> folder);
    StackPresentationChoice choosePresentation(FolderPopupOrigin origin,
                                               const StackFolderOpening& opening) const;
    void openFan(const std::string& path, const StackFolderOpening& opening, int shown, int overflow,
                 const platform::Rect& anchor);
    void openList(const std::string& path, const StackFolderOpening& opening, const platform::Rect& anchor);
    int beginSession(const PopupContent& content, FolderPopupOrigin origin, PopupPresentation presentation,
                     const platform::Rect& anchor);
    std::unique_ptr<TaskbarPanel> makePanel() const;
    // Hands out the spare panel (or a new one) and has the next spare made on the next turn.
    std::unique_ptr<TaskbarPanel> takePanel();
    void prepareSparePanel();
    void reveal(int sessionID);
    void revealNow(int sessionID);
    void startFan(int sessionID);
    void makeFanInteractive(int sessionID);
    void closeFan(int sessionID);
    // Runs one of the fan's flights; `then` follows on the turn after it ends.
    void flyFan(Shown& shown, double duration, void (StackPopupFanView::*show)(double),
                std::function<void(StackPopupCoordinator&)> then);
    void showFanFrame(Shown& shown, const platform::Rect& frame);
    void relayoutGrid(int sessionID, std::optional<platform::Size> plate);
    void setFrame(Shown& shown, const platform::Rect& frame);
    // A content's measured plate sizes the next frames, unless it was measured before it laid itself out.
    void acceptMeasuredPlate(platform::Size plate);
    void tweenTo(Shown& shown, const platform::Rect& frame, const platform::ui::TimingCurve& curve,
                 double duration);
    QWidget* makeGrid(int sessionID, const PopupContent& content, std::optional<StackFolderOpening> folder);
    void stepTween();
    void installMonitors(int sessionID);
    void mouseDown(const platform::PointerEvent& event);
    // A menu of ours (an item's menu) is open or has just closed: the press or key is the menu's.
    bool menuTakes() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeIfCurrent(int sessionID);
    // An item nothing would open: the pop-up stays open so the user can try another.
    void reportOpenFailure(const std::filesystem::path& item) const;
    void animateClose(int sessionID);
    void tearDown(int sessionID);
    Shown* shown(int sessionID) const;
    double now() const;
    std::optional<platform::Screen> screen() const;
    ColorScheme scheme() const;

    Services services_;
    Host host_;
    StackPopupContentProvider content_;
    platform::Logger log_;
    PopupSessionMachine machine_;
    FolderPopupPresence presence_;
    std::map<int, std::unique_ptr<Shown>> shown_;
    // A panel made in advance, already on screen at 1 × 1 point and transparent, so opening a pop-up never
    // creates a window on the click's path.
    std::unique_ptr<TaskbarPanel> sparePanel_;
    platform::Size lastPopupSize_ = kInitialPopupSize;
    platform::Rect lastTargetFrame_;
    std::optional<PopupFrameTween> tween_;
    platform::TimerHandle tweenTimer_;
    platform::WorkspaceObservation localMonitor_;
    platform::WorkspaceObservation globalMonitor_;
    std::optional<double> menuClosedAt_;
};

} // namespace wrenfold

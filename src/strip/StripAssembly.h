#pragma once

#include "chips/ChipPainting.h"
#include "chips/StripDropRouting.h"
#include "platform/Geometry.h"
#include "platform/Lifetime.h"
#include "strip/StripRowPainter.h"

#include <QPoint>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace wrenfold {

namespace platform {
class AppIcons;
class Clock;
class DispatchQueues;
class Environment;
class Paths;
class Pointer;
class Scheduler;
class SystemLog;
class Workspace;
} // namespace platform

class AppNameRegistry;
class AppRuntime;
class AppSettingsStore;
class BadgeStore;
class ChipAnimationTrace;
class ChipMenuAssembly;
class DisplayTopologyStore;
class DrawerStore;
class FolderPopupPresence;
class HoverTrace;
class KeptAppStore;
class MessagingAppStore;
class PinnedFolderCoverStore;
class PinnedFolderStore;
class RunningApplicationStore;
class StripOrderStore;
class VuzeStripView;
struct AppActivationServices;
struct HostedStrip;
struct MenuModel;
struct StripChip;
struct StripHostContext;
struct StripItem;

// Every strip surface and what they share: display names, the messaging log, appearance, icons, the chips'
// animation trace; each strip's view over the runtime and stores, its chips' menus and the files dropped on
// it. The Trash, shelf, pinned folders and stack pop-ups are other subsystems', reached through the hooks of
// its services. Main thread only.
class StripAssembly {
public:
    // The stack pop-ups of one strip, made by the stacks subsystem; the strip's view owns `owner`, and every
    // hook does nothing once it is gone.
    struct Popups {
        QObject* owner = nullptr;
        // Which pinned folder's pop-up is open; it lives as long as `owner`.
        const FolderPopupPresence* presence = nullptr;
        std::function<void(const std::string& path, const platform::Rect& anchor)> toggleFolder;
        // The shelf's or the Trash's pop-up above its chip as `strip` lays it out.
        std::function<void(const VuzeStripView* strip, const StripChip& chip)> toggleZone;
        std::function<void(const StripItem& item, const platform::Rect& anchor)> previewFinderWindow;
        std::function<void(bool immediately)> dismiss;
    };

    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        const platform::Environment& environment;
        const platform::Paths& paths;
        platform::SystemLog& log;
        platform::Workspace& workspace;
        // Without icons every chip shows the generic application icon.
        const platform::AppIcons* appIcons = nullptr;
        // Without a pointer the strip's own mouse events tell where the pointer is.
        platform::Pointer* pointer = nullptr;
        std::function<void(const std::string&)> printLine;
        AppNameRegistry& names;
        AppSettingsStore& settings;
        KeptAppStore& kept;
        RunningApplicationStore& running;
        MessagingAppStore& messaging;
        DrawerStore& drawer;
        BadgeStore& badges;
        DisplayTopologyStore& topology;
        PinnedFolderStore& pinnedFolders;
        ChipMenuAssembly& menus;
        // Built on first use, or made later by the launch.
        std::function<AppRuntime&()> runtime;
        std::function<StripOrderStore&()> order;
        std::function<HoverTrace*()> hoverTrace;
        std::function<PinnedFolderCoverStore*()> pinnedFolderCovers;
        // What launcher chips activate and launch applications with (the drawer's).
        std::function<AppActivationServices()> activation;
        // The other subsystems' parts of a strip.
        std::function<Popups(const StripHostContext& context)> makePopups;
        std::function<void(QPainter& painter, const QRectF& slot, const StripChip& chip, double scale,
                           ColorScheme scheme, const FolderPopupPresence* presence)>
            paintFolderChip;
        ZoneChipPainter paintZoneChip;
        // `preview` opens the folder's pop-up at its chip, as a click does.
        std::function<std::optional<MenuModel>(const StripChip& chip, std::function<void()> preview)>
            folderChipMenu;
        std::function<std::optional<MenuModel>(const StripChip& chip, std::function<void()> openShelf)>
            zoneChipMenu;
        std::function<std::size_t()> shelfItemCount;
        // Calls `changed` whenever the Trash or the shelf changes, for as long as `context` lives.
        std::function<void(QObject& context, std::function<void()> changed)> followZoneStores;
        std::function<void(const std::vector<std::string>& paths)> dropOnTrash;
        std::function<void(const std::vector<std::string>& paths)> dropOnShelf;
        std::function<void(const std::string& folder, const std::vector<std::filesystem::path>& items)>
            dropIntoFolder;
        std::function<void(QPoint global)> presentTaskbarMenu;
        // A strip painted its first frame.
        std::function<void()> stripPainted;
    };

    explicit StripAssembly(Services services);
    ~StripAssembly();
    StripAssembly(const StripAssembly&) = delete;
    StripAssembly& operator=(const StripAssembly&) = delete;

    // A strip surface over the runtime and stores; the runtime is built if it was not yet.
    std::unique_ptr<VuzeStripView> makeStripView(const StripHostContext& context);
    // The same, as a unit hosts it: the view with the closing of its pop-ups.
    HostedStrip hostStrip(const StripHostContext& context);
    // Every strip lets go of what it keeps only to spare its next rebuild work (once the desktop is quiet).
    void letGoOfSpares();
    // Application icons for chips and drawer cells, shared by every view.
    ChipIconProvider chipIcons();
    // Runs `changed` while `context` lives whenever one of those icons changes (a window's icon read or
    // replaced after its chip was drawn, an application's icon changed on disk).
    void followIconChanges(QObject& context, std::function<void()> changed);
    // The strips' animation trace; it makes nothing while its switch is off.
    ChipAnimationTrace& chipAnimationTrace();
    // The context menu of a strip chip, built now; nothing for a chip without one or without the services
    // menus need. `open` opens the chip's pop-up at its strip: the shelf chip's "Open Shelf", a folder chip's
    // "Preview Contents".
    std::optional<MenuModel> chipMenu(const StripChip& chip, std::function<void()> open = {});
    // Files dropped from outside on a strip target other than the Trash: the shelf, a pinned folder (moved
    // into it) or the folder zone (pinned there).
    void commitStripDrop(const StripDropRouting::Target& target, const std::vector<std::string>& paths);

private:
    struct Kit;
    Kit& kit();
    std::pair<std::unique_ptr<VuzeStripView>, std::function<void(bool)>>
    buildStripView(const StripHostContext& context);

    Services services_;
    std::shared_ptr<Kit> kit_;
    std::unique_ptr<ChipAnimationTrace> chipAnimationTrace_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold

#pragma once

#include "appearance/AppearanceOverrides.h"
#include "appearance/VuzeThemeTokens.h"
#include "chips/ClosureMenuItem.h"
#include "folders/FileItemMenu.h"
#include "platform/Lifetime.h"

#include <QMetaObject>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QRectF;
class QWidget;

namespace wrenfold {

namespace platform {
class Clock;
class Completions;
class DirectoryEvents;
class DispatchQueue;
class DispatchQueues;
class Environment;
class AppIcons;
class FileIcons;
class FileOpener;
class FreedesktopFinderScripting;
class MountedVolumes;
class Paths;
class Scheduler;
class Sound;
class SystemLog;
class UserDefaults;
class Workspace;
} // namespace platform
class AppRuntime;
class AppSettingsStore;
class DrawerStore;
class FinderNewWindowOpener;
class GridPopupView;
class KeptAppStore;
class PinnedFolderStore;
class ShelfStore;
class TrashStateStore;
struct StackPopupGridRequest;
struct StripChip;
struct ZoneChipLook;

// The Trash and the shelf in the strip: their stores and the queue they work on, files dropped on their
// chips, the chips' painting and menus, their grid pop-ups' content, and the file manager's new window the
// Trash opens. The stores are made on first use. Main thread only.
class TrashAndShelfAssembly {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        platform::SystemLog& log;
        const platform::Environment& environment;
        const platform::Paths& paths;
        platform::UserDefaults& defaults;
        platform::Workspace& workspace;
        AppSettingsStore& settings;
        PinnedFolderStore& folders;
        // An application thrown away from the strip leaves these.
        KeptAppStore& kept;
        DrawerStore& drawer;
        // The freedesktop Trash of the home folder and of the mounted volumes.
        std::shared_ptr<platform::FreedesktopFinderScripting> finder;
        platform::DirectoryEvents* directoryEvents = nullptr;
        platform::MountedVolumes* volumes = nullptr;
        platform::FileIcons* fileIcons = nullptr;
        // The applications' own icons, for the "Open With" rows.
        const platform::AppIcons* appIcons = nullptr;
        platform::FileOpener* fileOpener = nullptr;
        platform::Completions* completions = nullptr;
        // The question asked before the Trash is emptied; without it the Trash is not emptied.
        std::function<bool(const std::string& message, const std::string& informative,
                           const std::string& button)>
            confirmAlert;
        std::function<void(const std::string& title, const std::string& message)> presentAlert;
        // The runtime the Trash's window is found and opened through.
        std::function<AppRuntime&()> runtime;
        // The identifier of the application bundle at a path; called off the main thread.
        std::function<std::optional<std::string>(const std::string& path)> bundleIdentifierAt;
        // Plays the drag-to-Trash sound; without it a drop is silent.
        platform::Sound* sound = nullptr;
        // The strip's "Add Folder…": asks for a folder and pins it.
        std::function<void()> addFolder = {};
    };

    explicit TrashAndShelfAssembly(Services services);
    ~TrashAndShelfAssembly();
    TrashAndShelfAssembly(const TrashAndShelfAssembly&) = delete;
    TrashAndShelfAssembly& operator=(const TrashAndShelfAssembly&) = delete;

    // The Trash chip's state over the freedesktop Trash of the home folder; built on first use.
    TrashStateStore& trashStore();
    // The parked paths; built on first use (the start builds it).
    ShelfStore& shelfStore();
    // The taskbar's start: the Trash is followed while its chip shows. Stopped by a suspension or the end.
    void start();
    void stop();
    // What opens a new Finder window the way Finder would: blocking, for the window-action queue, and
    // holding what it uses. Nothing without the file-opening and bounded-wait services.
    std::function<void()> finderWindowOpener();

    // Files dropped on the Trash chip: volumes are ejected, running applications reported as in use, the
    // rest moved to the Trash.
    void dropOnTrash(const std::vector<std::string>& paths);
    // Files dropped on the shelf chip.
    void dropOnShelf(const std::vector<std::string>& paths);

    void paintZoneChip(QPainter& painter, const QRectF& slot, const StripChip& chip, double scale,
                       ColorScheme scheme, const ZoneChipLook& look);
    // The Trash's or the shelf's chip menu; `openShelf` is the shelf chip's "Open Shelf".
    std::optional<MenuModel> zoneChipMenu(const StripChip& chip, std::function<void()> openShelf);

    // The Trash's and the shelf's grids, for the stack pop-up that hosts them; they follow their stores
    // while they show.
    QWidget* makeTrashGridView(const StackPopupGridRequest& request);
    QWidget* makeShelfGridView(const StackPopupGridRequest& request);
    // A grid made here takes a new colour scheme.
    static void recolourGrid(QWidget& grid, ColorScheme scheme);
    // The Trash's pop-up closed: a listing still under way for it is stale.
    void trashPopupDidClose();
    // What a pop-up item's file menu acts with: its "Move to Trash" goes to the Trash the chip shows.
    FileItemMenuBuilder::Services fileItemMenuServices(platform::FileOpener& opener);

private:
    // Fetches the file icons (and, for the shelf, thumbnails) of the pop-up's items on a queue.
    void loadPopupImages(GridPopupView& popup, bool withThumbnails);
    // A shelf item whose file is gone: says so and offers to take it off the shelf.
    void askToRemoveMissingShelfItem(const std::string& path);
    void showPopupMenu(const MenuModel& menu, QPoint global);

    Services services_;
    std::shared_ptr<platform::DispatchQueue> workQueue_;
    std::shared_ptr<FinderNewWindowOpener> finderNewWindowOpener_;
    std::unique_ptr<ShelfStore> shelfStore_;
    std::unique_ptr<TrashStateStore> trashStore_;
    // Read at the first paint and kept: the environment does not change while the program runs, and copying
    // it on every chip paint is not free.
    std::optional<AppearanceOverrides> overrides_;
    QMetaObject::Connection showTrashSubscription_;
    // Last: work that comes back later does nothing once the assembly is going.
    platform::Lifetime lifetime_;
};

} // namespace wrenfold

#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "chips/ClosureMenuItem.h"
#include "folders/FileItemMenu.h"
#include "folders/FolderContentsLoader.h"
#include "folders/FolderGridContent.h"
#include "folders/PinnedFolderStore.h"
#include "folders/StackFolderOpening.h"
#include "platform/Workspace.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QRectF;

namespace wrenfold {

namespace platform {
class AppIcons;
class Clock;
class Completions;
class DirectoryEvents;
class DispatchQueue;
class DispatchQueues;
class FileIcons;
class FileMovingFileSystem;
class FileOpener;
class Scheduler;
class SystemLog;
class UserDefaults;
} // namespace platform
class AppSettingsStore;
class FolderDropper;
class FolderGridPopupView;
class FolderIconResolver;
class FolderPopupPresence;
class PinnedFolderCoverStore;

// The pinned folders with their store: the chips' covers and icons, the folder grid, a folder's opening
// and brief listing, files dropped into a folder, and the folder chip's painting and menu. Everything is made
// on first use; without file pictures there are no covers and no grid. Main thread only.
class PinnedFolderAssembly {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        platform::SystemLog& log;
        platform::Workspace& workspace;
        // Where the pinned folders are kept, and the home a leading "~" of their paths stands for.
        platform::UserDefaults& defaults;
        std::string home;
        const AppSettingsStore& settings;
        // Where dropped files are moved or copied.
        std::shared_ptr<platform::FileMovingFileSystem> fileSystem;
        platform::DirectoryEvents* directoryEvents = nullptr;
        platform::FileIcons* fileIcons = nullptr;
        const platform::AppIcons* appIcons = nullptr;
        platform::FileOpener* fileOpener = nullptr;
        platform::Completions* completions = nullptr;
        // Asks the user for a folder to pin, starting in the given folder; none when cancelled. Without it
        // Qt's folder dialog asks.
        std::function<std::optional<std::string>(const std::string& startFolder)> chooseFolder;
        // What a grid item's file menu acts with; its "Move to Trash" is the Trash chip's.
        std::function<FileItemMenuBuilder::Services(platform::FileOpener&)> fileItemMenu;
    };
    // What a folder's grid is made with by the pop-up that hosts it.
    struct GridRequest {
        // The folder's opening, when the pop-up opened it (none: the grid opens it).
        std::optional<StackFolderOpening> opening;
        FolderGridContent::ShapeRule shape;
        std::function<void()> closePopup;
        std::function<void(const std::filesystem::path&)> openFailed;
        ColorScheme scheme = ColorScheme::light;
    };

    explicit PinnedFolderAssembly(Services services);
    ~PinnedFolderAssembly();
    PinnedFolderAssembly(const PinnedFolderAssembly&) = delete;
    PinnedFolderAssembly& operator=(const PinnedFolderAssembly&) = delete;

    // The pinned folders, their order and their modes; read by the Trash's, the strips' and the pop-ups'
    // menus.
    PinnedFolderStore& store() { return store_; }
    // The pinned folders' covers, kept in step with the pinned folders; nothing without file pictures.
    PinnedFolderCoverStore* coverStore();
    // The file pictures' resolver, made with the covers; none before them or without file pictures.
    const std::shared_ptr<FolderIconResolver>& iconResolver() const { return icons_; }
    // The queue folder icons and thumbnails are fetched on.
    const std::shared_ptr<platform::DispatchQueue>& iconQueue();
    // The grid pop-up content of a pinned folder: opened from the cover's listing when it has one, and a
    // seeded folder stops being unopened. Nothing without the file services.
    std::unique_ptr<FolderGridPopupView> makeGridView(const std::string& path, GridRequest request);
    // A pinned folder about to show its pop-up: its modes and listing, its first icons fetched, and no
    // longer an unopened seed.
    StackFolderOpening open(const std::string& path);
    // A folder listed while the main thread waits briefly; none when that was not enough or it failed.
    std::optional<std::vector<FolderContentsLoader::Entry>> listBriefly(const std::filesystem::path& folder,
                                                                        FolderSortOrder order);
    // Files dropped on a pinned folder's chip: moved or copied into the folder, never overwriting anything.
    void dropInto(const std::string& folder, const std::vector<std::filesystem::path>& items);
    // The chip of the strip entry `entryID` ("folder-" and the folder's path); nothing for another entry.
    void paintChip(QPainter& painter, const QRectF& slot, std::string_view entryID, double scale,
                   ColorScheme scheme, const FolderPopupPresence* presence);
    // `preview` opens the folder's pop-up as a click on its chip does.
    std::optional<MenuModel> chipMenu(std::string_view entryID, std::function<void()> preview = {});
    // "Add Folder…": asks the user for a folder and pins it at the end.
    void addFolderFromUser();

private:
    void makeQueues();

    Services services_;
    // Declared first: everything below reads it.
    PinnedFolderStore store_;
    std::shared_ptr<FolderIconResolver> icons_;
    std::shared_ptr<platform::DispatchQueue> reloadQueue_;
    std::shared_ptr<platform::DispatchQueue> iconQueue_;
    std::unique_ptr<PinnedFolderCoverStore> coverStore_;
    platform::WorkspaceObservation coverIconActivation_;
    std::unique_ptr<FolderDropper> dropper_;
};

} // namespace wrenfold

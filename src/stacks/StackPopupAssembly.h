#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "folders/FileItemMenu.h"
#include "platform/Geometry.h"
#include "platform/Lifetime.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace wrenfold {

namespace platform {
class Accessibility;
class Clock;
class Completions;
class DispatchQueue;
class DispatchQueues;
class Environment;
class FileIcons;
class FileOpener;
class FinderScripting;
class PanelWindowRoles;
class Paths;
class Pointer;
class Scheduler;
class Screens;
class SystemLog;
class Workspace;
} // namespace platform
class AppSettingsStore;
class FolderGridPopupView;
class PinnedFolderAssembly;
class PinnedFolderStore;
class StackPopupCoordinator;
class StackPopupSnapshot;
class VuzeStripView;
struct FinderPreviewReading;
struct StackPopupContentProvider;
struct StackPopupGridRequest;
struct StripChip;
struct StripHostContext;
struct StripItem;

// The strips' stack pop-ups and what they show: each strip's pop-up coordinator, the content provider every
// pop-up draws from (folder grids and fans from the pinned folders, the shelf's and the Trash's grids from
// their owner), the preview of the folder a file-manager window shows, and the off-screen snapshot a
// developer switch asks for. Main thread only.
class StackPopupAssembly {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        platform::SystemLog& log;
        const platform::Environment& environment;
        const platform::Paths& paths;
        platform::Accessibility& accessibility;
        platform::Workspace& workspace;
        AppSettingsStore& settings;
        PinnedFolderStore& folderStore;
        PinnedFolderAssembly& folders;
        // The file manager, asked which folder one of its windows shows.
        std::shared_ptr<platform::FinderScripting> finder;
        platform::FileIcons* fileIcons = nullptr;
        platform::FileOpener* fileOpener = nullptr;
        platform::Completions* completions = nullptr;
        platform::Screens* screens = nullptr;
        platform::Pointer* pointer = nullptr;
        platform::PanelWindowRoles* panelWindowRoles = nullptr;
        // The Trash's and the shelf's grids, and the end of the Trash's pop-up, from their owner.
        std::function<QWidget*(const StackPopupGridRequest&)> makeTrashGrid;
        std::function<QWidget*(const StackPopupGridRequest&)> makeShelfGrid;
        std::function<void()> trashPopupClosed;
        // A shelf or Trash grid, as `makeTrashGrid` or `makeShelfGrid` made it, takes a new colour scheme.
        std::function<void(QWidget& grid, ColorScheme scheme)> recolourZoneGrid;
        // What a pop-up item's file menu acts with.
        std::function<FileItemMenuBuilder::Services(platform::FileOpener&)> fileItemMenu;
    };

    explicit StackPopupAssembly(Services services);
    ~StackPopupAssembly();
    StackPopupAssembly(const StackPopupAssembly&) = delete;
    StackPopupAssembly& operator=(const StackPopupAssembly&) = delete;

    // The off-screen pop-up picture, when its developer switch asks for one; kept until the process ends.
    void runSnapshotIfRequested();
    // The stack pop-ups of one strip, which owns them; they follow the pinned folders and the appearance.
    StackPopupCoordinator* makeStackPopups(const StripHostContext& context);
    // The grid pop-up content of a pinned folder, as a folder pop-up shows it (without its chrome).
    std::unique_ptr<FolderGridPopupView> makeFolderGridView(const std::string& path,
                                                            const StackPopupGridRequest& request);
    // The folder a file-manager window shows, as a pop-up at its chip, once it has been resolved.
    void previewFinderWindow(const StripItem& item, const platform::Rect& anchor,
                             const QPointer<StackPopupCoordinator>& popups);

private:
    StackPopupContentProvider popupContent();

    Services services_;
    std::unique_ptr<StackPopupSnapshot> snapshot_;
    std::shared_ptr<platform::DispatchQueue> finderPreviewQueue_;
    std::shared_ptr<FinderPreviewReading> finderPreview_;
    // Last: the pop-ups' closures do nothing once the assembly is going.
    platform::Lifetime lifetime_;
};

// A press on the Trash or shelf chip of `strip`: its pop-up opens above the chip through the strip's stack
// pop-ups, or the open one closes. Nothing while the strip has not laid the chip out.
void toggleZonePopup(StackPopupCoordinator* popups, const VuzeStripView* strip, const StripChip& chip);

} // namespace wrenfold

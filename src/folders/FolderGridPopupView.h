#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "folders/FileItemMenu.h"
#include "folders/FolderGridContent.h"
#include "folders/FolderModes.h"
#include "folders/FolderPopupModel.h"
#include "platform/Lifetime.h"
#include "platform/ui/ItemPressGesture.h"
#include "platform/ui/Transition.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QMimeData;

namespace wrenfold {

namespace platform {
class Clock;
class DispatchQueue;
class FileOpener;
} // namespace platform
struct MenuModel;
class FolderIconResolver;

// The grid of a folder's pop-up: 128-point cells, one per item and a last one that opens the folder shown in
// the file manager, with what the pop-up's chrome shows around them (the folder's name, a back button below
// the pinned folder, the note "Can’t read this folder" when it cannot be listed). A click opens a file (and
// closes the pop-up) or drills into a folder; a secondary click gives the item's menu. Icons and thumbnails
// come from the resolver's caches and are fetched off the main thread when missing. The widget is as tall as
// all its rows; the chrome shows and scrolls the rows that fit. Main thread only.
class FolderGridPopupView final : public QWidget {
    Q_OBJECT

public:
    struct Services {
        FolderPopupModel::Services model;
        std::shared_ptr<FolderIconResolver> icons;
        // Where icons and thumbnails are fetched.
        std::shared_ptr<platform::DispatchQueue> iconQueue;
        FileItemMenuBuilder::Services menu;
        // Animates changes of the items; none: they jump.
        const platform::Clock* clock = nullptr;
    };
    struct Callbacks {
        // An item or the folder was opened: the pop-up closes.
        std::function<void()> onFileOpened;
        // Nothing took the item or folder: the pop-up stays, and says why.
        std::function<void(const std::filesystem::path&)> onOpenFailed;
        std::function<void(const std::filesystem::path&)> onPinFolder;
        std::function<bool(const std::filesystem::path&)> isFolderPinned;
    };

    FolderGridPopupView(Services services, std::filesystem::path root, FolderSortOrder sortOrder,
                        std::optional<std::vector<FolderContentsLoader::Entry>> initialEntries,
                        FolderGridContent::ShapeRule shape, Callbacks callbacks, ColorScheme scheme,
                        QWidget* parent = nullptr);
    ~FolderGridPopupView() override;

    const FolderGridContent& content() const { return content_; }
    const std::filesystem::path& currentFolder() const;
    const FolderPopupModel& model() const { return *model_; }
    // Whether the grid animates changes of its items (after its first filling): kept cells slide to their
    // new places and new ones fade in over 0.22 s.
    bool animatesGridChanges() const { return animatesGridChanges_; }
    bool isAnimatingGridChange() const { return gridProgress_ < 1; }
    bool hasImage(const std::filesystem::path& path) const;
    // The appearance changed while the pop-up is open: the labels are drawn in the new scheme.
    void setColorScheme(ColorScheme scheme);

    // The pop-up came on screen: list and follow the pinned folder. Leaving stops following it.
    void appear();
    void disappear();
    // After opening `item`: the pop-up closes, or stays when nothing took it.
    void opened(const std::filesystem::path& item, bool tookIt);
    void tap(std::size_t cellIndex);
    void back();
    std::optional<MenuModel> contextMenu(std::size_t cellIndex);
    // What a drag of the cell carries to other programs: the item's location (a text/uri-list); none for
    // the "Open in Finder" cell.
    std::unique_ptr<QMimeData> dragData(std::size_t cellIndex) const;

Q_SIGNALS:
    // The title, note, back button or shape of the grid changed.
    void contentChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void loadCurrentFolder();
    void requestImages();

    Services services_;
    std::filesystem::path root_;
    FolderGridContent::ShapeRule shape_;
    Callbacks callbacks_;
    ColorScheme scheme_;
    std::unique_ptr<FolderPopupModel> model_;
    std::vector<std::filesystem::path> drillStack_;
    FolderGridContent content_;
    bool animatesGridChanges_ = false;
    // A change of the items under way: where the kept cells come from and how far it is.
    std::map<std::filesystem::path, QRectF> cellsFrom_;
    double gridProgress_ = 1;
    std::unique_ptr<platform::ui::Transition> gridTransition_;
    // A primary press on a cell: a release there clicks it, a move away drags its item out.
    platform::ui::ItemPressGesture gesture_;
    std::map<std::filesystem::path, QImage> icons_;
    std::map<std::filesystem::path, QImage> thumbnails_;
    std::set<std::filesystem::path> requested_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold

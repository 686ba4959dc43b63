#include "stacks/FolderGridChrome.h"

#include "folders/FolderGridPopupView.h"
#include "stacks/StackPopupChrome.h"
#include "stacks/StackPopupCoordinator.h"

#include <QPointer>

namespace wrenfold {

StackPopupChrome* makeFolderGridChrome(FolderGridPopupView* grid, const StackPopupGridRequest& request) {
    auto* chrome = new StackPopupChrome(grid, StackPlateMetrics::stack(),
                                        StackPopupAppearance::followsAppearance, request.scheme);
    const QPointer<FolderGridPopupView> weakGrid(grid);
    auto follow = [chrome, weakGrid, shownFolder = grid->currentFolder()]() mutable {
        if (!weakGrid)
            return;
        const auto& content = weakGrid->content();
        chrome->setHeader({.title = content.title, .note = content.note, .showsBack = content.showsBack});
        chrome->setLayout(
            {.columns = content.columns, .visibleRows = content.visibleRows, .scrolls = content.scrolls});
        if (weakGrid->currentFolder() != shownFolder) {
            shownFolder = weakGrid->currentFolder();
            chrome->scrollTo(0);
        }
    };
    follow();
    QObject::connect(grid, &FolderGridPopupView::contentChanged, chrome, follow);
    chrome->onBack = [weakGrid] {
        if (weakGrid)
            weakGrid->back();
    };
    chrome->onContentSizeChange = request.onContentResize;
    return chrome;
}

} // namespace wrenfold

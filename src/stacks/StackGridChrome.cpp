#include "stacks/StackGridChrome.h"

#include "stacks/StackPopupCoordinator.h"

#include <QPointer>

namespace wrenfold {

StackGridChrome makeStackGridChrome(QWidget* grid, const StackPopupGridRequest& request,
                                    std::function<StackGridChromeState()> state, std::function<void()> back) {
    auto* chrome = new StackPopupChrome(grid, StackPlateMetrics::stack(),
                                        StackPopupAppearance::followsAppearance, request.scheme);
    auto follow = [chrome, weakGrid = QPointer<QWidget>(grid), state = std::move(state),
                   shown = std::make_shared<std::optional<std::string>>()] {
        // The grid may go first when its pop-up closes.
        if (!weakGrid)
            return;
        auto now = state();
        chrome->setHeader(std::move(now.header));
        chrome->setLayout(now.layout);
        if (*shown && **shown != now.shown)
            chrome->scrollTo(0);
        *shown = std::move(now.shown);
    };
    follow();
    chrome->onBack = std::move(back);
    chrome->onContentSizeChange = request.onContentResize;
    return {chrome, follow};
}

} // namespace wrenfold

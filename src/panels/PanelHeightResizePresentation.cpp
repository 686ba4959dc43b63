#include "panels/PanelHeightResizePresentation.h"

namespace wrenfold {

void PanelHeightResizePresentation::setActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    Q_EMIT activeChanged();
}

} // namespace wrenfold

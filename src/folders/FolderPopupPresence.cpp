#include "folders/FolderPopupPresence.h"

namespace wrenfold {

void FolderPopupPresence::setState(std::optional<State> state) {
    if (state == state_)
        return;
    state_ = std::move(state);
    Q_EMIT changed();
}

void FolderPopupPresence::setLanding(std::optional<State> landing) {
    if (landing == landing_)
        return;
    landing_ = std::move(landing);
    Q_EMIT changed();
}

void FolderPopupPresence::clearState(int ifSessionID) {
    if (state_ && state_->sessionID == ifSessionID)
        setState(std::nullopt);
}

void FolderPopupPresence::clearLanding(int ifSessionID) {
    if (landing_ && landing_->sessionID == ifSessionID)
        setLanding(std::nullopt);
}

std::optional<FolderChipOpenStyle> FolderPopupPresence::openStyle(const std::string& path) const {
    if (isOpen(path))
        return state_->style;
    if (landing_ && landing_->path == path)
        return landing_->style;
    return std::nullopt;
}

} // namespace wrenfold

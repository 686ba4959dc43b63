#pragma once

#include <QObject>

#include <optional>
#include <string>

namespace wrenfold {

// How a pinned folder's chip is drawn while its pop-up is under way.
enum class FolderChipOpenStyle {
    // Asked for, not shown yet: darkened.
    opening,
    // A grid or fan is on screen: the pile arrow instead of the cover.
    pileArrow,
    // A list is open: darkened, otherwise unchanged.
    dimmedOnly,
    // A fan flies back into the pile: nothing drawn.
    landing,
};

// Which pinned folder has a pop-up open on one display unit, and how its chip looks meanwhile. The pop-up
// code writes it; the strip reads it. Clearing is keyed by session, so a late call of an old pop-up never
// clears a newer one. Paths are compared exactly. Main thread only.
class FolderPopupPresence final : public QObject {
    Q_OBJECT

public:
    struct State {
        std::string path;
        FolderChipOpenStyle style = FolderChipOpenStyle::opening;
        int sessionID = 0;

        bool operator==(const State&) const = default;
    };

    using QObject::QObject;

    const std::optional<State>& state() const { return state_; }
    const std::optional<State>& landing() const { return landing_; }
    void setState(std::optional<State> state);
    void setLanding(std::optional<State> landing);
    void clearState(int ifSessionID);
    void clearLanding(int ifSessionID);

    bool isOpen(const std::string& path) const { return state_ && state_->path == path; }
    // The open pop-up's style for the folder, else its landing fan's, else none.
    std::optional<FolderChipOpenStyle> openStyle(const std::string& path) const;

Q_SIGNALS:
    void changed();

private:
    std::optional<State> state_;
    std::optional<State> landing_;
};

} // namespace wrenfold

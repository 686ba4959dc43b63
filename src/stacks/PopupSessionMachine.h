#pragma once

#include "folders/FolderPopupPresence.h"
#include "platform/Geometry.h"
#include "stacks/StackReopenCooldown.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace wrenfold {

// What a pop-up shows.
struct PopupContent {
    enum class Kind { folder, shelf, trash };
    Kind kind = Kind::folder;
    std::string path; // folders only, as the strip passed it

    static PopupContent folder(std::string path) { return {Kind::folder, std::move(path)}; }
    static PopupContent shelf() { return {Kind::shelf, {}}; }
    static PopupContent trash() { return {Kind::trash, {}}; }
    // The key under which its closing is remembered for the reopen cooldown.
    std::string cooldownKey() const;
    bool operator==(const PopupContent&) const = default;
};

// How a folder pop-up was asked for: a press on its chip, or the folder a file-manager window shows.
enum class FolderPopupOrigin { pinnedFolder, finderWindowPreview };
enum class PopupPresentation { grid, fan, list };

// One opened pop-up of a display unit. Ids strictly increase, so delayed work of a closed pop-up that
// carries its id never touches a newer one.
struct PopupSession {
    int id = 0;
    PopupContent content;
    FolderPopupOrigin origin = FolderPopupOrigin::pinnedFolder;
    PopupPresentation presentation = PopupPresentation::grid;
    platform::Rect anchor;
    bool hasPanel = false;
    // The panel is on screen and opaque; a pop-up that never showed closes without animation.
    bool shown = false;
    bool operator==(const PopupSession&) const = default;
};

namespace PopupEffect {
// Run the opening of the content: list it, choose the presentation, then send `Begin`.
struct Open {
    PopupContent content;
    FolderPopupOrigin origin;
    platform::Rect anchor;
    bool operator==(const Open&) const = default;
};
struct CloseOtherUnits {
    bool operator==(const CloseOtherUnits&) const = default;
};
struct CloseDrawer {
    bool operator==(const CloseDrawer&) const = default;
};
struct InhibitAutoHide {
    bool active;
    bool operator==(const InhibitAutoHide&) const = default;
};
struct SetPresence {
    FolderPopupPresence::State state;
    bool operator==(const SetPresence&) const = default;
};
struct ClearPresence {
    int sessionID;
    bool operator==(const ClearPresence&) const = default;
};
struct SuppressTooltip {
    std::string path;
    bool operator==(const SuppressTooltip&) const = default;
};
struct RestoreTooltip {
    std::string path;
    bool operator==(const RestoreTooltip&) const = default;
};
// The Trash store drops a listing still under way for the pop-up and stops showing it.
struct TrashPopupClosed {
    bool operator==(const TrashPopupClosed&) const = default;
};
struct RemoveEventMonitors {
    bool operator==(const RemoveEventMonitors&) const = default;
};
struct StopFrameTween {
    bool operator==(const StopFrameTween&) const = default;
};
struct CancelListMenu {
    int sessionID;
    bool operator==(const CancelListMenu&) const = default;
};
struct TearDown {
    int sessionID;
    bool operator==(const TearDown&) const = default;
};
// Ignore the mouse, rise above the strip and play the close animation, then send `CloseFinished`; the
// coordinator also sends it after `fallbackDelay` in case the animation never completes.
struct AnimateClose {
    int sessionID;
    PopupPresentation presentation;
    double fallbackDelay;
    bool operator==(const AnimateClose&) const = default;
};
} // namespace PopupEffect

using PopupEffectValue =
    std::variant<PopupEffect::Open, PopupEffect::CloseOtherUnits, PopupEffect::CloseDrawer,
                 PopupEffect::InhibitAutoHide, PopupEffect::SetPresence, PopupEffect::ClearPresence,
                 PopupEffect::SuppressTooltip, PopupEffect::RestoreTooltip, PopupEffect::TrashPopupClosed,
                 PopupEffect::RemoveEventMonitors, PopupEffect::StopFrameTween, PopupEffect::CancelListMenu,
                 PopupEffect::TearDown, PopupEffect::AnimateClose>;
using PopupEffects = std::vector<PopupEffectValue>;

// The pop-up sessions of one display unit: at most one active and one more still closing. A pure reducer:
// each call returns the ordered effects its coordinator performs. Times are media-clock seconds.
class PopupSessionMachine {
public:
    static constexpr double kCloseFallback = 1.0;

    const std::optional<PopupSession>& active() const { return active_; }
    const std::optional<PopupSession>& exiting() const { return exiting_; }

    // A press on a chip: closes its own open pop-up, does nothing just after that pop-up closed, or opens.
    PopupEffects toggle(const PopupContent& content, FolderPopupOrigin origin, const platform::Rect& anchor,
                        double now);
    // The opening has chosen its presentation: the new pop-up becomes the active one, and any other closes.
    PopupEffects begin(const PopupContent& content, FolderPopupOrigin origin, PopupPresentation presentation,
                       const platform::Rect& anchor, double now, bool reduceMotion);
    void panelAttached(int sessionID);
    void panelShown(int sessionID);
    // Closes the active pop-up, animated unless `immediately`, Reduce Motion, or it never showed.
    PopupEffects dismiss(bool immediately, double now, bool reduceMotion);
    // The close animation ended, or its fallback fired.
    PopupEffects closeFinished(int sessionID);
    // The session's panel or display unit went away: it ends now instead of waiting for what cannot come.
    PopupEffects sessionLost(int sessionID, double now);

private:
    PopupSession* session(int id);

    std::optional<PopupSession> active_;
    std::optional<PopupSession> exiting_;
    int counter_ = 0;
    StackReopenCooldown cooldown_;
};

} // namespace wrenfold

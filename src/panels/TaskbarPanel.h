#pragma once

#include "platform/Geometry.h"
#include "platform/PanelWindowRoles.h"
#include "platform/WindowNumber.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace wrenfold {

// A taskbar panel: a real top-level window that is frameless, a tool window that stays on top, takes no
// focus and has a translucent background. It is placed exactly where the program puts it, also partly beyond
// a screen's edge, and the window manager never moves or resizes it. The panel keeps its level, frame (in
// screen coordinates), alpha and click-through state so they can be read back.
//
// The glass variant draws as the active window whatever the real focus, so the glass look never dims.
//
// Its role tells the window manager what it is: a dock is managed (so its reserved band keeps maximized
// windows clear of the strip), every other panel is placed by the program alone, past the window manager.
class TaskbarPanel final : public QWidget {
public:
    enum class Kind { plain, activeAppearance };
    using Role = platform::PanelWindowRole;

    static constexpr int kStandardLevel = 3;

    // `roles` (may be null: nothing is told to the window manager) must outlive the panel.
    TaskbarPanel(Kind kind, QString name, Role role, platform::PanelWindowRoles* roles);
    // A panel that goes keeps nothing reserved.
    ~TaskbarPanel() override;

    Kind kind() const { return kind_; }
    Role role() const { return role_; }
    bool alwaysHasActiveAppearance() const { return kind_ == Kind::activeAppearance; }

    int level() const { return level_; }
    void setLevel(int level) { level_ = level; }

    // `frame` in screen coordinates; `primaryScreenMaxY` flips it into the window system's. With `window`
    // (a frame holding `frame`), the window keeps that frame and the content alone takes `frame` inside it:
    // an animation's frames then cost no window resize each, which the window manager would answer late. A
    // `window` that cuts `frame` short shows the content cut there, where the panel's window must not reach.
    // While the platform has the panel withdrawn, its window takes the last frame set when it comes back.
    void setFrame(const platform::Rect& frame, double primaryScreenMaxY,
                  std::optional<platform::Rect> window = std::nullopt);
    const platform::Rect& frame() const { return frame_; }

    double alpha() const { return alpha_; }
    void setAlpha(double alpha);

    bool ignoresMouseEvents() const { return ignoresMouseEvents_; }
    void setIgnoresMouseEvents(bool ignores);

    // The panel takes clicks only `inset` points inside its edges, where it draws what takes them; clicks on
    // its transparent margins reach the windows under it. None takes them everywhere.
    void setInputInset(std::optional<double> inset);
    std::optional<double> inputInset() const { return inputInset_; }
    // The panel takes clicks only in `area` (rectangles in its content's points, from the content's top
    // left), where it draws what takes them, and clicks elsewhere reach the windows under it; none takes them
    // everywhere; no rectangles: nowhere (a panel that draws a small image over a large window). It comes
    // before an inset.
    void setInputArea(std::optional<std::vector<platform::Rect>> area);

    // The widget the panel shows, filling it; the panel owns it. Replacing it deletes the previous one.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // Tells when the content may draw otherwise: a cut panel shown again at the size and revision it was
    // last cut at keeps that cut instead of rendering its content apart. Without it, every show renders.
    void setContentRevision(std::function<std::uint64_t()> revision) {
        contentRevision_ = std::move(revision);
    }

    // Shows the panel above the other panels without activating it, and takes it off the screen.
    void orderFront();
    void orderOut();
    bool isOrderedIn() const { return isVisible() && !withdrawn_; }

    // The band at the bottom of its display (screen coordinates) that the panel keeps free of other windows
    // while it is ordered in; none reserves nothing. `primaryScreenMaxY` flips it as for `setFrame`.
    void setReservedBand(std::optional<platform::Rect> band, double primaryScreenMaxY);
    // The band the window manager is told now (window-server coordinates): the reserved band while ordered
    // in, else none.
    std::optional<platform::Rect> effectiveReservedBand() const {
        return isOrderedIn() ? reservedBand_ : std::nullopt;
    }

    // The window system's number for the panel; 0 until it has been ordered in once.
    platform::WindowNumber windowNumber() const {
        return static_cast<platform::WindowNumber>(internalWinId());
    }
    // The system's Space collection bits the panel carries (can join all Spaces 1, stationary 16, ...).
    int collectionBehavior() const { return collectionBehavior_; }
    void setCollectionBehavior(int behavior) { collectionBehavior_ = behavior; }

    // Where the display shows no translucency, a window's transparent pixels show black over whatever lies
    // under them; the panel is then cut to the pixels its content draws: before it shows, and after every
    // repaint from the pixels repainted. Where it does, the panel is whole again. Call when that changes; the
    // panel follows on its own after that.
    void followTranslucency();
    // Asks the compositor to blur what lies behind the whole panel, where it offers that: at once, when it is
    // ordered in and after every resize. False stops asking.
    void setBlursBehind(bool blurs);
    bool blursBehind() const { return blursBehind_; }
    // The same for every panel the program shows.
    static void followTranslucencyEverywhere();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Another program (a pager, a key binding of the window manager, any client) may move or resize the
    // panel: it goes back to its own frame, a few times in a row at most, so a window manager that insists
    // on its own place is not fought forever.
    void keepFrame();
    // Where the content stands in the window.
    QRect contentArea() const;
    static constexpr int kMaxPutBacks = 3;
    // Tells the window manager the band in effect when it changed.
    void publishReservedBand();
    void publishBlur();
    // `area`: the window's size in points.
    void publishBlur(QSizeF area);
    bool isCut() const;
    // The cut after a repaint, from the pixels repainted.
    void followRepaint();
    // Tells the window manager where the panel takes clicks, when that changed.
    void publishInputArea();

    Kind kind_;
    Role role_;
    platform::PanelWindowRoles* roles_;
    // In window-server coordinates.
    std::optional<platform::Rect> reservedBand_;
    std::optional<platform::Rect> publishedBand_;
    int level_ = kStandardLevel;
    platform::Rect frame_;
    // The window's frame in the toolkit's coordinates, as last set, and where the content stands in it.
    QRect qtFrame_;
    QRect contentRect_;
    int putBacks_ = 0;
    // Withdrawn by the platform while the toolkit keeps the window shown.
    bool withdrawn_ = false;
    bool putBackPending_ = false;
    double alpha_ = 1;
    bool ignoresMouseEvents_ = false;
    std::optional<double> inputInset_;
    std::optional<std::vector<platform::Rect>> inputArea_;
    // The input area last told and the window it was told for, in the window's pixels; none while it takes
    // clicks everywhere.
    std::optional<std::vector<platform::Rect>> publishedInputArea_;
    platform::WindowNumber inputAreaWindow_ = 0;
    bool blursBehind_ = false;
    int collectionBehavior_ = 337;
    QPointer<QWidget> content_;
    // While cut: the window's pixels shown, and what was repainted since the cut last followed (in points).
    std::optional<QRegion> shape_;
    // The window's size and the content's revision when the cut was last taken.
    QSize shapeSize_;
    std::uint64_t shapeRevision_ = 0;
    // The content's revision at the last repaint.
    std::uint64_t paintedRevision_ = 0;
    std::function<std::uint64_t()> contentRevision_;
    QRegion painted_;
};

} // namespace wrenfold

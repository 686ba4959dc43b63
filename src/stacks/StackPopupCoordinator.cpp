#include "stacks/StackPopupCoordinator.h"

#include "panels/TaskbarPanel.h"
#include "platform/Clock.h"
#include "platform/Pointer.h"
#include "platform/ui/Animation.h"
#include "stacks/StackFanLayout.h"
#include "stacks/StackPopupBackdrop.h"
#include "stacks/StackPopupFanView.h"
#include "stacks/StackPopupListMenu.h"
#include "stacks/StackPopupPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace wrenfold {

using platform::Point;
using platform::Rect;
using platform::Size;
namespace E = PopupEffect;

namespace {

constexpr platform::ui::TimingCurve kOpenCurve{0.25, 0.1, 0.25, 1.0};
// The fan's items fly from a chip of 54 points; a taller strip scales them.
constexpr double kReferenceStripHeight = 54;
constexpr double kFanBaseOffset = 32.5;
constexpr double kChipIcon = 40;
constexpr double kFanOutset = 2;
// A flying fan's clicks are caught from this far below the strip's top.
constexpr double kCatcherInset = 20;
// The share of the height above the strip a fan may take, and what the strip itself keeps.
constexpr double kFanHeightShare = 0.8;
constexpr double kStripMargin = 8;
// A pop-up grows from, and shrinks to, almost nothing.
constexpr double kSmallestGrowth = 0.00001;
// This platform offers no Reduce Motion setting: pop-ups always animate.
constexpr bool kReduceMotion = false;

// Calls its action, once, when the widget it watches is first drawn.
class FirstPaintProbe final : public QObject {
public:
    FirstPaintProbe(QWidget& watched, std::function<void()> onPaint)
        : QObject(&watched), onPaint_(std::move(onPaint)) {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && onPaint_)
            std::exchange(onPaint_, {})();
        return false;
    }

private:
    std::function<void()> onPaint_;
};

// The chip's centre in the panel's own coordinates (y down), never below the panel's bottom edge.
QPointF chipPoint(const Rect& panel, const Rect& anchor) {
    const double dx = anchor.midX() - panel.minX();
    const double dy = std::max(0.0, anchor.midY() - panel.minY());
    return {dx, panel.height() - dy};
}

} // namespace

// What a session put on screen.
struct StackPopupCoordinator::Shown {
    std::unique_ptr<TaskbarPanel> panel;
    QPointer<StackPopupBackdrop> backdrop;
    QPointer<StackPopupFanView> fan;
    std::optional<StackFanLayout> fanLayout;
    Rect fanFlightFrame;
    Rect fanRestFrame;
    // Takes the clicks around a fan while its items fly.
    std::unique_ptr<TaskbarPanel> clickCatcher;
    std::shared_ptr<StackPopupListMenu> listMenu;
    platform::ui::Transition fade;
    platform::TimerHandle closeFallback;
    platform::TimerHandle probeFallback;
    bool revealed = false;
    std::function<void()> cancelMenu;
    double openedAt = 0;

    Shown(platform::Scheduler& scheduler, const platform::Clock& clock) : fade(scheduler, clock) {}
};

StackPopupCoordinator::StackPopupCoordinator(Services services, Host host, StackPopupContentProvider content,
                                             QObject* parent)
    : QObject(parent), services_(services), host_(std::move(host)), content_(std::move(content)),
      log_(services.log, "StackPopup") {
    // The first spare is made once the unit's strip stands.
    const QPointer<StackPopupCoordinator> weak(this);
    services_.scheduler.post([weak] {
        if (weak)
            weak->prepareSparePanel();
    });
}

StackPopupCoordinator::~StackPopupCoordinator() {
    tweenTimer_.cancel();
    // Whatever is still open goes with the unit; the unit's own callbacks are not called any more.
    shown_.clear();
}

double StackPopupCoordinator::now() const {
    return services_.clock.mediaTime();
}

std::optional<platform::Screen> StackPopupCoordinator::screen() const {
    return host_.screen ? host_.screen() : std::nullopt;
}

ColorScheme StackPopupCoordinator::scheme() const {
    return host_.scheme ? host_.scheme() : ColorScheme::light;
}

void StackPopupCoordinator::appearanceChanged() {
    const ColorScheme now = scheme();
    for (const auto& [id, s] : shown_) {
        if (s->backdrop) {
            s->backdrop->setScheme(now);
            if (auto* content = s->backdrop->content(); content && content_.recolourGrid)
                content_.recolourGrid(*content, now);
        }
        if (s->fan)
            s->fan->setDark(now == ColorScheme::dark);
    }
}

StackPopupCoordinator::Shown* StackPopupCoordinator::shown(int sessionID) const {
    const auto it = shown_.find(sessionID);
    return it == shown_.end() ? nullptr : it->second.get();
}

TaskbarPanel* StackPopupCoordinator::activePanel() const {
    const auto& active = machine_.active();
    const auto* s = active ? shown(active->id) : nullptr;
    return s ? s->panel.get() : nullptr;
}

TaskbarPanel* StackPopupCoordinator::exitingPanel() const {
    const auto& exiting = machine_.exiting();
    const auto* s = exiting ? shown(exiting->id) : nullptr;
    return s ? s->panel.get() : nullptr;
}

QWidget* StackPopupCoordinator::activeContent() const {
    const auto& active = machine_.active();
    const auto* s = active ? shown(active->id) : nullptr;
    if (!s)
        return nullptr;
    return s->backdrop ? s->backdrop->content() : static_cast<QWidget*>(s->fan.data());
}

TaskbarPanel* StackPopupCoordinator::activeClickCatcher() const {
    const auto& active = machine_.active();
    const auto* s = active ? shown(active->id) : nullptr;
    return s ? s->clickCatcher.get() : nullptr;
}

void StackPopupCoordinator::toggle(const PopupContent& content, FolderPopupOrigin origin,
                                   const Rect& anchor) {
    perform(machine_.toggle(content, origin, anchor, now()));
}

void StackPopupCoordinator::dismiss(bool immediately) {
    perform(machine_.dismiss(immediately, now(), kReduceMotion));
}

bool StackPopupCoordinator::activeContains(Point point) const {
    const auto& active = machine_.active();
    const auto* s = active ? shown(active->id) : nullptr;
    if (!s || !s->panel)
        return false;
    switch (active->presentation) {
    case PopupPresentation::grid:
        return s->panel->frame()
            .insetBy(stackplacement::kPlateMargin, stackplacement::kPlateMargin)
            .contains(point);
    case PopupPresentation::fan:
        return s->fanLayout && s->fanLayout->itemIndex(point).has_value();
    case PopupPresentation::list:
        return false;
    }
    return false;
}

// ---- Effects

void StackPopupCoordinator::perform(const PopupEffects& effects) {
    for (const auto& effect : effects)
        perform(effect);
}

void StackPopupCoordinator::perform(const PopupEffectValue& effect) {
    std::visit(
        [this](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, E::Open>) {
                open(e.content, e.origin, e.anchor);
            } else if constexpr (std::is_same_v<T, E::CloseOtherUnits>) {
                if (host_.willOpen)
                    host_.willOpen();
            } else if constexpr (std::is_same_v<T, E::CloseDrawer>) {
                // The unit closes its drawer with the other units' pop-ups (willOpen).
            } else if constexpr (std::is_same_v<T, E::InhibitAutoHide>) {
                if (host_.openChanged)
                    host_.openChanged(e.active);
            } else if constexpr (std::is_same_v<T, E::SetPresence>) {
                presence_.setState(e.state);
            } else if constexpr (std::is_same_v<T, E::ClearPresence>) {
                presence_.clearState(e.sessionID);
                // A session that never got a panel or menu has nothing else to end it.
                if (const auto* s = shown(e.sessionID); s && !s->panel && !s->listMenu)
                    shown_.erase(e.sessionID);
            } else if constexpr (std::is_same_v<T, E::SuppressTooltip>) {
                if (host_.folderTooltip)
                    host_.folderTooltip(e.path, true);
            } else if constexpr (std::is_same_v<T, E::RestoreTooltip>) {
                if (host_.folderTooltip)
                    host_.folderTooltip(e.path, false);
            } else if constexpr (std::is_same_v<T, E::TrashPopupClosed>) {
                if (content_.trashPopupClosed)
                    content_.trashPopupClosed();
            } else if constexpr (std::is_same_v<T, E::RemoveEventMonitors>) {
                localMonitor_.reset();
                globalMonitor_.reset();
                if (qApp)
                    qApp->removeEventFilter(this);
            } else if constexpr (std::is_same_v<T, E::StopFrameTween>) {
                tweenTimer_.cancel();
                tween_.reset();
            } else if constexpr (std::is_same_v<T, E::CancelListMenu>) {
                tearDown(e.sessionID);
            } else if constexpr (std::is_same_v<T, E::TearDown>) {
                tearDown(e.sessionID);
            } else if constexpr (std::is_same_v<T, E::AnimateClose>) {
                animateClose(e.sessionID);
                // In case the close animation never completes.
                const QPointer<StackPopupCoordinator> weak(this);
                if (auto* s = shown(e.sessionID))
                    s->closeFallback = services_.scheduler.after(e.fallbackDelay, [weak, id = e.sessionID] {
                        if (weak)
                            weak->perform(weak->machine_.closeFinished(id));
                    });
            }
        },
        effect);
}

// ---- Opening

int StackPopupCoordinator::beginSession(const PopupContent& content, FolderPopupOrigin origin,
                                        PopupPresentation presentation, const Rect& anchor) {
    perform(machine_.begin(content, origin, presentation, anchor, now(), kReduceMotion));
    const int id = machine_.active()->id;
    auto& s = shown_[id];
    s = std::make_unique<Shown>(services_.scheduler, services_.clock);
    s->openedAt = now();
    return id;
}

StackPresentationChoice StackPopupCoordinator::choosePresentation(FolderPopupOrigin origin,
                                                                  const StackFolderOpening& opening) const {
    if (origin == FolderPopupOrigin::finderWindowPreview)
        return StackGridChoice{};
    if (opening.viewMode == FolderViewMode::list)
        return StackListChoice{};
    const auto target = screen();
    if (!opening.listing || !target)
        return StackGridChoice{};
    const double stripHeight = host_.stripHeight ? host_.stripHeight() : kReferenceStripHeight;
    const double top = stackplacement::usableTop(*target);
    const int budget =
        static_cast<int>(kFanHeightShare * (top - target->frame.minY() - (stripHeight + kStripMargin)));
    return StackFanLayout::presentation(opening.viewMode, static_cast<int>(opening.listing->size()), budget);
}

void StackPopupCoordinator::open(const PopupContent& content, FolderPopupOrigin origin, const Rect& anchor) {
    if (content.kind != PopupContent::Kind::folder || !content_.openFolder) {
        openGrid(content, origin, anchor, std::nullopt);
        return;
    }
    const StackFolderOpening opening = content_.openFolder(content.path);
    const auto choice = choosePresentation(origin, opening);
    if (std::holds_alternative<StackListChoice>(choice)) {
        openList(content.path, opening, anchor);
    } else if (const auto* fan = std::get_if<StackFanChoice>(&choice)) {
        openFan(content.path, opening, fan->shown, fan->overflow, anchor);
    } else {
        openGrid(content, origin, anchor, opening);
    }
}

std::unique_ptr<TaskbarPanel> StackPopupCoordinator::takePanel() {
    auto panel = sparePanel_ ? std::move(sparePanel_) : makePanel();
    const QPointer<StackPopupCoordinator> weak(this);
    services_.scheduler.post([weak] {
        if (weak)
            weak->prepareSparePanel();
    });
    return panel;
}

void StackPopupCoordinator::prepareSparePanel() {
    const auto target = screen();
    if (sparePanel_ || !target)
        return;
    auto panel = makePanel();
    panel->setContent(new QWidget);
    panel->setFrame({target->frame.minX(), target->frame.maxY() - 1, 1, 1},
                    host_.primaryScreenMaxY ? host_.primaryScreenMaxY() : 0);
    panel->orderFront();
    sparePanel_ = std::move(panel);
}

std::unique_ptr<TaskbarPanel> StackPopupCoordinator::makePanel() const {
    auto panel = std::make_unique<TaskbarPanel>(
        host_.usesLiquidGlass ? TaskbarPanel::Kind::activeAppearance : TaskbarPanel::Kind::plain,
        QStringLiteral("Wrenfold pop-up"), TaskbarPanel::Role::popupMenu, services_.windowRoles);
    panel->setLevel(TaskbarPanel::kStandardLevel);
    // Transparent until its first frame is drawn, so it never flashes at its old size.
    panel->setAlpha(0);
    return panel;
}

void StackPopupCoordinator::openGrid(const PopupContent& content, FolderPopupOrigin origin,
                                     const Rect& anchor, std::optional<StackFolderOpening> folder) {
    const int id = beginSession(content, origin, PopupPresentation::grid, anchor);
    const auto target = screen();
    if (!target) {
        // Nothing to stand on: the session stays until a closer ends it.
        log_.notice("[popup] no screen for the strip: the pop-up is not shown");
        return;
    }
    QWidget* view = makeGrid(id, content, std::move(folder));
    if (!view) {
        log_.error("[popup] the pop-up's contents could not be made");
        perform(machine_.sessionLost(id, now()));
        return;
    }
    Shown& s = *shown(id);
    s.panel = takePanel();
    machine_.panelAttached(id);
    const Size plate{static_cast<double>(view->width()), static_cast<double>(view->height())};
    auto* backdrop = new StackPopupBackdrop(view, scheme());
    s.backdrop = backdrop;
    s.panel->setContent(backdrop);
    acceptMeasuredPlate(plate);
    setFrame(s, stackplacement::gridFrame(*target, anchor, lastPopupSize_));
    s.panel->orderFront();
    installMonitors(id);
    reveal(id);
}

QWidget* StackPopupCoordinator::makeGrid(int sessionID, const PopupContent& content,
                                         std::optional<StackFolderOpening> folder) {
    const auto target = screen();
    const auto& session = machine_.active();
    if (!content_.makeGrid || !target || !session)
        return nullptr;
    const auto limits = stackplacement::gridLimits(*target, session->anchor);
    const QPointer<StackPopupCoordinator> weak(this);
    return content_.makeGrid(StackPopupGridRequest{.content = content,
                                                   .folder = std::move(folder),
                                                   .gridLimits = limits,
                                                   .scheme = scheme(),
                                                   .closePopup =
                                                       [weak, sessionID] {
                                                           if (weak)
                                                               weak->closeIfCurrent(sessionID);
                                                       },
                                                   .openFailed =
                                                       [weak](const std::filesystem::path& item) {
                                                           if (weak)
                                                               weak->reportOpenFailure(item);
                                                       },
                                                   .onContentResize =
                                                       [weak, sessionID](Size plate) {
                                                           if (weak)
                                                               weak->relayoutGrid(sessionID, plate);
                                                       }});
}

void StackPopupCoordinator::openFan(const std::string& path, const StackFolderOpening& opening,
                                    int shownCount, int overflow, const Rect& anchor) {
    const int id = beginSession(PopupContent::folder(path), FolderPopupOrigin::pinnedFolder,
                                PopupPresentation::fan, anchor);
    std::vector<FolderContentsLoader::Entry> entries;
    if (opening.listing)
        entries.assign(opening.listing->begin(),
                       opening.listing->begin() + std::min<std::size_t>(shownCount, opening.listing->size()));
    auto items = StackPopupFanView::items(entries, overflow);
    const double scale =
        (host_.stripHeight ? host_.stripHeight() : kReferenceStripHeight) / kReferenceStripHeight;
    const Point center{anchor.midX(), anchor.midY()};
    StackFanLayout layout(StackPopupFanView::labelSizes(items), center, kFanBaseOffset * scale);
    // The items rise out of the chip's icon, or out of its cover's layers when it shows a stack.
    const double side = kChipIcon * scale;
    const Rect base{center.x - side / 2, center.y - side / 2, side, side};
    const bool stacked = host_.stackedCover && host_.stackedCover(path);
    std::vector<Rect> piles;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!stacked) {
            piles.push_back(base);
            continue;
        }
        const auto [share, lift] = i == 0   ? std::pair{0.925, -0.05}
                                   : i == 1 ? std::pair{0.85, 0.04}
                                            : std::pair{0.74, 0.13};
        const double pile = share * side;
        piles.push_back({center.x - pile / 2, center.y + lift * side - pile / 2, pile, pile});
    }
    Rect flight = base;
    if (const auto bounds = layout.bounds())
        flight = StackFanLayout::unite(flight, *bounds);
    for (const auto& pile : piles)
        flight = StackFanLayout::unite(flight, pile);
    flight = Rect(std::floor(flight.minX() - kFanOutset), std::floor(flight.minY() - kFanOutset),
                  std::ceil(flight.maxX() + kFanOutset) - std::floor(flight.minX() - kFanOutset),
                  std::ceil(flight.maxY() + kFanOutset) - std::floor(flight.minY() - kFanOutset));
    const double restBottom = std::max(flight.minY(), anchor.maxY());
    const Rect rest{flight.minX(), restBottom, flight.width(), flight.maxY() - restBottom};
    const double catcherBottom = std::max(
        flight.minY(), (host_.stripFrame ? host_.stripFrame().maxY() : anchor.maxY()) - kCatcherInset);
    const Rect catcher{flight.minX(), catcherBottom, flight.width(), flight.maxY() - catcherBottom};

    const QPointer<StackPopupCoordinator> weak(this);
    const std::filesystem::path folder = path;
    StackPopupFanView::Actions actions{
        .activate =
            [weak, id, entries, folder](int index) {
                if (!weak || !weak->machine_.active() || weak->machine_.active()->id != id)
                    return;
                const auto item = index < static_cast<int>(entries.size()) ? entries[index].url : folder;
                if (weak->content_.open && !weak->content_.open(item)) {
                    weak->reportOpenFailure(item);
                    return;
                }
                weak->closeIfCurrent(id);
            },
        .dismiss =
            [weak, id] {
                if (weak)
                    weak->closeIfCurrent(id);
            },
        .menu =
            [weak, id, entries](int index, QPoint global) {
                if (!weak || index >= static_cast<int>(entries.size()) || !weak->content_.itemMenu ||
                    !weak->content_.showItemMenu)
                    return;
                auto menu = weak->content_.itemMenu(entries[index], [weak, id] {
                    if (weak)
                        weak->closeIfCurrent(id);
                });
                auto* s = weak->shown(id);
                if (menu && s && s->fan)
                    weak->content_.showItemMenu(*menu, s->fan, global);
            }};
    Shown& s = *shown(id);
    s.fanLayout = layout;
    s.fanFlightFrame = flight;
    s.fanRestFrame = rest;
    auto* fan = new StackPopupFanView(items, std::move(layout), std::move(piles), flight, std::move(actions),
                                      scheme() == ColorScheme::dark);
    if (content_.icon) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            fan->setIcon(static_cast<int>(i), content_.icon(entries[i].url));
        fan->setIcon(static_cast<int>(entries.size()), content_.icon(folder));
    }
    if (content_.loadFanThumbnails)
        content_.loadFanThumbnails(*fan);
    fan->showOpening(0);
    s.fan = fan;
    s.panel = takePanel();
    machine_.panelAttached(id);
    s.panel->setContent(fan);
    const double primaryMaxY = host_.primaryScreenMaxY ? host_.primaryScreenMaxY() : 0;
    // The items fly over the whole flight frame while the fan takes no clicks; a catcher takes them instead.
    s.panel->setFrame(flight, primaryMaxY);
    s.panel->setIgnoresMouseEvents(true);
    if (catcher.height() > 0) {
        s.clickCatcher = takePanel();
        s.clickCatcher->setContent(new StackPopupClickCatcher([weak, id] {
            if (weak)
                weak->closeIfCurrent(id);
        }));
        s.clickCatcher->setFrame(catcher, primaryMaxY);
        s.clickCatcher->setAlpha(1);
    }
    s.panel->orderFront();
    if (s.clickCatcher)
        s.clickCatcher->orderFront();
    installMonitors(id);
    reveal(id);
}

// The items fly out of the pile; once they rest, the fan takes the mouse.
void StackPopupCoordinator::startFan(int sessionID) {
    auto* s = shown(sessionID);
    if (!s || !s->fan || !s->panel)
        return;
    s->panel->setAlpha(1);
    flyFan(*s, StackPopupFanView::kFlightDuration, &StackPopupFanView::showOpening,
           [sessionID](StackPopupCoordinator& self) { self.makeFanInteractive(sessionID); });
}

void StackPopupCoordinator::flyFan(Shown& s, double duration, void (StackPopupFanView::*show)(double),
                                   std::function<void(StackPopupCoordinator&)> then) {
    const QPointer<StackPopupFanView> fan = s.fan;
    const QPointer<StackPopupCoordinator> weak(this);
    s.fade.start(
        platform::ui::Animation::linear(duration),
        [fan, duration, show](double progress) {
            if (fan)
                (fan.data()->*show)(progress * duration);
        },
        [weak, then = std::move(then)] {
            if (weak)
                weak->services_.scheduler.post([weak, then] {
                    if (weak)
                        then(*weak);
                });
        });
}

void StackPopupCoordinator::makeFanInteractive(int sessionID) {
    const auto& session = machine_.active();
    auto* s = shown(sessionID);
    if (!session || session->id != sessionID || !s || !s->panel || !s->fan)
        return;
    if (s->clickCatcher) {
        s->clickCatcher->orderOut();
        s->clickCatcher.reset();
    }
    showFanFrame(*s, s->fanRestFrame);
    s->panel->setIgnoresMouseEvents(false);
    s->fan->setInteractive(true);
}

// The panel and the fan's box change together, so the items keep their place on screen.
void StackPopupCoordinator::showFanFrame(Shown& s, const Rect& frame) {
    s.panel->setFrame(frame, host_.primaryScreenMaxY ? host_.primaryScreenMaxY() : 0);
    s.fan->setBox(frame);
}

// The items fly back into the pile, landing on the chip's stacked cover when it shows one.
void StackPopupCoordinator::closeFan(int sessionID) {
    auto* s = shown(sessionID);
    const auto& exiting = machine_.exiting();
    if (!s || !s->panel || !s->fan || !exiting || exiting->id != sessionID) {
        perform(machine_.closeFinished(sessionID));
        return;
    }
    if (s->clickCatcher)
        s->clickCatcher->orderOut();
    showFanFrame(*s, s->fanFlightFrame);
    const std::string& path = exiting->content.path;
    const bool landing = host_.stackedCover && host_.stackedCover(path);
    if (landing)
        presence_.setLanding(FolderPopupPresence::State{path, FolderChipOpenStyle::landing, sessionID});
    s->fan->beginClose(landing);
    flyFan(
        *s, StackPopupFanView::kCloseDuration, &StackPopupFanView::showClosing,
        [sessionID](StackPopupCoordinator& self) { self.perform(self.machine_.closeFinished(sessionID)); });
}

void StackPopupCoordinator::openList(const std::string& path, const StackFolderOpening& opening,
                                     const Rect& anchor) {
    const int id = beginSession(PopupContent::folder(path), FolderPopupOrigin::pinnedFolder,
                                PopupPresentation::list, anchor);
    auto menu = content_.listMenu ? content_.listMenu(path, opening) : nullptr;
    if (!menu || !content_.showMenu) {
        log_.error("[popup] the folder's list could not be shown");
        perform(machine_.sessionLost(id, now()));
        return;
    }
    shown(id)->listMenu = std::move(menu);
    // The menu shows on the next turn, once the press that opened it is over.
    const QPointer<StackPopupCoordinator> weak(this);
    services_.scheduler.post([weak, id, anchor] {
        auto* s = weak ? weak->shown(id) : nullptr;
        if (!s || !weak->machine_.active() || weak->machine_.active()->id != id)
            return;
        // The menu hangs from the chip's top middle.
        const double top = weak->host_.primaryScreenMaxY ? weak->host_.primaryScreenMaxY() : 0;
        const QPoint global(static_cast<int>(anchor.midX()), static_cast<int>(top - anchor.maxY()));
        s->cancelMenu = weak->content_.showMenu(*s->listMenu, global, [weak, id] {
            if (weak)
                weak->closeIfCurrent(id);
        });
    });
}

// A pinned folder's pop-up stays transparent until its content is first drawn (or the probe times out), so it
// never shows half made; other pop-ups show on the next turn. Then it fades in from its chip.
void StackPopupCoordinator::reveal(int sessionID) {
    const QPointer<StackPopupCoordinator> weak(this);
    const auto show = [weak, sessionID] {
        if (weak)
            weak->revealNow(sessionID);
    };
    auto* s = shown(sessionID);
    const auto& session = machine_.active();
    QWidget* content = s && s->panel ? s->panel->content() : nullptr;
    if (!content || !session || session->content.kind != PopupContent::Kind::folder ||
        session->origin != FolderPopupOrigin::pinnedFolder) {
        services_.scheduler.post(show);
        return;
    }
    new FirstPaintProbe(*content, [weak, show] {
        if (weak)
            weak->services_.scheduler.post(show);
    });
    s->probeFallback = services_.scheduler.after(kRenderProbeTimeout, show);
}

void StackPopupCoordinator::revealNow(int sessionID) {
    auto* s = shown(sessionID);
    if (!s || !s->panel || s->revealed || !machine_.active() || machine_.active()->id != sessionID)
        return;
    s->revealed = true;
    s->probeFallback.cancel();
    machine_.panelShown(sessionID);
    const auto& session = *machine_.active();
    if (session.content.kind == PopupContent::Kind::folder &&
        session.origin == FolderPopupOrigin::pinnedFolder) {
        presence_.setState(
            FolderPopupPresence::State{session.content.path, FolderChipOpenStyle::pileArrow, sessionID});
        if (host_.folderTooltip)
            host_.folderTooltip(session.content.path, true);
    }
    s->openedAt = now();
    if (s->fan) {
        startFan(sessionID);
        return;
    }
    TaskbarPanel* panel = s->panel.get();
    // A grid grows out of its chip as it fades in.
    const QPointer<StackPopupBackdrop> backdrop = s->backdrop;
    const QPointF origin = chipPoint(panel->frame(), session.anchor);
    s->fade.start(platform::ui::Animation::timed(kOpenDuration, kOpenCurve),
                  [panel, backdrop, origin](double progress) {
                      panel->setAlpha(progress);
                      if (backdrop)
                          backdrop->setGrowth(std::max(progress, kSmallestGrowth), origin);
                  });
}

// ---- Placement

void StackPopupCoordinator::setFrame(Shown& s, const Rect& frame) {
    lastTargetFrame_ = frame;
    s.panel->setFrame(frame, host_.primaryScreenMaxY ? host_.primaryScreenMaxY() : 0);
    if (!s.backdrop)
        return;
    const auto& session = machine_.active();
    s.backdrop->setPlateSize(
        {frame.width() - 2 * StackPopupBackdrop::kMargin,
         frame.height() - 2 * StackPopupBackdrop::kMargin - StackPopupBackdrop::kArrowStrip});
    if (session)
        s.backdrop->setArrowOffset(PopupFrameTween::arrowOffset(session->anchor, frame));
    // The window reaches past the plate, over the chips below it: those clicks are theirs.
    s.panel->setInputArea(s.backdrop->inputArea());
}

void StackPopupCoordinator::relayoutGrid(int sessionID, std::optional<Size> plate) {
    const auto& session = machine_.active();
    auto* s = shown(sessionID);
    const auto target = screen();
    if (!session || session->id != sessionID || session->presentation != PopupPresentation::grid || !s ||
        !s->panel || !target)
        return;
    const bool late = now() - s->openedAt > kLateThreshold;
    if (plate)
        lastPopupSize_ = StackPopupBackdrop::panelSize(*plate);
    const Rect frame = stackplacement::gridFrame(*target, session->anchor, lastPopupSize_);
    const bool running = tweenTimer_.isActive();
    if (!running && !late) {
        setFrame(*s, frame);
        return;
    }
    if (running)
        tweenTo(*s, frame, PopupFrameTween::kContentCurve, PopupFrameTween::kContentDuration);
    else
        tweenTo(*s, frame, platform::ui::TimingCurve::easeInOut(), PopupFrameTween::kLateDuration);
}

void StackPopupCoordinator::tweenTo(Shown& s, const Rect& frame, const platform::ui::TimingCurve& curve,
                                    double duration) {
    const auto& session = machine_.active();
    const auto target = screen();
    if (!session || !target)
        return;
    tween_ = PopupFrameTween::begin({.start = s.panel->frame(),
                                     .target = frame,
                                     .anchor = session->anchor,
                                     .screen = target->frame,
                                     .curve = curve,
                                     .duration = duration,
                                     .startTime = now()});
    if (!tween_) {
        tweenTimer_.cancel();
        setFrame(s, frame);
        return;
    }
    if (!tweenTimer_.isActive())
        tweenTimer_ =
            services_.scheduler.every(platform::ui::Transition::kFrameInterval, [this] { stepTween(); });
}

void StackPopupCoordinator::acceptMeasuredPlate(Size plate) {
    const Size measured = StackPopupBackdrop::panelSize(plate);
    if (measured.width >= stackplacement::kMinimumContentSize.width &&
        measured.height >= stackplacement::kMinimumContentSize.height)
        lastPopupSize_ = measured;
}

void StackPopupCoordinator::pinnedFoldersChanged(const std::vector<std::string>& paths) {
    const auto& session = machine_.active();
    if (session && session->content.kind == PopupContent::Kind::folder &&
        std::ranges::find(paths, session->content.path) == paths.end())
        dismiss(false);
}

void StackPopupCoordinator::refreshActiveFolder() {
    const auto session = machine_.active();
    if (!session || session->content.kind != PopupContent::Kind::folder ||
        session->presentation == PopupPresentation::list || !content_.openFolder)
        return;
    StackFolderOpening opening = content_.openFolder(session->content.path);
    const bool staysGrid =
        session->presentation == PopupPresentation::grid &&
        std::holds_alternative<StackGridChoice>(choosePresentation(session->origin, opening));
    if (!staysGrid) {
        dismiss(true);
        open(session->content, session->origin, session->anchor);
        return;
    }
    auto* s = shown(session->id);
    const auto target = screen();
    if (!s || !s->backdrop || !target)
        return;
    QWidget* view = makeGrid(session->id, session->content, std::move(opening));
    if (!view)
        return;
    const Size plate{static_cast<double>(view->width()), static_cast<double>(view->height())};
    s->backdrop->setContent(view);
    acceptMeasuredPlate(plate);
    tweenTo(*s, stackplacement::gridFrame(*target, session->anchor, lastPopupSize_),
            PopupFrameTween::kContentCurve, PopupFrameTween::kContentDuration);
}

void StackPopupCoordinator::stepTween() {
    const auto& session = machine_.active();
    auto* s = session ? shown(session->id) : nullptr;
    if (!tween_ || !s || !s->panel) {
        tweenTimer_.cancel();
        return;
    }
    setFrame(*s, tween_->frameAt(now()));
    if (tween_->finished(now())) {
        tweenTimer_.cancel();
        tween_.reset();
    }
}

// ---- Closing

void StackPopupCoordinator::installMonitors(int sessionID) {
    localMonitor_.reset();
    globalMonitor_.reset();
    if (!services_.pointer)
        return;
    const QPointer<StackPopupCoordinator> weak(this);
    const auto handler = [weak, sessionID](const platform::PointerEvent& event) {
        if (weak && weak->machine_.active() && weak->machine_.active()->id == sessionID)
            weak->mouseDown(event);
    };
    localMonitor_ = services_.pointer->addMonitor(platform::PointerMonitorScope::local, handler);
    globalMonitor_ = services_.pointer->addMonitor(platform::PointerMonitorScope::global, handler);
    // An item's menu belongs to the pop-up: while it shows, presses and Escape are its own.
    if (qApp)
        qApp->installEventFilter(this);
}

bool StackPopupCoordinator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide)
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->windowType() == Qt::Popup)
            menuClosedAt_ = now();
    return QObject::eventFilter(watched, event);
}

bool StackPopupCoordinator::menuTakes() const {
    return QApplication::activePopupWidget() || (menuClosedAt_ && now() - *menuClosedAt_ < kMenuAfterglow);
}

void StackPopupCoordinator::mouseDown(const platform::PointerEvent& event) {
    using Kind = platform::PointerEventKind;
    if ((event.kind == Kind::escapeKey || event.kind == Kind::leftDown || event.kind == Kind::rightDown) &&
        menuTakes())
        return;
    if (event.kind == Kind::escapeKey) {
        dismiss(false);
        return;
    }
    if (event.kind != Kind::leftDown && event.kind != Kind::rightDown)
        return;
    if (activeContains(event.location))
        return;
    // A plain click on the pop-up's own chip is left to the chip, which closes it by its toggle.
    if (event.kind == Kind::leftDown &&
        machine_.active()->anchor.insetBy(-kAnchorSlack, -kAnchorSlack).contains(event.location))
        return;
    dismiss(false);
}

void StackPopupCoordinator::reportOpenFailure(const std::filesystem::path& item) const {
    log_.error("[popup] nothing could open {}; the pop-up stays", {platform::priv(item.string())});
}

void StackPopupCoordinator::closeIfCurrent(int sessionID) {
    if (machine_.active() && machine_.active()->id == sessionID)
        dismiss(false);
}

void StackPopupCoordinator::animateClose(int sessionID) {
    auto* s = shown(sessionID);
    if (!s || !s->panel) {
        perform(machine_.closeFinished(sessionID));
        return;
    }
    TaskbarPanel* panel = s->panel.get();
    panel->setIgnoresMouseEvents(true);
    // The closing pop-up shrinks over the strip, not behind it.
    const int strip = host_.stripLevel ? host_.stripLevel() : TaskbarPanel::kStandardLevel;
    panel->setLevel(std::max(TaskbarPanel::kStandardLevel, strip) + 1);
    panel->orderFront();
    if (s->fan) {
        closeFan(sessionID);
        return;
    }
    const double from = panel->alpha();
    const QPointer<StackPopupBackdrop> backdrop = s->backdrop;
    // A closing grid shrinks back into its chip from wherever its opening stands.
    const double grownFrom = backdrop ? backdrop->growth() : 1;
    const auto& exiting = machine_.exiting();
    const QPointF origin = chipPoint(panel->frame(), exiting ? exiting->anchor : panel->frame());
    const QPointer<StackPopupCoordinator> weak(this);
    s->fade.start(
        platform::ui::Animation::timed(kOpenDuration, kOpenCurve),
        [panel, from, backdrop, grownFrom, origin](double progress) {
            panel->setAlpha(from + (kCloseOpacity - from) * progress);
            if (backdrop)
                backdrop->setGrowth(grownFrom + (kSmallestGrowth - grownFrom) * progress, origin);
        },
        [weak, sessionID] {
            if (weak)
                weak->perform(weak->machine_.closeFinished(sessionID));
        });
}

void StackPopupCoordinator::tearDown(int sessionID) {
    const auto it = shown_.find(sessionID);
    if (it == shown_.end())
        return;
    // Taken out first: closing a menu may call back into the coordinator.
    auto s = std::move(it->second);
    shown_.erase(it);
    presence_.clearLanding(sessionID);
    if (s->cancelMenu)
        s->cancelMenu();
    if (s->panel) {
        s->panel->orderOut();
        s->panel->setContent(nullptr);
    }
    if (s->clickCatcher)
        s->clickCatcher->orderOut();
}

} // namespace wrenfold

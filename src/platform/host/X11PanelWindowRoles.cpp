#include "platform/host/X11PanelWindowRoles.h"

#include "platform/host/X11DockBands.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace wrenfold::platform {

namespace {

enum Atom : std::size_t {
    windowType,
    typeDock,
    typePopupMenu,
    typeTooltip,
    typeDnd,
    typeUtility,
    state,
    stateSticky,
    stateAbove,
    stateSkipTaskbar,
    stateSkipPager,
    stateStaysOnTop,
    desktop,
    strut,
    strutPartial,
    clientList,
    workArea,
    supported,
    blurRegion,
    wmState,
    // The screen whose root the panels use.
    compositorSelection,
    atomCount,
};

constexpr std::array<std::string_view, atomCount> kAtomNames{
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_WINDOW_TYPE_DND",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_STATE",
    "_NET_WM_STATE_STICKY",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_STATE_STAYS_ON_TOP",
    "_NET_WM_DESKTOP",
    "_NET_WM_STRUT",
    "_NET_WM_STRUT_PARTIAL",
    "_NET_CLIENT_LIST",
    "_NET_WORKAREA",
    "_NET_SUPPORTED",
    "_KDE_NET_WM_BLUR_BEHIND_REGION",
    "WM_STATE",
    "_NET_WM_CM_S0",
};

// On every desktop.
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;

} // namespace

struct X11PanelWindowRoles::Connection {
    xcb_connection_t* connection;
    xcb_window_t root;
    std::uint16_t rootHeight;
    double scale;
    std::array<xcb_atom_t, atomCount> atoms{};

    // The window's current states, so the ones the toolkit set stay.
    std::vector<xcb_atom_t> states(xcb_window_t window) const {
        return propertyWords(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, atoms[state], XCB_ATOM_ATOM, 0, 64),
            nullptr));
    }

    void setCardinals(xcb_window_t window, Atom name, const std::vector<std::uint32_t>& values) const {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms[name], XCB_ATOM_CARDINAL, 32,
                            static_cast<std::uint32_t>(values.size()), values.data());
    }
    void setAtoms(xcb_window_t window, Atom name, const std::vector<xcb_atom_t>& values) const {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms[name], XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(values.size()), values.data());
    }
};

class X11PanelWindowRoles::CompositorWatch final : public QAbstractNativeEventFilter {
public:
    // The owner is asked here and its answer taken by `settle`, so other requests can wait for the server
    // with it. The XFixes version was asked with the atoms.
    explicit CompositorWatch(const Connection& x)
        : connection_(x.connection), selection_(x.atoms[compositorSelection]),
          owner_(xcb_get_selection_owner(x.connection, selection_)) {
        const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(x.connection, &xcb_xfixes_id);
        if (!xfixes || !xfixes->present || selection_ == XCB_ATOM_NONE)
            return;
        notifyType_ = static_cast<std::uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
        xcb_xfixes_select_selection_input(x.connection, x.root, selection_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(x.connection);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~CompositorWatch() override {
        if (notifyType_ && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    CompositorWatch(const CompositorWatch&) = delete;
    CompositorWatch& operator=(const CompositorWatch&) = delete;

    void settle() {
        if (!owner_)
            return;
        auto* ownerReply =
            xcb_get_selection_owner_reply(connection_, *std::exchange(owner_, std::nullopt), nullptr);
        owned_ = ownerReply && ownerReply->owner != XCB_NONE;
        std::free(ownerReply);
    }
    bool owned() const { return owned_; }
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != notifyType_)
            return false;
        const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
        if (notify->selection != selection_)
            return false;
        const bool owned =
            notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify->owner != XCB_NONE;
        if (owned != owned_) {
            owned_ = owned;
            if (changed_)
                changed_();
        }
        return false;
    }

private:
    xcb_connection_t* connection_;
    xcb_atom_t selection_ = XCB_ATOM_NONE;
    std::optional<xcb_get_selection_owner_cookie_t> owner_;
    std::uint8_t notifyType_ = 0;
    bool owned_ = false;
    std::function<void()> changed_;
};

// The toolkit answers some events on its windows with a round trip to the server: a change of their window
// manager states with reading them back, a configure event with asking where the window stands. A dock's
// states never make it minimized, maximized or full screen, and a configure event that repeats the last of
// its kind tells nothing new; these are kept from the toolkit, so a dock mapped and withdrawn in quick
// succession (the strip around a window flipping in and out of full screen) never has the main thread wait on
// the server.
class X11PanelWindowRoles::DockEvents final : public QAbstractNativeEventFilter {
public:
    DockEvents(const Connection& x, const std::map<WindowNumber, std::vector<std::uint32_t>>& docks)
        : x_(x), docks_(docks) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~DockEvents() override {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    DockEvents(const DockEvents&) = delete;
    DockEvents& operator=(const DockEvents&) = delete;

    void forget(xcb_window_t window) { seen_.erase(window); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7F) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            return docks_.contains(notify->window) &&
                   (notify->atom == x_.atoms[state] || notify->atom == x_.atoms[wmState]);
        }
        case XCB_REPARENT_NOTIFY: {
            const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            if (reparent->event == reparent->window && docks_.contains(reparent->window))
                seen_[reparent->window].framed = reparent->parent != x_.root;
            return false;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (configure->event != configure->window || !docks_.contains(configure->window))
                return false;
            Seen& seen = seen_[configure->window];
            const Geometry geometry{configure->x, configure->y, configure->width, configure->height};
            // Sent by the window manager: where the window stands on the root. From the server: where it
            // stands in the window manager's frame, which the toolkit asks the server to turn into the
            // root's; the frame's own moves come as the window manager's.
            const bool told = (event->response_type & 0x80) != 0;
            auto& last = told ? seen.told : seen.inFrame;
            const bool repeats = last == geometry && (told || seen.framed);
            last = geometry;
            return repeats;
        }
        default:
            return false;
        }
    }

private:
    using Geometry = std::array<int, 4>;
    struct Seen {
        bool framed = false;
        std::optional<Geometry> told;
        std::optional<Geometry> inFrame;
    };
    const Connection& x_;
    const std::map<WindowNumber, std::vector<std::uint32_t>>& docks_;
    std::map<xcb_window_t, Seen> seen_;
};

// The bottom struts of the other docks, read again whenever the window manager publishes a new work area
// (which it does when a dock comes, goes or changes its struts), and a new client's when it is listed. Only
// the first reading waits for the server; later ones take their replies as they come, polled on the main
// thread, which never waits for them.
class X11PanelWindowRoles::DockBandsWatch final : public QAbstractNativeEventFilter {
public:
    DockBandsWatch(const Connection& x, const std::set<WindowNumber>& own)
        : x_(x), reads_(x.connection, x.root, x.rootHeight, x.scale,
                        {.clientList = x.atoms[clientList],
                         .strut = x.atoms[strut],
                         .strutPartial = x.atoms[strutPartial]},
                        own) {
        // The first reading runs on a thread of its own: started with the toolkit, it waits for the server
        // while the desktop's own first reading does, not after it. Nothing else touches the reading (or the
        // taskbar's own windows it skips) until it is taken.
        first_ = std::async(std::launch::async, [this, &x] {
            selectRootProperties(x);
            return reads_.wait();
        });
        // A reading's replies come within a round trip: looked for at this pace until all are in.
        poll_.setInterval(kPollInterval);
        QObject::connect(&poll_, &QTimer::timeout, [this] { take(); });
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~DockBandsWatch() override {
        settle();
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    DockBandsWatch(const DockBandsWatch&) = delete;
    DockBandsWatch& operator=(const DockBandsWatch&) = delete;

    const std::vector<Rect>& bands() {
        settle();
        return bands_;
    }
    // Waits for the first reading, if it is still under way.
    void settle() {
        if (first_.valid())
            bands_ = first_.get();
    }
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }
    // Runs on each change of the root's `_NET_SUPPORTED` or of the compositor's blur announcement, and with
    // each window of this connection destroyed.
    void onBlurOfferChange(std::function<void()> changed) { blurOfferChanged_ = std::move(changed); }
    void onWindowDestroyed(std::function<void(xcb_window_t)> destroyed) { destroyed_ = std::move(destroyed); }
    // The taskbar's own windows changed: what counts as another dock's is read again.
    void refresh(X11DockBands::Clients clients = X11DockBands::Clients::everyone) {
        settle();
        reads_.request(clients);
        take();
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) == XCB_DESTROY_NOTIFY) {
            if (destroyed_)
                destroyed_(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
            return false;
        }
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window != x_.root)
            return false;
        if (notify->atom == x_.atoms[workArea])
            refresh();
        // A window manager may publish the work area a new dock changes before it lists the dock: its
        // struts are read once it is listed.
        else if (notify->atom == x_.atoms[clientList])
            refresh(X11DockBands::Clients::newcomers);
        else if ((notify->atom == x_.atoms[supported] || notify->atom == x_.atoms[blurRegion]) &&
                 blurOfferChanged_)
            blurOfferChanged_();
        return false;
    }

private:
    static constexpr std::chrono::milliseconds kPollInterval{2};

    // Added to the root's events this connection already selects, which the toolkit's own need; not asked
    // again when the toolkit selects it already, as each change has the server walk every window.
    static void selectRootProperties(const Connection& x) {
        auto* attributes = xcb_get_window_attributes_reply(
            x.connection, xcb_get_window_attributes(x.connection, x.root), nullptr);
        const std::uint32_t selected = attributes ? attributes->your_event_mask : 0U;
        std::free(attributes);
        if (!(selected & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
            const std::uint32_t mask = selected | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(x.connection, x.root, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(x.connection);
        }
    }

    // The reading's result once all its replies are in; a change is told.
    void take() {
        auto fresh = reads_.collect();
        if (!fresh) {
            if (reads_.isReading() && !poll_.isActive())
                poll_.start();
            return;
        }
        poll_.stop();
        if (*fresh == bands_)
            return;
        bands_ = std::move(*fresh);
        if (changed_)
            changed_();
    }

    const Connection& x_;
    X11DockBands reads_;
    std::future<std::vector<Rect>> first_;
    QTimer poll_;
    std::vector<Rect> bands_;
    std::function<void()> changed_;
    std::function<void()> blurOfferChanged_;
    std::function<void(xcb_window_t)> destroyed_;
};

std::unique_ptr<X11PanelWindowRoles> X11PanelWindowRoles::forApplication() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    auto made = std::make_unique<Connection>();
    made->connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(made->connection)).data;
    if (!screen)
        return nullptr;
    made->root = screen->root;
    made->rootHeight = screen->height_in_pixels;
    made->scale = qGuiApp->devicePixelRatio();
    // One wait for the server: the atoms, with the XFixes version the compositor's watch needs.
    std::array<xcb_intern_atom_cookie_t, atomCount> cookies{};
    for (std::size_t i = 0; i < atomCount; ++i)
        cookies[i] = xcb_intern_atom(made->connection, 0, static_cast<std::uint16_t>(kAtomNames[i].size()),
                                     kAtomNames[i].data());
    const auto xfixesVersion =
        xcb_xfixes_query_version(made->connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION);
    for (std::size_t i = 0; i < atomCount; ++i) {
        auto* reply = xcb_intern_atom_reply(made->connection, cookies[i], nullptr);
        made->atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
    }
    std::free(xcb_xfixes_query_version_reply(made->connection, xfixesVersion, nullptr));
    return std::unique_ptr<X11PanelWindowRoles>(new X11PanelWindowRoles(std::move(made)));
}

X11PanelWindowRoles::X11PanelWindowRoles(std::unique_ptr<Connection> connection)
    : x_(std::move(connection)), compositor_(std::make_unique<CompositorWatch>(*x_)),
      dockBands_(std::make_unique<DockBandsWatch>(*x_, own_)),
      dockEvents_(std::make_unique<DockEvents>(*x_, dockStates_)) {
    // The compositor's owner comes in with the blur's offer: one wait.
    blurOffered_ = compositorBlurs();
    compositor_->settle();
    // A compositor that starts or stops offering its blur after the taskbar: the windows that asked for it
    // get their region, or lose it so that none stays behind where nothing blurs.
    dockBands_->onBlurOfferChange([this] {
        const bool offered = compositorBlurs();
        if (offered == blurOffered_)
            return;
        blurOffered_ = offered;
        for (const auto& [window, area] : blurAsked_)
            publishBlur(window, area);
        xcb_flush(x_->connection);
    });
    dockBands_->onWindowDestroyed([this](xcb_window_t window) {
        blurAsked_.erase(window);
        dockStates_.erase(window);
        dockEvents_->forget(window);
    });
}

X11PanelWindowRoles::~X11PanelWindowRoles() = default;

bool X11PanelWindowRoles::compositorBlurs() const {
    if (x_->atoms[blurRegion] == XCB_ATOM_NONE)
        return false;
    // The window manager lists the blur among what it supports, or the compositor announces it with a
    // property of that name on the root window (as KWin's blur effect does).
    // Both asked before either is waited for.
    const auto supportedCookie =
        xcb_get_property(x_->connection, 0, x_->root, x_->atoms[supported], XCB_ATOM_ATOM, 0, 4096);
    const auto announcedCookie =
        xcb_get_property(x_->connection, 0, x_->root, x_->atoms[blurRegion], XCB_GET_PROPERTY_TYPE_ANY, 0, 1);
    bool listed = false;
    auto* reply = xcb_get_property_reply(x_->connection, supportedCookie, nullptr);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        listed = std::find(data, data + xcb_get_property_value_length(reply) / 4, x_->atoms[blurRegion]) !=
                 data + xcb_get_property_value_length(reply) / 4;
    }
    std::free(reply);
    if (listed) {
        xcb_discard_reply(x_->connection, announcedCookie.sequence);
        return true;
    }
    auto* announced = xcb_get_property_reply(x_->connection, announcedCookie, nullptr);
    const bool present = announced && announced->type != XCB_ATOM_NONE;
    std::free(announced);
    return present;
}

bool X11PanelWindowRoles::blurBehind(WindowNumber window, std::optional<Rect> area) {
    if (!area) {
        blurAsked_.erase(window);
        xcb_delete_property(x_->connection, window, x_->atoms[blurRegion]);
        xcb_flush(x_->connection);
        return true;
    }
    blurAsked_.insert_or_assign(window, *area);
    publishBlur(window, *area);
    xcb_flush(x_->connection);
    return blurOffered_;
}

void X11PanelWindowRoles::publishBlur(WindowNumber window, const Rect& area) const {
    if (!blurOffered_) {
        xcb_delete_property(x_->connection, window, x_->atoms[blurRegion]);
        return;
    }
    const auto whole = [](double value) {
        return static_cast<std::uint32_t>(std::max(0.0, std::round(value)));
    };
    x_->setCardinals(window, blurRegion,
                     {whole(area.minX()), whole(area.minY()), whole(area.width()), whole(area.height())});
}

bool X11PanelWindowRoles::showsTranslucency() const {
    return compositor_->owned();
}

void X11PanelWindowRoles::onTranslucencyChange(std::function<void()> changed) {
    compositor_->onChange(std::move(changed));
}

std::vector<Rect> X11PanelWindowRoles::otherBottomBands() const {
    return dockBands_->bands();
}

void X11PanelWindowRoles::onOtherBottomBandsChange(std::function<void()> changed) {
    dockBands_->onChange(std::move(changed));
}

void X11PanelWindowRoles::cutWindow(WindowNumber window, const std::optional<std::vector<Rect>>& shown) {
    setShape(XCB_SHAPE_SK_BOUNDING, window, shown);
}

void X11PanelWindowRoles::limitInput(WindowNumber window, const std::optional<std::vector<Rect>>& area) {
    setShape(XCB_SHAPE_SK_INPUT, window, area);
}

void X11PanelWindowRoles::setShape(std::uint8_t kind, WindowNumber window,
                                   const std::optional<std::vector<Rect>>& rects) {
    if (!rects) {
        xcb_shape_mask(x_->connection, XCB_SHAPE_SO_SET, kind, window, 0, 0, XCB_PIXMAP_NONE);
    } else {
        std::vector<xcb_rectangle_t> rectangles;
        rectangles.reserve(rects->size());
        for (const Rect& rect : *rects)
            rectangles.push_back(
                {static_cast<std::int16_t>(rect.minX()), static_cast<std::int16_t>(rect.minY()),
                 static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height())});
        xcb_shape_rectangles(x_->connection, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0,
                             static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    }
    xcb_flush(x_->connection);
}

void X11PanelWindowRoles::assign(WindowNumber window, PanelWindowRole role) {
    dockBands_->settle();
    if (own_.insert(window).second && role == PanelWindowRole::dock)
        dockBands_->refresh();
    const auto type = [&] {
        switch (role) {
        case PanelWindowRole::dock:
            return typeDock;
        case PanelWindowRole::popupMenu:
            return typePopupMenu;
        case PanelWindowRole::tooltip:
            return typeTooltip;
        case PanelWindowRole::dragCarrier:
            return typeDnd;
        case PanelWindowRole::drawer:
            return typeUtility;
        }
        return typeUtility;
    }();
    x_->setAtoms(window, windowType, {x_->atoms[type]});
    if (role == PanelWindowRole::dock) {
        auto found = dockStates_.find(window);
        if (found == dockStates_.end()) {
            // The ones the toolkit set on the new window stay. Read once: the window manager erases them at
            // each withdrawal, so they are written again from here before each map.
            auto states = x_->states(window);
            // The toolkit's own for a window that stays on top comes with them, so a map of ours gives the
            // window manager the same states as the toolkit's show.
            for (const Atom wanted :
                 {stateSticky, stateAbove, stateSkipTaskbar, stateSkipPager, stateStaysOnTop}) {
                if (std::ranges::find(states, x_->atoms[wanted]) == states.end())
                    states.push_back(x_->atoms[wanted]);
            }
            found = dockStates_.emplace(window, std::move(states)).first;
        }
        publishDockStates(window, found->second);
    } else {
        dockStates_.erase(window);
    }
    xcb_flush(x_->connection);
}

void X11PanelWindowRoles::publishDockStates(WindowNumber window,
                                            const std::vector<std::uint32_t>& states) const {
    // Set before mapping: the window manager reads them when it takes the window on.
    x_->setAtoms(window, state, states);
    x_->setCardinals(window, desktop, {kAllDesktops});
}

bool X11PanelWindowRoles::orderWindow(WindowNumber window, bool shown) {
    // Only a dock's: the toolkit's show of it waits for the server twice (its states read back, then a sync),
    // which a strip hidden and shown by a window flipping in and out of full screen pays at each flip.
    const auto found = dockStates_.find(window);
    if (found == dockStates_.end())
        return false;
    if (shown) {
        publishDockStates(window, found->second);
        xcb_map_window(x_->connection, window);
    } else {
        xcb_unmap_window(x_->connection, window);
        // The withdrawal told to the window manager as the toolkit does (ICCCM 4.1.4), also where it
        // reparented the window.
        xcb_unmap_notify_event_t withdrawn{};
        withdrawn.response_type = XCB_UNMAP_NOTIFY;
        withdrawn.event = x_->root;
        withdrawn.window = window;
        withdrawn.from_configure = 0;
        std::array<char, 32> event{};
        std::memcpy(event.data(), &withdrawn, sizeof withdrawn);
        xcb_send_event(x_->connection, 0, x_->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       event.data());
    }
    xcb_flush(x_->connection);
    return true;
}

void X11PanelWindowRoles::reserveBottomBand(WindowNumber window, std::optional<Rect> band) {
    if (!band) {
        xcb_delete_property(x_->connection, window, x_->atoms[strutPartial]);
        xcb_delete_property(x_->connection, window, x_->atoms[strut]);
        xcb_flush(x_->connection);
        return;
    }
    // Struts count from the root window's edges in pixels; the band runs from its top to the bottom edge.
    const auto pixels = [&](double points) { return std::lround(points * x_->scale); };
    const long top = std::clamp(pixels(band->minY()), 0L, static_cast<long>(x_->rootHeight));
    const auto bottom = static_cast<std::uint32_t>(x_->rootHeight - top);
    const auto startX = static_cast<std::uint32_t>(std::max(0L, pixels(band->minX())));
    const auto endX = static_cast<std::uint32_t>(std::max(0L, pixels(band->maxX()) - 1));
    x_->setCardinals(window, strutPartial, {0, 0, 0, bottom, 0, 0, 0, 0, 0, 0, startX, endX});
    x_->setCardinals(window, strut, {0, 0, 0, bottom});
    xcb_flush(x_->connection);
}

} // namespace wrenfold::platform

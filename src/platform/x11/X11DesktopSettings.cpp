#include "platform/x11/X11DesktopSettings.h"

#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/XSettingsData.h"

#include <xcb/xfixes.h>

#include <cstdlib>
#include <span>
#include <string_view>
#include <variant>

namespace wrenfold::platform {

using x11::X11SessionEvents;

struct X11DesktopSettings::Reading {
    // Nothing: no manager owns the selection (or it went while it was read).
    std::optional<x11::XSettingsData> settings;
    std::optional<x11::XSettingsError> refused;
};

namespace {
template <class Reply> std::unique_ptr<Reply, decltype(&std::free)> own(Reply* reply) {
    return {reply, &std::free};
}
} // namespace

std::expected<std::unique_ptr<X11DesktopSettings>, std::string>
X11DesktopSettings::open(const char* display, Scheduler& scheduler, SystemLog& log) {
    auto session = X11SessionEvents::shared(display);
    if (!session)
        return std::unexpected(session.error());
    return std::unique_ptr<X11DesktopSettings>(new X11DesktopSettings(std::move(*session), scheduler, log));
}

X11DesktopSettings::X11DesktopSettings(std::shared_ptr<X11SessionEvents> session, Scheduler& scheduler,
                                       SystemLog& log)
    : session_(std::move(session)), scheduler_(scheduler), log_(log) {
    auto listening = session_->listen([this](X11SessionEvents::Batch batch) { handle(batch); },
                                      [this]() -> std::expected<void, std::string> {
                                          setUp();
                                          return {};
                                      });
    listening_ = std::move(*listening);
}

X11DesktopSettings::~X11DesktopSettings() {
    listening_.reset();
}

void X11DesktopSettings::setUp() {
    auto* c = session_->xcb();
    // Asked together, with the extension: each round trip waits its turn while the desktop's first reading
    // keeps the server busy.
    xcb_prefetch_extension_data(c, &xcb_xfixes_id);
    const std::string selection = "_XSETTINGS_S" + std::to_string(session_->screenNumber());
    const std::pair<xcb_atom_t*, std::string_view> named[] = {
        {&selection_, selection}, {&settingsAtom_, "_XSETTINGS_SETTINGS"}, {&manager_, "MANAGER"}};
    x11::internTogether(c, named);
    // XFixes tells of every new owner, and of an owner that goes without a word. Without it the manager's
    // announcement on the root's structure is heard instead; its properties and screens are the desktop's own
    // connection's to follow. Not both: each change of the root's events has the server walk every window of
    // the desktop, on the start's way.
    if (const auto* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id); xfixes && xfixes->present) {
        std::free(xcb_xfixes_query_version_reply(
            c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
        selectionNotify_ = static_cast<std::uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
        xcb_xfixes_select_selection_input(c, session_->root(), selection_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    } else {
        session_->hearRoot(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    }
    apply(read());
}

void X11DesktopSettings::handle(X11SessionEvents::Batch batch) {
    bool again = false;
    for (const auto* event : batch) {
        const auto type = static_cast<std::uint8_t>(event->response_type & 0x7F);
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            again |= notify->window == owner_ && notify->atom == settingsAtom_;
        } else if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            again |=
                message->type == manager_ && message->format == 32 && message->data.data32[1] == selection_;
        } else if (type == XCB_DESTROY_NOTIFY) {
            again |= reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == owner_;
        } else if (selectionNotify_ && type == *selectionNotify_) {
            again = true;
        }
    }
    if (again)
        scheduler_.post(lifetime_.token(), [this, reading = read()]() mutable { apply(std::move(reading)); });
}

X11DesktopSettings::Reading X11DesktopSettings::read() {
    auto* c = session_->xcb();
    const auto owner = own(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr));
    const xcb_window_t now = owner ? owner->owner : XCB_NONE;
    if (now != owner_ && now != XCB_NONE) {
        // Its property changes, and its end.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, now, XCB_CW_EVENT_MASK, &mask);
    }
    owner_ = now;
    if (now == XCB_NONE)
        return {};
    // One byte more than the largest size taken, so that a larger property shows as such.
    constexpr std::uint32_t kWords = x11::kXSettingsMaxBytes / 4 + 1;
    const auto reply = own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, now, settingsAtom_, settingsAtom_, 0, kWords), nullptr));
    // A manager that went meanwhile, or has published nothing yet.
    if (!reply || reply->type == XCB_NONE)
        return {};
    if (reply->type != settingsAtom_ || reply->format != 8)
        return {std::nullopt, x11::XSettingsError::propertyType};
    if (reply->bytes_after > 0)
        return {std::nullopt, x11::XSettingsError::oversized};
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    auto parsed = x11::parseXSettings(
        std::span(static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get())), length));
    if (!parsed)
        return {std::nullopt, parsed.error()};
    return {std::move(*parsed), std::nullopt};
}

void X11DesktopSettings::apply(Reading reading) {
    if (reading.refused) {
        const std::string why(x11::describe(*reading.refused));
        if (lastRefusal_ != why)
            Logger(log_, "desktop").error("[settings] the desktop's settings are refused: {}", {pub(why)});
        lastRefusal_ = why;
        return;
    }
    lastRefusal_.reset();
    DesktopSettingValues now;
    serial_.reset();
    if (reading.settings) {
        now = std::move(reading.settings->values);
        serial_ = reading.settings->serial;
    }
    const auto changed = changedSettingNames(values_, now);
    values_ = std::move(now);
    observers_.notify(changed);
}

WorkspaceObservation
X11DesktopSettings::observeChanges(std::function<void(const std::vector<std::string>&)> handler) {
    return observers_.add(std::move(handler));
}

} // namespace wrenfold::platform

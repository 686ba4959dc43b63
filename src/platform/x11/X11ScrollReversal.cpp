#include "platform/x11/X11ScrollReversal.h"

#include "platform/SystemLog.h"

#include <xcb/xinput.h>

#include <cstdlib>
#include <string_view>

namespace wrenfold::platform::x11 {

namespace {

constexpr std::string_view kNaturalScrolling = "libinput Natural Scrolling Enabled";
constexpr std::string_view kTapping = "libinput Tapping Enabled";

xcb_atom_t existingAtom(xcb_connection_t* connection, std::string_view name) {
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The first 8-bit value of a device's property; none when the device does not have it.
std::optional<bool> flagOf(xcb_connection_t* connection, std::uint16_t device, xcb_atom_t property) {
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    auto* reply = xcb_input_xi_get_property_reply(
        connection, xcb_input_xi_get_property(connection, device, 0, property, XCB_ATOM_ANY, 0, 1), nullptr);
    std::optional<bool> value;
    if (reply && reply->type != XCB_ATOM_NONE && reply->format == 8 && reply->num_items >= 1)
        value = *static_cast<const std::uint8_t*>(xcb_input_xi_get_property_items(reply)) != 0;
    std::free(reply);
    return value;
}

} // namespace

ScrollReversalPlan planScrollReversal(const std::vector<PointingDevice>& devices) {
    ScrollReversalPlan plan;
    for (const auto& device : devices) {
        if (device.touchpad)
            continue;
        if (!device.naturalScrolling) {
            plan.withoutProperty.push_back(device.name);
            continue;
        }
        plan.reverse.push_back({device.id, !*device.naturalScrolling});
        plan.restore.push_back({device.id, *device.naturalScrolling});
    }
    return plan;
}

std::vector<PointingDevice> X11ScrollReversal::readDevices(xcb_connection_t* connection) {
    const xcb_atom_t natural = existingAtom(connection, kNaturalScrolling);
    const xcb_atom_t tapping = existingAtom(connection, kTapping);
    std::vector<PointingDevice> devices;
    auto* reply = xcb_input_xi_query_device_reply(
        connection, xcb_input_xi_query_device(connection, XCB_INPUT_DEVICE_ALL), nullptr);
    if (!reply)
        return devices;
    for (auto it = xcb_input_xi_query_device_infos_iterator(reply); it.rem > 0;
         xcb_input_xi_device_info_next(&it)) {
        const auto* info = it.data;
        if (info->type != XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER)
            continue;
        PointingDevice device;
        device.id = info->deviceid;
        device.name.assign(xcb_input_xi_device_info_name(info),
                           static_cast<std::size_t>(xcb_input_xi_device_info_name_length(info)));
        device.touchpad = flagOf(connection, device.id, tapping).has_value();
        device.naturalScrolling = flagOf(connection, device.id, natural);
        devices.push_back(std::move(device));
    }
    std::free(reply);
    return devices;
}

std::expected<std::unique_ptr<X11ScrollReversal>, std::string> X11ScrollReversal::open(const char* display,
                                                                                       SystemLog& log) {
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return std::unexpected("no X server answers");
    }
    const auto* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present) {
        xcb_disconnect(connection);
        return std::unexpected("the X server has no XInput extension");
    }
    std::free(
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr));
    auto reversal =
        std::unique_ptr<X11ScrollReversal>(new X11ScrollReversal(connection, readDevices(connection)));
    Logger logger(log, "scroll-reverser");
    for (const auto& name : reversal->plan_.withoutProperty)
        logger.info("scroll-device-left-alone name={} (no natural scrolling property)", {pub(name)});
    reversal->setEnabled(true);
    return reversal;
}

X11ScrollReversal::X11ScrollReversal(xcb_connection_t* connection, std::vector<PointingDevice> devices)
    : connection_(connection), devices_(std::move(devices)), plan_(planScrollReversal(devices_)) {}

X11ScrollReversal::~X11ScrollReversal() {
    setEnabled(false);
    xcb_disconnect(connection_);
}

void X11ScrollReversal::setEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    write(enabled ? plan_.reverse : plan_.restore);
}

void X11ScrollReversal::write(const std::vector<ScrollReversalPlan::Write>& writes) {
    if (writes.empty())
        return;
    const xcb_atom_t natural = existingAtom(connection_, kNaturalScrolling);
    for (const auto& change : writes) {
        const std::uint8_t value = change.naturalScrolling ? 1 : 0;
        xcb_input_xi_change_property(connection_, change.id, XCB_PROP_MODE_REPLACE, 8, natural,
                                     XCB_ATOM_INTEGER, 1, &value);
    }
    // Answered once the server has made every change.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

} // namespace wrenfold::platform::x11

#include "platform/x11/X11ScrollReversal.h"

#include "platform/LogFile.h"
#include "platform/SystemLog.h"

#include <nlohmann/json.hpp>
#include <xcb/xinput.h>

#include <algorithm>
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

// Answered once the server has made every change asked before.
void roundTrip(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void writeFlags(xcb_connection_t* connection, const std::vector<ScrollReversalPlan::Write>& writes) {
    if (writes.empty())
        return;
    const xcb_atom_t natural = existingAtom(connection, kNaturalScrolling);
    for (const auto& change : writes) {
        const std::uint8_t value = change.naturalScrolling ? 1 : 0;
        xcb_input_xi_change_property(connection, change.id, XCB_PROP_MODE_REPLACE, 8, natural,
                                     XCB_ATOM_INTEGER, 1, &value);
    }
    roundTrip(connection);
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

std::vector<PointingDevice> withKnownValues(std::vector<PointingDevice> read,
                                            const std::vector<PointingDevice>& known) {
    for (auto& device : read) {
        const auto same = std::ranges::find_if(
            known, [&](const PointingDevice& k) { return k.id == device.id && k.name == device.name; });
        if (same != known.end() && device.naturalScrolling)
            device.naturalScrolling = same->naturalScrolling;
    }
    return read;
}

std::string reversalRecordText(const std::vector<ReversedDevice>& devices) {
    auto list = nlohmann::json::array();
    for (const auto& device : devices)
        list.push_back({{"name", device.name}, {"naturalScrolling", device.naturalScrolling}});
    return nlohmann::json{{"devices", std::move(list)}}.dump();
}

std::optional<std::vector<ReversedDevice>> parseReversalRecord(std::string_view text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("devices") || !json["devices"].is_array())
        return std::nullopt;
    std::vector<ReversedDevice> devices;
    for (const auto& entry : json["devices"]) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            !entry.contains("naturalScrolling") || !entry["naturalScrolling"].is_boolean())
            return std::nullopt;
        devices.push_back({entry["name"].get<std::string>(), entry["naturalScrolling"].get<bool>()});
    }
    return devices;
}

std::vector<ScrollReversalPlan::Write> leftOverWrites(const std::vector<PointingDevice>& devices,
                                                      const std::vector<ReversedDevice>& record) {
    std::vector<ScrollReversalPlan::Write> writes;
    for (const auto& device : devices) {
        const auto recorded = std::ranges::find(record, device.name, &ReversedDevice::name);
        if (recorded != record.end() && device.naturalScrolling &&
            *device.naturalScrolling != recorded->naturalScrolling)
            writes.push_back({device.id, recorded->naturalScrolling});
    }
    return writes;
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

namespace {
// A connection to `display` with XInput 2; the error says why not.
std::expected<xcb_connection_t*, std::string> connectWithInput(const char* display) {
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
    return connection;
}
} // namespace

std::expected<std::unique_ptr<X11ScrollReversal>, std::string>
X11ScrollReversal::open(const char* display, std::filesystem::path record, SystemLog& log) {
    const auto connection = connectWithInput(display);
    if (!connection)
        return std::unexpected(connection.error());
    auto reversal = std::unique_ptr<X11ScrollReversal>(
        new X11ScrollReversal(*connection, readDevices(*connection), std::move(record), log));
    Logger logger(log, "scroll-reverser");
    for (const auto& name : reversal->plan_.withoutProperty)
        logger.info("scroll-device-left-alone name={} (no natural scrolling property)", {pub(name)});
    reversal->setEnabled(true);
    reversal->followDevices(display);
    return reversal;
}

void X11ScrollReversal::putBackLeftOver(const char* display, const std::filesystem::path& record,
                                        SystemLog& log) {
    const auto text = readRegularFile(record);
    if (!text || !*text)
        return;
    Logger logger(log, "scroll-reverser");
    const auto devices = parseReversalRecord(**text);
    if (!devices) {
        // Nothing can be put back from it: a later reversal writes a new one.
        logger.error("scroll-record-unreadable; the devices keep their values", {});
        (void)removePath(record);
        return;
    }
    const auto connection = connectWithInput(display);
    if (!connection) {
        // Kept for a start that reaches the server.
        logger.error("scroll-record-kept: {}", {pub(connection.error())});
        return;
    }
    const auto writes = leftOverWrites(readDevices(*connection), *devices);
    writeFlags(*connection, writes);
    xcb_disconnect(*connection);
    (void)removePath(record);
    logger.notice("scroll-devices-put-back count={}", {pub(std::to_string(writes.size()))});
}

X11ScrollReversal::X11ScrollReversal(xcb_connection_t* connection, std::vector<PointingDevice> devices,
                                     std::filesystem::path record, SystemLog& log)
    : connection_(connection), record_(std::move(record)), log_(log), devices_(std::move(devices)),
      plan_(planScrollReversal(devices_)) {}

X11ScrollReversal::~X11ScrollReversal() {
    hierarchy_.reset();
    setEnabled(false);
    xcb_disconnect(connection_);
}

void X11ScrollReversal::followDevices(const char* display) {
    auto session = X11SessionEvents::shared(display);
    if (!session) {
        Logger(log_, "scroll-reverser")
            .error("devices plugged in later are not reversed: {}", {pub(session.error())});
        return;
    }
    session_ = std::move(*session);
    const auto* extension = xcb_get_extension_data(session_->xcb(), &xcb_input_id);
    const std::uint8_t opcode = extension ? extension->major_opcode : 0;
    auto listening = session_->listen(
        [this, opcode](X11SessionEvents::Batch batch) {
            const bool changed = std::ranges::any_of(batch, [opcode](const xcb_generic_event_t* event) {
                const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
                return (event->response_type & 0x7F) == XCB_GE_GENERIC && generic->extension == opcode &&
                       generic->event_type == XCB_INPUT_HIERARCHY;
            });
            if (changed)
                devicesChanged();
        },
        [session = session_.get()]() -> std::expected<void, std::string> {
            auto* c = session->xcb();
            const auto* input = xcb_get_extension_data(c, &xcb_input_id);
            if (!input || !input->present)
                return std::unexpected("the X server has no XInput extension");
            std::free(xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 4), nullptr));
            struct {
                xcb_input_event_mask_t head;
                std::uint32_t bits;
            } mask{{XCB_INPUT_DEVICE_ALL, 1}, XCB_INPUT_XI_EVENT_MASK_HIERARCHY};
            auto* refused =
                xcb_request_check(c, xcb_input_xi_select_events_checked(c, session->root(), 1, &mask.head));
            const bool accepted = refused == nullptr;
            std::free(refused);
            if (!accepted)
                return std::unexpected("the X server refused the devices' changes");
            return {};
        });
    if (!listening) {
        Logger(log_, "scroll-reverser")
            .error("devices plugged in later are not reversed: {}", {pub(listening.error())});
        return;
    }
    hierarchy_ = std::move(*listening);
}

void X11ScrollReversal::devicesChanged() {
    std::lock_guard lock(mutex_);
    devices_ = withKnownValues(readDevices(connection_), devices_);
    plan_ = planScrollReversal(devices_);
    // A device already reversed is written the same value again.
    if (enabled_)
        applyLocked(true);
}

std::vector<PointingDevice> X11ScrollReversal::devices() const {
    std::lock_guard lock(mutex_);
    return devices_;
}

bool X11ScrollReversal::isEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

bool X11ScrollReversal::reachesAnyDevice() const {
    std::lock_guard lock(mutex_);
    return !plan_.reverse.empty();
}

void X11ScrollReversal::setEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    applyLocked(enabled);
}

void X11ScrollReversal::applyLocked(bool enabled) {
    if (!enabled) {
        writeFlags(connection_, plan_.restore);
        (void)removePath(record_);
        return;
    }
    // Recorded before any device is changed: a process killed between leaves the record behind it.
    std::vector<ReversedDevice> originals;
    for (const auto& device : devices_) {
        if (std::ranges::find(plan_.restore, device.id, &ScrollReversalPlan::Write::id) !=
            plan_.restore.end())
            originals.push_back({device.name, *device.naturalScrolling});
    }
    if (!originals.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(record_.parent_path(), ignored);
        if (const auto saved = replaceFileAtomically(record_, reversalRecordText(originals)); !saved)
            Logger(log_, "scroll-reverser")
                .error("scroll-record-unwritten: {}; a killed process leaves its devices reversed",
                       {pub(saved.error().message())});
    }
    writeFlags(connection_, plan_.reverse);
}

} // namespace wrenfold::platform::x11

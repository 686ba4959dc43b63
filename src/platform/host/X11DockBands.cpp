#include "platform/host/X11DockBands.h"

#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <utility>

namespace wrenfold::platform {

namespace {

// The whole property, however long: the server sends what there is.
constexpr std::uint32_t kWhole = std::numeric_limits<std::uint32_t>::max() / 4;

} // namespace

std::vector<std::uint32_t> propertyWords(xcb_get_property_reply_t* reply) {
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

X11DockBands::X11DockBands(xcb_connection_t* connection, xcb_window_t root, std::uint16_t rootHeight,
                           double scale, Atoms atoms, const std::set<WindowNumber>& own)
    : connection_(connection), root_(root), rootHeight_(rootHeight), scale_(scale), atoms_(atoms), own_(own) {
}

X11DockBands::~X11DockBands() {
    drop();
}

void X11DockBands::request(Clients clients) {
    if (isReading() && reading_ == Clients::everyone)
        clients = Clients::everyone;
    drop();
    reading_ = clients;
    clientList_ =
        xcb_get_property(connection_, 0, root_, atoms_.clientList, XCB_GET_PROPERTY_TYPE_ANY, 0, kWhole)
            .sequence;
    xcb_flush(connection_);
}

std::optional<std::vector<Rect>> X11DockBands::collect() {
    return advance(false);
}

std::vector<Rect> X11DockBands::wait() {
    if (!isReading())
        request();
    return advance(true).value_or(std::vector<Rect>{});
}

void X11DockBands::drop() {
    if (clientList_)
        xcb_discard_reply(connection_, *clientList_);
    for (const Struts& client : struts_) {
        if (!client.partialIn)
            xcb_discard_reply(connection_, client.partial);
        if (!client.wholeIn)
            xcb_discard_reply(connection_, client.whole);
    }
    clientList_.reset();
    struts_.clear();
    listed_.clear();
}

std::optional<xcb_get_property_reply_t*> X11DockBands::take(unsigned int sequence, bool waits) {
    xcb_generic_error_t* error = nullptr;
    if (waits) {
        auto* reply = xcb_get_property_reply(connection_, xcb_get_property_cookie_t{sequence}, &error);
        std::free(error);
        return reply;
    }
    void* reply = nullptr;
    if (xcb_poll_for_reply(connection_, sequence, &reply, &error) == 0)
        return std::nullopt;
    std::free(error);
    return static_cast<xcb_get_property_reply_t*>(reply);
}

std::optional<std::vector<Rect>> X11DockBands::advance(bool waits) {
    if (!isReading())
        return std::nullopt;
    if (clientList_) {
        const auto reply = take(*clientList_, waits);
        if (!reply)
            return std::nullopt;
        clientList_.reset();
        for (const std::uint32_t client : propertyWords(*reply)) {
            if (own_.contains(client))
                continue;
            listed_.push_back(client);
            if (reading_ == Clients::newcomers && known_.contains(client))
                continue;
            Struts asked;
            asked.client = client;
            asked.partial = xcb_get_property(connection_, 0, client, atoms_.strutPartial,
                                             XCB_GET_PROPERTY_TYPE_ANY, 0, 12)
                                .sequence;
            asked.whole =
                xcb_get_property(connection_, 0, client, atoms_.strut, XCB_GET_PROPERTY_TYPE_ANY, 0, 4)
                    .sequence;
            struts_.push_back(std::move(asked));
        }
        xcb_flush(connection_);
    }
    const auto takeInto = [&](unsigned int sequence, std::vector<std::uint32_t>& values, bool& in) {
        if (in)
            return true;
        const auto reply = take(sequence, waits);
        if (!reply)
            return false;
        values = propertyWords(*reply);
        in = true;
        return true;
    };
    for (Struts& client : struts_) {
        if (!takeInto(client.partial, client.partialValues, client.partialIn) ||
            !takeInto(client.whole, client.wholeValues, client.wholeIn))
            return std::nullopt;
    }
    std::map<xcb_window_t, std::optional<Rect>> known;
    for (const Struts& client : struts_)
        known.emplace(client.client, bandOf(client.partialValues, client.wholeValues));
    for (const xcb_window_t client : listed_) {
        if (const auto kept = known_.find(client); kept != known_.end())
            known.emplace(client, kept->second);
    }
    known_ = std::move(known);
    struts_.clear();
    listed_.clear();
    std::vector<Rect> found;
    for (const auto& [client, band] : known_) {
        if (band)
            found.push_back(*band);
    }
    std::ranges::sort(found, [](const Rect& a, const Rect& b) {
        return std::tie(a.origin.x, a.origin.y, a.size.width, a.size.height) <
               std::tie(b.origin.x, b.origin.y, b.size.width, b.size.height);
    });
    return found;
}

std::optional<Rect> X11DockBands::bandOf(const std::vector<std::uint32_t>& partial,
                                         const std::vector<std::uint32_t>& whole) const {
    // Bottom, then its start and end x; a plain strut spans the whole root.
    std::uint32_t bottom = 0;
    double startX = 0;
    double endX = 0;
    if (partial.size() == 12) {
        bottom = partial[3];
        startX = partial[10];
        endX = static_cast<double>(partial[11]) + 1;
    } else if (whole.size() == 4) {
        bottom = whole[3];
        endX = 1 << 15;
    }
    if (bottom == 0 || bottom > rootHeight_ || endX <= startX)
        return std::nullopt;
    return Rect(startX / scale_, (rootHeight_ - bottom) / scale_, (endX - startX) / scale_, bottom / scale_);
}

} // namespace wrenfold::platform

#pragma once

#include "support/XvfbOpenboxSession.h"

#include <QImage>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace wrenfold::testing {

// A colour as the test client takes it: RRGGBB.
inline std::string hex(QRgb color) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", color & 0xffffffu);
    return text;
}

// What the screen shows in `area` (clipped to the screen), as the X server has it.
inline QImage grab(XvfbOpenboxSession& session, XvfbOpenboxSession::Geometry area) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(session.connection())).data;
    const int left = std::max(area.x, 0), top = std::max(area.y, 0);
    const int right = std::min(area.x + area.width, int{screen->width_in_pixels});
    const int bottom = std::min(area.bottom(), int{screen->height_in_pixels});
    if (right <= left || bottom <= top)
        return {};
    auto* reply =
        xcb_get_image_reply(session.connection(),
                            xcb_get_image(session.connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, session.root(),
                                          static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                                          static_cast<std::uint16_t>(right - left),
                                          static_cast<std::uint16_t>(bottom - top), 0xffffffff),
                            nullptr);
    QImage image;
    // The session's screen is 24 bits deep, at 32 bits a pixel in the host's order.
    if (reply && reply->depth == 24 &&
        xcb_get_image_data_length(reply) >= (right - left) * (bottom - top) * 4)
        image = QImage(xcb_get_image_data(reply), right - left, bottom - top, (right - left) * 4,
                       QImage::Format_RGB32)
                    .copy();
    std::free(reply);
    return image;
}

// The pixels of `image` within a small tolerance of `color`: how many, and the rectangle they span.
struct Pixels {
    int count = 0;
    QRect box;
};
inline Pixels pixelsOf(const QImage& image, QRgb color) {
    constexpr int kTolerance = 16;
    Pixels found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::abs(qRed(pixel) - qRed(color)) <= kTolerance &&
                std::abs(qGreen(pixel) - qGreen(color)) <= kTolerance &&
                std::abs(qBlue(pixel) - qBlue(color)) <= kTolerance) {
                ++found.count;
                found.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return found;
}

// An icon shown: a solid patch of its colour, far more than a few antialiased pixels.
inline bool shows(const QImage& image, QRgb color) {
    return pixelsOf(image, color).count >= 100;
}

// The shown window called `title`; none while it is not mapped.
inline std::optional<XvfbOpenboxSession::Geometry> shown(XvfbOpenboxSession& session,
                                                         const std::string& title) {
    for (const xcb_window_t window : session.windowsNamed(title))
        if (session.isViewable(window))
            return session.rootGeometry(window);
    return std::nullopt;
}

// Waits until what `title`'s window shows satisfies `done` in two grabs in a row that are alike, so that a
// passing frame of an animation (a chip sliding in, cut at the strip's edge) is not taken for what it
// settles on; the last grab either way.
inline QImage grabUntil(XvfbOpenboxSession& session, const std::string& title,
                        const std::function<bool(const QImage&)>& done) {
    QImage last;
    session.waitUntil([&] {
        const auto area = shown(session, title);
        if (!area)
            return false;
        QImage now = grab(session, *area);
        const bool settled = !now.isNull() && now == last && done(now);
        last = std::move(now);
        return settled;
    });
    return last;
}

} // namespace wrenfold::testing

#include "platform/x11/X11IconSettling.h"

#include <algorithm>

namespace wrenfold::platform::x11 {

bool X11IconSettling::changed(xcb_window_t window, Time now) {
    forgetSettled(now);
    const auto [it, added] = windows_.try_emplace(window, Window{now, std::nullopt, now});
    if (added)
        return true;
    auto& known = it->second;
    if (!known.waitingSince) {
        if (now - known.lastRead >= kSpacing) {
            known.lastRead = now;
            return true;
        }
        known.waitingSince = now;
    }
    known.due = std::max(known.lastRead + kSpacing, std::min(now + kQuiet, *known.waitingSince + kSpacing));
    return false;
}

void X11IconSettling::readOtherwise(xcb_window_t window, Time now) {
    auto& known = windows_.try_emplace(window).first->second;
    known.waitingSince.reset();
    known.lastRead = now;
}

std::vector<xcb_window_t> X11IconSettling::takeDue(Time now) {
    std::vector<xcb_window_t> due;
    for (auto& [window, known] : windows_) {
        if (known.waitingSince && known.due <= now) {
            due.push_back(window);
            known.waitingSince.reset();
            known.lastRead = now;
        }
    }
    return due;
}

std::optional<X11IconSettling::Time> X11IconSettling::nextDue() const {
    std::optional<Time> first;
    for (const auto& [window, known] : windows_) {
        if (known.waitingSince && (!first || known.due < *first))
            first = known.due;
    }
    return first;
}

void X11IconSettling::forgetSettled(Time now) {
    // Now and then rather than at every change: those kept are the windows read or waiting a moment ago.
    if (now < nextForget_)
        return;
    nextForget_ = now + kSpacing;
    std::erase_if(windows_, [now](const auto& entry) {
        return !entry.second.waitingSince && now - entry.second.lastRead >= kSpacing;
    });
}

} // namespace wrenfold::platform::x11

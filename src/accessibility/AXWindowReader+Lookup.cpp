#include "accessibility/AXWindowMatchPolicy.h"
#include "accessibility/AXWindowReader.h"
#include "platform/Clock.h"

#include <cmath>

namespace wrenfold {

using platform::AXElement;
namespace ax = platform::ax;

std::optional<AXElement> AXWindowReader::copyElementAttribute(std::string_view attribute,
                                                              const AXElement& element,
                                                              platform::TimeInterval deadline) const {
    const platform::TimeInterval left = deadline - clock_.uptime();
    if (!(left > 0))
        return std::nullopt;
    const auto value = copyAttribute(attribute, withMessagingTimeout(element, left), 1);
    const AXElement* found = value ? value->element() : nullptr;
    if (!found)
        return std::nullopt;
    return *found;
}

bool AXWindowReader::windowMatches(const AXElement& element, platform::WindowNumber wanted,
                                   platform::TimeInterval deadline) const {
    platform::TimeInterval left = deadline - clock_.uptime();
    if (!(left > 0))
        return false;
    if (const auto number = privateWindowID(withMessagingTimeout(element, left)))
        return *number == wanted;
    for (const auto attribute : kWindowNumberAttributes) {
        left = deadline - clock_.uptime();
        if (!(left > 0))
            return false;
        const auto value = copyAttribute(attribute, withMessagingTimeout(element, left), 1);
        if (value && windowNumber(*value) == wanted)
            return true;
    }
    return false;
}

std::optional<AXWindowHandle> AXWindowReader::windowHandle(platform::Pid pid,
                                                           platform::WindowNumber windowNumber,
                                                           platform::TimeInterval budget) const {
    if (windowNumber == 0 || !std::isfinite(budget) || !(budget > 0) || !accessibility_.isProcessTrusted()) {
        return std::nullopt;
    }
    const platform::TimeInterval deadline = clock_.uptime() + budget;
    const AXElement application = accessibility_.createApplication(pid);
    const auto handle = [pid](const AXElement& element) { return AXWindowHandle{pid, {}, {}, element}; };

    for (const auto attribute : {ax::kFocusedWindow, ax::kMainWindow}) {
        const auto window = copyElementAttribute(attribute, application, deadline);
        if (window && windowMatches(*window, windowNumber, deadline))
            return handle(*window);
    }

    const platform::TimeInterval left = deadline - clock_.uptime();
    if (!(left > 0))
        return std::nullopt;
    const auto listed = copyAttribute(ax::kWindows, withMessagingTimeout(application, left), 1);
    const auto windows = listed ? listed->elementList() : std::nullopt;
    if (!windows)
        return std::nullopt;
    for (const AXElement& window : *windows) {
        if (!(deadline - clock_.uptime() > 0))
            break;
        if (windowMatches(window, windowNumber, deadline))
            return handle(window);
    }
    return std::nullopt;
}

std::optional<AXWindowHandle>
AXWindowReader::matchWindowHandle(const ExpectedWindow& expected, int attempts,
                                  std::uint32_t retryDelayMicroseconds,
                                  std::optional<platform::TimeInterval> timeout) const {
    if (!accessibility_.isProcessTrusted())
        return std::nullopt;
    attempts = std::max(attempts, 1);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const auto read = readWindows(expected.pid, timeout);
        const std::vector<AXWindowSnapshot> windows = read.value_or(std::vector<AXWindowSnapshot>{});
        if (const auto index =
                AXWindowMatchPolicy::bestMatchIndex(expected.title, expected.bounds, windows)) {
            const auto& window = windows[*index];
            return AXWindowHandle{expected.pid, window.titleRead.text(), window.bounds, window.element};
        }
        if (attempt < attempts && retryDelayMicroseconds != 0)
            clock_.sleep(retryDelayMicroseconds / 1e6);
    }
    return std::nullopt;
}

} // namespace wrenfold

#include "accessibility/AXWindowMatchPolicy.h"
#include "accessibility/AXWindowReader.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace wrenfold {

using platform::AXElement;
namespace ax = platform::ax;

bool AXWindowReader::windowMatches(const AXElement& element, platform::WindowNumber wanted,
                                   platform::TimeInterval deadline) const {
    platform::TimeInterval left = deadline - clock_.uptime();
    if (!(left > 0))
        return false;
    if (const auto number = privateWindowID(withMessagingTimeout(element, left)))
        return *number == wanted;
    left = deadline - clock_.uptime();
    if (!(left > 0))
        return false;
    const AttributeRead reads[] = {{kWindowNumberAttributes[0], 1}, {kWindowNumberAttributes[1], 1}};
    const auto answers = copyRetrying(withMessagingTimeout(element, left), reads, Dependence::none);
    return std::ranges::any_of(
        answers, [&](const Answer& answer) { return answer && windowNumber(*answer) == wanted; });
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

    // The likely windows first: the focused one, then the main one, then the whole list, all asked at once.
    const AttributeRead reads[] = {{ax::kFocusedWindow, 1}, {ax::kMainWindow, 1}, {ax::kWindows, 1}};
    const auto answers = copyRetrying(withMessagingTimeout(application, budget), reads, Dependence::none);
    std::vector<AXElement> tried;
    const auto matches = [&](const AXElement& window) {
        if (std::ranges::find(tried, window) != tried.end())
            return false;
        tried.push_back(window);
        return windowMatches(window, windowNumber, deadline);
    };
    for (const auto& answer : std::span(answers).first(2)) {
        const AXElement* window = answer ? answer->element() : nullptr;
        if (window && matches(*window))
            return handle(*window);
    }
    const auto windows = answers[2] ? answers[2]->elementList() : std::nullopt;
    if (!windows)
        return std::nullopt;
    for (const AXElement& window : *windows) {
        if (!(deadline - clock_.uptime() > 0))
            break;
        if (matches(window))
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

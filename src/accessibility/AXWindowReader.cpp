#include "accessibility/AXWindowReader.h"

#include "accessibility/AXText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace wrenfold {

using platform::AXElement;
using platform::AXError;
using platform::AXValue;
namespace ax = platform::ax;

namespace {
constexpr int kUntimedAttempts = 2;
constexpr int kFocusedWindowAttempts = 2;
} // namespace

AXElement withMessagingTimeout(AXElement element, platform::TimeInterval seconds) {
    element.setMessagingTimeout(static_cast<float>(seconds));
    return element;
}

std::expected<AXValue, AXError> AXWindowReader::copyRetrying(std::string_view attribute,
                                                             const AXElement& element, int attempts) const {
    std::expected<AXValue, AXError> answer = std::unexpected(AXError::cannotComplete);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        answer = accessibility_.copyAttributeValue(element, attribute);
        if (answer || answer.error() != AXError::cannotComplete)
            break;
    }
    return answer;
}

std::optional<AXValue> AXWindowReader::copyAttribute(std::string_view attribute, const AXElement& element,
                                                     int attempts) const {
    if (attempts < 1)
        return std::nullopt;
    auto answer = copyRetrying(attribute, element, attempts);
    if (!answer)
        return std::nullopt;
    return std::move(*answer);
}

std::optional<std::string> AXWindowReader::copyTrimmedString(std::string_view attribute,
                                                             const AXElement& element, int attempts) const {
    const auto value = copyAttribute(attribute, element, attempts);
    const std::string* text = value ? value->string() : nullptr;
    if (!text)
        return std::nullopt;
    std::string trimmed = axtext::trimmed(*text);
    if (trimmed.empty())
        return std::nullopt;
    return trimmed;
}

std::optional<platform::WindowNumber> AXWindowReader::privateWindowID(const AXElement& element) const {
    if (!accessibility_.hasWindowNumberFunction())
        return std::nullopt;
    const auto number = accessibility_.windowNumber(element);
    if (!number || *number == 0)
        return std::nullopt;
    return *number;
}

std::optional<platform::WindowNumber> AXWindowReader::windowID(const AXElement& element, int attempts) const {
    if (const auto number = privateWindowID(element))
        return number;
    if (attempts < 1)
        return std::nullopt;
    for (const auto attribute : kWindowNumberAttributes) {
        const auto value = copyAttribute(attribute, element, attempts);
        if (const auto number = value ? windowNumber(*value) : std::nullopt)
            return number;
    }
    return std::nullopt;
}

std::optional<platform::WindowNumber> AXWindowReader::windowNumber(const AXValue& value) {
    if (const auto number = value.number()) {
        const double whole = std::trunc(*number);
        if (!(whole >= 1 && whole <= std::numeric_limits<std::uint32_t>::max()))
            return std::nullopt;
        return static_cast<std::uint32_t>(whole);
    }
    const std::string* text = value.string();
    if (!text)
        return std::nullopt;
    std::string digits = axtext::trimmed(*text);
    // A sign may lead; a minus leaves only zero, which is no window.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        if (digits.front() == '-')
            return std::nullopt;
        digits.erase(0, 1);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::uint32_t parsed = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    if (error != std::errc() || end != digits.data() + digits.size() || parsed == 0)
        return std::nullopt;
    return parsed;
}

std::optional<platform::Rect> AXWindowReader::frame(const AXElement& element, int attempts) const {
    const auto position = copyAttribute(ax::kPosition, element, attempts);
    if (!position)
        return std::nullopt;
    const auto size = copyAttribute(ax::kSize, element, attempts);
    if (!size)
        return std::nullopt;
    const auto* origin = position->getIf<platform::Point>();
    const auto* extent = size->getIf<platform::Size>();
    if (!origin || !extent)
        return std::nullopt;
    return platform::Rect(*origin, *extent);
}

AXWindowTitleRead AXWindowReader::readTitle(const AXElement& element, int attempts) const {
    const auto answer = copyRetrying(ax::kTitle, element, attempts);
    if (!answer) {
        if (answer.error() == AXError::noValue || answer.error() == AXError::attributeUnsupported) {
            return AXWindowTitleRead::empty();
        }
        return AXWindowTitleRead::unread(answer.error());
    }
    const std::string* text = answer->string();
    if (!text)
        return AXWindowTitleRead::unread(AXError::failure);
    std::string trimmed = axtext::trimmed(*text);
    if (trimmed.empty())
        return AXWindowTitleRead::empty();
    return AXWindowTitleRead::value(std::move(trimmed));
}

AXWindowReadResult AXWindowReader::readWindows(platform::Pid pid,
                                               std::optional<platform::TimeInterval> timeout) const {
    AXElement application = accessibility_.createApplication(pid);
    if (timeout)
        application = withMessagingTimeout(application, *timeout);
    const int attempts = timeout ? 1 : kUntimedAttempts;

    const auto listed = copyRetrying(ax::kWindows, application, attempts);
    if (!listed)
        return std::unexpected(listed.error());
    const auto windows = listed->elementList();
    if (!listed->hasValue() || !windows)
        return std::unexpected(AXError::success);

    const auto focusedValue = copyAttribute(ax::kFocusedWindow, application, kFocusedWindowAttempts);
    const AXElement* focused = focusedValue ? focusedValue->element() : nullptr;

    std::vector<AXWindowSnapshot> snapshots;
    snapshots.reserve(windows->size());
    for (AXElement window : *windows) {
        if (timeout)
            window = withMessagingTimeout(window, *timeout);
        AXWindowSnapshot snapshot;
        snapshot.pid = pid;
        const auto minimized = copyAttribute(ax::kMinimized, window, attempts);
        snapshot.isMinimizedRead = minimized ? minimized->boolValue() : std::nullopt;
        snapshot.windowNumber = windowID(window, attempts);
        snapshot.titleRead = readTitle(window, attempts);
        snapshot.bounds = frame(window, attempts);
        snapshot.role = copyTrimmedString(ax::kRole, window, attempts);
        snapshot.subrole = copyTrimmedString(ax::kSubrole, window, attempts);
        snapshot.isFocusedWindow = focused && *focused == window;
        snapshot.isMinimized = snapshot.isMinimizedRead.value_or(false);
        snapshot.element = window;
        snapshots.push_back(std::move(snapshot));
    }
    return snapshots;
}

} // namespace wrenfold

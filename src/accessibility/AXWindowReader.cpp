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

std::vector<AXWindowReader::Answer> AXWindowReader::copyRetrying(const AXElement& element,
                                                                 std::span<const AttributeRead> reads,
                                                                 Dependence dependence) const {
    std::vector<Answer> answers(reads.size(), std::unexpected(AXError::cannotComplete));
    std::vector<int> tries(reads.size(), 0);
    const auto due = [&](std::size_t index) {
        const auto& answer = answers[index];
        return tries[index] < reads[index].attempts &&
               (tries[index] == 0 || (!answer && answer.error() == AXError::cannotComplete));
    };
    std::vector<std::string_view> asked;
    std::vector<std::size_t> slots;
    while (!reads.empty()) {
        if (dependence == Dependence::onFirst && !answers.front() && !due(0))
            break;
        asked.clear();
        slots.clear();
        for (std::size_t index = 0; index < reads.size(); ++index) {
            if (due(index)) {
                asked.push_back(reads[index].attribute);
                slots.push_back(index);
            }
        }
        if (asked.empty())
            break;
        auto got = accessibility_.copyMultipleAttributeValues(element, asked);
        for (std::size_t k = 0; k < slots.size(); ++k) {
            ++tries[slots[k]];
            // An implementation that answers fewer attributes than asked has failed to answer the rest.
            answers[slots[k]] = k < got.size() ? std::move(got[k]) : std::unexpected(AXError::failure);
        }
    }
    return answers;
}

AXWindowReader::Answer AXWindowReader::copyRetrying(std::string_view attribute, const AXElement& element,
                                                    int attempts) const {
    const AttributeRead read[] = {{attribute, attempts}};
    return std::move(copyRetrying(element, read, Dependence::none).front());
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
    if (attempts < 1)
        return std::nullopt;
    return trimmedString(copyRetrying(attribute, element, attempts));
}

std::optional<std::string> AXWindowReader::trimmedString(const Answer& answer) {
    const std::string* text = answer ? answer->string() : nullptr;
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
    const AttributeRead reads[] = {{kWindowNumberAttributes[0], attempts},
                                   {kWindowNumberAttributes[1], attempts}};
    return windowNumberOf(copyRetrying(element, reads, Dependence::none));
}

std::optional<platform::WindowNumber> AXWindowReader::windowNumberOf(std::span<const Answer> answers) {
    for (const auto& answer : answers) {
        if (const auto number = answer ? windowNumber(*answer) : std::nullopt)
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
    const AttributeRead reads[] = {{ax::kPosition, attempts}, {ax::kSize, attempts}};
    const auto answers = copyRetrying(element, reads, Dependence::onFirst);
    return frameOf(answers[0], answers[1]);
}

std::optional<platform::Rect> AXWindowReader::frameOf(const Answer& position, const Answer& size) {
    const auto* origin = position ? position->getIf<platform::Point>() : nullptr;
    const auto* extent = size ? size->getIf<platform::Size>() : nullptr;
    if (!origin || !extent)
        return std::nullopt;
    return platform::Rect(*origin, *extent);
}

AXWindowTitleRead AXWindowReader::titleRead(const Answer& answer) {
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

std::expected<AXWindowReader::Listing, platform::AXError>
AXWindowReader::readListing(platform::Pid pid, std::optional<platform::TimeInterval> timeout) const {
    AXElement application = accessibility_.createApplication(pid);
    if (timeout)
        application = withMessagingTimeout(application, *timeout);
    const int attempts = timeout ? 1 : kUntimedAttempts;

    // The list and the focused window in one message; the focused window matters only with the list.
    const AttributeRead applicationReads[] = {{ax::kWindows, attempts},
                                              {ax::kFocusedWindow, kFocusedWindowAttempts}};
    const auto applicationAnswers = copyRetrying(application, applicationReads, Dependence::onFirst);
    const auto& listed = applicationAnswers[0];
    if (!listed)
        return std::unexpected(listed.error());
    auto windows = listed->elementList();
    if (!listed->hasValue() || !windows)
        return std::unexpected(AXError::success);
    const auto& focusedValue = applicationAnswers[1];
    const AXElement* focused = focusedValue ? focusedValue->element() : nullptr;
    if (timeout) {
        for (auto& window : *windows)
            window = withMessagingTimeout(window, *timeout);
    }
    return Listing{.windows = std::move(*windows),
                   .focused = focused ? std::optional(*focused) : std::nullopt};
}

AXWindowSnapshot AXWindowReader::readWindow(platform::Pid pid, const AXElement& window,
                                            const std::optional<AXElement>& focused,
                                            std::optional<platform::TimeInterval> timeout) const {
    const int attempts = timeout ? 1 : kUntimedAttempts;
    // Each window's record is one message, besides the private window-number function; the number's
    // attributes join it only when that function gives none.
    enum Slot : std::size_t { minimized, title, position, size, role, subrole, windowIDs };
    const AttributeRead reads[] = {{ax::kMinimized, attempts},
                                   {ax::kTitle, attempts},
                                   {ax::kPosition, attempts},
                                   {ax::kSize, attempts},
                                   {ax::kRole, attempts},
                                   {ax::kSubrole, attempts},
                                   {kWindowNumberAttributes[0], attempts},
                                   {kWindowNumberAttributes[1], attempts}};
    AXWindowSnapshot snapshot;
    snapshot.pid = pid;
    snapshot.windowNumber = privateWindowID(window);
    const auto answers =
        copyRetrying(window, std::span(reads).first(snapshot.windowNumber ? windowIDs : std::size(reads)),
                     Dependence::none);
    snapshot.isMinimizedRead = answers[minimized] ? answers[minimized]->boolValue() : std::nullopt;
    if (!snapshot.windowNumber)
        snapshot.windowNumber = windowNumberOf(std::span(answers).subspan(windowIDs));
    snapshot.titleRead = titleRead(answers[title]);
    snapshot.bounds = frameOf(answers[position], answers[size]);
    snapshot.role = trimmedString(answers[role]);
    snapshot.subrole = trimmedString(answers[subrole]);
    snapshot.isFocusedWindow = focused && *focused == window;
    snapshot.isMinimized = snapshot.isMinimizedRead.value_or(false);
    snapshot.element = window;
    return snapshot;
}

AXWindowReadResult AXWindowReader::readWindows(platform::Pid pid,
                                               std::optional<platform::TimeInterval> timeout) const {
    const auto listing = readListing(pid, timeout);
    if (!listing)
        return std::unexpected(listing.error());
    std::vector<AXWindowSnapshot> snapshots;
    snapshots.reserve(listing->windows.size());
    for (const auto& window : listing->windows)
        snapshots.push_back(readWindow(pid, window, listing->focused, timeout));
    return snapshots;
}

} // namespace wrenfold

#pragma once

#include "accessibility/AXWindowHandle.h"
#include "accessibility/AXWindowSnapshot.h"
#include "platform/Accessibility.h"
#include "platform/Time.h"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform {
class Clock;
}

namespace wrenfold {

// The one place that reads other applications' windows through Accessibility. Stateless between calls; every
// failure is a value. Each call blocks the calling thread until its messages are answered or time out, and
// may be made from any thread. Only the answer "cannot complete" (-25204) is ever retried, at once.
class AXWindowReader {
public:
    AXWindowReader(platform::Accessibility& accessibility, platform::Clock& clock)
        : accessibility_(accessibility), clock_(clock) {}

    platform::Accessibility& accessibility() const { return accessibility_; }

    // Every window of the application. With a time-out each message is bounded by it and tried once;
    // without one the system's default applies and a read is tried twice.
    AXWindowReadResult readWindows(platform::Pid pid, std::optional<platform::TimeInterval> timeout) const;

    // The first message of readWindows(): the windows the application lists, in its order (each with the
    // time-out set), and the window it names focused.
    struct Listing {
        std::vector<platform::AXElement> windows;
        std::optional<platform::AXElement> focused;
    };
    std::expected<Listing, platform::AXError>
    readListing(platform::Pid pid, std::optional<platform::TimeInterval> timeout) const;
    // One listed window's record as readWindows() reads it.
    AXWindowSnapshot readWindow(platform::Pid pid, const platform::AXElement& window,
                                const std::optional<platform::AXElement>& focused,
                                std::optional<platform::TimeInterval> timeout) const;

    // The attribute's value (which may be empty) after at most `attempts` tries; nothing on any other error,
    // and nothing without a message when `attempts` is below 1.
    std::optional<platform::AXValue> copyAttribute(std::string_view attribute,
                                                   const platform::AXElement& element, int attempts) const;
    // A string attribute trimmed; nothing when it is missing, not a string, or blank.
    std::optional<std::string> copyTrimmedString(std::string_view attribute,
                                                 const platform::AXElement& element, int attempts) const;
    // The window number through the private function, else the fallback attributes.
    std::optional<platform::WindowNumber> windowID(const platform::AXElement& element, int attempts) const;
    // The window number through the private function alone.
    std::optional<platform::WindowNumber> privateWindowID(const platform::AXElement& element) const;
    // A non-zero window number from a number or a string of decimal digits.
    static std::optional<platform::WindowNumber> windowNumber(const platform::AXValue& value);
    // "AXPosition" and "AXSize" as one rectangle.
    std::optional<platform::Rect> frame(const platform::AXElement& element, int attempts) const;

    // ---- Finding a window's element (AXWindowReader+Lookup.cpp)

    // The window with this number among the application's focused window, main window and window list (the
    // three read in one message), all within `budget` seconds of uptime. The handle carries no title or
    // bounds.
    std::optional<AXWindowHandle> windowHandle(platform::Pid pid, platform::WindowNumber windowNumber,
                                               platform::TimeInterval budget) const;
    // Whether the element's window number is `windowNumber`, asking only within the time left before
    // `deadline`.
    bool windowMatches(const platform::AXElement& element, platform::WindowNumber wanted,
                       platform::TimeInterval deadline) const;

    // The window the caller last saw, to be found again by title and frame.
    struct ExpectedWindow {
        platform::Pid pid = 0;
        std::optional<std::string> title;
        std::optional<platform::Rect> bounds;
    };
    // Reads the application's windows up to `attempts` times, pausing `retryDelayMicroseconds` between tries,
    // and picks the window through AXWindowMatchPolicy. The handle carries the matched window's title and
    // frame.
    std::optional<AXWindowHandle> matchWindowHandle(const ExpectedWindow& expected, int attempts,
                                                    std::uint32_t retryDelayMicroseconds,
                                                    std::optional<platform::TimeInterval> timeout) const;

private:
    using Answer = std::expected<platform::AXValue, platform::AXError>;

    // The attributes that carry a window number when the private function gives none, in the order asked.
    static constexpr std::array<std::string_view, 2> kWindowNumberAttributes{platform::ax::kWindowID,
                                                                             platform::ax::kWindowNumber};

    // One attribute of a read of several, with how many times it may be asked.
    struct AttributeRead {
        std::string_view attribute;
        int attempts = 1;
    };
    // Whether the later attributes of a read still matter once the first has failed for good.
    enum class Dependence { none, onFirst };
    // Several attributes of one element read in one message. Those that answer -25204 and have tries left are
    // asked again, together in one message a round; under `Dependence::onFirst` no round follows the first
    // attribute's failure. The last answers, in the order asked (-25204 for one never asked).
    std::vector<Answer> copyRetrying(const platform::AXElement& element, std::span<const AttributeRead> reads,
                                     Dependence dependence) const;
    // One attribute read, retried while it answers -25204; the last answer.
    Answer copyRetrying(std::string_view attribute, const platform::AXElement& element, int attempts) const;

    // What an answer means to a window's record.
    static AXWindowTitleRead titleRead(const Answer& answer);
    static std::optional<std::string> trimmedString(const Answer& answer);
    static std::optional<platform::Rect> frameOf(const Answer& position, const Answer& size);
    // The first of the window-number attributes' answers that gives a number.
    static std::optional<platform::WindowNumber> windowNumberOf(std::span<const Answer> answers);

    platform::Accessibility& accessibility_;
    platform::Clock& clock_;
};

// An element with its messaging time-out set (seconds, single precision as the platform keeps it).
platform::AXElement withMessagingTimeout(platform::AXElement element, platform::TimeInterval seconds);

} // namespace wrenfold

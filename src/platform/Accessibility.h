#pragma once

#include "platform/Geometry.h"
#include "platform/Processes.h"
#include "platform/WindowServer.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace wrenfold::platform {

// The platform's Accessibility error: a 32-bit signed code. The named ones are those the system meets; any
// other code may arrive and is kept as it is (static_cast from the number).
enum class AXError : std::int32_t {
    success = 0,
    failure = -25200,
    illegalArgument = -25201,
    invalidUIElement = -25202,
    invalidUIElementObserver = -25203,
    cannotComplete = -25204,
    attributeUnsupported = -25205,
    actionUnsupported = -25206,
    notificationUnsupported = -25207,
    notImplemented = -25208,
    notificationAlreadyRegistered = -25209,
    notificationNotRegistered = -25210,
    apiDisabled = -25211,
    noValue = -25212,
};
constexpr std::int32_t code(AXError error) {
    return static_cast<std::int32_t>(error);
}

// A reference to an element of another application's interface: an application, a window, a button, ...
// Elements compare by what they denote, so two references read at different times to the same window are
// equal; the messaging time-out travels with the reference and takes no part in equality.
class AXElement {
public:
    enum class Kind : std::uint8_t { none, application, window, button, other };

    AXElement() = default;
    // Made by an Accessibility implementation: `object` and `part` identify the element within the process.
    AXElement(Pid pid, Kind kind, std::uint64_t object = 0, std::uint32_t part = 0)
        : pid_(pid), kind_(kind), object_(object), part_(part) {}

    bool isNull() const { return kind_ == Kind::none; }
    Pid pid() const { return pid_; }
    Kind kind() const { return kind_; }
    std::uint64_t object() const { return object_; }
    std::uint32_t part() const { return part_; }

    // Seconds every message sent through this reference may wait for its answer; 0 means the system's
    // default. A negative value is refused with illegalArgument.
    AXError setMessagingTimeout(float seconds);
    float messagingTimeout() const { return messagingTimeout_; }

    bool operator==(const AXElement& other) const {
        return pid_ == other.pid_ && kind_ == other.kind_ && object_ == other.object_ && part_ == other.part_;
    }
    std::size_t hash() const;

private:
    Pid pid_ = 0;
    Kind kind_ = Kind::none;
    std::uint64_t object_ = 0;
    std::uint32_t part_ = 0;
    float messagingTimeout_ = 0;
};

struct AXElementHash {
    std::size_t operator()(const AXElement& element) const { return element.hash(); }
};

// A URL value, kept apart from a plain string as the platform keeps them apart.
struct AXUrl {
    std::string text;
    bool operator==(const AXUrl&) const = default;
};

class AXValue;
using AXValueArray = std::vector<AXValue>;

// An attribute value as the other application answers it. Empty when the answer carried no value. Booleans,
// integers and doubles are all number objects to the readers (number(), boolValue()).
class AXValue {
public:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, AXUrl, AXElement,
                                 Point, Size, Rect, AXValueArray>;

    AXValue() = default;
    AXValue(bool value) : storage_(value) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    AXValue(T value) : storage_(static_cast<std::int64_t>(value)) {}
    AXValue(double value) : storage_(value) {}
    AXValue(const char* value) : storage_(std::string(value)) {}
    AXValue(std::string value) : storage_(std::move(value)) {}
    AXValue(AXUrl value) : storage_(std::move(value)) {}
    AXValue(AXElement value) : storage_(std::move(value)) {}
    AXValue(Point value) : storage_(value) {}
    AXValue(Size value) : storage_(value) {}
    AXValue(Rect value) : storage_(value) {}
    AXValue(AXValueArray value) : storage_(std::move(value)) {}
    static AXValue elements(const std::vector<AXElement>& elements);

    const Storage& storage() const { return storage_; }
    bool hasValue() const { return !std::holds_alternative<std::monostate>(storage_); }
    template <class T> const T* getIf() const { return std::get_if<T>(&storage_); }

    // A number object's value (a boolean counts as 0 or 1); nothing for anything else.
    std::optional<double> number() const;
    // A number object's truth (non-zero); nothing for anything else.
    std::optional<bool> boolValue() const;
    const std::string* string() const { return getIf<std::string>(); }
    const AXElement* element() const { return getIf<AXElement>(); }
    // The list when the value is a list whose every item is an element.
    std::optional<std::vector<AXElement>> elementList() const;

    bool operator==(const AXValue& other) const { return storage_ == other.storage_; }

private:
    Storage storage_;
};

// The names the system sends and reads.
namespace ax {
inline constexpr std::string_view kRole = "AXRole";
inline constexpr std::string_view kSubrole = "AXSubrole";
inline constexpr std::string_view kTitle = "AXTitle";
inline constexpr std::string_view kWindows = "AXWindows";
inline constexpr std::string_view kFocusedWindow = "AXFocusedWindow";
inline constexpr std::string_view kMainWindow = "AXMainWindow";
inline constexpr std::string_view kFrontmost = "AXFrontmost";
inline constexpr std::string_view kHidden = "AXHidden";
inline constexpr std::string_view kChildren = "AXChildren";
inline constexpr std::string_view kParent = "AXParent";
inline constexpr std::string_view kPosition = "AXPosition";
inline constexpr std::string_view kSize = "AXSize";
inline constexpr std::string_view kMinimized = "AXMinimized";
inline constexpr std::string_view kMain = "AXMain";
inline constexpr std::string_view kFocused = "AXFocused";
inline constexpr std::string_view kFullScreen = "AXFullScreen";
inline constexpr std::string_view kEnabled = "AXEnabled";
inline constexpr std::string_view kMinimizeButton = "AXMinimizeButton";
inline constexpr std::string_view kCloseButton = "AXCloseButton";
inline constexpr std::string_view kZoomButton = "AXZoomButton";
inline constexpr std::string_view kFullScreenButton = "AXFullScreenButton";
inline constexpr std::string_view kDocument = "AXDocument";
inline constexpr std::string_view kURL = "AXURL";
inline constexpr std::string_view kWindowID = "AXWindowID";
inline constexpr std::string_view kWindowNumber = "AXWindowNumber";

inline constexpr std::string_view kRoleApplication = "AXApplication";
inline constexpr std::string_view kRoleWindow = "AXWindow";
inline constexpr std::string_view kRoleButton = "AXButton";
inline constexpr std::string_view kSubroleStandardWindow = "AXStandardWindow";
inline constexpr std::string_view kSubroleDialog = "AXDialog";

inline constexpr std::string_view kActionRaise = "AXRaise";
inline constexpr std::string_view kActionPress = "AXPress";

inline constexpr std::string_view kWindowCreated = "AXWindowCreated";
inline constexpr std::string_view kFocusedWindowChanged = "AXFocusedWindowChanged";
inline constexpr std::string_view kUIElementDestroyed = "AXUIElementDestroyed";
inline constexpr std::string_view kWindowMiniaturized = "AXWindowMiniaturized";
inline constexpr std::string_view kWindowDeminiaturized = "AXWindowDeminiaturized";
inline constexpr std::string_view kTitleChanged = "AXTitleChanged";
inline constexpr std::string_view kWindowMoved = "AXWindowMoved";
inline constexpr std::string_view kWindowResized = "AXWindowResized";
} // namespace ax

// Called on the main thread for each notification: the element it concerns (for "AXWindowCreated" and
// "AXFocusedWindowChanged", registered on the application, the window) and the notification's name.
using AXObserverCallback = std::function<void(const AXElement& element, const std::string& notification)>;

// A platform observer for one process, installed on the main loop when made. Destroying it removes it: no
// callback runs afterwards, not even for notifications already on their way.
class AXObserver {
public:
    virtual ~AXObserver() = default;
    virtual Pid pid() const = 0;
    // Registers a notification of one element. Blocks for as long as the application takes to answer.
    virtual AXError addNotification(const AXElement& element, std::string_view notification) = 0;
    virtual AXError removeNotification(const AXElement& element, std::string_view notification) = 0;
};

// The Accessibility interface of other applications. Every message is synchronous: it blocks the calling
// thread until the application answers or the element's messaging time-out passes (answer cannotComplete).
// Safe to call from any thread.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // Whether this process may use Accessibility; with `prompt`, the system may ask the user (once).
    virtual bool isProcessTrusted() const = 0;
    virtual bool isProcessTrustedWithOptions(bool prompt) = 0;
    // Whether isProcessTrusted() answers from state this process keeps, without asking the system: then it
    // may run on the main thread. False unless the implementation knows.
    virtual bool answersTrustWithoutWaiting() const { return false; }

    // The application element of a process; sends nothing and never fails.
    virtual AXElement createApplication(Pid pid) const = 0;

    virtual std::expected<AXValue, AXError> copyAttributeValue(const AXElement& element,
                                                               std::string_view attribute) = 0;
    // Several attributes of one element in one message: one wait for the application however many are asked.
    // Each attribute keeps its own answer, in the order asked: its value, or its own error (unsupported, no
    // value …). What fails the whole message (the element gone, no answer within the time-out, Accessibility
    // refused) is every attribute's answer.
    virtual std::vector<std::expected<AXValue, AXError>>
    copyMultipleAttributeValues(const AXElement& element, std::span<const std::string_view> attributes) = 0;
    virtual AXError setAttributeValue(const AXElement& element, std::string_view attribute,
                                      const AXValue& value) = 0;
    virtual std::expected<bool, AXError> isAttributeSettable(const AXElement& element,
                                                             std::string_view attribute) = 0;
    virtual AXError performAction(const AXElement& element, std::string_view action) = 0;

    // The private element-to-window-number function, looked up at run time; it may be absent.
    virtual bool hasWindowNumberFunction() const = 0;
    // Its answer for a window element (0 is possible); notImplemented when the function is absent.
    virtual std::expected<WindowNumber, AXError> windowNumber(const AXElement& element) = 0;

    // A platform observer for the process, its callback delivered on the main thread.
    virtual std::expected<std::unique_ptr<AXObserver>, AXError>
    createObserver(Pid pid, AXObserverCallback callback) = 0;
    // Whether reading the process's application element and the windows it lists is answered from state this
    // process keeps, without waiting for the application or a server: such a read may run on the main thread
    // instead of a worker. False unless the implementation knows.
    virtual bool answersWithoutWaiting(Pid) const { return false; }
    // A count that moves whenever a window read of the process (its application element's windows and
    // focused window, each listed window's title, frame, minimized state, role and subrole) may answer
    // differently: a window listed or gone, its title, frame, state or role, the window the application names
    // focused, the application itself. Equal answers before two such reads mean the later answers as the
    // earlier did, so its answers may be kept. Nothing when the implementation cannot tell: then every read
    // is made.
    virtual std::optional<std::uint64_t> windowsGeneration(Pid) const { return std::nullopt; }
    // The process's windows whose own answers in a window read (title, frame, minimized state, role, subrole,
    // number) may differ from what they answered when windowsGeneration(pid) answered `since`: a window made,
    // listed again or reusing another's id since is among them. Every other window of the process answers as
    // it did then, whatever the list, its order and the focused window say now. Nothing when the
    // implementation cannot tell, or when a change since concerns every window: then every window is read.
    virtual std::optional<std::vector<AXElement>> windowsChangedSince(Pid, std::uint64_t /*since*/) const {
        return std::nullopt;
    }
};

} // namespace wrenfold::platform

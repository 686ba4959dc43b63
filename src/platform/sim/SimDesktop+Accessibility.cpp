#include "platform/sim/SimDesktopServices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace wrenfold::platform {

const std::array<std::string_view, 8> SimDesktop::World::kSupportedNotifications = {
    ax::kWindowCreated,        ax::kFocusedWindowChanged, ax::kUIElementDestroyed, ax::kWindowMiniaturized,
    ax::kWindowDeminiaturized, ax::kTitleChanged,         ax::kWindowMoved,        ax::kWindowResized};

namespace {
constexpr std::size_t kMessageHistory = 10000;

std::unexpected<AXError> fail(AXError error) {
    return std::unexpected(error);
}

// `World::kSupportedNotifications` lists an application's notifications first, then a window's.
constexpr std::size_t kApplicationNotificationCount = 2;

std::string_view subroleOf(SimDesktop::Button button) {
    switch (button) {
    case SimDesktop::Button::minimize:
        return ax::kMinimizeButton;
    case SimDesktop::Button::close:
        return ax::kCloseButton;
    case SimDesktop::Button::zoom:
        return ax::kZoomButton;
    case SimDesktop::Button::fullScreen:
        return ax::kFullScreenButton;
    }
    return {};
}

// Where the title-bar buttons sit: close, minimize, then zoom or full screen.
Rect buttonFrame(const Rect& window, SimDesktop::Button button) {
    const double slot = button == SimDesktop::Button::close      ? 0
                        : button == SimDesktop::Button::minimize ? 1
                                                                 : 2;
    return Rect(window.origin.x + 7 + 20 * slot, window.origin.y + 5, 14, 16);
}

template <class T> AXValue optionalValue(const std::optional<T>& value) {
    return value ? AXValue(*value) : AXValue();
}
} // namespace

// ---- Messages

SimDesktop::World::Answer SimDesktop::World::exchange(const AXElement& element, AXCall call,
                                                      std::string_view name,
                                                      const std::function<Answer()>& answer) {
    const std::string_view names[] = {name};
    return exchange(element, call, names, [&](std::string_view) { return answer(); }).front();
}

std::vector<SimDesktop::World::Answer>
SimDesktop::World::exchange(const AXElement& element, AXCall call, std::span<const std::string_view> names,
                            const std::function<Answer(std::string_view)>& answer) {
    if (names.empty())
        return {};
    TimeInterval wait = 0;
    std::vector<Answer> results;
    results.reserve(names.size());
    {
        // A write or an action may move, minimize, close or retitle a window.
        std::optional<ChangeLock> change;
        std::optional<std::lock_guard<std::mutex>> read;
        if (call == AXCall::setAttributeValue || call == AXCall::performAction)
            change.emplace(*this);
        else
            read.emplace(mutex);
        const float own = element.messagingTimeout();
        const TimeInterval timeout = own > 0 ? own : defaultTimeout;
        const TimeInterval sentAt = clock.uptime();
        const auto* app = application(element.pid());
        for (const std::string_view name : names) {
            Answer result = fail(AXError::failure);
            if (!trusted) {
                result = fail(AXError::apiDisabled);
            } else if (element.isNull()) {
                result = fail(AXError::illegalArgument);
            } else if (!app) {
                // Nobody answers for a process without an application.
                result = fail(AXError::cannotComplete);
            } else {
                // The application answers every name of the message together, so the caller waits for the
                // slowest; a name whose answer would come after the time-out has none.
                const auto fault = takeFault(call, element, name);
                const TimeInterval latency =
                    (app->hung ? INFINITY : app->latency) + (fault ? fault->latency : 0);
                if (latency > timeout) {
                    wait = std::max(wait, timeout);
                    result = fail(AXError::cannotComplete);
                } else {
                    wait = std::max(wait, latency);
                    if (fault && fault->error) {
                        result = fail(*fault->error);
                    } else if (fault && fault->value) {
                        result = *fault->value;
                    } else {
                        result = answer(name);
                    }
                }
            }
            record({sentAt, element.pid(), call, element, messageName(name), static_cast<float>(timeout),
                    result ? AXError::success : result.error()});
            results.push_back(std::move(result));
        }
        ++callCounts[element.pid()];
    }
    if (wait > 0)
        clock.sleep(wait);
    return results;
}

std::optional<SimDesktop::AXFault> SimDesktop::World::takeFault(AXCall call, const AXElement& element,
                                                                std::string_view name) {
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        const auto& fault = it->second;
        if (fault.call != call || (fault.pid && *fault.pid != element.pid()) ||
            (fault.element && *fault.element != element) || (fault.name && *fault.name != name)) {
            continue;
        }
        AXFault taken = fault;
        if (it->second.times > 0 && --it->second.times == 0)
            faults.erase(it);
        return taken;
    }
    return std::nullopt;
}

std::uint32_t SimDesktop::World::messageName(std::string_view name) {
    const auto it = messageNameIndex.find(name);
    if (it != messageNameIndex.end())
        return it->second;
    const auto index = static_cast<std::uint32_t>(messageNames.size());
    messageNames.emplace_back(name);
    messageNameIndex.emplace(name, index);
    return index;
}

std::uint64_t SimDesktop::World::messageCountKey(Pid pid, AXCall call, std::uint32_t name) {
    // The process in the high half, the call in the next byte, the name in the low 24 bits: far more than
    // the few dozen names the taskbar sends.
    return std::uint64_t{static_cast<std::uint32_t>(pid)} << 32 |
           std::uint64_t{static_cast<std::uint8_t>(call)} << 24 | (name & 0xFFFFFFu);
}

void SimDesktop::World::record(const LoggedMessage& message) {
    ++messageCounts[message.pid];
    ++messageCountsByName[messageCountKey(message.pid, message.call, message.name)];
    if (!keepsMessages)
        return;
    messages.push_back(message);
    if (messages.size() > kMessageHistory)
        messages.pop_front();
}

// ---- Answers

SimDesktop::World::Answer SimDesktop::World::readCustomAttribute(const AXElement& element,
                                                                 std::string_view attribute) {
    const auto record = customElements.find(element.object());
    if (record == customElements.end() || record->second.owner != element.pid())
        return fail(AXError::invalidUIElement);
    const auto value = record->second.attributes.find(attribute);
    if (value == record->second.attributes.end())
        return fail(AXError::attributeUnsupported);
    if (!value->second.hasValue())
        return fail(AXError::noValue);
    return value->second;
}

SimDesktop::World::Answer SimDesktop::World::readAttribute(const AXElement& element,
                                                           std::string_view attribute) {
    if (element.kind() == AXElement::Kind::application) {
        const auto* app = application(element.pid());
        if (!app)
            return fail(AXError::invalidUIElement);
        if (attribute == ax::kRole)
            return AXValue(std::string(ax::kRoleApplication));
        if (attribute == ax::kTitle)
            return optionalValue(app->info.localizedName);
        if (const auto children = applicationChildren.find(element.pid());
            attribute == ax::kChildren && children != applicationChildren.end()) {
            return AXValue::elements(children->second);
        }
        if (attribute == ax::kWindows || attribute == ax::kChildren) {
            std::vector<AXElement> listed;
            for (const auto* window : accessibilityWindows(element.pid()))
                listed.push_back(elementOf(*window));
            return AXValue::elements(listed);
        }
        if (attribute == ax::kFocusedWindow || attribute == ax::kMainWindow) {
            const auto* focused = windowBySerial(app->focused);
            if (!focused || !isListedByAccessibility(*focused))
                return fail(AXError::noValue);
            return AXValue(elementOf(*focused));
        }
        if (attribute == ax::kFrontmost)
            return AXValue(activePid == element.pid());
        if (attribute == ax::kHidden)
            return AXValue(app->info.isHidden);
        return fail(AXError::attributeUnsupported);
    }
    if (element.kind() == AXElement::Kind::other)
        return readCustomAttribute(element, attribute);
    const auto* window = windowOf(element);
    if (!window)
        return fail(AXError::invalidUIElement);
    const auto& desc = window->desc;
    const auto* app = application(desc.owner);
    const bool focused = app && app->focused == window->serial;
    if (element.kind() == AXElement::Kind::button) {
        const auto button = static_cast<Button>(element.part() - 1);
        if (element.part() == 0 || element.part() > 4 || !hasButton(*window, button)) {
            return fail(AXError::invalidUIElement);
        }
        if (attribute == ax::kRole)
            return AXValue(std::string(ax::kRoleButton));
        if (attribute == ax::kSubrole)
            return AXValue(std::string(subroleOf(button)));
        if (attribute == ax::kEnabled)
            return AXValue(true);
        if (attribute == ax::kPosition)
            return AXValue(buttonFrame(desc.frame, button).origin);
        if (attribute == ax::kSize)
            return AXValue(buttonFrame(desc.frame, button).size);
        if (attribute == ax::kParent)
            return AXValue(elementOf(*window));
        return fail(AXError::attributeUnsupported);
    }
    const auto button = [&](Button which) {
        return hasButton(*window, which) ? Answer(AXValue(buttonOf(*window, which))) : fail(AXError::noValue);
    };
    const auto text = [](const std::optional<std::string>& value) {
        return value ? Answer(AXValue(*value)) : fail(AXError::noValue);
    };
    if (attribute == ax::kRole)
        return text(desc.role);
    if (attribute == ax::kSubrole)
        return text(desc.subrole);
    if (attribute == ax::kTitle)
        return text(desc.title);
    if (attribute == ax::kDocument)
        return text(desc.document);
    if (attribute == ax::kURL)
        return desc.url ? Answer(AXValue(AXUrl{*desc.url})) : fail(AXError::noValue);
    if (attribute == ax::kPosition)
        return AXValue(desc.frame.origin);
    if (attribute == ax::kSize)
        return AXValue(desc.frame.size);
    if (attribute == ax::kMinimized)
        return AXValue(desc.minimized);
    if (attribute == ax::kMain)
        return AXValue(focused);
    if (attribute == ax::kFocused)
        return AXValue(focused && activePid == desc.owner);
    if (attribute == ax::kFullScreen)
        return AXValue(window->fullScreen);
    if (attribute == ax::kMinimizeButton)
        return button(Button::minimize);
    if (attribute == ax::kCloseButton)
        return button(Button::close);
    if (attribute == ax::kZoomButton)
        return button(Button::zoom);
    if (attribute == ax::kFullScreenButton)
        return button(Button::fullScreen);
    if (attribute == ax::kParent)
        return AXValue(applicationElement(desc.owner));
    return fail(AXError::attributeUnsupported);
}

SimDesktop::World::Answer SimDesktop::World::attributeSettable(const AXElement& element,
                                                               std::string_view attribute) {
    if (element.kind() == AXElement::Kind::application &&
        (attribute == ax::kFrontmost || attribute == ax::kHidden) && application(element.pid())) {
        return AXValue(true);
    }
    if (const auto* window = element.kind() == AXElement::Kind::window ? windowOf(element) : nullptr) {
        const auto& desc = window->desc;
        if (attribute == ax::kMinimized)
            return AXValue(desc.minimizedSettable);
        if (attribute == ax::kPosition)
            return AXValue(desc.movable);
        if (attribute == ax::kSize)
            return AXValue(desc.resizable);
        if (attribute == ax::kFullScreen)
            return AXValue(desc.hasFullScreenButton);
        if (attribute == ax::kMain || attribute == ax::kFocused)
            return AXValue(true);
    }
    // Every other attribute the element has is read-only.
    const auto read = readAttribute(element, attribute);
    if (!read && read.error() != AXError::noValue)
        return read;
    return AXValue(false);
}

SimDesktop::World::Answer SimDesktop::World::writeAttribute(const AXElement& element,
                                                            std::string_view attribute,
                                                            const AXValue& value) {
    const auto settable = attributeSettable(element, attribute);
    if (!settable)
        return settable;
    if (!settable->boolValue().value_or(false))
        return fail(AXError::attributeUnsupported);
    const auto flag = value.boolValue();
    if (element.kind() == AXElement::Kind::application) {
        if (!flag)
            return fail(AXError::illegalArgument);
        if (attribute == ax::kHidden) {
            setHidden(element.pid(), *flag);
        } else if (*flag) {
            activate(element.pid(), false);
        }
        return AXValue();
    }
    auto& window = *windowOf(element);
    if (attribute == ax::kPosition) {
        const auto* point = value.getIf<Point>();
        if (!point)
            return fail(AXError::illegalArgument);
        const Point drift = window.desc.positionDrift;
        const Rect before = window.desc.frame;
        setFrame(window, Rect(Point{point->x + drift.x, point->y + drift.y}, window.desc.frame.size));
        respondToFrameWrite(window, before);
        return AXValue();
    }
    if (attribute == ax::kSize) {
        const auto* size = value.getIf<Size>();
        if (!size)
            return fail(AXError::illegalArgument);
        const Size minimum = window.desc.minimumSize.value_or(Size{});
        const Rect before = window.desc.frame;
        setFrame(window, Rect(window.desc.frame.origin, Size{std::max(size->width, minimum.width),
                                                             std::max(size->height, minimum.height)}));
        respondToFrameWrite(window, before);
        return AXValue();
    }
    if (!flag)
        return fail(AXError::illegalArgument);
    if (attribute == ax::kMinimized) {
        setMinimized(window, *flag);
    } else if (attribute == ax::kFullScreen) {
        setFullScreen(window, *flag);
    } else if (*flag) { // AXMain, AXFocused
        selectTab(window);
        if (auto* app = application(window.desc.owner))
            setFocused(*app, window.serial);
    }
    return AXValue();
}

SimDesktop::World::Answer SimDesktop::World::perform(const AXElement& element, std::string_view action) {
    if (element.kind() == AXElement::Kind::application)
        return fail(AXError::actionUnsupported);
    const auto valid = readAttribute(element, ax::kRole);
    if (!valid && valid.error() == AXError::invalidUIElement)
        return valid;
    auto& window = *windowOf(element);
    if (element.kind() == AXElement::Kind::window) {
        if (action != ax::kActionRaise)
            return fail(AXError::actionUnsupported);
        raise(window);
        return AXValue();
    }
    if (action != ax::kActionPress)
        return fail(AXError::actionUnsupported);
    switch (static_cast<Button>(element.part() - 1)) {
    case Button::minimize:
        setMinimized(window, true);
        break;
    case Button::close:
        closeWindow(window, CloseOptions{});
        break;
    case Button::zoom:
        if (const auto* d = displayOf(window))
            setFrame(window, d->visibleFrame);
        break;
    case Button::fullScreen:
        setFullScreen(window, !window.fullScreen);
        break;
    }
    return AXValue();
}

SimDesktop::World::Answer SimDesktop::World::addRegistration(std::uint64_t observer, const AXElement& element,
                                                             std::string_view notification) {
    const auto it = observers.find(observer);
    if (it == observers.end())
        return fail(AXError::invalidUIElementObserver);
    if (element.pid() != it->second.pid)
        return fail(AXError::illegalArgument);
    const auto valid = readAttribute(element, ax::kRole);
    if (!valid && valid.error() == AXError::invalidUIElement)
        return valid;
    const std::span<const std::string_view> all = kSupportedNotifications;
    const auto supported =
        element.kind() == AXElement::Kind::application ? all.first(kApplicationNotificationCount)
        : element.kind() == AXElement::Kind::window    ? all.subspan(kApplicationNotificationCount)
                                                       : std::span<const std::string_view>();
    if (std::ranges::find(supported, notification) == supported.end())
        return fail(AXError::notificationUnsupported);
    const NotificationBits bit = notificationBit(notification);
    auto& registrations = it->second.registrations;
    const auto entry =
        std::ranges::find(registrations, element, &std::pair<AXElement, NotificationBits>::first);
    if (entry == registrations.end()) {
        registrations.emplace_back(element, bit);
    } else if (entry->second & bit) {
        return fail(AXError::notificationAlreadyRegistered);
    } else {
        entry->second |= bit;
    }
    return AXValue();
}

// ---- The observer

SimDesktop::World::NotificationBits SimDesktop::World::notificationBit(std::string_view notification) {
    const auto found = std::ranges::find(kSupportedNotifications, notification);
    if (found == kSupportedNotifications.end())
        return 0;
    return static_cast<NotificationBits>(1U << (found - kSupportedNotifications.begin()));
}

bool SimDesktop::World::ObserverRecord::isRegistered(const AXElement& element,
                                                     std::string_view notification) const {
    const auto entry =
        std::ranges::find(registrations, element, &std::pair<AXElement, NotificationBits>::first);
    return entry != registrations.end() && (entry->second & notificationBit(notification)) != 0;
}

SimDesktop::Observer::Observer(std::weak_ptr<World> world, std::uint64_t id, Pid pid)
    : world_(std::move(world)), id_(id), pid_(pid) {}

SimDesktop::Observer::~Observer() {
    if (const auto world = world_.lock()) {
        std::lock_guard lock(world->mutex);
        world->observers.erase(id_);
    }
}

AXError SimDesktop::Observer::addNotification(const AXElement& element, std::string_view notification) {
    const auto world = world_.lock();
    if (!world)
        return AXError::invalidUIElementObserver;
    const auto result = world->exchange(element, AXCall::addNotification, notification,
                                        [&] { return world->addRegistration(id_, element, notification); });
    return result ? AXError::success : result.error();
}

AXError SimDesktop::Observer::removeNotification(const AXElement& element, std::string_view notification) {
    const auto world = world_.lock();
    if (!world)
        return AXError::invalidUIElementObserver;
    std::lock_guard lock(world->mutex);
    const auto it = world->observers.find(id_);
    if (it == world->observers.end())
        return AXError::invalidUIElementObserver;
    auto& registrations = it->second.registrations;
    const auto entry =
        std::ranges::find(registrations, element, &std::pair<AXElement, World::NotificationBits>::first);
    const World::NotificationBits bit = World::notificationBit(notification);
    if (entry == registrations.end() || !(entry->second & bit))
        return AXError::notificationNotRegistered;
    entry->second &= static_cast<World::NotificationBits>(~bit);
    if (entry->second == 0)
        registrations.erase(entry);
    return AXError::success;
}

// ---- The service

bool SimDesktop::AccessibilityService::isProcessTrusted() const {
    std::lock_guard lock(world_.mutex);
    return world_.trusted;
}

bool SimDesktop::AccessibilityService::isProcessTrustedWithOptions(bool prompt) {
    std::lock_guard lock(world_.mutex);
    if (prompt && !world_.trusted)
        ++world_.trustPrompts;
    return world_.trusted;
}

AXElement SimDesktop::AccessibilityService::createApplication(Pid pid) const {
    return world_.applicationElement(pid);
}

std::expected<AXValue, AXError>
SimDesktop::AccessibilityService::copyAttributeValue(const AXElement& element, std::string_view attribute) {
    return world_.exchange(element, AXCall::copyAttributeValue, attribute,
                           [&] { return world_.readAttribute(element, attribute); });
}

std::vector<std::expected<AXValue, AXError>>
SimDesktop::AccessibilityService::copyMultipleAttributeValues(const AXElement& element,
                                                              std::span<const std::string_view> attributes) {
    return world_.exchange(element, AXCall::copyAttributeValue, attributes, [&](std::string_view attribute) {
        return world_.readAttribute(element, attribute);
    });
}

AXError SimDesktop::AccessibilityService::setAttributeValue(const AXElement& element,
                                                            std::string_view attribute,
                                                            const AXValue& value) {
    const auto result = world_.exchange(element, AXCall::setAttributeValue, attribute,
                                        [&] { return world_.writeAttribute(element, attribute, value); });
    return result ? AXError::success : result.error();
}

std::expected<bool, AXError>
SimDesktop::AccessibilityService::isAttributeSettable(const AXElement& element, std::string_view attribute) {
    const auto result = world_.exchange(element, AXCall::isAttributeSettable, attribute,
                                        [&] { return world_.attributeSettable(element, attribute); });
    if (!result)
        return std::unexpected(result.error());
    return result->boolValue().value_or(false);
}

AXError SimDesktop::AccessibilityService::performAction(const AXElement& element, std::string_view action) {
    const auto result = world_.exchange(element, AXCall::performAction, action,
                                        [&] { return world_.perform(element, action); });
    return result ? AXError::success : result.error();
}

bool SimDesktop::AccessibilityService::hasWindowNumberFunction() const {
    std::lock_guard lock(world_.mutex);
    return world_.windowNumberFunction;
}

bool SimDesktop::AccessibilityService::answersWithoutWaiting(Pid pid) const {
    std::lock_guard lock(world_.mutex);
    // A process without an application is refused at once; one with a scripted latency, a hang or a fault
    // that delays its answers keeps its caller waiting.
    if (const auto* app = world_.application(pid); app && (app->hung || app->latency > 0))
        return false;
    return std::ranges::none_of(world_.faults, [pid](const auto& entry) {
        const auto& fault = entry.second;
        return fault.latency > 0 && (!fault.pid || *fault.pid == pid);
    });
}

std::optional<std::vector<AXElement>>
SimDesktop::AccessibilityService::windowsChangedSince(Pid pid, std::uint64_t since) const {
    std::lock_guard lock(world_.mutex);
    return world_.windowsChangedSince(pid, since);
}

std::expected<WindowNumber, AXError>
SimDesktop::AccessibilityService::windowNumber(const AXElement& element) {
    if (!hasWindowNumberFunction())
        return std::unexpected(AXError::notImplemented);
    const auto result = world_.exchange(element, AXCall::windowNumber, {}, [&]() -> World::Answer {
        if (element.kind() != AXElement::Kind::window)
            return fail(AXError::illegalArgument);
        const auto* window = world_.windowOf(element);
        if (!window)
            return fail(AXError::invalidUIElement);
        return AXValue(static_cast<std::int64_t>(window->number));
    });
    if (!result)
        return std::unexpected(result.error());
    const auto number = result->number();
    if (!number || *number < 0)
        return std::unexpected(AXError::failure);
    return static_cast<WindowNumber>(*number);
}

std::expected<std::unique_ptr<AXObserver>, AXError>
SimDesktop::AccessibilityService::createObserver(Pid pid, AXObserverCallback callback) {
    std::lock_guard lock(world_.mutex);
    const AXElement application = world_.applicationElement(pid);
    auto error = AXError::success;
    if (!world_.trusted) {
        error = AXError::apiDisabled;
    } else if (const auto fault = world_.takeFault(AXCall::createObserver, application, {});
               fault && fault->error) {
        error = *fault->error;
    }
    world_.record(
        {world_.clock.uptime(), pid, AXCall::createObserver, application, world_.messageName({}), 0, error});
    if (error != AXError::success)
        return std::unexpected(error);
    const std::uint64_t id = world_.nextObserver++;
    world_.observers.emplace(id, World::ObserverRecord{pid, std::move(callback), {}});
    return std::make_unique<Observer>(world_.weak_from_this(), id, pid);
}

} // namespace wrenfold::platform

#include "platform/WindowLocations.h"
#include "platform/x11/WindowTitleFolder.h"
#include "platform/x11/X11DesktopState.h"

#include <QDir>
#include <QUrl>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

namespace wrenfold::platform {

using x11::WindowFacts;

namespace {
std::unexpected<AXError> fail(AXError error) {
    return std::unexpected(error);
}

constexpr std::array<std::string_view, 2> kApplicationNotifications = {ax::kWindowCreated,
                                                                       ax::kFocusedWindowChanged};
constexpr std::array<std::string_view, 6> kWindowNotifications = {
    ax::kUIElementDestroyed, ax::kWindowMiniaturized, ax::kWindowDeminiaturized,
    ax::kTitleChanged,       ax::kWindowMoved,        ax::kWindowResized};

// How long a window's location is looked for on the accessibility bus before its title answers alone.
constexpr TimeInterval kLocationDeadline = 1.5;

// A window's buttons are its parts 1 to 4, in this order.
enum class Button : std::uint32_t { minimize = 1, close, zoom, fullScreen };
constexpr std::array<std::pair<Button, std::string_view>, 4> kButtons = {
    {{Button::minimize, ax::kMinimizeButton},
     {Button::close, ax::kCloseButton},
     {Button::zoom, ax::kZoomButton},
     {Button::fullScreen, ax::kFullScreenButton}}};

// Where a title-bar button sits: close, minimize, then zoom or full screen.
Rect buttonFrame(const Rect& window, Button button) {
    const double slot = button == Button::close ? 0 : button == Button::minimize ? 1 : 2;
    return Rect(window.origin.x + 7 + 20 * slot, window.origin.y + 5, 14, 16);
}
} // namespace

namespace {
std::expected<AXValue, AXError> buttonAttribute(const AXElement& element, const WindowFacts& facts,
                                                std::string_view attribute) {
    const auto button = static_cast<Button>(element.part());
    if (element.part() < 1 || element.part() > kButtons.size())
        return fail(AXError::invalidUIElement);
    if (attribute == ax::kRole)
        return AXValue(std::string(ax::kRoleButton));
    if (attribute == ax::kSubrole)
        return AXValue(std::string(kButtons[element.part() - 1].second));
    if (attribute == ax::kEnabled)
        return AXValue(true);
    if (attribute == ax::kPosition)
        return AXValue(buttonFrame(facts.frame, button).origin);
    if (attribute == ax::kSize)
        return AXValue(buttonFrame(facts.frame, button).size);
    if (attribute == ax::kParent)
        return AXValue(AXElement(element.pid(), AXElement::Kind::window, element.object()));
    return fail(AXError::attributeUnsupported);
}

std::expected<AXValue, AXError> windowAttribute(const AXElement& element, const WindowFacts& facts,
                                                bool focused, std::string_view attribute) {
    for (const auto& [button, name] : kButtons) {
        if (attribute == name)
            return AXValue(AXElement(element.pid(), AXElement::Kind::button, element.object(),
                                     static_cast<std::uint32_t>(button)));
    }
    if (attribute == ax::kRole)
        return AXValue(std::string(ax::kRoleWindow));
    if (attribute == ax::kSubrole)
        return AXValue(std::string(x11::subroleOf(facts)));
    if (attribute == ax::kTitle)
        return facts.title ? std::expected<AXValue, AXError>(AXValue(*facts.title)) : fail(AXError::noValue);
    if (attribute == ax::kPosition)
        return AXValue(facts.frame.origin);
    if (attribute == ax::kSize)
        return AXValue(facts.frame.size);
    if (attribute == ax::kMinimized)
        return AXValue(x11::isMinimized(facts));
    if (attribute == ax::kMain || attribute == ax::kFocused)
        return AXValue(focused);
    if (attribute == ax::kFullScreen)
        return AXValue(facts.fullScreen);
    if (attribute == ax::kParent)
        return AXValue(AXElement(element.pid(), AXElement::Kind::application));
    if (attribute == ax::kWindowNumber || attribute == ax::kWindowID)
        return AXValue(static_cast<std::int64_t>(facts.id));
    return fail(AXError::attributeUnsupported);
}

// The folder a file manager's window shows: its location field as the application describes the window on the
// accessibility bus, else the path its title gives.
std::expected<AXValue, AXError> windowDocument(const WindowFacts& facts, WindowLocations* locations) {
    if (!facts.title)
        return fail(AXError::noValue);
    const std::filesystem::path home = QDir::homePath().toStdString();
    std::optional<std::filesystem::path> folder;
    if (locations && facts.pid) {
        const auto isFolder = [&](std::string_view text) {
            return x11::folderOfWindowTitle(text, home).has_value();
        };
        if (const auto located =
                locations->locationOf({*facts.pid, *facts.title, facts.frame}, isFolder, kLocationDeadline))
            folder = x11::folderOfWindowTitle(*located, home);
    }
    if (!folder)
        folder = x11::folderOfWindowTitle(*facts.title, home);
    if (!folder)
        return fail(AXError::noValue);
    return AXValue(
        AXUrl{QUrl::fromLocalFile(QString::fromStdString(folder->string())).toString().toStdString()});
}
} // namespace

std::optional<WindowFacts> X11Desktop::State::elementWindow(const AXElement& element) {
    if (element.kind() != AXElement::Kind::window && element.kind() != AXElement::Kind::button)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(element.object());
    {
        // A listed window's facts are kept current by its events: the tracker's polls read them many times a
        // second, and asking the server each time would keep the connection busy at rest.
        std::lock_guard lock(mutex);
        // Of the application it counts in, which for another process's dialog is its owner's.
        if (const auto* facts = clients.findIn(element.pid(), id)) {
            auto answer = *facts;
            if (const auto written = writtenFrames.find(id); written != writtenFrames.end()) {
                if (written->second.frame == facts->frame) {
                    writtenFrames.erase(written);
                } else if (std::chrono::steady_clock::now() > written->second.until) {
                    // The window answers the frame its events brought again: a read kept with the written
                    // one is stale.
                    writtenFrames.erase(written);
                    changedWindow(id);
                } else {
                    answer.frame = written->second.frame;
                }
            }
            return answer;
        }
        if (clients.find(id))
            return std::nullopt;
    }
    // One the client list does not name yet is asked of the server: a window answers as soon as it exists.
    auto facts = connection->readWindow(id);
    if (!facts || facts->pid != element.pid())
        return std::nullopt;
    return facts;
}

std::expected<AXValue, AXError>
X11Desktop::AccessibilityService::readApplication(const AXElement& element, std::string_view attribute) {
    std::lock_guard lock(state_.mutex);
    const auto* app = state_.application(element.pid());
    if (!app)
        return fail(AXError::cannotComplete);
    if (attribute == ax::kRole)
        return AXValue(std::string(ax::kRoleApplication));
    if (attribute == ax::kTitle)
        return app->info.localizedName ? AXValue(*app->info.localizedName) : AXValue();
    if (attribute == ax::kWindows || attribute == ax::kChildren) {
        std::vector<AXElement> listed;
        for (const auto* window : state_.windowsOf(element.pid()))
            listed.push_back(State::windowElement(element.pid(), *window));
        return AXValue::elements(listed);
    }
    if (attribute == ax::kFocusedWindow || attribute == ax::kMainWindow) {
        if (const auto window = state_.focusedWindowOf(element.pid()))
            return AXValue(State::windowElement(element.pid(), *state_.clients.find(*window)));
        return fail(AXError::noValue);
    }
    if (attribute == ax::kFrontmost)
        return AXValue(state_.snapshot(*app).isActive);
    if (attribute == ax::kHidden)
        return AXValue(app->hiddenByUs);
    return fail(AXError::attributeUnsupported);
}

std::expected<AXValue, AXError>
X11Desktop::AccessibilityService::copyAttributeValue(const AXElement& element, std::string_view attribute) {
    const std::string_view attributes[] = {attribute};
    return copyMultipleAttributeValues(element, attributes).front();
}

std::vector<std::expected<AXValue, AXError>>
X11Desktop::AccessibilityService::copyMultipleAttributeValues(const AXElement& element,
                                                              std::span<const std::string_view> attributes) {
    std::vector<std::expected<AXValue, AXError>> answers;
    answers.reserve(attributes.size());
    const auto answerEach = [&](const auto& answer) {
        for (const std::string_view attribute : attributes)
            answers.push_back(answer(attribute));
        return std::move(answers);
    };
    if (element.isNull())
        return answerEach([](std::string_view) { return fail(AXError::illegalArgument); });
    if (element.kind() == AXElement::Kind::application)
        return answerEach([&](std::string_view attribute) { return readApplication(element, attribute); });
    // The window's facts are taken once for all the attributes, so they answer from one reading of it.
    const auto facts = state_.elementWindow(element);
    if (!facts)
        return answerEach([](std::string_view) { return fail(AXError::invalidUIElement); });
    if (element.kind() == AXElement::Kind::button)
        return answerEach(
            [&](std::string_view attribute) { return buttonAttribute(element, *facts, attribute); });
    bool focused = false;
    {
        std::lock_guard lock(state_.mutex);
        focused = state_.active == facts->id;
    }
    return answerEach([&](std::string_view attribute) {
        if (attribute == ax::kDocument)
            return windowDocument(*facts, state_.services.locations);
        return windowAttribute(element, *facts, focused, attribute);
    });
}

std::expected<bool, AXError>
X11Desktop::AccessibilityService::isAttributeSettable(const AXElement& element, std::string_view attribute) {
    if (element.kind() == AXElement::Kind::application) {
        const auto read = readApplication(element, ax::kRole);
        if (!read)
            return std::unexpected(read.error());
        return attribute == ax::kFrontmost || attribute == ax::kHidden;
    }
    if (element.kind() == AXElement::Kind::window) {
        if (!state_.elementWindow(element))
            return std::unexpected(AXError::invalidUIElement);
        return attribute == ax::kMinimized || attribute == ax::kPosition || attribute == ax::kSize ||
               attribute == ax::kFullScreen || attribute == ax::kMain || attribute == ax::kFocused;
    }
    const auto read = copyAttributeValue(element, attribute);
    if (!read && read.error() != AXError::noValue)
        return std::unexpected(read.error());
    return false;
}

void X11Desktop::AccessibilityService::leaveMaximized(xcb_window_t window) {
    auto& connection = *state_.connection;
    const auto& ewmh = connection.ewmh();
    connection.changeState(window, false, ewmh._NET_WM_STATE_MAXIMIZED_VERT,
                           ewmh._NET_WM_STATE_MAXIMIZED_HORZ);
    awaitMaximizeChange(window, false);
}

void X11Desktop::AccessibilityService::maximizeAgain(const x11::WindowFacts& facts) {
    auto& connection = *state_.connection;
    const auto& ewmh = connection.ewmh();
    if (facts.maximizedVertically && facts.maximizedHorizontally)
        connection.changeState(facts.id, true, ewmh._NET_WM_STATE_MAXIMIZED_VERT,
                               ewmh._NET_WM_STATE_MAXIMIZED_HORZ);
    else
        connection.changeState(facts.id, true,
                               facts.maximizedVertically ? ewmh._NET_WM_STATE_MAXIMIZED_VERT
                                                         : ewmh._NET_WM_STATE_MAXIMIZED_HORZ);
    awaitMaximizeChange(facts.id, true);
}

void X11Desktop::AccessibilityService::awaitMaximizeChange(xcb_window_t window, bool maximized) {
    // The frame asked for next counts its decorations as they are once the change is made (the window
    // manager gives a maximized window no borders), and a reader must not catch the window between its
    // decorations and its size: wait, briefly, until the window manager is done.
    constexpr auto kBudget = std::chrono::milliseconds(100);
    constexpr auto kStep = std::chrono::milliseconds(2);
    auto& connection = *state_.connection;
    const auto deadline = std::chrono::steady_clock::now() + kBudget;
    std::optional<Rect> seen;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto facts = connection.readWindow(window);
        if (!facts)
            return;
        const bool changed = facts->partlyMaximized() == maximized;
        if (changed && seen == facts->frame)
            return;
        seen = changed ? std::optional(facts->frame) : std::nullopt;
        std::this_thread::sleep_for(kStep);
    }
}

void X11Desktop::AccessibilityService::showHiddenApplication(const AXElement& window) {
    const auto shown = WorkspaceService(state_).unhideApplicationOf(
        window.pid(), static_cast<xcb_window_t>(window.object()));
    if (shown.empty())
        return;
    // The window manager raises and focuses each window it brings back, the one asked for last: it is acted
    // on once the window manager has them all back and has answered with the last, on the calling
    // (window-action) thread, so that no focus of a window brought back comes after the action.
    constexpr auto kBudget = std::chrono::milliseconds(500);
    constexpr auto kStep = std::chrono::milliseconds(2);
    auto& connection = *state_.connection;
    const auto deadline = std::chrono::steady_clock::now() + kBudget;
    const auto back = [&] {
        return std::ranges::all_of(shown, [&](xcb_window_t restored) {
            const auto facts = connection.readWindow(restored);
            return !facts || facts->viewable;
        });
    };
    while (!(connection.activeWindow() == shown.back() && back()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kStep);
}

std::optional<Rect> X11Desktop::AccessibilityService::awaitFrameWrite(xcb_window_t window,
                                                                      std::optional<Point> origin,
                                                                      std::optional<Size> size) {
    // The window manager handles the request in its own time: the server's answer is awaited, on the calling
    // (window-action) thread, for as long as a window manager on a busy machine takes, no longer.
    constexpr auto kBudget = std::chrono::milliseconds(300);
    constexpr auto kStep = std::chrono::milliseconds(2);
    auto& connection = *state_.connection;
    const auto deadline = std::chrono::steady_clock::now() + kBudget;
    std::optional<Rect> reached;
    for (;;) {
        const auto facts = connection.readWindow(window);
        if (!facts)
            return std::nullopt;
        reached = facts->frame;
        const bool there =
            (!origin || facts->frame.origin == *origin) && (!size || facts->frame.size == *size);
        if (there || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(kStep);
    }
    std::lock_guard lock(state_.mutex);
    const auto* known = state_.clients.find(window);
    if (!known || known->frame == *reached) {
        state_.writtenFrames.erase(window);
        return reached;
    }
    state_.writtenFrames[window] = {*reached, std::chrono::steady_clock::now() + std::chrono::seconds(1)};
    state_.changedWindow(window);
    return reached;
}

AXError X11Desktop::AccessibilityService::setAttributeValue(const AXElement& element,
                                                            std::string_view attribute,
                                                            const AXValue& value) {
    const auto settable = isAttributeSettable(element, attribute);
    if (!settable)
        return settable.error();
    if (!*settable)
        return AXError::attributeUnsupported;
    auto& connection = *state_.connection;
    const auto flag = value.boolValue();
    if (element.kind() == AXElement::Kind::application) {
        if (!flag)
            return AXError::illegalArgument;
        std::optional<RunningApplication> app;
        {
            std::lock_guard lock(state_.mutex);
            if (const auto* record = state_.application(element.pid()))
                app = record->info;
        }
        if (!app)
            return AXError::cannotComplete;
        WorkspaceService workspace(state_);
        const bool done = attribute == ax::kHidden ? (*flag ? workspace.hide(*app) : workspace.unhide(*app))
                                                   : (!*flag || workspace.activate(*app, 0));
        return done ? AXError::success : AXError::cannotComplete;
    }
    const auto id = static_cast<xcb_window_t>(element.object());
    if (attribute == ax::kPosition || attribute == ax::kSize) {
        const auto* point = value.getIf<Point>();
        const auto* size = value.getIf<Size>();
        if (attribute == ax::kPosition ? !point : !size)
            return AXError::illegalArgument;
        std::optional<Point> origin = point ? std::optional(*point) : std::nullopt;
        // A window manager keeps a maximized window's frame whatever is asked: a new size ends the maximize,
        // as a new frame ends a zoom elsewhere. Leaving it puts the window back where it was before, so a new
        // size keeps the corner the window has now. A new place alone keeps the maximize: the window goes
        // there and is maximized again on the display it reached, as one dragged there by its title bar is.
        const auto facts = state_.elementWindow(element);
        const bool maximized = facts && facts->partlyMaximized();
        if (maximized) {
            leaveMaximized(id);
            if (!origin)
                origin = facts->frame.origin;
        }
        const auto asked = size ? std::optional(*size) : std::nullopt;
        connection.moveResize(id, origin, asked);
        const auto reached = awaitFrameWrite(id, point ? origin : std::nullopt, asked);
        // A window manager keeps a window whose edge grows into a panel's reserved band out of it, moving
        // the window instead (openbox does so with a resize a pager asks for): a window given back its height
        // over the taskbar would jump to the top of the screen. A new size keeps the corner the window has,
        // so the window is taken back there, with a move, which the window manager does not hold back. The
        // move is asked for too while the resize is not seen done: a window manager on a busy machine may
        // answer it later, and the move, handled after it, still lands last.
        if (const Point corner = origin.value_or(facts ? facts->frame.origin : Point{});
            size && facts && reached && (reached->origin != corner || reached->size != *size)) {
            connection.moveResize(id, corner, std::nullopt);
            awaitFrameWrite(id, corner, std::nullopt);
        }
        if (maximized && point) {
            maximizeAgain(*facts);
            // Reads answer the maximized frame from now on, not the one passed through.
            awaitFrameWrite(id, std::nullopt, std::nullopt);
        }
        return AXError::success;
    }
    if (!flag)
        return AXError::illegalArgument;
    if (attribute == ax::kMinimized ? !*flag : attribute != ax::kFullScreen && *flag)
        showHiddenApplication(element);
    if (attribute == ax::kMinimized) {
        if (*flag)
            connection.iconify(id);
        else
            connection.restore(id);
    } else if (attribute == ax::kFullScreen) {
        connection.changeState(id, *flag, connection.ewmh()._NET_WM_STATE_FULLSCREEN);
    } else if (*flag) { // AXMain, AXFocused
        state_.activate(id);
    }
    return AXError::success;
}

AXError X11Desktop::AccessibilityService::performAction(const AXElement& element, std::string_view action) {
    if (element.isNull())
        return AXError::illegalArgument;
    if (element.kind() == AXElement::Kind::application)
        return AXError::actionUnsupported;
    const auto facts = state_.elementWindow(element);
    if (!facts)
        return AXError::invalidUIElement;
    auto& connection = *state_.connection;
    const auto id = facts->id;
    if (element.kind() == AXElement::Kind::window) {
        if (action != ax::kActionRaise)
            return AXError::actionUnsupported;
        showHiddenApplication(element);
        state_.activate(id);
        return AXError::success;
    }
    if (action != ax::kActionPress)
        return AXError::actionUnsupported;
    const auto& ewmh = connection.ewmh();
    switch (static_cast<Button>(element.part())) {
    case Button::minimize:
        connection.iconify(id);
        break;
    case Button::close:
        connection.close(id);
        break;
    case Button::zoom:
        connection.changeState(id, !facts->maximized(), ewmh._NET_WM_STATE_MAXIMIZED_VERT,
                               ewmh._NET_WM_STATE_MAXIMIZED_HORZ);
        break;
    case Button::fullScreen:
        connection.changeState(id, !facts->fullScreen, ewmh._NET_WM_STATE_FULLSCREEN);
        break;
    default:
        return AXError::invalidUIElement;
    }
    return AXError::success;
}

std::expected<WindowNumber, AXError>
X11Desktop::AccessibilityService::windowNumber(const AXElement& element) {
    if (element.kind() != AXElement::Kind::window)
        return std::unexpected(AXError::illegalArgument);
    if (!state_.elementWindow(element))
        return std::unexpected(AXError::invalidUIElement);
    return static_cast<WindowNumber>(element.object());
}

std::expected<std::unique_ptr<AXObserver>, AXError>
X11Desktop::AccessibilityService::createObserver(Pid pid, AXObserverCallback callback) {
    std::lock_guard lock(state_.mutex);
    const std::uint64_t id = state_.nextObserver++;
    state_.observers.emplace(
        id, State::ObserverRecord{pid, std::make_shared<AXObserverCallback>(std::move(callback)), {}});
    return std::make_unique<Observer>(state_.weak_from_this(), id, pid);
}

// ---- The observer

X11Desktop::Observer::~Observer() {
    if (const auto state = state_.lock()) {
        std::lock_guard lock(state->mutex);
        state->observers.erase(id_);
    }
}

AXError X11Desktop::Observer::addNotification(const AXElement& element, std::string_view notification) {
    const auto state = state_.lock();
    if (!state)
        return AXError::invalidUIElementObserver;
    if (element.pid() != pid_)
        return AXError::illegalArgument;
    // A followed window answers from its facts: a new window's registrations ask the server nothing.
    const auto read =
        element.kind() == AXElement::Kind::window ? state->elementWindow(element) : std::nullopt;
    std::lock_guard lock(state->mutex);
    const auto it = state->observers.find(id_);
    if (it == state->observers.end())
        return AXError::invalidUIElementObserver;
    bool supported = false;
    if (element.kind() == AXElement::Kind::application) {
        if (!state->application(pid_))
            return AXError::cannotComplete;
        supported =
            std::ranges::find(kApplicationNotifications, notification) != kApplicationNotifications.end();
    } else if (element.kind() == AXElement::Kind::window) {
        if (!read)
            return AXError::invalidUIElement;
        supported = std::ranges::find(kWindowNotifications, notification) != kWindowNotifications.end();
    }
    if (!supported)
        return AXError::notificationUnsupported;
    auto& registrations = it->second.registrations;
    auto registration = std::make_pair(element, std::string(notification));
    if (std::ranges::find(registrations, registration) != registrations.end())
        return AXError::notificationAlreadyRegistered;
    registrations.push_back(std::move(registration));
    return AXError::success;
}

AXError X11Desktop::Observer::removeNotification(const AXElement& element, std::string_view notification) {
    const auto state = state_.lock();
    if (!state)
        return AXError::invalidUIElementObserver;
    std::lock_guard lock(state->mutex);
    const auto it = state->observers.find(id_);
    if (it == state->observers.end())
        return AXError::invalidUIElementObserver;
    const auto removed =
        std::erase(it->second.registrations, std::make_pair(element, std::string(notification)));
    return removed > 0 ? AXError::success : AXError::notificationNotRegistered;
}

} // namespace wrenfold::platform

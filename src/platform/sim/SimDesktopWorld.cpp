#include "platform/sim/SimDesktopWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wrenfold::platform {

namespace {
constexpr double kMenuBarHeight = 25;

void moveToFront(std::vector<std::uint64_t>& order, std::uint64_t serial) {
    std::erase(order, serial);
    order.insert(order.begin(), serial);
}
} // namespace

SimDesktop::World::World(Clock& clock_, Scheduler& scheduler_, Pid currentPid_)
    : clock(clock_), scheduler(scheduler_), currentPid(currentPid_),
      bootTime(static_cast<std::int64_t>(std::floor(clock_.now().secondsSince1970 - clock_.uptime()))) {}

// ---- Time and delivery

void SimDesktop::World::later(TimeInterval delay, std::function<void(World&)> work) {
    if (!std::isfinite(delay))
        return; // it would never run
    const std::uint64_t id = nextTimer++;
    std::weak_ptr<World> weak = weak_from_this();
    timers.emplace(id, scheduler.after(delay, [weak, id, work = std::move(work)] {
        const auto world = weak.lock();
        if (!world)
            return;
        {
            std::lock_guard lock(world->mutex);
            world->timers.erase(id);
        }
        work(*world);
    }));
}

void SimDesktop::World::postWorkspace(WorkspaceEvent event, std::optional<RunningApplication> application) {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, observer] : workspaceObservers) {
        if (observer.event == event)
            ids.push_back(id);
    }
    if (ids.empty())
        return;
    later(0, [ids, notification = WorkspaceNotification{event, std::move(application)}](World& world) {
        for (const auto id : ids) {
            std::function<void(const WorkspaceNotification&)> handler;
            {
                std::lock_guard lock(world.mutex);
                const auto it = world.workspaceObservers.find(id);
                if (it == world.workspaceObservers.end())
                    continue;
                handler = it->second.handler;
            }
            handler(notification);
        }
    });
}

void SimDesktop::World::notify(const AXElement& source, std::string_view name, const AXElement& subject) {
    const auto* app = application(source.pid());
    if (!app || app->hung || !std::isfinite(app->latency))
        return;
    for (auto it = drops.begin(); it != drops.end(); ++it) {
        const auto& drop = it->second;
        if ((drop.pid && *drop.pid != source.pid()) || (drop.element && *drop.element != subject) ||
            (drop.notification && *drop.notification != name)) {
            continue;
        }
        if (it->second.times > 0 && --it->second.times == 0)
            drops.erase(it);
        return;
    }
    std::vector<std::uint64_t> ids;
    for (const auto& [id, observer] : observers) {
        if (observer.pid == source.pid() && observer.isRegistered(source, name))
            ids.push_back(id);
    }
    if (ids.empty())
        return;
    later(app->latency, [ids, subject, name = std::string(name)](World& world) {
        for (const auto id : ids) {
            AXObserverCallback callback;
            {
                std::lock_guard lock(world.mutex);
                const auto it = world.observers.find(id);
                if (it == world.observers.end())
                    continue;
                callback = it->second.callback;
            }
            callback(subject, name);
        }
    });
}

void SimDesktop::World::notifyWindow(const WindowRecord& window, std::string_view name) {
    const auto element = elementOf(window);
    notify(element, name, element);
}

// ---- Lookups

SimDesktop::World::ApplicationRecord* SimDesktop::World::application(Pid pid) {
    const auto it = applicationIndex.find(pid);
    return it == applicationIndex.end() ? nullptr : &applications[it->second];
}

const SimDesktop::World::ApplicationRecord* SimDesktop::World::application(Pid pid) const {
    const auto it = applicationIndex.find(pid);
    return it == applicationIndex.end() ? nullptr : &applications[it->second];
}

SimDesktop::World::WindowRecord* SimDesktop::World::windowByNumber(WindowNumber number) {
    const auto [first, last] = serialsByNumber.equal_range(number);
    for (auto entry = first; entry != last; ++entry) {
        if (auto& window = windows.at(entry->second); !window.lingering)
            return &window;
    }
    return nullptr;
}

SimDesktop::World::WindowRecord* SimDesktop::World::windowBySerial(std::uint64_t serial) {
    const auto it = windows.find(serial);
    return it == windows.end() ? nullptr : &it->second;
}

SimDesktop::World::WindowRecord* SimDesktop::World::windowOf(const AXElement& element) {
    if (element.kind() != AXElement::Kind::window && element.kind() != AXElement::Kind::button)
        return nullptr;
    auto* window = windowBySerial(element.object());
    if (!window || window->lingering || window->desc.owner != element.pid())
        return nullptr;
    return window;
}

SimDesktop::World::DisplayRecord* SimDesktop::World::display(DisplayID id) {
    const auto it = std::ranges::find_if(displays, [id](const auto& d) { return d.id == id; });
    return it == displays.end() ? nullptr : &*it;
}

SimDesktop::World::SpaceRecord* SimDesktop::World::space(SpaceID id) {
    const auto it = spaces.find(id);
    return it == spaces.end() ? nullptr : &it->second;
}

SimDesktop::World::DisplayRecord* SimDesktop::World::displayOf(const Rect& frame) {
    DisplayRecord* best = displays.empty() ? nullptr : &displays.front();
    double bestArea = 0;
    for (auto& d : displays) {
        const Rect overlap = d.frame.intersection(frame.standardized());
        const double area = overlap.width() * overlap.height();
        if (area > bestArea) {
            best = &d;
            bestArea = area;
        }
    }
    return best;
}

SimDesktop::World::DisplayRecord* SimDesktop::World::displayOf(const WindowRecord& window) {
    for (const auto id : window.spaces) {
        if (const auto* s = space(id); s && s->display != 0)
            return display(s->display);
    }
    return displayOf(window.desc.frame);
}

AXElement SimDesktop::World::elementOf(const WindowRecord& window) const {
    return AXElement(window.desc.owner, AXElement::Kind::window, window.serial);
}

AXElement SimDesktop::World::buttonOf(const WindowRecord& window, Button button) const {
    return AXElement(window.desc.owner, AXElement::Kind::button, window.serial,
                     static_cast<std::uint32_t>(button) + 1);
}

bool SimDesktop::World::hasButton(const WindowRecord& window, Button button) const {
    switch (button) {
    case Button::minimize:
        return window.desc.hasMinimizeButton;
    case Button::close:
        return window.desc.hasCloseButton;
    case Button::zoom:
        return window.desc.hasZoomButton;
    case Button::fullScreen:
        return window.desc.hasFullScreenButton;
    }
    return false;
}

// ---- Derived state

bool SimDesktop::World::isOnCurrentSpace(const WindowRecord& window) const {
    // Without displays there are no Spaces to be away on.
    if (window.desc.onAllSpaces || displays.empty())
        return true;
    return std::ranges::any_of(window.spaces, [this](SpaceID id) {
        const auto it = spaces.find(id);
        if (it == spaces.end())
            return false;
        if (it->second.display == 0)
            return it->second.shown;
        const auto d =
            std::ranges::find_if(displays, [&](const auto& r) { return r.id == it->second.display; });
        return d != displays.end() && d->current == id;
    });
}

bool SimDesktop::World::isOnScreen(const WindowRecord& window) const {
    const auto* app = application(window.desc.owner);
    const bool hidden = app && app->info.isHidden;
    return !window.lingering && window.desc.orderedIn && !window.desc.minimized && !hidden &&
           window.selectedTab && isOnCurrentSpace(window);
}

bool SimDesktop::World::isListedByAccessibility(const WindowRecord& window) const {
    return !window.lingering && window.desc.orderedIn && window.selectedTab &&
           (window.desc.minimized || isOnCurrentSpace(window));
}

const std::vector<std::uint64_t>& SimDesktop::World::windowsOwnedBy(Pid pid) {
    // Comparing the order with the copy the split was made from costs one pass of plain numbers; every
    // application read between two changes of the order then walks only its own windows.
    if (zOrderByOwnerSource != zOrder) {
        zOrderByOwnerSource = zOrder;
        zOrderByOwner.clear();
        for (const auto serial : zOrder)
            zOrderByOwner[windows.at(serial).desc.owner].push_back(serial);
    }
    static const std::vector<std::uint64_t> none;
    const auto owned = zOrderByOwner.find(pid);
    return owned == zOrderByOwner.end() ? none : owned->second;
}

std::vector<SimDesktop::World::WindowRecord*> SimDesktop::World::accessibilityWindows(Pid pid) {
    std::vector<WindowRecord*> visible;
    std::vector<WindowRecord*> minimized;
    for (const auto serial : windowsOwnedBy(pid)) {
        auto* window = windowBySerial(serial);
        if (!window || !isListedByAccessibility(*window))
            continue;
        (window->desc.minimized ? minimized : visible).push_back(window);
    }
    visible.insert(visible.end(), minimized.begin(), minimized.end());
    return visible;
}

RunningApplication SimDesktop::World::snapshot(const ApplicationRecord& application) const {
    RunningApplication info = application.info;
    info.isActive = activePid == info.pid && !info.isTerminated;
    return info;
}

SimDesktop::WindowState SimDesktop::World::state(const WindowRecord& window) const {
    WindowState state;
    state.number = window.number;
    state.owner = window.desc.owner;
    state.title = window.desc.title;
    state.frame = window.desc.frame;
    state.layer = window.desc.layer;
    state.alpha = window.desc.alpha;
    state.minimized = window.desc.minimized;
    state.onScreen = isOnScreen(window);
    const auto* app = application(window.desc.owner);
    state.focused = app && app->focused == window.serial;
    state.fullScreen = window.fullScreen;
    state.spaces = window.spaces;
    if (window.tabGroup != 0) {
        for (const auto serial : zOrder) {
            const auto it = windows.find(serial);
            if (it != windows.end() && it->second.tabGroup == window.tabGroup && !it->second.lingering) {
                state.tabGroup.push_back(it->second.number);
            }
        }
    }
    return state;
}

// ---- Processes and applications

Pid SimDesktop::World::startProcess(std::optional<Pid> wanted) {
    Pid pid = wanted.value_or(nextPid);
    if (wanted) {
        if (pid < 1)
            return 0;
        if (const auto it = processes.find(pid); it != processes.end() && it->second.alive)
            return 0;
    } else {
        while (processes.contains(pid) && processes[pid].alive)
            ++pid;
        nextPid = pid + 1;
    }
    const double now = clock.now().secondsSince1970;
    ProcessStartTime start{static_cast<std::int64_t>(std::floor(now)),
                           static_cast<std::int32_t>(std::fmod(now, 1.0) * 1e6)};
    if (const auto it = processes.find(pid); it != processes.end() && it->second.startTime >= start) {
        // A reused pid always gets a later start time, even when the clock has not moved.
        start = it->second.startTime;
        if (++start.microseconds >= 1000000) {
            start.microseconds = 0;
            ++start.seconds;
        }
    }
    processes[pid] = ProcessRecord{start, true, nextProcessSerial++};
    return pid;
}

void SimDesktop::World::endProcess(Pid pid) {
    if (application(pid)) {
        terminate(pid);
        return;
    }
    const auto it = processes.find(pid);
    if (it == processes.end() || !it->second.alive)
        return;
    std::vector<std::uint64_t> owned;
    for (const auto& [serial, window] : windows) {
        if (window.desc.owner == pid)
            owned.push_back(serial);
    }
    for (const auto serial : owned)
        eraseWindow(serial);
    it->second.alive = false;
}

Pid SimDesktop::World::launch(const ApplicationSpec& desc) {
    const Pid pid = startProcess(desc.pid);
    if (pid == 0)
        return 0;
    ApplicationRecord app;
    app.info.pid = pid;
    app.info.instance = nextInstance++;
    app.info.bundleIdentifier = desc.bundleIdentifier;
    app.info.localizedName = desc.localizedName;
    app.info.bundleURL = desc.bundleURL;
    app.info.executableURL = desc.executableURL;
    app.info.activationPolicy = desc.activationPolicy;
    app.info.isHidden = desc.isHidden;
    app.info.isFinishedLaunching = desc.isFinishedLaunching;
    app.info.launchDate = clock.now();
    app.latency = desc.latency;
    app.hung = !std::isfinite(desc.latency);
    app.ignoresTerminate = desc.ignoresTerminate;
    app.commandLine = desc.commandLine;
    applicationIndex.insert_or_assign(pid, applications.size());
    applications.push_back(app);
    postWorkspace(WorkspaceEvent::didLaunchApplication, snapshot(app));
    return pid;
}

void SimDesktop::World::forgetRegistrations(std::uint64_t windowSerial) {
    for (auto& [id, observer] : observers) {
        std::erase_if(observer.registrations, [windowSerial](const auto& registration) {
            return registration.first.kind() == AXElement::Kind::window &&
                   registration.first.object() == windowSerial;
        });
    }
}

void SimDesktop::World::changed(std::uint64_t generation, std::optional<std::uint64_t> window) {
    if (!window) {
        everyWindowChanged = generation;
        return;
    }
    // A window the change erased has nothing left to answer, and keeps no stamp.
    if (!windows.contains(*window))
        return;
    const auto [at, made] = windowChanged.try_emplace(*window, generation);
    if (!made) {
        windowChanges.erase(at->second);
        at->second = generation;
    }
    windowChanges.emplace(generation, *window);
}

void SimDesktop::World::forgetWindowChanges(std::uint64_t serial) {
    if (const auto at = windowChanged.find(serial); at != windowChanged.end()) {
        windowChanges.erase(at->second);
        windowChanged.erase(at);
    }
}

std::optional<std::vector<AXElement>> SimDesktop::World::windowsChangedSince(Pid pid, std::uint64_t since) {
    const auto* app = application(pid);
    if (everyWindowChanged > since || !faults.empty() || !app || app->hung || app->latency > 0)
        return std::nullopt;
    std::vector<AXElement> changed;
    for (auto at = windowChanges.upper_bound(since); at != windowChanges.end(); ++at) {
        if (const auto* window = windowBySerial(at->second); window && window->desc.owner == pid)
            changed.push_back(elementOf(*window));
    }
    return changed;
}

std::optional<ProcessWindowListChanges>
SimDesktop::World::windowListOfProcessChangedSince(Pid owner, std::uint64_t since) {
    // A capture failure scripted is the whole list's to take.
    if (everyWindowChanged > since || goneWindowsForgottenThrough > since || captureFailures != 0)
        return std::nullopt;
    ProcessWindowListChanges changes;
    for (auto at = goneWindows.upper_bound(since); at != goneWindows.end(); ++at)
        changes.changed.push_back(at->second);
    for (auto at = windowChanges.upper_bound(since); at != windowChanges.end(); ++at) {
        const auto* window = windowBySerial(at->second);
        if (!window)
            continue;
        changes.changed.push_back(window->number);
        if (window->desc.owner == owner)
            changes.entries.push_back(windowListEntry(*window));
    }
    return changes;
}

void SimDesktop::World::eraseWindow(std::uint64_t serial) {
    const auto it = windows.find(serial);
    if (it == windows.end())
        return;
    forgetWindowChanges(serial);
    // Under the change lock that erases it, whose generation comes next.
    goneWindows.emplace(windowListGeneration.load(std::memory_order_acquire) + 1, it->second.number);
    while (goneWindows.size() > kGoneWindowsKept) {
        goneWindowsForgottenThrough = goneWindows.begin()->first;
        goneWindows.erase(goneWindows.begin());
    }
    const auto [first, last] = serialsByNumber.equal_range(it->second.number);
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second == serial) {
            serialsByNumber.erase(entry);
            break;
        }
    }
    windows.erase(it);
    std::erase(zOrder, serial);
    forgetRegistrations(serial);
}

void SimDesktop::World::terminate(Pid pid) {
    auto* app = application(pid);
    if (!app)
        return;
    std::vector<std::uint64_t> owned;
    for (const auto serial : zOrder) {
        if (windows.at(serial).desc.owner == pid)
            owned.push_back(serial);
    }
    for (const auto serial : owned) {
        auto& window = windows.at(serial);
        if (!window.lingering)
            notifyWindow(window, ax::kUIElementDestroyed);
        eraseWindow(serial);
    }
    RunningApplication gone = snapshot(*app);
    gone.isTerminated = true;
    gone.isActive = false;
    std::erase_if(applications, [pid](const auto& a) { return a.info.pid == pid; });
    applicationIndex.clear();
    for (std::size_t i = 0; i < applications.size(); ++i)
        applicationIndex.emplace(applications[i].info.pid, i);
    std::erase_if(customElements, [pid](const auto& entry) { return entry.second.owner == pid; });
    applicationChildren.erase(pid);
    processes[pid].alive = false;
    postWorkspace(WorkspaceEvent::didTerminateApplication, gone);
    if (activePid == pid) {
        activePid = 0;
        activateNext();
    }
}

void SimDesktop::World::setHidden(Pid pid, bool hidden) {
    auto* app = application(pid);
    if (!app || app->info.isHidden == hidden)
        return;
    app->info.isHidden = hidden;
    postWorkspace(hidden ? WorkspaceEvent::didHideApplication : WorkspaceEvent::didUnhideApplication,
                  snapshot(*app));
    if (hidden && activePid == pid) {
        activePid = 0;
        postWorkspace(WorkspaceEvent::didDeactivateApplication, snapshot(*app));
        activateNext();
    }
}

void SimDesktop::World::activate(Pid pid, bool allWindows) {
    auto* app = application(pid);
    if (!app)
        return;
    setHidden(pid, false);
    if (activePid != pid) {
        if (auto* previous = application(activePid)) {
            activePid = 0;
            postWorkspace(WorkspaceEvent::didDeactivateApplication, snapshot(*previous));
        }
        activePid = pid;
        postWorkspace(WorkspaceEvent::didActivateApplication, snapshot(*app));
    }
    if (allWindows) {
        std::vector<std::uint64_t> owned;
        for (const auto serial : zOrder) {
            if (windows.at(serial).desc.owner == pid)
                owned.push_back(serial);
        }
        std::erase_if(zOrder, [&](std::uint64_t s) { return std::ranges::find(owned, s) != owned.end(); });
        zOrder.insert(zOrder.begin(), owned.begin(), owned.end());
    }
    if (app->focused == 0)
        setFocused(*app, nextFocusCandidate(pid, 0));
    if (app->focused != 0)
        moveToFront(zOrder, app->focused);
}

void SimDesktop::World::activateNext() {
    for (const auto serial : zOrder) {
        const auto& window = windows.at(serial);
        const auto* app = application(window.desc.owner);
        if (app && window.desc.layer == 0 && isOnScreen(window) &&
            app->info.activationPolicy == ActivationPolicy::regular) {
            activate(app->info.pid, false);
            return;
        }
    }
}

void SimDesktop::World::setFocused(ApplicationRecord& app, std::uint64_t serial) {
    if (app.focused == serial)
        return;
    app.focused = serial;
    if (const auto* window = windowBySerial(serial)) {
        notify(applicationElement(app.info.pid), ax::kFocusedWindowChanged, elementOf(*window));
    }
}

std::uint64_t SimDesktop::World::nextFocusCandidate(Pid pid, std::uint64_t except) {
    for (auto* window : accessibilityWindows(pid)) {
        if (window->serial != except && !window->desc.minimized)
            return window->serial;
    }
    return 0;
}

// ---- Windows

WindowNumber SimDesktop::World::openWindow(WindowSpec desc) {
    const auto process = processes.find(desc.owner);
    if (process == processes.end() || !process->second.alive)
        return 0;
    WindowNumber number = 0;
    if (desc.number) {
        number = *desc.number;
        const bool taken = serialsByNumber.contains(number);
        if (number == 0 || taken)
            return 0;
        nextNumber = std::max(nextNumber, number + 1);
    } else {
        while (serialsByNumber.contains(nextNumber))
            ++nextNumber;
        number = nextNumber++;
    }
    WindowRecord window;
    window.serial = nextSerial++;
    window.number = number;
    if (desc.layer != 0)
        desc.onAllSpaces = true;
    WindowRecord* leader = desc.tabOf ? windowByNumber(*desc.tabOf) : nullptr;
    if (leader && leader->desc.owner == desc.owner) {
        if (leader->tabGroup == 0)
            leader->tabGroup = leader->serial;
        window.tabGroup = leader->tabGroup;
        window.selectedTab = false;
        desc.frame = leader->desc.frame;
        window.spaces = leader->spaces;
    } else if (desc.space && space(*desc.space)) {
        window.spaces = {*desc.space};
    } else if (auto* d = displayOf(desc.frame); d && !desc.onAllSpaces) {
        window.spaces = {d->current};
    }
    window.desc = std::move(desc);
    const std::uint64_t serial = window.serial;
    const bool takesFocus = window.selectedTab && !window.desc.minimized;
    if (window.selectedTab) {
        zOrder.insert(zOrder.begin(), serial);
    } else {
        zOrder.push_back(serial);
    }
    auto& stored = windows.emplace(serial, std::move(window)).first->second;
    serialsByNumber.emplace(number, serial);
    if (application(stored.desc.owner)) {
        notify(applicationElement(stored.desc.owner), ax::kWindowCreated, elementOf(stored));
    }
    if (auto* app = application(stored.desc.owner); app && takesFocus)
        setFocused(*app, serial);
    return number;
}

std::vector<SimDesktop::World::WindowRecord*> SimDesktop::World::tabsOf(const WindowRecord& window) {
    std::vector<WindowRecord*> tabs;
    for (const auto serial : zOrder) {
        auto& other = windows.at(serial);
        const bool same =
            window.tabGroup == 0 ? other.serial == window.serial : other.tabGroup == window.tabGroup;
        if (same && !other.lingering)
            tabs.push_back(&other);
    }
    return tabs;
}

void SimDesktop::World::closeWindow(WindowRecord& window, const CloseOptions& options) {
    const std::uint64_t serial = window.serial;
    const Pid pid = window.desc.owner;
    if (options.notify)
        notifyWindow(window, ax::kUIElementDestroyed);
    std::uint64_t successor = 0;
    if (window.tabGroup != 0) {
        std::vector<WindowRecord*> rest;
        for (auto* tab : tabsOf(window)) {
            if (tab->serial != serial)
                rest.push_back(tab);
        }
        if (!rest.empty() && window.selectedTab) {
            rest.front()->selectedTab = true;
            successor = rest.front()->serial;
            // The tab takes the closed one's place in the order.
            std::ranges::replace(zOrder, successor, std::uint64_t{0});
            std::ranges::replace(zOrder, serial, successor);
            std::erase(zOrder, std::uint64_t{0});
        }
        if (rest.size() == 1)
            rest.front()->tabGroup = 0;
    }
    if (options.lingerInWindowList) {
        window.lingering = true;
        window.tabGroup = 0;
        if (std::ranges::find(zOrder, serial) == zOrder.end())
            zOrder.push_back(serial);
        forgetRegistrations(serial);
    } else {
        eraseWindow(serial);
    }
    auto* app = application(pid);
    if (!app || app->focused != serial)
        return;
    const std::uint64_t next = successor != 0 ? successor : nextFocusCandidate(pid, serial);
    if (options.notify) {
        setFocused(*app, next);
    } else {
        app->focused = next;
    }
}

void SimDesktop::World::setMinimized(WindowRecord& window, bool minimized) {
    if (window.desc.minimized == minimized)
        return;
    window.desc.minimized = minimized;
    auto* app = application(window.desc.owner);
    if (minimized) {
        notifyWindow(window, ax::kWindowMiniaturized);
        if (app && app->focused == window.serial) {
            setFocused(*app, nextFocusCandidate(window.desc.owner, window.serial));
        }
    } else {
        notifyWindow(window, ax::kWindowDeminiaturized);
        moveToFront(zOrder, window.serial);
        if (app)
            setFocused(*app, window.serial);
    }
}

void SimDesktop::World::setTitle(WindowRecord& window, std::optional<std::string> title) {
    if (window.desc.title == title)
        return;
    window.desc.title = std::move(title);
    notifyWindow(window, ax::kTitleChanged);
}

void SimDesktop::World::setFrame(WindowRecord& window, Rect frame) {
    const Rect old = window.desc.frame;
    for (auto* tab : tabsOf(window))
        tab->desc.frame = frame;
    if (old.origin != frame.origin)
        notifyWindow(window, ax::kWindowMoved);
    if (old.size != frame.size)
        notifyWindow(window, ax::kWindowResized);
}

void SimDesktop::World::raise(WindowRecord& window) {
    selectTab(window);
    moveToFront(zOrder, window.serial);
    if (auto* app = application(window.desc.owner))
        setFocused(*app, window.serial);
}

void SimDesktop::World::selectTab(WindowRecord& window) {
    if (window.tabGroup == 0 || window.selectedTab)
        return;
    for (auto* tab : tabsOf(window)) {
        if (!tab->selectedTab)
            continue;
        tab->selectedTab = false;
        window.selectedTab = true;
        std::erase(zOrder, window.serial);
        zOrder.insert(std::ranges::find(zOrder, tab->serial), window.serial);
        if (auto* app = application(window.desc.owner); app && app->focused == tab->serial) {
            setFocused(*app, window.serial);
        }
        return;
    }
}

void SimDesktop::World::setFullScreen(WindowRecord& window, bool fullScreen) {
    if (window.fullScreen == fullScreen)
        return;
    auto* d = displayOf(window);
    if (!d)
        return;
    if (fullScreen) {
        const DisplayID displayID = d->id;
        const SpaceID from = d->current;
        const auto position =
            static_cast<std::size_t>(std::ranges::find(d->spaces, from) - d->spaces.begin()) + 1;
        const SpaceID id = addSpace(displayID, true, position);
        spaces.at(id).returnSpace = from;
        window.spaces = {id};
        window.frameBeforeFullScreen = window.desc.frame;
        window.fullScreen = true;
        setFrame(window, display(displayID)->frame);
        switchToSpace(id);
        return;
    }
    SpaceID fullscreenSpace = 0;
    for (const auto id : window.spaces) {
        if (const auto* s = space(id); s && s->fullscreen)
            fullscreenSpace = id;
    }
    const auto* from = space(fullscreenSpace);
    const SpaceID back = from && space(from->returnSpace) ? from->returnSpace : d->spaces.front();
    window.fullScreen = false;
    window.spaces = {back};
    setFrame(window, window.frameBeforeFullScreen);
    switchToSpace(back);
    if (fullscreenSpace != 0)
        removeSpace(fullscreenSpace);
}

// ---- Displays and Spaces

Rect SimDesktop::World::belowMenuBar(const Rect& frame) {
    return Rect(frame.origin.x, frame.origin.y + kMenuBarHeight, frame.size.width,
                frame.size.height - kMenuBarHeight);
}

DisplayID SimDesktop::World::addDisplay(DisplaySpec desc) {
    DisplayRecord record;
    record.id = nextDisplay++;
    record.uuid = desc.uuid;
    if (record.uuid.empty()) {
        char uuid[40];
        std::snprintf(uuid, sizeof uuid, "5D1A0000-0000-4000-8000-%012X", static_cast<unsigned>(record.id));
        record.uuid = uuid;
    }
    record.frame = desc.frame;
    record.visibleFrame = desc.visibleFrame.value_or(belowMenuBar(desc.frame));
    record.isBuiltin = desc.isBuiltin;
    record.backingScaleFactor = desc.backingScaleFactor;
    displays.push_back(record);
    const DisplayID id = record.id;
    display(id)->current = addSpace(id, false, std::nullopt);
    postWorkspace(WorkspaceEvent::screenParametersDidChange, std::nullopt);
    return id;
}

void SimDesktop::World::removeDisplay(DisplayID id) {
    const auto* removed = display(id);
    if (!removed)
        return;
    const DisplayRecord gone = *removed;
    std::erase_if(displays, [id](const auto& d) { return d.id == id; });
    for (const auto spaceID : gone.spaces)
        spaces.erase(spaceID);
    auto* target = displays.empty() ? nullptr : &displays.front();
    for (auto& [serial, window] : windows) {
        const bool wasThere = std::ranges::any_of(
            window.spaces, [&](SpaceID s) { return std::ranges::find(gone.spaces, s) != gone.spaces.end(); });
        if (!wasThere)
            continue;
        window.spaces.clear();
        if (!target)
            continue;
        window.spaces = {target->current};
        window.desc.frame = window.desc.frame.offsetBy(target->frame.origin.x - gone.frame.origin.x,
                                                       target->frame.origin.y - gone.frame.origin.y);
    }
    postWorkspace(WorkspaceEvent::screenParametersDidChange, std::nullopt);
}

SpaceID SimDesktop::World::addSpace(DisplayID displayID, bool fullscreen,
                                    std::optional<std::size_t> position) {
    const SpaceID id = nextSpace++;
    spaces[id] = SpaceRecord{id, displayID, fullscreen};
    if (auto* d = display(displayID)) {
        const auto at = std::min(position.value_or(d->spaces.size()), d->spaces.size());
        d->spaces.insert(d->spaces.begin() + static_cast<std::ptrdiff_t>(at), id);
    }
    return id;
}

void SimDesktop::World::removeSpace(SpaceID id) {
    const auto* record = space(id);
    if (!record)
        return;
    auto* d = display(record->display);
    if (d && d->spaces.size() < 2)
        return; // a display keeps at least one Space
    spaces.erase(id);
    std::vector<WindowRecord*> orphaned;
    for (auto& [serial, window] : windows) {
        if (std::erase(window.spaces, id) > 0 && window.spaces.empty() && !window.desc.onAllSpaces) {
            orphaned.push_back(&window);
        }
    }
    if (d)
        std::erase(d->spaces, id);
    // A window left on no Space goes to its display's first Space (the overlay's windows: the current one).
    for (auto* window : orphaned) {
        if (d) {
            window->spaces = {d->spaces.front()};
        } else if (const auto* home = displayOf(window->desc.frame)) {
            window->spaces = {home->current};
        }
    }
    if (d && d->current == id) {
        d->current = d->spaces.front();
        postWorkspace(WorkspaceEvent::activeSpaceDidChange, std::nullopt);
    }
}

void SimDesktop::World::switchToSpace(SpaceID id) {
    const auto* record = space(id);
    auto* d = record ? display(record->display) : nullptr;
    if (!d || d->current == id)
        return;
    d->current = id;
    postWorkspace(WorkspaceEvent::activeSpaceDidChange, std::nullopt);
}

} // namespace wrenfold::platform

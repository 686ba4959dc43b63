#include "platform/BundleIdentifiers.h"
#include "platform/DesktopApplicationMatching.h"
#include "platform/ui/ScreenCoordinates.h"
#include "platform/x11/X11DesktopState.h"
#include "platform/x11/X11SpaceRules.h"

#include <xcb/randr.h>

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace wrenfold::platform {

using x11::WindowFacts;

namespace {
// How long a window may stay between the steps of a maximize change before it is shown as it is: ample for a
// window manager on a busy machine, short for one that keeps the window's size.
constexpr TimeInterval kMaximizeStepsWait = 0.25;
constexpr const char* kNoWindowManager = "no window manager that follows EWMH runs on the X display";
} // namespace

// ---- Connecting

std::expected<std::unique_ptr<X11Desktop>, std::string> X11Desktop::connect(const char* display,
                                                                            Services services) {
    auto seed = x11::X11Seed::begin(display);
    if (!seed)
        return std::unexpected(seed.error());
    return connect(std::move(*seed), services);
}

std::expected<std::unique_ptr<X11Desktop>, std::string>
X11Desktop::connect(std::unique_ptr<x11::X11Seed> seed, Services services) {
    auto [connection, reading] = seed->take();
    if (!reading.hasWindowManager)
        return std::unexpected(kNoWindowManager);
    auto state = std::make_shared<State>(std::move(connection), services);
    state->start(std::move(reading));
    return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(state)));
}

std::expected<std::unique_ptr<X11Desktop>, std::string>
X11Desktop::connectBeforeTheWindows(std::unique_ptr<x11::X11Seed> seed, Services services) {
    if (seed->hasEnded())
        return connect(std::move(seed), services);
    auto [connection, listing] = seed->takeListing();
    if (!listing.hasWindowManager)
        return std::unexpected(kNoWindowManager);
    auto state = std::make_shared<State>(std::move(connection), services);
    state->begin(listing);
    state->startWhenRead(std::move(seed));
    return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(state)));
}

void X11Desktop::whenWindowsListed(std::function<void()> then) {
    if (state_->windowsListed)
        then();
    else
        state_->windowsListedWaiters.push_back(std::move(then));
}

void X11Desktop::readTheWindows() {
    if (state_->seed)
        state_->seed->proceed();
}

X11Desktop::X11Desktop(std::shared_ptr<State> state)
    : state_(std::move(state)), accessibility_(std::make_unique<AccessibilityService>(*state_)),
      windowServer_(std::make_unique<WindowServerService>(*state_)),
      workspace_(std::make_unique<WorkspaceService>(*state_)),
      displays_(std::make_unique<DisplaysService>(*state_)) {}

X11Desktop::~X11Desktop() {
    state_->stop();
}

Accessibility& X11Desktop::accessibility() {
    return *accessibility_;
}
WindowServer& X11Desktop::windowServer() {
    return *windowServer_;
}
Workspace& X11Desktop::workspace() {
    return *workspace_;
}
Displays& X11Desktop::displays() {
    return *displays_;
}
HotKeys& X11Desktop::hotKeys() {
    return *state_->hotKeys;
}

void X11Desktop::observeMaximizes(std::function<void(Point)> observer) {
    std::lock_guard lock(state_->mutex);
    state_->maximizeObserver = std::move(observer);
}

X11Desktop::State::State(std::unique_ptr<x11::X11Connection> c, Services s)
    : connection(std::move(c)), services(s), ownPid(s.processes.currentPid()) {}

void X11Desktop::State::begin(const x11::X11Seed::Reading& listing) {
    {
        std::lock_guard lock(mutex);
        currentDesktop = listing.currentDesktop;
        active = listing.active;
        workArea = listing.workArea;
        desktopCount = listing.desktopCount;
        monitors = listing.monitors;
        changedWindowList();
    }
    hotKeys = std::make_unique<x11::X11HotKeys>(*connection, services.scheduler, services.log);
}

void X11Desktop::State::startWhenRead(std::unique_ptr<x11::X11Seed> reading) {
    seed = std::move(reading);
    seed->whenEnded([&scheduler = services.scheduler, token = lifetime.token(), this] {
        scheduler.post(token, [this] { takeInWindows(seed->take().second); });
    });
}

void X11Desktop::State::start(x11::X11Seed::Reading reading) {
    begin(reading);
    takeInWindows(std::move(reading));
}

void X11Desktop::State::takeInWindows(x11::X11Seed::Reading reading) {
    Outbox out;
    out.heard = false;
    {
        std::lock_guard lock(mutex);
        seededProcesses = std::move(reading.processes);
    }
    // Nothing is followed yet: every listed window is new, and the seed watched and read each. As after a
    // change, one gone before its facts were read is not followed: should the list name it again (its id
    // given to a new window, as a client that starts as another ends may be given the ended one's ids), it
    // is read again.
    std::vector<xcb_window_t> read;
    for (std::size_t i = 0; i < reading.stacking.size(); ++i) {
        if (i < reading.facts.size() && reading.facts[i])
            read.push_back(reading.stacking[i]);
    }
    readerListed = read;
    std::ranges::sort(readerListed);
    // Their icons are read on the reader's thread rather than by the seed, and only once the main loop runs,
    // so neither the seed nor the round trips of the rest of the start on this connection wait for a
    // thousand windows' icons; the chips of those that have one are told of it. The reader reads no event
    // before, and the main thread could handle none before either.
    services.scheduler.post(lifetime.token(), [this] { openIconGate(false); });
    auto first = [this, seeded = read]() -> std::function<void()> {
        {
            std::unique_lock lock(iconGateMutex);
            iconGate.wait(lock, [this] { return iconGateOpen; });
            if (stopping)
                return {};
        }
        auto shown = readIcons(seeded);
        if (shown.empty())
            return {};
        return [this, shown = std::move(shown)] { tellIconsChanged(shown); };
    };
    // Joined in the order they were mapped, as later windows are.
    const auto mappingOrder = x11::inMappingOrder(read, reading.mapped);
    relist(std::move(read));
    std::unordered_map<xcb_window_t, const WindowFacts*> factsOf;
    for (const auto& facts : reading.facts) {
        if (facts)
            factsOf.emplace(facts->id, &*facts);
    }
    std::vector<const WindowFacts*> added;
    for (const auto window : mappingOrder) {
        if (const auto it = factsOf.find(window); it != factsOf.end())
            added.push_back(it->second);
    }
    addClients(added, out);
    {
        std::lock_guard lock(mutex);
        seededProcesses.clear();
    }
    // What was there before us is no news: the callers read it when they start.
    reader = std::make_unique<x11::X11EventReader>(
        *connection, services.scheduler,
        [this](x11::X11EventReader::Batch events) -> std::function<void()> {
            auto reads = readFor(events);
            if (!reads)
                return {};
            return keepForHandling(std::move(events), std::move(*reads));
        },
        [this] { Logger(services.log, "x11").error("[connection] the X server closed the connection", {}); },
        std::move(first));
    seed.reset();
    // Where the desktop was connected before its windows were read, those who came meanwhile hear which
    // application is active and of a window in full screen, as they would have read them at their start.
    deliver(std::move(out));
    windowsListed = true;
    for (auto& then : std::exchange(windowsListedWaiters, {}))
        then();
}

void X11Desktop::State::openIconGate(bool stop) {
    {
        std::lock_guard lock(iconGateMutex);
        iconGateOpen = true;
        stopping = stopping || stop;
    }
    iconGate.notify_all();
}

void X11Desktop::State::stop() {
    lifetime.end();
    openIconGate(true);
    iconsDueWake.cancel();
    reader.reset();
    hotKeys.reset();
    std::lock_guard lock(mutex);
    launches.clear();
}

// ---- Events

X11Desktop::State::Change X11Desktop::State::changeOf(const x11::X11Event& event) const {
    const auto type = static_cast<std::uint8_t>(event->response_type & 0x7F);
    const auto& ewmh = connection->ewmh();
    switch (type) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (e->window == connection->root()) {
            const xcb_atom_t followed[] = {ewmh._NET_CLIENT_LIST,   ewmh._NET_CLIENT_LIST_STACKING,
                                           ewmh._NET_ACTIVE_WINDOW, ewmh._NET_CURRENT_DESKTOP,
                                           ewmh._NET_WORKAREA,      ewmh._NET_NUMBER_OF_DESKTOPS};
            if (std::ranges::find(followed, e->atom) == std::end(followed))
                return {};
            return {Change::Kind::rootProperty, e->atom};
        }
        const auto groups = connection->factsChangedBy(e->atom);
        if (groups.empty())
            return {};
        // A retitle, the commonest change by far, reads the two names in a title read of their own.
        if (groups == x11::FactGroups::title)
            return {Change::Kind::title, e->window};
        return {Change::Kind::facts, e->window, groups};
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto window = reinterpret_cast<const xcb_configure_notify_event_t*>(event.get())->window;
        // The root itself: its monitors changed (isScreenChange).
        if (window == connection->root())
            return {Change::Kind::other};
        return {Change::Kind::facts, window, x11::factsChangedByStructure(type)};
    }
    case XCB_MAP_NOTIFY:
        return {Change::Kind::facts, reinterpret_cast<const xcb_map_notify_event_t*>(event.get())->window,
                x11::factsChangedByStructure(type)};
    case XCB_REPARENT_NOTIFY:
        return {Change::Kind::facts,
                reinterpret_cast<const xcb_reparent_notify_event_t*>(event.get())->window,
                x11::factsChangedByStructure(type)};
    case XCB_UNMAP_NOTIFY:
        return {Change::Kind::facts, reinterpret_cast<const xcb_unmap_notify_event_t*>(event.get())->window,
                x11::factsChangedByStructure(type)};
    case XCB_DESTROY_NOTIFY:
        return {Change::Kind::destroyed,
                reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window};
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_MAPPING_NOTIFY:
        return {Change::Kind::other};
    default:
        if (isScreenChange(event))
            return {Change::Kind::other};
        return {};
    }
}

bool X11Desktop::State::isScreenChange(const x11::X11Event& event) const {
    const auto type = static_cast<std::uint8_t>(event->response_type & 0x7F);
    // A monitor added, removed or moved without a change of outputs (RandR's own monitors, as a client sets
    // them) reconfigures the root and sends no RandR event.
    if (type == XCB_CONFIGURE_NOTIFY)
        return reinterpret_cast<const xcb_configure_notify_event_t*>(event.get())->window ==
               connection->root();
    const auto base = connection->randrEventBase();
    return base && (type == *base + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == *base + XCB_RANDR_NOTIFY);
}

std::optional<X11Desktop::State::BatchReads>
X11Desktop::State::readFor(const x11::X11EventReader::Batch& events) {
    // Changes come in bursts (a retitle changes both name properties, a new window the client list, the
    // stacking list and the active window at once): what a batch changed is read together, one round trip to
    // the server for the batch, and here, where the replies arrive, so the main thread never waits for them.
    BatchReads reads;
    reads.iconsChanged = readChangedIcons(events);
    auto& asked = reads.asked;
    const auto isListed = [this](xcb_window_t window) {
        return std::ranges::binary_search(readerListed, window);
    };
    // A window's facts are read once for the batch, in every group its changes asked for.
    const auto askFacts = [&asked](xcb_window_t window, x11::FactGroups groups) {
        const auto it = std::ranges::find(asked.windows, window, &x11::ChangeReads::Facts::window);
        if (it == asked.windows.end())
            asked.windows.push_back({window, groups});
        else
            it->groups |= groups;
    };
    const auto& ewmh = connection->ewmh();
    // A window's new icon is news for the main thread by itself.
    bool needed = !reads.iconsChanged.empty();
    bool workAreaChanged = false;
    bool desktopCountChanged = false;
    bool monitorsChanged = false;
    for (const auto& event : events) {
        // A window made with an id the list names, before the list's next change, is another than the one the
        // list means (a window gone, whose id was given again before the manager let it go): it is asked of
        // the server at the list's next change, which a manager makes as it takes the window in.
        if ((event->response_type & 0x7F) == XCB_CREATE_NOTIFY) {
            const auto made = reinterpret_cast<const xcb_create_notify_event_t*>(event.get())->window;
            if (const auto it = std::ranges::lower_bound(readerRefused, made);
                it != readerRefused.end() && *it == made)
                readerRefused.erase(it);
            readerMadeSinceListed.push_back(made);
        }
        const auto change = changeOf(event);
        switch (change.kind) {
        case Change::Kind::none:
            break;
        case Change::Kind::rootProperty:
            needed = true;
            if (change.window == ewmh._NET_CLIENT_LIST || change.window == ewmh._NET_CLIENT_LIST_STACKING) {
                asked.stacking = true;
                readerMadeSinceListed.clear();
            }
            asked.active |= change.window == ewmh._NET_ACTIVE_WINDOW;
            asked.currentDesktop |= change.window == ewmh._NET_CURRENT_DESKTOP;
            // The work area named is the current desktop's.
            workAreaChanged |=
                change.window == ewmh._NET_WORKAREA || change.window == ewmh._NET_CURRENT_DESKTOP;
            desktopCountChanged |= change.window == ewmh._NET_NUMBER_OF_DESKTOPS;
            break;
        case Change::Kind::title:
        case Change::Kind::facts:
            // A window the list names only later in the batch is read whole after that.
            if (isListed(change.window)) {
                needed = true;
                if (change.kind == Change::Kind::facts)
                    askFacts(change.window, change.groups);
                else if (std::ranges::find(asked.titles, change.window) == asked.titles.end())
                    asked.titles.push_back(change.window);
            }
            break;
        case Change::Kind::destroyed:
            std::erase(readerMadeSinceListed, change.window); // a pop-up's, most often
            if (isListed(change.window)) {
                needed = true;
                std::erase(readerListed, change.window);
                readerHintsPixmaps.erase(change.window);
                icons.erase(change.window);
            }
            break;
        case Change::Kind::other:
            needed = true;
            monitorsChanged |= isScreenChange(event);
            break;
        }
    }
    if (!needed)
        return std::nullopt;
    if (workAreaChanged)
        reads.workArea = connection->workArea();
    if (desktopCountChanged)
        reads.desktopCount = connection->desktopCount();
    if (monitorsChanged)
        reads.monitors = x11::readMonitors(*connection);
    if (asked.stacking || asked.active || asked.currentDesktop || !asked.titles.empty() ||
        !asked.windows.empty())
        reads.reading = connection->readChanges(asked);
    if (asked.stacking)
        readListed(reads);
    return reads;
}

void X11Desktop::State::readListed(BatchReads& reads) {
    auto listed = reads.reading.stacking.value_or(std::vector<xcb_window_t>{});
    const auto isIn = [](const std::vector<xcb_window_t>& sorted, xcb_window_t window) {
        return std::ranges::binary_search(sorted, window);
    };
    std::ranges::sort(readerMadeSinceListed);
    std::vector<xcb_window_t> unknown;
    for (const auto window : listed) {
        if (!isIn(readerListed, window) && !isIn(readerRefused, window) &&
            !isIn(readerMadeSinceListed, window))
            unknown.push_back(window);
    }
    // Only windows the server has where a manager's clients are, each once: a list a client wrote with the
    // root, the taskbar's own windows or a hundred thousand ids of nothing costs one small request an id, and
    // one only, while it stands.
    // In the order they were mapped, so windows mapped together join, and their applications launch, in
    // that order rather than front to back.
    reads.added = x11::inMappingOrder(connection->topLevelsOf(unknown),
                                      reads.reading.mapped.value_or(std::vector<xcb_window_t>{}));
    auto taken = reads.added;
    std::ranges::sort(taken);
    for (const auto window : unknown) {
        if (!isIn(taken, window))
            readerRefused.push_back(window);
    }
    for (const auto window : reads.added)
        connection->watchClient(window);
    connection->flush();
    // Read after watching, so no change between the read and the watch is missed.
    reads.addedFacts = connection->readWindows(reads.added);
    // One gone already is not followed: should the list name it again (its id given to a new window), it is
    // read again.
    std::vector<xcb_window_t> followed;
    followed.reserve(listed.size());
    for (const auto window : listed) {
        if (isIn(readerListed, window))
            followed.push_back(window);
    }
    for (std::size_t i = 0; i < reads.added.size(); ++i) {
        if (reads.addedFacts[i])
            followed.push_back(reads.added[i]);
    }
    std::ranges::sort(followed);
    followed.erase(std::ranges::unique(followed).begin(), followed.end());
    // The icons of those the list let go go here, on this thread, in order with the reads of this and later
    // batches: the id may be named again (given to a new window) and its icon read before the main thread
    // takes the window out.
    for (const auto window : readerListed) {
        if (!isIn(followed, window))
            icons.erase(window);
    }
    readerListed = std::move(followed);
    // Refused ids the list no longer names are forgotten, so the list stays what bounds them.
    std::ranges::sort(readerRefused);
    readerRefused.erase(std::ranges::unique(readerRefused).begin(), readerRefused.end());
    std::ranges::sort(listed);
    std::erase_if(readerRefused, [&](xcb_window_t window) { return !isIn(listed, window); });
    std::erase_if(readerHintsPixmaps, [&](const auto& known) { return !isIn(readerListed, known.first); });
    // The main thread takes the windows followed alone, in the list's order.
    std::vector<xcb_window_t> shown;
    shown.reserve(readerListed.size());
    std::unordered_set<xcb_window_t> once;
    for (const auto window : reads.reading.stacking.value_or(std::vector<xcb_window_t>{})) {
        if (isIn(readerListed, window) && once.insert(window).second)
            shown.push_back(window);
    }
    reads.reading.stacking = std::move(shown);
    // Before the main thread hears of them, so their chips show their icons from the first.
    readIcons(reads.added);
}

std::function<void()> X11Desktop::State::keepForHandling(x11::X11EventReader::Batch events,
                                                         BatchReads reads) {
    std::lock_guard lock(readBatchesMutex);
    readBatches.push_back({std::move(events), std::move(reads)});
    // Batches that come while the main thread is yet to take those before (a window flipping full screen
    // faster than the main thread gets a CPU) are taken with them.
    if (readBatches.size() > 1)
        return {};
    return [this] { handleWaitingBatches(); };
}

void X11Desktop::State::handleWaitingBatches() {
    std::vector<ReadBatch> taken;
    {
        std::lock_guard lock(readBatchesMutex);
        taken.swap(readBatches);
    }
    foldRereadWindows(taken);
    for (auto& batch : taken)
        handle(batch.events, batch.reads);
}

void X11Desktop::State::foldRereadWindows(std::vector<ReadBatch>& batches) {
    // Each window's latest reading so far: its batch and its place among that batch's reads.
    std::map<xcb_window_t, std::pair<std::size_t, std::size_t>> latest;
    for (std::size_t b = 0; b < batches.size(); ++b) {
        auto& reads = batches[b].reads;
        // A window the list names anew is another than any of that id before it.
        for (const auto window : reads.added)
            latest.erase(window);
        for (std::size_t i = 0; i < reads.asked.windows.size(); ++i) {
            auto& asked = reads.asked.windows[i];
            if (asked.window == XCB_NONE)
                continue;
            const auto [it, first] = latest.try_emplace(asked.window, b, i);
            if (first)
                continue;
            // The earlier reading is taken into this one, the groups this one read being newer, and is not
            // applied by itself: the window goes from its shown state to its latest in one change.
            auto& [earlierBatch, earlierIndex] = it->second;
            auto& earlierReads = batches[earlierBatch].reads;
            auto& earlierAsked = earlierReads.asked.windows[earlierIndex];
            auto& earlier = earlierReads.reading.windows[earlierIndex];
            auto& now = reads.reading.windows[i];
            if (earlier && now) {
                x11::mergeFacts(*earlier, *now, asked.groups);
                now = std::move(*earlier);
                asked.groups |= earlierAsked.groups;
            }
            earlierAsked.window = XCB_NONE;
            it->second = {b, i};
        }
    }
}

void X11Desktop::State::handle(const x11::X11EventReader::Batch& events, BatchReads& reads) {
    applyScreenReads(reads);
    handlingBatch = true;
    batchSwitchedSpaces = false;
    if (!reads.asked.titles.empty()) {
        Outbox out;
        for (std::size_t i = 0; i < reads.asked.titles.size(); ++i)
            applyTitle(reads.asked.titles[i], std::move(reads.reading.titles[i]), out);
        deliver(std::move(out));
    }
    for (const auto& event : events)
        handle(event, reads);
    tellIconsChanged(reads.iconsChanged);
    handlingBatch = false;
    if (std::exchange(batchSwitchedSpaces, false))
        tellSpaceSwitch();
}

void X11Desktop::State::tellSpaceSwitch() {
    // Told in a turn of its own, once for every batch handled before it, and no sooner than a spacing after
    // the last telling: the batches that waited for the main thread are handled together, and each telling's
    // observers read the displays and Spaces again, so a window flipping full screen as fast as its client
    // can would otherwise have them read once a turn. The last switch is always told, with the state it left.
    if (spaceSwitchTelling.isActive())
        return;
    const auto tell = lifetime.token().guard([this] {
        spaceSwitchTelling.cancel();
        lastSpaceSwitchTold = std::chrono::steady_clock::now();
        Outbox out;
        out.workspace.emplace_back(WorkspaceEvent::activeSpaceDidChange, std::nullopt);
        deliver(std::move(out));
    });
    const auto wait = std::chrono::duration<double>(lastSpaceSwitchTold + kSpaceSwitchSpacing -
                                                    std::chrono::steady_clock::now())
                          .count();
    spaceSwitchTelling = services.scheduler.after(std::max(wait, 0.0), tell);
}

void X11Desktop::State::applyScreenReads(BatchReads& reads) {
    std::lock_guard lock(mutex);
    if (reads.workArea)
        workArea = *reads.workArea;
    if (reads.desktopCount) {
        desktopCount = *reads.desktopCount;
        changedWindowList();
    }
    if (reads.monitors)
        monitors = std::move(*reads.monitors);
}

void X11Desktop::State::handle(const x11::X11Event& event, BatchReads& reads) {
    hotKeys->handle(event);
    Outbox out;
    const auto change = changeOf(event);
    const auto& ewmh = connection->ewmh();
    switch (change.kind) {
    case Change::Kind::rootProperty:
        if (change.window == ewmh._NET_CLIENT_LIST || change.window == ewmh._NET_CLIENT_LIST_STACKING) {
            syncClients(reads, out);
        } else if (change.window == ewmh._NET_ACTIVE_WINDOW) {
            syncActive(reads.reading.active, out);
        } else if (change.window == ewmh._NET_CURRENT_DESKTOP) {
            std::lock_guard lock(mutex);
            if (reads.reading.currentDesktop != currentDesktop) {
                currentDesktop = reads.reading.currentDesktop;
                changedWindowList();
                out.workspace.emplace_back(WorkspaceEvent::activeSpaceDidChange, std::nullopt);
            }
        } else if (change.window == ewmh._NET_WORKAREA) {
            out.workspace.emplace_back(WorkspaceEvent::screenParametersDidChange, std::nullopt);
        }
        break;
    case Change::Kind::facts:
        // The batch read the window once, after all its changes: that reading answers the first of them and
        // with it the rest.
        if (const auto it =
                std::ranges::find(reads.asked.windows, change.window, &x11::ChangeReads::Facts::window);
            it != reads.asked.windows.end()) {
            const auto i = it - reads.asked.windows.begin();
            const auto groups = it->groups;
            auto read = std::move(reads.reading.windows[static_cast<std::size_t>(i)]);
            reads.asked.windows.erase(it);
            reads.reading.windows.erase(reads.reading.windows.begin() + i);
            refreshWindow(change.window, std::move(read), groups, out);
        }
        break;
    case Change::Kind::destroyed:
        // The batch read the list after its last event: a window it read anew under this id is another, made
        // after this one went, and already taken in where the list came before this event in the batch.
        if (!reads.relisted || !readAnew(reads, change.window))
            removeClient(change.window, out);
        break;
    case Change::Kind::other:
        if (const auto type = static_cast<std::uint8_t>(event->response_type & 0x7F);
            type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE && type != XCB_MAPPING_NOTIFY) {
            out.workspace.emplace_back(WorkspaceEvent::screenParametersDidChange, std::nullopt);
        }
        break;
    case Change::Kind::title: // the batch's title reads came first
    case Change::Kind::none:
        break;
    }
    deliver(std::move(out));
}

std::pair<std::vector<xcb_window_t>, std::vector<xcb_window_t>>
X11Desktop::State::relist(std::vector<xcb_window_t> listed) {
    std::lock_guard lock(mutex);
    auto relisting = clients.relist(std::move(listed));
    // A window followed before the list named it enters the process's window list only now.
    for (const auto window : relisting.listedNow)
        changedWindow(window);
    if (relisting.reordered) {
        changedWindowsOf(std::nullopt);
        for (const auto pid : relisting.reorderedApplications)
            changedWindowsOf(pid);
    }
    return {std::move(relisting.added), std::move(relisting.gone)};
}

bool X11Desktop::State::readAnew(const BatchReads& reads, xcb_window_t window) {
    const auto it = std::ranges::find(reads.added, window);
    return it != reads.added.end() && reads.addedFacts[static_cast<std::size_t>(it - reads.added.begin())];
}

void X11Desktop::State::syncClients(BatchReads& reads, Outbox& out) {
    // One reading of the list answers every change of it in the batch.
    if (std::exchange(reads.relisted, true))
        return;
    // A window read anew under an id followed before is another (a client's ids are given again once it
    // ends, and a client may give its own again): the one before went, whatever of it comes later in the
    // batch.
    for (std::size_t i = 0; i < reads.added.size(); ++i) {
        bool followed = false;
        {
            std::lock_guard lock(mutex);
            followed = clients.find(reads.added[i]) != nullptr;
        }
        if (followed && reads.addedFacts[i])
            removeClient(reads.added[i], out);
    }
    const auto [added, gone] = relist(reads.reading.stacking.value_or(std::vector<xcb_window_t>{}));
    const std::unordered_set<xcb_window_t> listedNow(added.begin(), added.end());
    // In the reader's order, the order they were mapped in; one the reader did not read is one whose reading
    // found it gone.
    std::vector<const WindowFacts*> read;
    for (std::size_t i = 0; i < reads.added.size(); ++i) {
        if (const auto& facts = reads.addedFacts[i]; facts && listedNow.contains(reads.added[i]))
            read.push_back(&*facts);
    }
    addClients(read, out);
    for (const auto window : gone)
        removeClient(window, out);
}

void X11Desktop::State::addClients(const std::vector<const WindowFacts*>& added, Outbox& out) {
    if (added.empty())
        return;
    std::lock_guard lock(mutex);
    const auto isAdded = [&added](xcb_window_t window) {
        return std::ranges::find(added, window, &WindowFacts::id) != added.end();
    };
    // Windows followed before that these move: a dialog whose owner is listed only now.
    std::vector<x11::ClientWindows::Moved> moved;
    for (const auto* facts : added) {
        for (const auto& move : clients.put(*facts)) {
            if (!isAdded(move.window) &&
                std::ranges::find(moved, move.window, &x11::ClientWindows::Moved::window) == moved.end())
                moved.push_back(move);
        }
    }
    for (const auto* facts : added)
        changedWindow(facts->id);
    changedWindowsOf(moved);
    moveWindows(moved, out);
    std::vector<std::pair<const WindowFacts*, Pid>> joining;
    // A set, not a look-up in `joining`: the desktop's start adds every window at once.
    std::unordered_set<const WindowFacts*> seen;
    for (const auto* facts : added) {
        const auto* followed = clients.find(facts->id);
        if (!seen.insert(followed).second)
            continue;
        if (const auto pid = memberOf(*followed))
            joining.emplace_back(followed, *pid);
    }
    joinAll(std::move(joining), out);
}

void X11Desktop::State::join(const WindowFacts& facts, Pid pid, Outbox& out) {
    auto& app = admit(pid, facts, out);
    const auto element = windowElement(pid, facts);
    if (out.heard)
        out.accessibility.emplace_back(AXElement(pid, AXElement::Kind::application), element,
                                       std::string(ax::kWindowCreated));
    if (!x11::isMinimized(facts))
        windowCameBack(app, out);
    // A window that comes in full screen brings its own Space, as one that enters full screen does.
    if (x11::hasSpaceOfItsOwn(facts))
        out.workspace.emplace_back(WorkspaceEvent::activeSpaceDidChange, std::nullopt);
    completeLaunches(app, out);
    // The window manager may focus a new window before the client list names it: its activation, unseen
    // then, is told now.
    if (active == facts.id) {
        out.accessibility.emplace_back(AXElement(pid, AXElement::Kind::application), element,
                                       std::string(ax::kFocusedWindowChanged));
        out.workspace.emplace_back(WorkspaceEvent::didActivateApplication, snapshot(app));
    }
}

void X11Desktop::State::joinAll(std::vector<std::pair<const WindowFacts*, Pid>> joining, Outbox& out) {
    std::ranges::stable_partition(joining, [](const auto& pair) { return pair.first->pid == pair.second; });
    for (const auto& [facts, pid] : joining)
        join(*facts, pid, out);
}

void X11Desktop::State::leave(const WindowFacts& facts, Pid pid, Outbox& out) {
    const auto element = windowElement(pid, facts);
    out.accessibility.emplace_back(element, element, std::string(ax::kUIElementDestroyed));
    if (x11::hasSpaceOfItsOwn(facts))
        out.workspace.emplace_back(WorkspaceEvent::activeSpaceDidChange, std::nullopt);
    auto* app = application(pid);
    if (app && windowsOf(pid).empty()) {
        // An application is the windows of its process: with the last one gone, so is the application.
        RunningApplication goneApp = snapshot(*app);
        goneApp.isTerminated = true;
        goneApp.isActive = false;
        applications.erase(pid);
        out.workspace.emplace_back(WorkspaceEvent::didTerminateApplication, goneApp);
    }
}

void X11Desktop::State::moveWindows(const std::vector<x11::ClientWindows::Moved>& moved, Outbox& out) {
    std::vector<std::pair<const WindowFacts*, Pid>> joining;
    for (const auto& move : moved) {
        const auto* facts = clients.find(move.window);
        if (!facts)
            continue;
        const auto was = memberOf(*facts, move.before);
        const auto now = memberOf(*facts);
        if (was == now)
            continue;
        if (was)
            leave(*facts, *was, out);
        if (now)
            joining.emplace_back(facts, *now);
    }
    joinAll(std::move(joining), out);
}

void X11Desktop::State::removeClient(xcb_window_t window, Outbox& out) {
    std::lock_guard lock(mutex);
    const auto application = clients.applicationOf(window);
    const auto [erased, moved] = clients.erase(window);
    if (!erased)
        return;
    forgetWindowChanges(window);
    gone(window, changedWindowsOf(application));
    changedWindowsOf(moved);
    maximizeSteps.erase(window);
    writtenFrames.erase(window);
    if (const auto pid = memberOf(*erased, application))
        leave(*erased, *pid, out);
    // The dialogs it owned count in their own processes' applications again.
    moveWindows(moved, out);
}

void X11Desktop::State::refreshWindow(xcb_window_t window, std::optional<WindowFacts> reading,
                                      x11::FactGroups groups, Outbox& out, bool settled) {
    if (!reading)
        return; // going: its DestroyNotify or the client list says so
    std::unique_lock lock(mutex);
    const auto* shown = clients.find(window);
    if (!shown)
        return;
    const WindowFacts before = *shown;
    // The groups read are taken into the latest reading of the others: the facts shown, or those of a window
    // shown as it was.
    const auto held = maximizeSteps.find(window);
    auto read = held != maximizeSteps.end() ? held->second.latest : before;
    x11::mergeFacts(read, *reading, groups);
    // Titles come only from title reads, each answering a change of a name property.
    read.title = before.title;
    if (!settled && x11::isBetweenMaximizeSteps(before, read)) {
        // Shown with its state and frame from before until its size follows: a reader would take the
        // in-between frame for a move of the window (window lift for the user's). The window manager is given
        // a moment for it, not more; then the window is shown as its latest reading has it, which is as it
        // is, since any later change brings a reading of its own.
        if (held == maximizeSteps.end()) {
            const auto holding = maximizeSteps.emplace(window, HeldWindow{read, {}}).first;
            holding->second.deadline =
                services.scheduler.after(kMaximizeStepsWait, lifetime.token().guard([this, window] {
                    std::optional<WindowFacts> latest;
                    {
                        std::lock_guard settledLock(mutex);
                        if (const auto now = maximizeSteps.find(window); now != maximizeSteps.end())
                            latest = now->second.latest;
                    }
                    Outbox settledOut;
                    refreshWindow(window, std::move(latest), x11::FactGroups::all(), settledOut, true);
                    deliver(std::move(settledOut));
                }));
        } else {
            held->second.latest = read;
        }
        read.frame = before.frame;
        read.maximizedVertically = before.maximizedVertically;
        read.maximizedHorizontally = before.maximizedHorizontally;
    } else {
        maximizeSteps.erase(window);
    }
    const auto was = memberOf(before);
    std::vector<x11::ClientWindows::Moved> moved;
    if (before != read) {
        const auto had = clients.applicationOf(window);
        moved = clients.put(read);
        changedWindowsOf(had);
        changedWindow(window);
        changedWindowsOf(moved);
    }
    const auto is = memberOf(read);
    if (was != is) {
        // A window that changed its type or owner (a window made transient for another process's window once
        // shown) leaves its old application and joins its new one; it keeps its place in the list.
        if (was)
            leave(before, *was, out);
        if (is)
            joinAll({{clients.find(window), *is}}, out);
        moveWindows(moved, out);
        return;
    }
    moveWindows(moved, out);
    if (!is)
        return;
    const auto element = windowElement(*is, read);
    const auto notify = [&](std::string_view name) {
        out.accessibility.emplace_back(element, element, std::string(name));
    };
    if (before.title != read.title)
        notify(ax::kTitleChanged);
    if (x11::isMinimized(before) != x11::isMinimized(read))
        notify(x11::isMinimized(read) ? ax::kWindowMiniaturized : ax::kWindowDeminiaturized);
    if (before.frame.origin != read.frame.origin)
        notify(ax::kWindowMoved);
    if (before.frame.size != read.frame.size)
        notify(ax::kWindowResized);
    if (x11::gainedMaximize(before, read))
        out.maximizes.push_back(x11::titleBarPoint(before));
    // A full-screen window is a Space of its own to the callers: entering and leaving it (iconifying it
    // included) switches Spaces.
    if (x11::hasSpaceOfItsOwn(before) != x11::hasSpaceOfItsOwn(read))
        out.workspace.emplace_back(WorkspaceEvent::activeSpaceDidChange, std::nullopt);
    if (auto* app = application(*is); app && x11::isMinimized(before) && !x11::isMinimized(read))
        windowCameBack(*app, out);
    // A window that names its program only once shown (or names another) may name its application now.
    if (auto* app = application(*is);
        app && read.pid == *is &&
        std::tie(before.classInstance, before.className, before.applicationId, before.desktopFile) !=
            std::tie(read.classInstance, read.className, read.applicationId, read.desktopFile)) {
        if (app->naming && app->naming->second == window)
            app->naming.reset();
        rename(*app, read, out);
    }
}

void X11Desktop::State::applyTitle(xcb_window_t window, std::optional<std::optional<std::string>> title,
                                   Outbox& out) {
    if (!title)
        return; // going: its DestroyNotify or the client list says so
    std::lock_guard lock(mutex);
    const auto* facts = clients.find(window);
    if (!facts || facts->title == *title)
        return;
    clients.setTitle(window, std::move(*title));
    changedWindow(window);
    if (const auto pid = memberOf(*facts))
        out.accessibility.emplace_back(windowElement(*pid, *facts), windowElement(*pid, *facts),
                                       std::string(ax::kTitleChanged));
}

void X11Desktop::State::syncActive(std::optional<xcb_window_t> now, Outbox& out) {
    std::lock_guard lock(mutex);
    if (askedActivation && now == askedActivation->window)
        askedActivation.reset();
    if (now == active)
        return;
    const auto pidOf = [this](std::optional<xcb_window_t> window) -> std::optional<Pid> {
        if (!window)
            return std::nullopt;
        const auto* facts = clients.find(*window);
        return facts ? memberOf(*facts) : std::nullopt;
    };
    const auto before = pidOf(active);
    // Of the applications of the window that had the focus and of the one that has it now, those whose reads
    // name another focused window: one that lost the focus names its front window shown, most often the one
    // it had focused, so its kept read stays.
    const auto had = active ? clients.applicationOf(*active) : std::nullopt;
    const auto has = now ? clients.applicationOf(*now) : std::nullopt;
    const auto hadNamed = had ? focusedWindowOf(*had) : std::nullopt;
    const auto hasNamed = has ? focusedWindowOf(*has) : std::nullopt;
    active = now;
    changedWindowsOf(std::nullopt);
    if (had && focusedWindowOf(*had) != hadNamed)
        changedWindowsOf(had);
    if (has && has != had && focusedWindowOf(*has) != hasNamed)
        changedWindowsOf(has);
    const auto after = pidOf(now);
    if (after)
        out.accessibility.emplace_back(AXElement(*after, AXElement::Kind::application),
                                       windowElement(*after, *clients.find(*now)),
                                       std::string(ax::kFocusedWindowChanged));
    if (before == after)
        return;
    if (const auto* app = before ? application(*before) : nullptr)
        out.workspace.emplace_back(WorkspaceEvent::didDeactivateApplication, snapshot(*app));
    if (const auto* app = after ? application(*after) : nullptr)
        out.workspace.emplace_back(WorkspaceEvent::didActivateApplication, snapshot(*app));
}

void X11Desktop::State::deliver(Outbox out) {
    if (handlingBatch) {
        batchSwitchedSpaces |= std::erase_if(out.workspace, [](const auto& told) {
                                   return told.first == WorkspaceEvent::activeSpaceDidChange;
                               }) > 0;
    }
    for (auto& [event, application] : out.workspace) {
        std::vector<
            std::pair<std::uint64_t, std::shared_ptr<std::function<void(const WorkspaceNotification&)>>>>
            handlers;
        {
            std::lock_guard lock(mutex);
            for (const auto& [id, record] : workspaceObservers) {
                if (record.event == event)
                    handlers.emplace_back(id, record.handler);
            }
        }
        const WorkspaceNotification notification{event, application};
        for (const auto& [id, handler] : handlers) {
            bool live = false;
            {
                std::lock_guard lock(mutex);
                live = workspaceObservers.contains(id);
            }
            if (live)
                (*handler)(notification);
        }
    }
    for (const auto& [registered, subject, name] : out.accessibility) {
        std::vector<std::pair<std::uint64_t, std::shared_ptr<AXObserverCallback>>> callbacks;
        {
            std::lock_guard lock(mutex);
            for (const auto& [id, record] : observers) {
                if (record.pid == registered.pid() &&
                    std::ranges::find(record.registrations, std::make_pair(registered, name)) !=
                        record.registrations.end()) {
                    callbacks.emplace_back(id, record.callback);
                }
            }
        }
        for (const auto& [id, callback] : callbacks) {
            bool live = false;
            {
                std::lock_guard lock(mutex);
                live = observers.contains(id);
            }
            if (live)
                (*callback)(subject, name);
        }
    }
    if (!out.maximizes.empty()) {
        std::function<void(Point)> observer;
        {
            std::lock_guard lock(mutex);
            observer = maximizeObserver;
        }
        const auto screens = observer ? DisplaysService(*this).displays() : std::vector<Display>{};
        if (!screens.empty()) {
            const ui::ScreenCoordinates coordinates(screens.front().frame.maxY());
            for (const auto point : out.maximizes)
                observer(coordinates.fromWindowServer(point));
        }
    }
    for (auto& [completion, result] : out.completions) {
        if (completion)
            completion(result);
    }
}

// ---- The world

std::optional<Pid> X11Desktop::State::memberOf(const WindowFacts& facts,
                                               std::optional<Pid> application) const {
    if (!application || *application == ownPid || !x11::isApplicationWindow(facts))
        return std::nullopt;
    return application;
}

std::optional<Pid> X11Desktop::State::memberOf(const WindowFacts& facts) const {
    return memberOf(facts, clients.find(facts.id) ? clients.applicationOf(facts.id) : facts.pid);
}

WindowListEntry X11Desktop::State::listEntry(const WindowFacts& facts) const {
    return listEntry(facts, clients.applicationOf(facts.id));
}

WindowListEntry X11Desktop::State::listEntry(const WindowFacts& facts, std::optional<Pid> application) const {
    auto entry = x11::windowListEntry(facts, ownerName(facts, application), currentDesktop);
    entry.ownerPID = application;
    return entry;
}

X11Desktop::State::Application* X11Desktop::State::application(Pid pid) {
    const auto it = applications.find(pid);
    return it == applications.end() ? nullptr : &it->second;
}

const X11Desktop::State::Application* X11Desktop::State::application(Pid pid) const {
    const auto it = applications.find(pid);
    return it == applications.end() ? nullptr : &it->second;
}

std::vector<const WindowFacts*> X11Desktop::State::windowsOf(Pid pid) const {
    auto windows = clients.ofApplication(pid);
    // Each counts in the application already: only whether it is an application window is asked.
    std::erase_if(windows, [this, pid](const WindowFacts* facts) { return memberOf(*facts, pid) != pid; });
    return windows;
}

std::optional<xcb_window_t> X11Desktop::State::focusedWindowOf(Pid pid) const {
    // Asked at every focus change: the active window is looked up, not sought among the thousands of windows
    // an application may have.
    if (const auto* facts = active ? clients.find(*active) : nullptr; facts && memberOf(*facts) == pid)
        return active;
    return frontWindowShownOf(pid);
}

bool X11Desktop::State::ownsItsWindows(Pid pid) const {
    // Its own windows: another process's dialogs counted in the application say nothing of this process.
    auto windows = windowsOf(pid);
    std::erase_if(windows, [pid](const WindowFacts* facts) { return facts->pid != pid; });
    return std::ranges::any_of(windows, [](const WindowFacts* facts) { return facts->pidFromServer; }) &&
           std::ranges::none_of(windows, [](const WindowFacts* facts) { return facts->remote; });
}

RunningApplication X11Desktop::State::snapshot(const Application& app) const {
    RunningApplication info = app.info;
    info.isActive = active && clients.applicationOf(*active) == info.pid;
    info.isHidden = app.hiddenByUs;
    return info;
}

std::optional<std::string> X11Desktop::State::ownerName(const WindowFacts& facts,
                                                        std::optional<Pid> application) const {
    if (!facts.pid)
        return std::nullopt;
    if (const auto* app = this->application(application.value_or(*facts.pid)))
        return app->info.localizedName;
    if (!facts.className.empty())
        return facts.className;
    return std::nullopt;
}

namespace {

// Whether the window tells which program made it: a toolkit's application id, a desktop file or WM_CLASS.
bool namesItsProgram(const WindowFacts& facts) {
    return facts.applicationId || facts.desktopFile || !facts.className.empty() ||
           !facts.classInstance.empty();
}

} // namespace

X11Desktop::State::NamingRank X11Desktop::State::namingRank(const WindowFacts& facts) {
    return {!namesItsProgram(facts), facts.id};
}

const WindowFacts& X11Desktop::State::namingWindow(Pid pid, const WindowFacts& joining) const {
    // Named after a window of its own process, never after another process's dialog.
    const WindowFacts* naming = &joining;
    for (const auto* window : clients.ofApplication(pid)) {
        if (window->pid != pid)
            continue;
        if (naming->pid != pid || namingRank(*window) < namingRank(*naming))
            naming = window;
    }
    return *naming;
}

void X11Desktop::State::identify(Application& app, const WindowFacts& facts,
                                 const x11::ProcessFacts& process) {
    auto& info = app.info;
    app.naming = namingRank(facts);
    const WindowIdentityHints hints{.applicationId = facts.applicationId,
                                    .desktopFile = facts.desktopFile,
                                    .classInstance = facts.classInstance,
                                    .className = facts.className,
                                    .pid = info.pid,
                                    .executable = info.executableURL,
                                    .commandLine = process.commandLine,
                                    .sandboxApplicationId = process.sandboxApplicationId};
    // Another copy of this program (one showing why it cannot run, say) is the taskbar too, never an
    // application of the user's: proved by its executable, not by what its windows claim.
    const bool anotherCopy = !facts.remote && services.signals && services.signals->runsThisProgram(info.pid);
    std::optional<DesktopApplication> entry;
    if (services.applications && !anotherCopy)
        entry = services.applications->match(hints);
    info.localizedName.reset();
    info.bundleURL.reset();
    if (anotherCopy) {
        info.bundleIdentifier = std::string(kBundleIdentifier);
    } else if (entry) {
        info.bundleIdentifier = entry->id;
        info.localizedName = entry->name;
        info.bundleURL = entry->path;
    } else {
        // The matcher's own fallback, so the identifier is the same wherever it is made.
        info.bundleIdentifier = fallbackApplicationIdentifier(hints);
        app.commandLine = process.commandLine;
        if (!facts.className.empty())
            info.localizedName = facts.className;
        else if (info.executableURL)
            info.localizedName = info.executableURL->filename().string();
    }
}

x11::ProcessFacts X11Desktop::State::processFacts(Pid pid, const WindowFacts& facts) const {
    // The program of a client on another host is none of this host's: the local process the server names
    // for it only carries its connection.
    if (facts.remote)
        return {};
    const auto seeded = seededProcesses.find(pid);
    return seeded != seededProcesses.end() ? seeded->second : x11::readProcess(pid);
}

X11Desktop::State::Application& X11Desktop::State::admit(Pid pid, const WindowFacts& joining, Outbox& out) {
    if (auto* known = application(pid)) {
        rename(*known, joining, out);
        return *known;
    }
    const WindowFacts& facts = namingWindow(pid, joining);
    Application app;
    auto& info = app.info;
    info.pid = pid;
    info.instance = nextInstance++;
    const auto process = processFacts(pid, facts);
    info.executableURL = process.executable;
    app.startTime = services.processes.startTime(pid);
    if (const auto started = app.startTime)
        info.launchDate = Date{static_cast<double>(started->seconds) + started->microseconds / 1e6};
    identify(app, facts, process);
    auto& stored = applications.emplace(pid, std::move(app)).first->second;
    changedWindowsOf(pid);
    if (out.heard)
        out.workspace.emplace_back(WorkspaceEvent::didLaunchApplication, snapshot(stored));
    return stored;
}

void X11Desktop::State::rename(Application& app, const WindowFacts& candidate, Outbox& out) {
    const auto pid = app.info.pid;
    if (app.naming && (candidate.pid != pid || namingRank(candidate) >= *app.naming))
        return;
    const WindowFacts& facts = namingWindow(pid, candidate);
    Application renamed = app;
    identify(renamed, facts, processFacts(pid, facts));
    if (renamed.info.bundleIdentifier == app.info.bundleIdentifier) {
        app = std::move(renamed);
        return;
    }
    // Another application to its observers: the one named before ends, and the one named now starts as a
    // launch of its own, so nothing kept for either is taken for the other's.
    RunningApplication gone = snapshot(app);
    gone.isTerminated = true;
    gone.isActive = false;
    renamed.info.instance = nextInstance++;
    app = std::move(renamed);
    changedWindowsOf(pid);
    if (!out.heard)
        return;
    out.workspace.emplace_back(WorkspaceEvent::didTerminateApplication, std::move(gone));
    out.workspace.emplace_back(WorkspaceEvent::didLaunchApplication, snapshot(app));
}

void X11Desktop::State::windowCameBack(Application& app, Outbox& out) {
    // A hidden application whose window shows again is no longer hidden, whoever brought the window back.
    if (!app.hiddenByUs)
        return;
    app.hiddenByUs = false;
    app.hiddenWindows.clear();
    out.workspace.emplace_back(WorkspaceEvent::didUnhideApplication, snapshot(app));
}

void X11Desktop::State::completeLaunches(const Application& app, Outbox& out) {
    std::erase_if(launches, [&](const std::shared_ptr<PendingLaunch>& launch) {
        if (launch->bundleIdentifier != app.info.bundleIdentifier &&
            !(launch->pid && descendsFrom(app.info.pid, *launch->pid)))
            return false;
        launch->deadline.cancel();
        launch->exitWatch.cancel();
        out.completions.emplace_back(std::move(launch->completion), snapshot(app));
        return true;
    });
}

bool X11Desktop::State::descendsFrom(Pid pid, Pid ancestor) const {
    // A few generations: a wrapper script, a shell it runs, the program.
    constexpr int kGenerations = 8;
    std::optional<Pid> next = pid;
    for (int generation = 0; next && generation <= kGenerations; ++generation) {
        if (*next == ancestor)
            return true;
        next = services.processes.parent(*next);
    }
    return false;
}

} // namespace wrenfold::platform

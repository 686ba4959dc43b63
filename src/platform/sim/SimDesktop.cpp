#include "platform/sim/SimDesktop.h"

#include "platform/sim/SimDesktopServices.h"

#include <algorithm>
#include <cmath>

namespace wrenfold::platform {

namespace {
template <class Function> void markAvailable(std::set<Function>& missing, Function function, bool available) {
    if (available) {
        missing.erase(function);
    } else {
        missing.insert(function);
    }
}
} // namespace

SimDesktop::SimDesktop(Clock& clock, Scheduler& scheduler, Pid currentPid)
    : world_(std::make_shared<World>(clock, scheduler, currentPid)),
      accessibility_(std::make_unique<AccessibilityService>(*world_)),
      windowServer_(std::make_unique<WindowServerService>(*world_)),
      workspace_(std::make_unique<WorkspaceService>(*world_)),
      displays_(std::make_unique<DisplaysService>(*world_)),
      processes_(std::make_unique<ProcessesService>(*world_)) {
    World::ChangeLock lock(*world_);
    world_->startProcess(currentPid);
}

SimDesktop::~SimDesktop() = default;

Accessibility& SimDesktop::accessibility() {
    return *accessibility_;
}
WindowServer& SimDesktop::windowServer() {
    return *windowServer_;
}
Workspace& SimDesktop::workspace() {
    return *workspace_;
}
Displays& SimDesktop::displays() {
    return *displays_;
}
Processes& SimDesktop::processes() {
    return *processes_;
}

// ---- Displays and Spaces

DisplayID SimDesktop::addDisplay(DisplaySpec desc) {
    World::ChangeLock lock(*world_);
    return world_->addDisplay(std::move(desc));
}

void SimDesktop::removeDisplay(DisplayID display) {
    World::ChangeLock lock(*world_);
    world_->removeDisplay(display);
}

void SimDesktop::setDisplayFrame(DisplayID display, Rect frame, std::optional<Rect> visibleFrame) {
    World::ChangeLock lock(*world_);
    auto* record = world_->display(display);
    if (!record)
        return;
    record->frame = frame;
    record->visibleFrame = visibleFrame.value_or(World::belowMenuBar(frame));
    world_->postWorkspace(WorkspaceEvent::screenParametersDidChange, std::nullopt);
}

SpaceID SimDesktop::addSpace(DisplayID display, bool fullscreen) {
    World::ChangeLock lock(*world_);
    if (!world_->display(display))
        return 0;
    return world_->addSpace(display, fullscreen, std::nullopt);
}

void SimDesktop::removeSpace(SpaceID space) {
    World::ChangeLock lock(*world_);
    world_->removeSpace(space);
}

void SimDesktop::switchToSpace(SpaceID space) {
    World::ChangeLock lock(*world_);
    world_->switchToSpace(space);
}

std::vector<SpaceID> SimDesktop::spaces(DisplayID display) const {
    std::lock_guard lock(world_->mutex);
    const auto* record = world_->display(display);
    return record ? record->spaces : std::vector<SpaceID>{};
}

std::optional<SpaceID> SimDesktop::currentSpace(DisplayID display) const {
    std::lock_guard lock(world_->mutex);
    const auto* record = world_->display(display);
    if (!record)
        return std::nullopt;
    return record->current;
}

std::optional<DisplayID> SimDesktop::mainDisplay() const {
    std::lock_guard lock(world_->mutex);
    if (world_->displays.empty())
        return std::nullopt;
    return world_->displays.front().id;
}

void SimDesktop::setWindowSpaces(WindowNumber window, std::vector<SpaceID> spaces) {
    World::ChangeLock lock(*world_);
    std::erase_if(spaces, [this](SpaceID id) { return !world_->space(id); });
    if (auto* record = world_->windowByNumber(window))
        record->spaces = std::move(spaces);
    else if (window > 0)
        world_->ownWindowSpaces[window] = std::move(spaces);
}

std::vector<SpaceID> SimDesktop::windowSpaces(WindowNumber window) const {
    std::lock_guard lock(world_->mutex);
    if (const auto* record = world_->windowByNumber(window))
        return record->spaces;
    const auto own = world_->ownWindowSpaces.find(window);
    return own != world_->ownWindowSpaces.end() ? own->second : std::vector<SpaceID>{};
}

void SimDesktop::setSpaceFunctionAvailable(SpaceFunction function, bool available) {
    World::ChangeLock lock(*world_);
    markAvailable(world_->missingSpaceFunctions, function, available);
}

// ---- Processes and applications

Pid SimDesktop::startProcess(std::optional<Pid> pid) {
    World::ChangeLock lock(*world_);
    return world_->startProcess(pid);
}

void SimDesktop::endProcess(Pid pid) {
    World::ChangeLock lock(*world_);
    world_->endProcess(pid);
}

Pid SimDesktop::launchApplication(ApplicationSpec desc) {
    World::ChangeLock lock(*world_);
    return world_->launch(desc);
}

void SimDesktop::quitApplication(Pid pid) {
    World::ChangeLock lock(*world_);
    world_->terminate(pid);
}

void SimDesktop::setApplicationHidden(Pid pid, bool hidden) {
    World::ChangeLock lock(*world_);
    world_->setHidden(pid, hidden);
}

void SimDesktop::activateApplication(Pid pid) {
    World::ChangeLock lock(*world_);
    world_->activate(pid, false);
}

void SimDesktop::setActivationPolicy(Pid pid, ActivationPolicy policy) {
    World::ChangeLock lock(*world_);
    auto* app = world_->application(pid);
    if (!app || app->info.activationPolicy == policy)
        return;
    app->info.activationPolicy = policy;
    world_->postWorkspace(WorkspaceEvent::activationPolicyDidChange, world_->snapshot(*app));
}

void SimDesktop::setFinishedLaunching(Pid pid, bool finished) {
    World::ChangeLock lock(*world_);
    if (auto* app = world_->application(pid))
        app->info.isFinishedLaunching = finished;
}

void SimDesktop::setLocalizedName(Pid pid, std::optional<std::string> name) {
    World::ChangeLock lock(*world_);
    if (auto* app = world_->application(pid))
        app->info.localizedName = std::move(name);
}

void SimDesktop::setLatency(Pid pid, TimeInterval seconds) {
    World::ChangeLock lock(*world_);
    if (auto* app = world_->application(pid)) {
        app->latency = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
        app->hung = !std::isfinite(seconds);
    }
}

void SimDesktop::setHung(Pid pid, bool hung) {
    World::ChangeLock lock(*world_);
    if (auto* app = world_->application(pid))
        app->hung = hung;
}

void SimDesktop::installApplication(InstalledApplication application) {
    World::ChangeLock lock(*world_);
    world_->installed.install(std::move(application));
}

void SimDesktop::postWorkspaceEvent(WorkspaceEvent event) {
    World::ChangeLock lock(*world_);
    world_->postWorkspace(event, std::nullopt);
}

// ---- Windows

WindowNumber SimDesktop::openWindow(WindowSpec desc) {
    World::ChangeLock lock(*world_);
    // A tab changes its group's windows too.
    const bool alone = !desc.tabOf;
    const auto number = world_->openWindow(std::move(desc));
    if (const auto* window = alone ? world_->windowByNumber(number) : nullptr)
        lock.onlyOf(window->serial);
    return number;
}

void SimDesktop::closeWindow(WindowNumber window, CloseOptions options) {
    world_->changeWindow(window, [&](World::WindowRecord& record) { world_->closeWindow(record, options); });
}

void SimDesktop::setMinimized(WindowNumber window, bool minimized) {
    world_->changeWindow(window,
                         [&](World::WindowRecord& record) { world_->setMinimized(record, minimized); });
}

void SimDesktop::setTitle(WindowNumber window, std::optional<std::string> title) {
    world_->changeWindow(window,
                         [&](World::WindowRecord& record) { world_->setTitle(record, std::move(title)); });
}

void SimDesktop::setFrame(WindowNumber window, Rect frame) {
    world_->changeWindow(window, [&](World::WindowRecord& record) {
        record.hasOwnFrame = false;
        world_->setFrame(record, frame);
    });
}

void SimDesktop::setAlpha(WindowNumber window, double alpha) {
    world_->changeWindow(window, [&](World::WindowRecord& record) { record.desc.alpha = alpha; });
}

void SimDesktop::setOrderedIn(WindowNumber window, bool orderedIn) {
    world_->changeWindow(window, [&](World::WindowRecord& record) { record.desc.orderedIn = orderedIn; });
}

void SimDesktop::raiseWindow(WindowNumber window) {
    world_->changeWindow(window, [&](World::WindowRecord& record) { world_->raise(record); });
}

void SimDesktop::selectTab(WindowNumber window) {
    world_->changeWindow(window, [&](World::WindowRecord& record) { world_->selectTab(record); });
}

void SimDesktop::setFullScreen(WindowNumber window, bool fullScreen) {
    // It switches Spaces: every window may come on screen or go.
    World::ChangeLock lock(*world_);
    if (auto* record = world_->windowByNumber(window))
        world_->setFullScreen(*record, fullScreen);
}

std::optional<SimDesktop::WindowState> SimDesktop::window(WindowNumber window) const {
    std::lock_guard lock(world_->mutex);
    const auto* record = world_->windowByNumber(window);
    if (!record)
        return std::nullopt;
    return world_->state(*record);
}

std::vector<WindowNumber> SimDesktop::windowOrder() const {
    std::lock_guard lock(world_->mutex);
    std::vector<WindowNumber> order;
    for (const auto* record : world_->frontToBack())
        order.push_back(record->number);
    return order;
}

AXElement SimDesktop::windowElement(WindowNumber window) const {
    std::lock_guard lock(world_->mutex);
    const auto* record = world_->windowByNumber(window);
    return record ? world_->elementOf(*record) : AXElement();
}

AXElement SimDesktop::buttonElement(WindowNumber window, Button button) const {
    std::lock_guard lock(world_->mutex);
    const auto* record = world_->windowByNumber(window);
    return record ? world_->buttonOf(*record, button) : AXElement();
}

// ---- Interface elements other than windows

AXElement SimDesktop::addElement(Pid owner, std::map<std::string, AXValue> attributes) {
    World::ChangeLock lock(*world_);
    if (!world_->application(owner))
        return AXElement();
    const std::uint64_t object = world_->nextCustomElement++;
    world_->customElements.emplace(
        object,
        World::CustomElementRecord{
            owner, {std::make_move_iterator(attributes.begin()), std::make_move_iterator(attributes.end())}});
    return AXElement(owner, AXElement::Kind::other, object);
}

void SimDesktop::setElementAttribute(const AXElement& element, const std::string& attribute,
                                     std::optional<AXValue> value) {
    World::ChangeLock lock(*world_);
    const auto record = world_->customElements.find(element.object());
    if (element.kind() != AXElement::Kind::other || record == world_->customElements.end())
        return;
    if (value)
        record->second.attributes.insert_or_assign(attribute, std::move(*value));
    else
        record->second.attributes.erase(attribute);
}

void SimDesktop::setApplicationChildren(Pid pid, std::vector<AXElement> children) {
    World::ChangeLock lock(*world_);
    if (world_->application(pid))
        world_->applicationChildren.insert_or_assign(pid, std::move(children));
}

// ---- Accessibility

void SimDesktop::setTrusted(bool trusted) {
    World::ChangeLock lock(*world_);
    world_->trusted = trusted;
}

std::size_t SimDesktop::trustPromptCount() const {
    std::lock_guard lock(world_->mutex);
    return world_->trustPrompts;
}

void SimDesktop::setWindowNumberFunctionAvailable(bool available) {
    World::ChangeLock lock(*world_);
    world_->windowNumberFunction = available;
}

void SimDesktop::setDefaultMessagingTimeout(TimeInterval seconds) {
    World::ChangeLock lock(*world_);
    world_->defaultTimeout = seconds;
}

SimDesktop::FaultID SimDesktop::addFault(AXFault fault) {
    World::ChangeLock lock(*world_);
    const FaultID id = world_->nextFault++;
    world_->faults.emplace(id, std::move(fault));
    return id;
}

SimDesktop::FaultID SimDesktop::dropNotifications(NotificationDrop drop) {
    World::ChangeLock lock(*world_);
    const FaultID id = world_->nextFault++;
    world_->drops.emplace(id, std::move(drop));
    return id;
}

void SimDesktop::removeFault(FaultID id) {
    World::ChangeLock lock(*world_);
    world_->faults.erase(id);
    world_->drops.erase(id);
}

std::vector<SimDesktop::AXMessage> SimDesktop::axMessages() const {
    std::lock_guard lock(world_->mutex);
    std::vector<AXMessage> messages;
    messages.reserve(world_->messages.size());
    for (const auto& m : world_->messages) {
        messages.push_back(
            {m.at, m.pid, m.call, m.element, world_->messageNames[m.name], m.timeout, m.result});
    }
    return messages;
}

void SimDesktop::keepMessages() {
    std::lock_guard lock(world_->mutex);
    world_->keepsMessages = true;
}

std::size_t SimDesktop::messageCount(Pid pid) const {
    std::lock_guard lock(world_->mutex);
    const auto it = world_->messageCounts.find(pid);
    return it == world_->messageCounts.end() ? 0 : it->second;
}

std::size_t SimDesktop::messageCount(Pid pid, AXCall call, std::string_view name) const {
    std::lock_guard lock(world_->mutex);
    std::optional<std::uint32_t> nameIndex;
    if (!name.empty()) {
        const auto it = world_->messageNameIndex.find(name);
        if (it == world_->messageNameIndex.end())
            return 0;
        nameIndex = it->second;
    }
    std::size_t count = 0;
    for (std::uint32_t index = 0; index < world_->messageNames.size(); ++index) {
        if (nameIndex && index != *nameIndex)
            continue;
        const auto it = world_->messageCountsByName.find(World::messageCountKey(pid, call, index));
        if (it != world_->messageCountsByName.end())
            count += it->second;
    }
    return count;
}

std::size_t SimDesktop::callCount(Pid pid) const {
    std::lock_guard lock(world_->mutex);
    const auto it = world_->callCounts.find(pid);
    return it == world_->callCounts.end() ? 0 : it->second;
}

void SimDesktop::clearMessages() {
    World::ChangeLock lock(*world_);
    world_->callCounts.clear();
    world_->messages.clear();
    world_->messageCounts.clear();
    world_->messageCountsByName.clear();
}

// ---- Window server

void SimDesktop::failWindowListCaptures(int count) {
    World::ChangeLock lock(*world_);
    world_->captureFailures = count;
}

std::size_t SimDesktop::windowListCaptureCount() const {
    std::lock_guard lock(world_->mutex);
    return world_->windowListCaptures;
}

std::size_t SimDesktop::windowSpacesReadCount(WindowNumber window) const {
    std::lock_guard lock(world_->mutex);
    const auto found = world_->windowSpacesReads.find(window);
    return found == world_->windowSpacesReads.end() ? 0 : found->second;
}

void SimDesktop::setFocusFunctionAvailable(FocusFunction function, bool available) {
    World::ChangeLock lock(*world_);
    markAvailable(world_->missingFocusFunctions, function, available);
}

void SimDesktop::setEventSourceAvailable(bool available) {
    World::ChangeLock lock(*world_);
    world_->eventSource = available;
}

std::vector<SimDesktop::PostedKeyboardEvent> SimDesktop::postedKeyboardEvents() const {
    std::lock_guard lock(world_->mutex);
    return world_->keyboardEvents;
}

std::vector<SimDesktop::FrontProcessRequest> SimDesktop::frontProcessRequests() const {
    std::lock_guard lock(world_->mutex);
    return world_->frontProcessRequests;
}

std::vector<SimDesktop::PostedEventRecord> SimDesktop::postedEventRecords() const {
    std::lock_guard lock(world_->mutex);
    return world_->eventRecords;
}

} // namespace wrenfold::platform

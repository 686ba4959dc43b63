#include "platform/sim/SimDesktopServices.h"

#include <algorithm>

namespace wrenfold::platform {

namespace {
// GetProcessForPID's answer for a pid without a process it knows.
constexpr std::int32_t kProcessNotFound = -600;
constexpr std::size_t kEventRecordWindowOffset = 0x3C;
} // namespace

WindowListEntry SimDesktop::World::windowListEntry(const WindowRecord& window) const {
    const auto* app = application(window.desc.owner);
    return {.number = window.number,
            .layer = window.desc.layer,
            .ownerPID = window.desc.owner,
            .ownerName = app ? app->info.localizedName : std::nullopt,
            .name = window.desc.title,
            .isOnscreen = isOnScreen(window),
            .alpha = window.desc.alpha,
            .bounds = window.desc.frame};
}

std::vector<const SimDesktop::World::WindowRecord*> SimDesktop::World::frontToBack() const {
    return frontToBack(zOrder);
}

std::vector<const SimDesktop::World::WindowRecord*>
SimDesktop::World::frontToBack(const std::vector<std::uint64_t>& serials) const {
    const auto entries = listedFrontToBack(serials);
    std::vector<const WindowRecord*> ordered;
    ordered.reserve(entries.size());
    for (const auto& entry : entries)
        ordered.push_back(entry.window);
    return ordered;
}

std::vector<SimDesktop::World::ListedRecord>
SimDesktop::World::listedFrontToBack(const std::vector<std::uint64_t>& serials) const {
    // Whether a window is on screen is worked out once per window, not at every comparison of the sort. The
    // sort is stable, so a part of the order comes out as it stands in the whole list.
    std::vector<ListedRecord> entries;
    entries.reserve(serials.size());
    for (const auto serial : serials) {
        const auto& window = windows.at(serial);
        entries.push_back({&window, isOnScreen(window)});
    }
    std::ranges::stable_sort(entries, [](const ListedRecord& a, const ListedRecord& b) {
        if (a.onScreen != b.onScreen)
            return a.onScreen;
        return a.window->desc.layer > b.window->desc.layer;
    });
    return entries;
}

bool SimDesktop::World::takeCaptureFailure() {
    if (captureFailures == 0)
        return false;
    if (captureFailures > 0)
        --captureFailures;
    return true;
}

std::optional<std::vector<WindowListEntry>> SimDesktop::World::captureProcessWindowList(Pid owner) {
    if (takeCaptureFailure())
        return std::nullopt;
    const auto ordered = frontToBack(windowsOwnedBy(owner));
    std::vector<WindowListEntry> list;
    list.reserve(ordered.size());
    for (const auto* window : ordered)
        list.push_back(windowListEntry(*window));
    return list;
}

std::optional<std::vector<const SimDesktop::World::WindowRecord*>>
SimDesktop::World::selectWindowList(std::uint32_t options, WindowNumber relativeTo) {
    ++windowListCaptures;
    if (takeCaptureFailure())
        return std::nullopt;
    const auto entries = listedFrontToBack(zOrder);

    std::vector<windowlist::ListedWindow> listed;
    listed.reserve(entries.size());
    for (const auto& entry : entries)
        listed.push_back({entry.window->number, entry.window->desc.layer, entry.onScreen});
    const auto selected = windowlist::select(listed, options, relativeTo);
    std::vector<const WindowRecord*> ordered;
    ordered.reserve(selected.size());
    for (const auto i : selected)
        ordered.push_back(entries[i].window);
    return ordered;
}

std::optional<std::vector<WindowListEntry>> SimDesktop::World::captureWindowList(std::uint32_t options,
                                                                                 WindowNumber relativeTo) {
    const auto selected = selectWindowList(options, relativeTo);
    if (!selected)
        return std::nullopt;
    // Sized once: a capture of thousands of windows grown by doubling holds up to twice its rows.
    std::vector<WindowListEntry> list;
    list.reserve(selected->size());
    for (const auto* window : *selected)
        list.push_back(windowListEntry(*window));
    return list;
}

SimDesktop::World::ApplicationRecord* SimDesktop::World::applicationOf(const ProcessSerialNumber& process) {
    for (const auto& [pid, record] : processes) {
        if (record.alive && process.high == 0 && record.serial == process.low)
            return application(pid);
    }
    return nullptr;
}

std::optional<std::vector<WindowListEntry>>
SimDesktop::WindowServerService::copyWindowList(std::uint32_t options, WindowNumber relativeToWindow) {
    std::lock_guard lock(world_.mutex);
    return world_.captureWindowList(options, relativeToWindow);
}

std::optional<std::vector<WindowListNumber>>
SimDesktop::WindowServerService::copyWindowNumbers(std::uint32_t options, WindowNumber relativeToWindow) {
    // Numbers only, taken under the lock: no row (owner name, title) is made for a list read on every
    // activation.
    std::lock_guard lock(world_.mutex);
    const auto selected = world_.selectWindowList(options, relativeToWindow);
    if (!selected)
        return std::nullopt;
    std::vector<WindowListNumber> numbers;
    numbers.reserve(selected->size());
    for (const auto* window : *selected)
        numbers.push_back({.number = window->number, .layer = window->desc.layer});
    return numbers;
}

std::optional<std::vector<WindowListEntry>>
SimDesktop::WindowServerService::copyWindowListOfProcess(Pid owner) {
    std::lock_guard lock(world_.mutex);
    return world_.captureProcessWindowList(owner);
}

std::optional<ProcessWindowListChanges>
SimDesktop::WindowServerService::windowListOfProcessChangedSince(Pid owner, std::uint64_t since) {
    std::lock_guard lock(world_.mutex);
    return world_.windowListOfProcessChangedSince(owner, since);
}

std::optional<KeyboardEvent> SimDesktop::WindowServerService::createKeyboardEvent(std::uint16_t virtualKey,
                                                                                  bool keyDown) {
    std::lock_guard lock(world_.mutex);
    if (!world_.eventSource)
        return std::nullopt;
    return KeyboardEvent{virtualKey, keyDown, 0};
}

void SimDesktop::WindowServerService::postKeyboardEvent(Pid pid, const KeyboardEvent& event) {
    std::lock_guard lock(world_.mutex);
    world_.keyboardEvents.push_back({pid, event});
}

bool SimDesktop::WindowServerService::hasFocusFunction(FocusFunction function) const {
    std::lock_guard lock(world_.mutex);
    return !world_.missingFocusFunctions.contains(function);
}

std::expected<ProcessSerialNumber, std::int32_t> SimDesktop::WindowServerService::processForPID(Pid pid) {
    std::lock_guard lock(world_.mutex);
    const auto it = world_.processes.find(pid);
    if (world_.missingFocusFunctions.contains(FocusFunction::getProcessForPID) ||
        it == world_.processes.end() || !it->second.alive || !world_.application(pid)) {
        return std::unexpected(kProcessNotFound);
    }
    return ProcessSerialNumber{0, it->second.serial};
}

void SimDesktop::WindowServerService::setFrontProcessWithOptions(const ProcessSerialNumber& process,
                                                                 WindowNumber window, std::uint32_t mode) {
    World::ChangeLock lock(world_);
    if (world_.missingFocusFunctions.contains(FocusFunction::setFrontProcessWithOptions))
        return;
    auto* app = world_.applicationOf(process);
    const Pid pid = app ? app->info.pid : 0;
    world_.frontProcessRequests.push_back({pid, window, mode});
    if (!app)
        return;
    world_.activate(pid, false);
    if (auto* record = world_.windowByNumber(window); record && record->desc.owner == pid)
        world_.raise(*record);
}

void SimDesktop::WindowServerService::postEventRecordTo(const ProcessSerialNumber& process,
                                                        const EventRecord& record) {
    World::ChangeLock lock(world_);
    if (world_.missingFocusFunctions.contains(FocusFunction::postEventRecordTo))
        return;
    auto* app = world_.applicationOf(process);
    const Pid pid = app ? app->info.pid : 0;
    world_.eventRecords.push_back({pid, record});
    if (!app)
        return;
    // The record names the window that is to become key.
    WindowNumber number = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        number |= static_cast<WindowNumber>(record[kEventRecordWindowOffset + i]) << (8 * i);
    }
    if (auto* window = world_.windowByNumber(number); window && window->desc.owner == pid) {
        world_.selectTab(*window);
        world_.setFocused(*app, window->serial);
    }
}

} // namespace wrenfold::platform

#include "accessibility/WindowSubscriptionLedger.h"

#include <algorithm>
#include <atomic>

namespace wrenfold {

using State = WindowSubscriptionItemState;
using platform::AXError;

namespace {
// Where a record keeps the item's state.
std::size_t itemIndex(WindowSubscriptionItem item) {
    return static_cast<std::size_t>(std::ranges::find(kWindowSubscriptionItems, item) -
                                    kWindowSubscriptionItems.begin());
}
} // namespace

std::string_view notificationName(WindowSubscriptionItem item) {
    switch (item) {
    case WindowSubscriptionItem::destroyed:
        return platform::ax::kUIElementDestroyed;
    case WindowSubscriptionItem::miniaturized:
        return platform::ax::kWindowMiniaturized;
    case WindowSubscriptionItem::deminiaturized:
        return platform::ax::kWindowDeminiaturized;
    case WindowSubscriptionItem::titleChanged:
        return platform::ax::kTitleChanged;
    }
    return {};
}

bool WindowSubscriptionLedger::Record::isCovered() const {
    return !isDead && std::ranges::all_of(items, [](State state) {
        return state == State::done || state == State::unsupported;
    });
}

std::optional<WindowSubscriptionAttemptKind>
WindowSubscriptionLedger::nextAttemptKind(platform::WindowNumber windowNumber,
                                          const platform::AXElement& element,
                                          platform::TimeInterval now) const {
    const Record* found = record(windowNumber);
    if (!found)
        return WindowSubscriptionAttemptKind::initial;
    if (found->element != element)
        return WindowSubscriptionAttemptKind::renewal;
    if (found->isDead || found->isCovered())
        return std::nullopt;
    if (now >= found->retryAt)
        return WindowSubscriptionAttemptKind::retry;
    return std::nullopt;
}

WindowSubscriptionLedger::Attempt WindowSubscriptionLedger::beginAttempt(platform::WindowNumber windowNumber,
                                                                         const platform::AXElement& element,
                                                                         WindowSubscriptionAttemptKind kind,
                                                                         platform::TimeInterval now) {
    changed();
    Attempt attempt;
    auto it = records_.find(windowNumber);
    if (kind != WindowSubscriptionAttemptKind::retry || it == records_.end()) {
        if (it != records_.end()) {
            attempt.previousInstanceID = it->second.instanceID;
            numberByElement_.erase(it->second.element);
        }
        Record fresh{.element = element,
                     .instanceID = instanceIDs_->next(),
                     .items = {},
                     .step = 0,
                     .retryAt = now,
                     .isDead = false};
        fresh.items.fill(State::pending);
        it = records_.insert_or_assign(windowNumber, std::move(fresh)).first;
        numberByElement_.insert_or_assign(element, windowNumber);
    }
    attempt.instanceID = it->second.instanceID;
    for (const auto item : kWindowSubscriptionItems) {
        if (const auto state = it->second.items[itemIndex(item)];
            state == State::pending || state == State::failed)
            attempt.items.push_back(item);
    }
    return attempt;
}

void WindowSubscriptionLedger::recordResult(platform::WindowNumber windowNumber, WindowSubscriptionItem item,
                                            AXError error) {
    const auto it = records_.find(windowNumber);
    if (it == records_.end())
        return;
    changed();
    Record& found = it->second;
    switch (error) {
    case AXError::success:
    case AXError::notificationAlreadyRegistered:
        found.items[itemIndex(item)] = State::done;
        break;
    case AXError::notificationUnsupported:
        found.items[itemIndex(item)] = State::unsupported;
        break;
    case AXError::invalidUIElement:
        found.items[itemIndex(item)] = State::failed;
        found.isDead = true;
        break;
    default:
        found.items[itemIndex(item)] = State::failed;
        break;
    }
}

void WindowSubscriptionLedger::finishAttempt(platform::WindowNumber windowNumber, bool hadFailure,
                                             platform::TimeInterval now) {
    const auto it = records_.find(windowNumber);
    if (it == records_.end())
        return;
    changed();
    Record& found = it->second;
    if (found.isDead) {
        found.step = 0;
        found.retryAt = now;
    } else if (!found.isCovered() && hadFailure) {
        found.retryAt = now + kRetryDelays[static_cast<std::size_t>(std::min(found.step, 3))];
        ++found.step;
    } else {
        // A clean attempt cut short by the retry time limit may go on at once.
        found.retryAt = now;
        if (found.isCovered())
            found.step = 0;
    }
}

bool WindowSubscriptionLedger::isCovered(platform::WindowNumber windowNumber) const {
    const Record* found = record(windowNumber);
    return found && found->isCovered();
}

std::optional<WindowSubscriptionLedger::Removal>
WindowSubscriptionLedger::removeOnDestroy(const platform::AXElement& element) {
    const auto entry = numberByElement_.find(element);
    if (entry == numberByElement_.end())
        return std::nullopt;
    changed();
    const platform::WindowNumber windowNumber = entry->second;
    numberByElement_.erase(entry);
    const auto it = records_.find(windowNumber);
    if (it == records_.end() || it->second.element != element)
        return Removal{windowNumber, std::nullopt};
    const std::uint64_t instanceID = it->second.instanceID;
    records_.erase(it);
    return Removal{windowNumber, instanceID};
}

void WindowSubscriptionLedger::removeAll() {
    changed();
    records_.clear();
    numberByElement_.clear();
}

std::vector<WindowSubscriptionLedger::Removal>
WindowSubscriptionLedger::removeAllExcept(const std::function<bool(platform::WindowNumber)>& keeps) {
    std::vector<Removal> removed;
    for (auto it = records_.begin(); it != records_.end();) {
        if (keeps(it->first)) {
            ++it;
            continue;
        }
        numberByElement_.erase(it->second.element);
        removed.push_back({it->first, it->second.instanceID});
        it = records_.erase(it);
    }
    if (!removed.empty())
        changed();
    std::ranges::sort(removed, {}, &Removal::windowNumber);
    return removed;
}

bool WindowSubscriptionLedger::holds(platform::WindowNumber windowNumber,
                                     const platform::AXElement& element) const {
    const Record* found = record(windowNumber);
    return found && found->element == element && (found->isDead || found->isCovered());
}

std::uint64_t WindowSubscriptionLedger::nextRevision() {
    static std::atomic<std::uint64_t> last = 0;
    return ++last;
}

const WindowSubscriptionLedger::Record*
WindowSubscriptionLedger::record(platform::WindowNumber windowNumber) const {
    const auto it = records_.find(windowNumber);
    return it == records_.end() ? nullptr : &it->second;
}

std::optional<platform::WindowNumber>
WindowSubscriptionLedger::windowNumber(const platform::AXElement& element) const {
    const auto it = numberByElement_.find(element);
    if (it == numberByElement_.end())
        return std::nullopt;
    return it->second;
}

} // namespace wrenfold

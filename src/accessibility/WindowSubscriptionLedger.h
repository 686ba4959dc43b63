#pragma once

#include "diagnostics/InventoryLogVocabulary.h"
#include "platform/Accessibility.h"
#include "platform/Processes.h"
#include "platform/Time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wrenfold {

// The four per-window notifications, in the order they are registered; the log writes them by name.
using WindowSubscriptionItem = WindowSubscriptionNotification;
inline constexpr std::array<WindowSubscriptionItem, 4> kWindowSubscriptionItems{
    WindowSubscriptionItem::destroyed, WindowSubscriptionItem::miniaturized,
    WindowSubscriptionItem::deminiaturized, WindowSubscriptionItem::titleChanged};
// The Accessibility notification an item registers.
std::string_view notificationName(WindowSubscriptionItem item);

enum class WindowSubscriptionItemState { pending, done, unsupported, failed };

// Subscription instance ids, unique across every application's ledger for the life of the process: the
// composition root makes one counter and hands it to every observer. Main thread only.
class WindowSubscriptionInstanceIDs {
public:
    std::uint64_t last() const { return last_; }
    std::uint64_t next() { return ++last_; }

private:
    std::uint64_t last_ = 0;
};

// A window whose registrations are incomplete and whose retry is due at `retryAt`.
struct WindowSubscriptionRetryCandidate {
    platform::Pid pid = 0;
    platform::WindowNumber windowNumber = 0;
    platform::AXElement element;
    platform::TimeInterval retryAt = 0;
    bool operator==(const WindowSubscriptionRetryCandidate&) const = default;
};

// The bookkeeping of one application's per-window notification registrations: which items are registered for
// which window under which element, when a failed registration may be retried, and which elements are dead.
// Pure: times are handed in (uptime seconds) and elements compare by the window they denote. Main thread
// only.
class WindowSubscriptionLedger {
public:
    struct Record {
        platform::AXElement element;
        std::uint64_t instanceID = 0;
        // Each item's state, in the order of kWindowSubscriptionItems (the enumeration's order): a record per
        // window of every application, so four values in place rather than a tree of four nodes.
        std::array<WindowSubscriptionItemState, kWindowSubscriptionItems.size()> items{};
        int step = 0; // consecutive failed attempts, indexes the retry delays
        platform::TimeInterval retryAt = 0;
        bool isDead = false; // the element answered "invalid element"

        // Every item done or unsupported, and not dead.
        bool isCovered() const;
    };

    // An opened attempt: its instance, the one it replaced, and the items still to register, in order.
    struct Attempt {
        std::uint64_t instanceID = 0;
        std::optional<std::uint64_t> previousInstanceID;
        std::vector<WindowSubscriptionItem> items;
    };

    // What a destroyed element was registered under; no instance when its window's record now holds another
    // element.
    struct Removal {
        platform::WindowNumber windowNumber = 0;
        std::optional<std::uint64_t> instanceID;
        bool operator==(const Removal&) const = default;
    };

    // Seconds before a retry after the first, second, third and every later failed attempt.
    static constexpr std::array<platform::TimeInterval, 4> kRetryDelays{1, 5, 15, 60};

    explicit WindowSubscriptionLedger(std::shared_ptr<WindowSubscriptionInstanceIDs> instanceIDs)
        : instanceIDs_(std::move(instanceIDs)), revision_(nextRevision()) {}

    // What to do now for the window and element; nothing when there is nothing to do.
    std::optional<WindowSubscriptionAttemptKind> nextAttemptKind(platform::WindowNumber windowNumber,
                                                                 const platform::AXElement& element,
                                                                 platform::TimeInterval now) const;
    Attempt beginAttempt(platform::WindowNumber windowNumber, const platform::AXElement& element,
                         WindowSubscriptionAttemptKind kind, platform::TimeInterval now);
    void recordResult(platform::WindowNumber windowNumber, WindowSubscriptionItem item,
                      platform::AXError error);
    // `hadFailure`: some registration answered an error other than success, unsupported or already
    // registered.
    void finishAttempt(platform::WindowNumber windowNumber, bool hadFailure, platform::TimeInterval now);
    bool isCovered(platform::WindowNumber windowNumber) const;
    std::optional<Removal> removeOnDestroy(const platform::AXElement& element);
    // Forgets every record and element; the instance counter goes on.
    void removeAll();
    // Forgets the records of every window number not kept, with their elements; the removed ones ascending.
    std::vector<Removal> removeAllExcept(const std::function<bool(platform::WindowNumber)>& keeps);

    const Record* record(platform::WindowNumber windowNumber) const;
    std::size_t size() const { return records_.size(); }
    // Whether the window's registrations under this element need nothing more: all made, or the element dead.
    bool holds(platform::WindowNumber windowNumber, const platform::AXElement& element) const;
    // Moves with every change of any ledger's records, and no two ledgers share one: the same revision is the
    // same ledger as it was.
    std::uint64_t revision() const { return revision_; }
    // The window number the element was registered under by an initial or renewal attempt.
    std::optional<platform::WindowNumber> windowNumber(const platform::AXElement& element) const;

private:
    // Asked of every seat in each round: by hash, not down a tree of thousands.
    std::unordered_map<platform::WindowNumber, Record> records_;
    std::unordered_map<platform::AXElement, platform::WindowNumber, platform::AXElementHash> numberByElement_;
    std::shared_ptr<WindowSubscriptionInstanceIDs> instanceIDs_;
    std::uint64_t revision_;

    static std::uint64_t nextRevision();
    void changed() { revision_ = nextRevision(); }
};

} // namespace wrenfold

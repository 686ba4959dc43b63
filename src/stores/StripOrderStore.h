#pragma once

#include "diagnostics/InventoryOrderProjectionSample.h"
#include "model/StringKeyed.h"
#include "model/StripOrdering.h"
#include "platform/InternedText.h"
#include "platform/Time.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class UserDefaults;
} // namespace platform

class WindowInventoryAnomalyLog;

// The left-to-right order of the strip's chips: the live order since the system started (chips that vanish
// keep their slot for five seconds), the kept applications' order that survives reboots, and a pending
// placement of an application dropped onto the strip. Main thread only.
class StripOrderStore final : public QObject {
    Q_OBJECT

public:
    using KeySet = StripOrdering::KeySet;
    using AppKeys = StripOrdering::AppKeys;

    // A request to place the chips of an application before or after a target chip; `boundIDs` are the chips
    // it holds there while pending.
    struct ExternalBlock {
        std::string bundleID;
        std::optional<std::string> target;
        bool after = false;
        std::vector<std::string> boundIDs;
        bool operator==(const ExternalBlock&) const = default;
    };

    struct Providers {
        // Bundle identifiers of all kept applications.
        std::function<KeySet()> keptIDs;
        // The kept applications that take part in the stable order, in the kept-app store's order; without
        // it, the kept identifiers in ascending order.
        std::function<std::vector<std::string>()> stableKeptOrder;
        // The system's boot time in whole seconds, 0 when unknown.
        std::function<std::int64_t()> bootTime;
    };

    static constexpr platform::TimeInterval kAbsenceMemory = 5.0;

    StripOrderStore(platform::UserDefaults& defaults, const platform::Clock& clock, Providers providers,
                    WindowInventoryAnomalyLog& inventoryLog, QObject* parent = nullptr);

    const std::vector<std::string>& liveOrder() const { return liveOrder_; }
    const std::vector<std::string>& stableKeptAppOrder() const { return stableKeptAppOrder_; }
    const std::optional<ExternalBlock>& externalBlock() const { return externalBlock_; }
    void setExternalBlock(std::optional<ExternalBlock> block) { externalBlock_ = std::move(block); }

    // The display order of the live chips; changes, applies and logs nothing.
    std::vector<std::string> projectedOrder(const std::vector<std::string>& liveIDs,
                                            const AppKeys& appKeyByChip,
                                            const KeySet& headPreferredKeys) const;
    // Commits the placement of the live chips, the absence memory and a pending external block, and logs.
    void project(const std::vector<std::string>& liveIDs, const AppKeys& appKeyByChip,
                 const KeySet& headPreferredKeys,
                 const std::optional<InventoryOrderProjectionSample>& sample);
    // Moves a dragged block of chips before (or after) the anchor, or to the end.
    void moveChips(const std::vector<std::string>& block, const std::optional<std::string>& anchor,
                   bool after);
    // Ends a pending external block, releasing the chips it bound.
    void clearExternalBlock();
    // For the strip view, after it replaced the order itself (followed by the two calls below).
    void setLiveOrder(std::vector<std::string> order);
    void liveOrderDidChange(const std::vector<std::string>& order);
    void persistLiveOrder();

Q_SIGNALS:
    void liveOrderChanged();
    void stableKeptAppOrderChanged();

private:
    // Each chip's application key: the keys are the few applications' own, so each chip holds a pointer to
    // the process's one copy rather than a string of its own.
    using ChipKeys = StringKeyedMap<platform::InternedText>;

    // Each chip's first place in an order, in one flat table rather than a node per chip.
    class OrderIndex {
    public:
        // Indexes `order`, which stays unchanged while indexed; true when a chip is listed twice.
        bool rebuild(const std::vector<std::string>& order);
        std::optional<std::size_t> find(std::string_view chipID) const;

    private:
        // The slot holding the chip, else the empty slot where it would go.
        std::size_t slotOf(std::string_view chipID) const;

        const std::vector<std::string>* order_ = nullptr;
        std::vector<std::uint32_t> slots_; // a place plus one, 0 when empty
    };

    // The chips of the live order that are live (one flag per chip), and the live chips new to it.
    struct LiveChips {
        std::vector<char> live;
        std::vector<const std::string*> added;
    };

    std::vector<std::string> stableProviderIDs() const;
    LiveChips liveChips(const std::vector<std::string>& liveIDs) const;
    // The chips of the live order that keep their slot: the live ones and those absent for a short while.
    std::vector<char> keptChips(const LiveChips& chips, platform::Date now) const;
    void indexLiveOrder();
    // The key remembered for a chip, else the one a fallback chip's identifier names.
    std::optional<std::string_view> rememberedKey(std::string_view chipID) const;
    // `keys` (one per chip of the live order, set where given) completed for the kept chips.
    StripOrdering::ChipKeys completedKeys(StripOrdering::ChipKeys keys, const std::vector<char>& kept) const;
    StripOrdering::KeptRanks keptRankByAppKey() const;
    void refreshStableKeptOrder();
    void publishStableKeptOrder(std::vector<std::string> order);
    void publishLiveOrder(std::vector<std::string> order);
    void loadStableKeptOrder();

    platform::UserDefaults& defaults_;
    const platform::Clock& clock_;
    Providers providers_;
    WindowInventoryAnomalyLog& inventoryLog_;
    std::int64_t bootTime_ = 0;
    std::vector<std::string> liveOrder_;
    // Rebuilt whenever the live order changes.
    OrderIndex liveIndex_;
    bool liveOrderHasDuplicates_ = false;
    // How often the live order changed, and the count when every remembered key last was of one of its chips.
    std::uint64_t liveOrderChanges_ = 0;
    std::optional<std::uint64_t> cleanKeysAt_ = 0;
    // What the live order last saved, none before it saved.
    std::optional<std::vector<std::string>> persistedLiveOrder_;
    std::vector<std::string> stableKeptAppOrder_;
    std::map<std::string, platform::Date, std::less<>> absentSince_;
    ChipKeys stickyAppKeys_;
    std::optional<ExternalBlock> externalBlock_;
    std::optional<InventoryOrderProjectionSample> lastProjectionSample_;
};

} // namespace wrenfold

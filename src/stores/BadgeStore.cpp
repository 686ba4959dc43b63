#include "stores/BadgeStore.h"

#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "stores/BadgeReadDecision.h"

#include <algorithm>

namespace wrenfold {

BadgeStore::BadgeStore(std::shared_ptr<const VuzeBadgeReading> reader, platform::DispatchQueue& readerQueue,
                       platform::Scheduler& scheduler, const platform::Clock& clock, platform::SystemLog& log,
                       BadgeSwitches switches, QObject* parent)
    : QObject(parent), reader_(std::move(reader)), readerQueue_(readerQueue), scheduler_(scheduler),
      clock_(clock), switches_(switches), logger_(log, "Badge") {}

void BadgeStore::start() {
    if (isStarted_)
        return;
    isStarted_ = true;
    updatePolling();
}

void BadgeStore::stop() {
    isStarted_ = false;
    timer_.cancel();
}

void BadgeStore::setReadableMessagingIDs(const std::vector<std::string>& readable,
                                         const std::set<std::string>& running) {
    std::vector<std::string> kept;
    std::ranges::copy_if(readable, std::back_inserter(kept),
                         [&](const std::string& bundleID) { return running.contains(bundleID); });
    if (kept == readableMessagingIDs_)
        return;
    readableMessagingIDs_ = std::move(kept);
    rewalkRequested_ = true;
    updatePolling();
}

void BadgeStore::updatePolling() {
    if (!isStarted_)
        return;
    if (switches_.targetedEnabled && switches_.pauseEnabled &&
        (readableMessagingIDs_.empty() || !taskbarVisible_)) {
        timer_.cancel();
        if (readableMessagingIDs_.empty() && !badgesByBundleID_.empty())
            publishBadges({});
        return;
    }
    if (timer_.isActive())
        return;
    timer_ = scheduler_.every(
        kPollInterval, [owner = lifetime_.token(), this] { scheduler_.post(owner, [this] { tick(); }); });
    tick();
}

void BadgeStore::tick() {
    if (isReading_)
        return;
    if (!switches_.targetedEnabled) {
        readThenApply([](const VuzeBadgeReading& reader) { return reader.readAllBadges(); },
                      [](BadgeStore& store, BadgeMap badges) { store.publishBadges(std::move(badges)); });
        return;
    }
    const auto plan = badgeReadDecision({readableMessagingIDs_, taskbarVisible_, itemCache_.has_value(),
                                         clock_.uptime() - cacheCapturedAt_, rewalkRequested_, kMaxCacheAge});
    if (std::holds_alternative<BadgeReadPlan::Idle>(plan.step)) {
        // A hidden taskbar keeps its badges; no readable app clears them.
        if (readableMessagingIDs_.empty() && !badgesByBundleID_.empty())
            publishBadges({});
    } else if (const auto* targeted = std::get_if<BadgeReadPlan::Targeted>(&plan.step);
               targeted && itemCache_) {
        beginTargetedRead(*itemCache_, targeted->bundleIDs);
    } else {
        beginFullWalk();
    }
}

template <class Read, class Apply> void BadgeStore::readThenApply(Read read, Apply apply) {
    isReading_ = true;
    if (reader_->answersWithoutWaiting()) {
        // The reader's wake-up and the hand back would cost more than the read; it is applied on a later turn
        // all the same.
        scheduler_.post(lifetime_.token(),
                        [this, apply = std::move(apply), result = read(*reader_)]() mutable {
                            isReading_ = false;
                            apply(*this, std::move(result));
                        });
        return;
    }
    platform::asyncThenMain(
        readerQueue_, scheduler_, lifetime_.token(),
        [reader = reader_, read = std::move(read)] { return read(*reader); },
        [this, apply = std::move(apply)](auto result) {
            isReading_ = false;
            apply(*this, std::move(result));
        });
}

void BadgeStore::beginFullWalk() {
    rewalkRequested_ = false;
    readThenApply(
        [paths = pathToBundleID_](const VuzeBadgeReading& reader) { return reader.walkVuze(paths); },
        [](BadgeStore& store, VuzeWalkResult result) { store.applyFullWalk(std::move(result)); });
}

void BadgeStore::applyFullWalk(VuzeWalkResult result) {
    itemCache_ = std::move(result.cache);
    cacheCapturedAt_ = clock_.uptime();
    pathToBundleID_ = std::move(result.pathToBundleID);
    std::erase_if(result.badges, [&](const auto& entry) {
        return std::ranges::find(readableMessagingIDs_, entry.first) == readableMessagingIDs_.end();
    });
    publishBadges(std::move(result.badges));
}

void BadgeStore::beginTargetedRead(const VuzeItemCache& cache, const std::vector<std::string>& bundleIDs) {
    readThenApply(
        [cache, bundleIDs, previous = badgesByBundleID_](const VuzeBadgeReading& reader) {
            return reader.readTargeted(cache.vuzePID, cache.elementsByBundleID, bundleIDs, previous);
        },
        [](BadgeStore& store, std::optional<BadgeMap> badges) {
            if (badges)
                store.publishBadges(std::move(*badges));
            else
                store.rewalkRequested_ = true; // the next tick walks the Vuze
        });
}

void BadgeStore::publishBadges(BadgeMap badges) {
    if (badges == badgesByBundleID_)
        return;
    badgesByBundleID_ = std::move(badges);
    logger_.info("badges-changed {}", {platform::pub(describeBadges(badgesByBundleID_))});
    Q_EMIT badgesChanged();
}

std::string describeBadges(const BadgeMap& badges) {
    std::string text;
    for (const auto& [bundleID, badge] : badges) {
        if (!text.empty())
            text += ' ';
        text += bundleID + "=" + badge;
    }
    return text;
}

} // namespace wrenfold

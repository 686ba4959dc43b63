#pragma once

#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "stores/BadgeSwitches.h"
#include "stores/VuzeBadgeReader.h"

#include <QObject>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class DispatchQueue;
} // namespace platform

// The badges the native Vuze shows, per bundle identifier, mirrored for the messaging zone. Polls every
// 0.5 s: in targeted mode it re-reads only the readable messaging apps' cached Vuze items and walks the
// whole Vuze when the cache is missing, suspect or 10 s old; with pausing allowed it stops polling while
// nothing is readable or the taskbar is hidden. Reads run on the reader queue, at most one at a time, or on
// the tick's own turn where the reader answers without waiting.
class BadgeStore final : public QObject {
    Q_OBJECT

public:
    static constexpr double kPollInterval = 0.5;
    static constexpr double kMaxCacheAge = 10.0;

    BadgeStore(std::shared_ptr<const VuzeBadgeReading> reader, platform::DispatchQueue& readerQueue,
               platform::Scheduler& scheduler, const platform::Clock& clock, platform::SystemLog& log,
               BadgeSwitches switches, QObject* parent = nullptr);

    const BadgeMap& badgesByBundleID() const { return badgesByBundleID_; }

    void start();
    // Stops polling; badges and the cache stay, and a read in flight still applies its result.
    void stop();
    // The readable messaging apps (sorted) and the running bundles; only running ones are kept.
    void setReadableMessagingIDs(const std::vector<std::string>& readable,
                                 const std::set<std::string>& running);
    bool taskbarVisible() const { return taskbarVisible_; }
    // Whether any display shows its panels; call updatePolling() after a change.
    void setTaskbarVisible(bool visible) { taskbarVisible_ = visible; }
    void updatePolling();

Q_SIGNALS:
    void badgesChanged();

private:
    void tick();
    void beginFullWalk();
    void beginTargetedRead(const VuzeItemCache& cache, const std::vector<std::string>& bundleIDs);
    void applyFullWalk(VuzeWalkResult result);
    void publishBadges(BadgeMap badges);
    // Runs `read` on the reader queue (on this turn when the reader answers without waiting) and `apply` with
    // its result on a later turn of the main thread while the store lives.
    template <class Read, class Apply> void readThenApply(Read read, Apply apply);

    BadgeMap badgesByBundleID_;
    std::shared_ptr<const VuzeBadgeReading> reader_;
    platform::DispatchQueue& readerQueue_;
    platform::Scheduler& scheduler_;
    const platform::Clock& clock_;
    const BadgeSwitches switches_;
    platform::TimerHandle timer_;
    bool isStarted_ = false;
    bool isReading_ = false;
    std::optional<VuzeItemCache> itemCache_;
    double cacheCapturedAt_ = 0;
    std::map<std::string, std::string> pathToBundleID_;
    bool rewalkRequested_ = false;
    std::vector<std::string> readableMessagingIDs_;
    bool taskbarVisible_ = true;
    platform::Logger logger_;
    platform::Lifetime lifetime_;
};

// The badges as "key=value" pairs in key order, joined by spaces.
std::string describeBadges(const BadgeMap& badges);

} // namespace wrenfold

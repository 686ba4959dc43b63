#include "app/PermissionWatchdog.h"

#include "platform/BundleIdentifiers.h"
#include "platform/DispatchQueue.h"

namespace wrenfold {

PermissionWatchdog::PermissionWatchdog(platform::Scheduler& scheduler, platform::DispatchQueues& queues,
                                       PermissionService service, std::function<void(bool)> onTrustProbe)
    : scheduler_(scheduler),
      probeQueue_(queues.make(std::string(platform::kBundleIdentifier) + ".permission-probe",
                              platform::QueueKind::serial, platform::QualityOfService::utility)),
      permissionService_(std::move(service)), onTrustProbe_(std::move(onTrustProbe)),
      self_(std::make_shared<PermissionWatchdog*>(this)) {}

PermissionWatchdog::~PermissionWatchdog() = default;

void PermissionWatchdog::start() {
    // One generation step for stopping the old timer, one for starting the new.
    timer_.cancel();
    gate_.generation += 2;
    gate_.isProbeInFlight = false;
    timer_ = scheduler_.every(interval, [this] {
        scheduler_.post([weak = std::weak_ptr(self_)] {
            if (auto self = weak.lock())
                (*self)->probeTrust();
        });
    });
}

void PermissionWatchdog::stop() {
    timer_.cancel();
    gate_.generation += 1;
    gate_.isProbeInFlight = false;
}

void PermissionWatchdog::probeTrust() {
    if (gate_.isProbeInFlight)
        return;
    gate_.isProbeInFlight = true;
    auto apply = [weak = std::weak_ptr(self_), generation = gate_.generation](bool trusted) {
        if (auto self = weak.lock())
            (*self)->applyTrustProbe(trusted, generation);
    };
    if (permissionService_.trustAnswersWithoutWaiting) {
        // An answer kept in memory needs no worker's wake-up; it is applied on a later turn all the same.
        scheduler_.post(
            [apply = std::move(apply), trusted = permissionService_.trustCheck()] { apply(trusted); });
        return;
    }
    platform::asyncThenMain(*probeQueue_, scheduler_, permissionService_.trustCheck, std::move(apply));
}

void PermissionWatchdog::applyTrustProbe(bool trusted, std::uint64_t generation) {
    if (generation != gate_.generation || !gate_.isProbeInFlight)
        return;
    gate_.isProbeInFlight = false;
    if (onTrustProbe_)
        onTrustProbe_(trusted);
}

} // namespace wrenfold

#include "stores/MessagingSubscriptions.h"

#include "stores/AppMembershipController.h"
#include "stores/BadgeStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/RunningApplicationStore.h"

#include <string_view>
#include <vector>

namespace wrenfold {

MessagingSubscriptions::MessagingSubscriptions(Services services) : services_(std::move(services)) {}

MessagingSubscriptions::~MessagingSubscriptions() {
    cancel();
}

void MessagingSubscriptions::subscribe() {
    const auto autoRegister = [this] { this->autoRegister(services_.running.runningBundleIDs()); };
    const auto badgeContext = [this] {
        updateBadgeContext(services_.drawer.bundleIDs(), services_.running.runningBundleIDs());
    };
    autoRegister_ = {
        QObject::connect(&services_.running, &RunningApplicationStore::runningBundleIDsChanged, autoRegister),
        services_.followItems(autoRegister)};
    badgeContext_ = {
        QObject::connect(&services_.messaging, &MessagingAppStore::bundleIDsChanged, badgeContext),
        QObject::connect(&services_.drawer, &DrawerStore::bundleIDsChanged, badgeContext),
        QObject::connect(&services_.running, &RunningApplicationStore::runningBundleIDsChanged,
                         badgeContext)};
    // A combined subscription starts from the inputs' current values.
    autoRegister();
    badgeContext();
}

void MessagingSubscriptions::cancel() {
    for (auto* subscription : {&autoRegister_, &badgeContext_}) {
        for (const auto& connection : *subscription)
            QObject::disconnect(connection);
        subscription->clear();
    }
}

void MessagingSubscriptions::autoRegister(const std::set<std::string>& running) {
    const auto registrable = services_.messaging.registrable(running);
    if (registrable.empty())
        return;
    const std::set<std::string_view> wanted(registrable.begin(), registrable.end());
    // Admission is per application, so windows of applications that could not be registered are left out.
    std::vector<MessagingZoneAdmission::WindowFact> facts;
    const auto items = services_.items();
    for (const StripItem& item : items) {
        if (item.bundleIdentifier && wanted.contains(*item.bundleIdentifier))
            facts.push_back({*item.bundleIdentifier, item.title, item.isAppLevelFallback});
    }
    const auto admitted =
        MessagingZoneAdmission::admittedBundleIDs(facts, services_.names, &admissionTitles_);
    auto& kept = services_.kept;
    for (const auto& registered : services_.messaging.autoRegister(running, admitted)) {
        const auto normalized = KeptAppStore::normalizedBundleID(registered);
        if (!normalized || kept.contains(*normalized))
            continue;
        kept.add(*normalized);
    }
}

void MessagingSubscriptions::updateBadgeContext(const std::vector<std::string>& drawer,
                                                const std::set<std::string>& running) {
    const auto readable = AppMembershipController::badgeReadableMessagingBundleIDs(
        drawer, running, [&messaging = services_.messaging](const std::string& bundleID) {
            return messaging.isMessagingApp(bundleID);
        });
    services_.badges.setReadableMessagingIDs(readable, running);
}

} // namespace wrenfold

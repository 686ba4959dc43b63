#pragma once

#include "model/StripItem.h"
#include "stores/MessagingZoneAdmission.h"

#include <QMetaObject>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

class AppNameRegistry;
class BadgeStore;
class DrawerStore;
class KeptAppStore;
class MessagingAppStore;
class RunningApplicationStore;

// While the app runs: registers the messaging applications whose main window shows (and keeps them), and
// tells the badge store which messaging applications it may read, as the running applications, the windows,
// the messaging list and the drawer change. Main thread only.
class MessagingSubscriptions final {
public:
    struct Services {
        RunningApplicationStore& running;
        MessagingAppStore& messaging;
        DrawerStore& drawer;
        KeptAppStore& kept;
        BadgeStore& badges;
        AppNameRegistry& names;
        // The windows' items now, and a subscription to their changes.
        std::function<std::vector<SharedStripItem>()> items;
        std::function<QMetaObject::Connection(std::function<void()> changed)> followItems;
    };

    explicit MessagingSubscriptions(Services services);
    ~MessagingSubscriptions();
    MessagingSubscriptions(const MessagingSubscriptions&) = delete;
    MessagingSubscriptions& operator=(const MessagingSubscriptions&) = delete;

    // Follows the inputs, starting from their current values.
    void subscribe();
    void cancel();
    bool isSubscribed() const { return !autoRegister_.empty() || !badgeContext_.empty(); }

    // Reads the windows only while a running application could be registered: at thousands of windows
    // the admission pass is most of a publication's work, and usually none could.
    void autoRegister(const std::set<std::string>& running);
    void updateBadgeContext(const std::vector<std::string>& drawer, const std::set<std::string>& running);

private:
    Services services_;
    MessagingZoneAdmission::NormalizedTitles admissionTitles_;
    std::vector<QMetaObject::Connection> autoRegister_;
    std::vector<QMetaObject::Connection> badgeContext_;
};

} // namespace wrenfold

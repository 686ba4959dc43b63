#pragma once

#include "stores/AppMembershipTypes.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

class DrawerStore;
class KeptAppStore;

// The rules that combine the kept, drawer and messaging lists. Holds no state of its own: every answer is
// computed from the lists given or the stores as they are now.
class AppMembershipController {
public:
    AppMembershipController(KeptAppStore& keptAppStore, const DrawerStore& drawerStore);

    // A drawer application dropped from the strip or the messaging zone stays kept, so the drawer keeps
    // showing it after it quits.
    void keepDraggedApp(const std::string& bundleID, DragSource source);

    // First occurrences in order, without empty or excluded identifiers.
    static std::vector<std::string> orderedUniqueBundleIDs(const std::vector<std::string>& bundleIDs,
                                                           const std::set<std::string>& excluding);
    // The messaging applications outside the drawer that are kept or running, in messaging order.
    static std::vector<std::string> messagingZoneBundleIDs(const std::vector<std::string>& messaging,
                                                           const std::vector<std::string>& drawer,
                                                           const std::vector<std::string>& kept,
                                                           const std::set<std::string>& running);
    // The drawer applications (given in display order) that are kept or running.
    static std::vector<std::string> drawerBundleIDsKeptOrRunning(const std::vector<std::string>& drawer,
                                                                 const std::vector<std::string>& kept,
                                                                 const std::set<std::string>& running);
    // Running messaging applications outside the drawer, sorted; the predicate is asked only for
    // non-empty identifiers outside the drawer.
    static std::vector<std::string>
    badgeReadableMessagingBundleIDs(const std::vector<std::string>& drawer,
                                    const std::set<std::string>& running,
                                    const std::function<bool(const std::string&)>& isMessagingApp);

private:
    KeptAppStore& keptAppStore_;
    const DrawerStore& drawerStore_;
};

} // namespace wrenfold

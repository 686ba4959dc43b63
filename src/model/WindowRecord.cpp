#include "model/WindowRecord.h"

#include "model/ValueFields.h"

namespace wrenfold {

bool operator==(const WindowRecord& a, const WindowRecord& b) {
    return a.id == b.id && a.appID == b.appID && a.pid == b.pid &&
           sameText(a.bundleIdentifier, b.bundleIdentifier) && sameText(a.title, b.title) &&
           sameRect(a.bounds, b.bounds) && a.status == b.status && a.windowNumber == b.windowNumber &&
           a.isOnDesktop == b.isOnDesktop && sameText(a.groupID, b.groupID) &&
           sameText(a.displayUUID, b.displayUUID);
}

std::size_t WindowRecord::hashValue() const {
    std::size_t seed = 0;
    hashField(seed, id);
    hashField(seed, appID);
    hashField(seed, pid);
    hashText(seed, bundleIdentifier);
    hashText(seed, title);
    hashRect(seed, bounds);
    hashField(seed, status);
    hashField(seed, windowNumber);
    hashField(seed, isOnDesktop);
    hashText(seed, groupID);
    hashText(seed, displayUUID);
    return seed;
}

} // namespace wrenfold

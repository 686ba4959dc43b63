#pragma once

#include "model/StripProjection.h"
#include "platform/WindowNumber.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace wrenfold {

// The latest projection of every live strip surface with the display it is on, so that the diagnostics can
// explain why no strip shows a window. Safe from any thread; the lock is held for one map access only.
class StripProjectionRegistry {
public:
    struct Record {
        StripProjection projection;
        std::optional<std::string> displayUUID;
        bool operator==(const Record&) const = default;
    };

    // The process-wide instance the strip surfaces record into.
    static StripProjectionRegistry& shared();

    // The surface's projection, shared rather than copied: the strip replaces it whole on every render.
    void record(std::shared_ptr<const StripProjection> projection, std::optional<std::string> displayUUID,
                const std::string& surfaceID);
    void record(StripProjection projection, std::optional<std::string> displayUUID,
                const std::string& surfaceID);
    void removeRecord(const std::string& surfaceID);
    std::map<std::string, Record> snapshotRecords() const;

    // Why `projection` does not show the window: "hiddenInDrawer", "messagingAbsorbed", "trashAbsorbed",
    // "otherDisplay", "appLevelFallback" or "unknown".
    static std::string_view hiddenReason(const std::string& chipID, platform::WindowNumber windowNumber,
                                         const std::optional<std::string>& bundleID,
                                         const StripProjection& projection);

private:
    mutable std::mutex mutex_;
    struct Shared {
        std::shared_ptr<const StripProjection> projection;
        std::optional<std::string> displayUUID;
    };
    std::map<std::string, Shared> records_;
};

} // namespace wrenfold

#pragma once

#include "platform/Accessibility.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class Workspace;
}

// The Vuze's process and the item element of each application, as the last full walk found them.
struct VuzeItemCache {
    platform::Pid vuzePID = 0;
    std::map<std::string, platform::AXElement> elementsByBundleID;
};

using BadgeMap = std::map<std::string, std::string>;

struct VuzeWalkResult {
    BadgeMap badges;
    std::optional<VuzeItemCache> cache; // none when no Vuze runs
    std::map<std::string, std::string> pathToBundleID;
};

// Reads the badges the native Vuze shows from its Accessibility tree. Every read blocks on Accessibility and
// runs off the main thread, unless no Vuze runs or its Accessibility answers from memory.
class VuzeBadgeReading {
public:
    virtual ~VuzeBadgeReading() = default;
    // Every item: its application (through "AXURL", remembered per path) and its badge.
    virtual VuzeWalkResult walkVuze(std::map<std::string, std::string> pathToBundleID) const = 0;
    // Only the cached items of `bundleIDs`; none when the cache can no longer be trusted.
    virtual std::optional<BadgeMap> readTargeted(platform::Pid vuzePID,
                                                 const std::map<std::string, platform::AXElement>& elements,
                                                 const std::vector<std::string>& bundleIDs,
                                                 const BadgeMap& previous) const = 0;
    // Every badge, without a cache.
    virtual BadgeMap readAllBadges() const = 0;
    // Whether the reads above are answered without waiting for the Vuze (none runs, or its Accessibility
    // answers from memory): then they may run on the main thread.
    virtual bool answersWithoutWaiting() const { return false; }
};

class VuzeBadgeReader final : public VuzeBadgeReading {
public:
    static constexpr std::string_view kVuzeBundleID = "com.apple.vuze";
    static constexpr std::string_view kStatusLabel = "AXStatusLabel";

    VuzeBadgeReader(platform::Accessibility& accessibility, const platform::Workspace& workspace);

    VuzeWalkResult walkVuze(std::map<std::string, std::string> pathToBundleID) const override;
    std::optional<BadgeMap> readTargeted(platform::Pid vuzePID,
                                         const std::map<std::string, platform::AXElement>& elements,
                                         const std::vector<std::string>& bundleIDs,
                                         const BadgeMap& previous) const override;
    BadgeMap readAllBadges() const override;
    bool answersWithoutWaiting() const override;

    // "AXChildren" as elements; empty on any error or any other value.
    std::vector<platform::AXElement> children(const platform::AXElement& element) const;
    // A string attribute trimmed of white space and newlines; none on any error, any other value, or when
    // nothing is left.
    std::optional<std::string> trimmedStringAttribute(std::string_view attribute,
                                                      const platform::AXElement& element) const;

private:
    std::optional<platform::Pid> vuzePID() const;
    // The Vuze's items, list by list, in order.
    std::vector<platform::AXElement> items(platform::Pid vuzePID) const;
    // The path of an item's "AXURL"; none when it does not read as a URL.
    std::optional<std::string> itemPath(const platform::AXElement& item) const;
    // The bundle identifier of the bundle at `path`, remembered in `cache`.
    std::optional<std::string> bundleID(const std::string& path,
                                        std::map<std::string, std::string>& cache) const;

    platform::Accessibility& accessibility_;
    const platform::Workspace& workspace_;
};

} // namespace wrenfold

#pragma once

#include "model/WindowDisplayAttribution.h"

#include <string>
#include <vector>

namespace wrenfold {

// The displays as last captured. A display counts as identified only once its UUID is known, which can lag
// behind its connection.
struct ScreenTopologySnapshot {
    int physicalDisplayCount = 0;
    std::vector<std::string> identifiedDisplayUUIDs;
    WindowDisplayAttribution::Table attributionTable;
    bool operator==(const ScreenTopologySnapshot&) const = default;
};

} // namespace wrenfold

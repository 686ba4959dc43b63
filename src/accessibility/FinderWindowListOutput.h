#pragma once

#include "platform/Geometry.h"

#include <QUrl>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

// The script sent to Finder for its window list. Every line of its result is one window: name, left, top,
// right, bottom, target and the errors of the reads that failed, separated by tabs and ended by a line feed.
extern const std::string_view finderWindowListScript;

// One Finder window as the script reports it.
struct AEFinderWindow {
    std::string name;
    platform::Rect cocoaFrame; // left, top, right - left, bottom - top
    QUrl url;                  // a file URL of an existing directory
};

struct AEFinderWindowParseResult {
    std::vector<AEFinderWindow> windows; // in the script's order
    std::int64_t rawLineCount = 0;       // non-empty lines
    std::int64_t validURLCount = 0;      // lines that became a window
    std::optional<std::string> firstErrorSummary;
};

// Reads the script's output; lines that cannot be used are dropped, and the first problem met is kept.
AEFinderWindowParseResult parseFinderWindowListOutput(std::string_view output);

} // namespace wrenfold

#pragma once

#include "platform/Geometry.h"
#include "platform/Processes.h"
#include "platform/Time.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wrenfold::platform {

// The window of another application whose location is asked: its owner, its title and its frame
// (window-server coordinates), by which the application's own description of its windows is matched.
struct LocatedWindow {
    Pid pid = 0;
    std::string title;
    Rect frame;
};

// Where a window of another application says it is, through what the desktop's accessibility offers: the text
// of its location field (a file manager's path entry). Called from worker queues; it may wait, never past its
// deadline.
class WindowLocations {
public:
    virtual ~WindowLocations() = default;

    // The first location text of `window` that `accepts` takes, in the order the window lays its parts out;
    // none when the application does not describe the window or the deadline passed.
    virtual std::optional<std::string> locationOf(const LocatedWindow& window,
                                                  const std::function<bool(std::string_view)>& accepts,
                                                  TimeInterval deadline) = 0;
};

} // namespace wrenfold::platform

#include "platform/sim/SimScreens.h"

#include "platform/Displays.h"

namespace wrenfold::platform {
namespace {

// Window-server rectangles flip about the primary display's height (y' = H − maxY).
Rect flipped(const Rect& r, double primaryHeight) {
    return Rect(r.minX(), primaryHeight - r.maxY(), r.width(), r.height());
}

} // namespace

std::vector<Screen> SimScreens::screens() const {
    const auto displays = displays_.displays();
    std::vector<Screen> screens;
    if (displays.empty())
        return screens;
    const double primaryHeight = displays.front().frame.maxY();
    for (const auto& display : displays) {
        screens.push_back(Screen{
            .uuid = display.uuid.empty() ? std::nullopt : std::optional(display.uuid),
            .name = display.isBuiltin ? "Built-in Display" : "Display",
            .frame = flipped(display.frame, primaryHeight),
            .visibleFrame = flipped(display.visibleFrame, primaryHeight),
        });
    }
    return screens;
}

std::optional<std::size_t> SimScreens::mainScreenIndex() const {
    if (displays_.displays().empty())
        return std::nullopt;
    return 0;
}

WorkspaceObservation SimScreens::observeChanges(std::function<void()> handler) {
    return workspace_.observe(WorkspaceEvent::screenParametersDidChange,
                              [handler = std::move(handler)](const WorkspaceNotification&) { handler(); });
}

} // namespace wrenfold::platform

#pragma once

#include "dragdrop/CarrierSurfaces.h"
#include "platform/WindowNumber.h"

#include <functional>
#include <memory>
#include <vector>

namespace wrenfold {

namespace platform {
class PanelWindowRoles;
class Screens;
} // namespace platform
class TaskbarPanel;

// The drag controller's carrier panels: one click-through taskbar panel per screen, covering it, made when a
// drag first reaches that screen. Only the active one shows the carried image.
class CarrierPanels final : public CarrierSurfaces {
public:
    // Above the strip, the drawer and a spring-loaded drawer.
    static constexpr int kCarrierLevel = 26;

    // `windowRoles` may be null.
    CarrierPanels(const platform::Screens& screens, platform::PanelWindowRoles* windowRoles);
    ~CarrierPanels() override;

    std::optional<platform::Rect> activate(platform::Point screenPoint) override;
    void show(const CarrierSnapshot& snapshot, platform::Point center, double scale, double opacity) override;
    void retire() override;
    void close() override;
    void setInputArea(std::optional<platform::Rect> area) override;
    void setMouseHandler(std::function<void(platform::PointerEventKind, platform::Point)> handler) override {
        mouseHandler_ = std::move(handler);
    }

    // Keeps every carrier panel that has a window on the overlay Space: those shown already at once, each
    // later one when it is first shown.
    void setPinWindows(std::function<void(const std::vector<platform::WindowNumber>&)> pin);

    // The panel showing the image; none while retired.
    const TaskbarPanel* activePanel() const;

private:
    class Canvas;
    struct Surface;

    const platform::Screens& screens_;
    platform::PanelWindowRoles* windowRoles_;
    std::vector<std::unique_ptr<Surface>> surfaces_;
    Surface* active_ = nullptr;
    std::function<void(platform::PointerEventKind, platform::Point)> mouseHandler_;
    std::function<void(const std::vector<platform::WindowNumber>&)> pinWindows_;
};

} // namespace wrenfold

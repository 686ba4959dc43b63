#pragma once

#include "dragdrop/CarrierSurfaces.h"
#include "dragdrop/DragController.h"
#include "platform/sim/SimPointer.h"
#include "stores/AppMembershipController.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "support/SimDesktopTest.h"

#include <vector>

namespace wrenfold::testing {

// Records what the controller asks of its carrier panels. Two screens side by side, 1000 by 800 each.
struct RecordingCarriers final : CarrierSurfaces {
    std::vector<platform::Rect> screens{{0, 0, 1000, 800}, {1000, 0, 1000, 800}};
    std::optional<platform::Rect> active;
    struct Shown {
        platform::Point center;
        double scale = 1;
        double opacity = 1;
    };
    std::optional<Shown> shown;
    int retires = 0;
    bool closed = false;

    std::optional<platform::Rect> activate(platform::Point p) override {
        active = screens.front();
        for (const auto& screen : screens)
            if (screen.contains(p))
                active = screen;
        return active;
    }
    void show(const CarrierSnapshot&, platform::Point center, double scale, double opacity) override {
        shown = Shown{center, scale, opacity};
    }
    void retire() override {
        shown.reset();
        active.reset();
        ++retires;
    }
    void close() override { closed = true; }
    std::optional<platform::Rect> inputArea;
    std::function<void(platform::PointerEventKind, platform::Point)> mouse;
    void setInputArea(std::optional<platform::Rect> area) override { inputArea = area; }
    void setMouseHandler(std::function<void(platform::PointerEventKind, platform::Point)> handler) override {
        mouse = std::move(handler);
    }
    // Whether an image is visible on a carrier panel.
    bool showsImage() const { return shown && shown->opacity > 0; }
};

struct DragControllerTest : SimDesktopTest {
    RecordingCarriers carriers;
    platform::SimPointer pointer;
    DrawerStore drawer{platform.defaults, platform.log};
    KeptAppStore kept{platform.defaults, platform.log};
    MessagingAppStore messaging{platform.defaults, workspace};
    AppMembershipController membership{kept, drawer};
    std::vector<platform::Rect> stripDropZones{{400, 0, 60, 40}};
    std::optional<platform::Rect> stashTarget = platform::Rect(400, 0, 60, 40);
    DragController::Services services() {
        return {.clock = platform.clock,
                .scheduler = platform.scheduler,
                .pointer = &pointer,
                .carriers = carriers,
                .durations = {}};
    }
    DragController::Providers providers() {
        DragController::Providers made;
        made.dropZones = [this](DragSource source) {
            return source == DragSource::drawer ? std::vector<platform::Rect>{} : stripDropZones;
        };
        made.stashTarget = [this] { return stashTarget; };
        return made;
    }
    DragController drag{services(), {drawer, messaging, membership}, providers()};

    static std::optional<CarrierSnapshot> image() {
        return CarrierSnapshot{QImage(80, 80, QImage::Format_ARGB32_Premultiplied), 2, {40, 40}, {40, 40}};
    }
    static DragPayload stripChip(std::string id = "w1", std::string bundle = "com.example.mail") {
        return {DragSource::strip,         std::move(id), std::move(bundle), std::nullopt,
                DragVisualKind::stripChip, true};
    }
    static DragPayload drawerIcon(const std::string& bundle = "com.example.notes") {
        return {DragSource::drawer, bundle, bundle, std::nullopt, DragVisualKind::drawerIcon, true};
    }
    template <typename Set> static DragController::Callbacks callbacks(Set set) {
        DragController::Callbacks made;
        set(made);
        return made;
    }
    // Begins a drag at the item's slot (a 40 pt square centred at `at`) and lets it arm and lift.
    void begin(const DragPayload& payload, platform::Point at,
               std::optional<std::string> surface = "strip-a") {
        drag.beginDrag(payload, surface, image, at, {}, platform::Rect(at.x - 20, at.y - 20, 40, 40));
        run(0.1);
    }
};

} // namespace wrenfold::testing

#pragma once

#include "panels/StripHost.h"
#include "runtime/AppRuntime.h"
#include "strip/StripAssembly.h"
#include "strip/VuzeStripView.h"
#include "support/DelegateDesktopTest.h"

#include <QImage>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace wrenfold::testing {

// The real application delegate on a simulated desktop, trusted, with one strip surface over its runtime
// and stores.
struct StripDesktopTest : DelegateDesktopTest {
    // What the strip asked of its panel's title bubble (before the strip: it tells its last one as it goes).
    std::vector<WindowTitleTooltipEvent> tooltipEvents;
    // The label widths the strip said were about to change.
    std::vector<std::map<std::string, double>> labelWidthChanges;
    std::unique_ptr<VuzeStripView> strip;

    void SetUp() override { placeBundlesInApplications = true; }

    // Over glass the row has the glass's rim laid over it.
    VuzeStripView& startStrip(bool overGlass = false) {
        startDelegate();
        StripHostContext context;
        context.stripSurfaceID = "strip-main";
        context.usesLiquidGlass = overGlass;
        context.onWindowTitleTooltipEvent = [this](const WindowTitleTooltipEvent& event) {
            tooltipEvents.push_back(event);
        };
        context.onLabelWidthChange = [this](const std::map<std::string, double>& widths) {
            labelWidthChanges.push_back(widths);
        };
        strip = delegate->strips().makeStripView(context);
        return *strip;
    }

    const StripChip& chip(const std::string& entryID) const {
        const auto& chips = strip->chips();
        const auto it = std::ranges::find(chips, entryID, &StripChip::entryID);
        if (it == chips.end()) {
            throw std::runtime_error("no chip " + entryID);
        }
        return *it;
    }

    // The chip of a window (tab group seats have ids of their own).
    std::string chipOf(platform::WindowNumber window) const {
        const auto id = WindowID::forWindowNumber(window).rawValue;
        for (const auto& chip : strip->chips()) {
            if (chip.window && std::ranges::find(chip.window->item->memberWindowIDs, id) !=
                                   chip.window->item->memberWindowIDs.end()) {
                return chip.entryID;
            }
        }
        ADD_FAILURE() << "no chip for " << id;
        return {};
    }

    // A click in the middle of the chip: press, a short hold, release.
    void click(const std::string& entryID) {
        const auto* slot = strip->rowLayout().slot(entryID);
        ASSERT_NE(slot, nullptr) << entryID;
        const platform::Point centre{slot->frame.midX(), slot->frame.midY()};
        strip->pointerPressed(centre);
        platform.scheduler.advance(0.03);
        strip->pointerReleased(centre);
    }

    // The pixel at a point of the widget (points at a device-pixel ratio of 1).
    static QColor pixel(const QImage& image, double x, double y) {
        return image.pixelColor(static_cast<int>(x), static_cast<int>(y));
    }
};

} // namespace wrenfold::testing

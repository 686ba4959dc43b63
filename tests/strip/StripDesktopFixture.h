#pragma once

#include "app/AppDelegate.h"
#include "platform/sim/SimAppActivation.h"
#include "platform/sim/SimAppIcons.h"
#include "panels/StripHost.h"
#include "platform/sim/SimHotKeys.h"
#include "platform/sim/SimPointer.h"
#include "platform/sim/SimScreens.h"
#include "runtime/AppRuntime.h"
#include "strip/VuzeStripView.h"
#include "support/SimDesktopTest.h"

#include <QImage>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace wrenfold::testing {

// The real application delegate on a simulated desktop, trusted, with one strip surface over its runtime
// and stores.
struct StripDesktopTest : SimDesktopTest {
    platform::SimHotKeys hotKeys;
    platform::SimAppActivation activation;
    platform::SimPointer pointer{{720, 450}};
    platform::SimScreens screens{desktop.displays(), workspace};
    platform::SimAppIcons appIcons{&workspace};
    std::shared_ptr<AppDelegate> delegate;
    std::unique_ptr<VuzeStripView> strip;
    // What the strip asked of its panel's title bubble.
    std::vector<WindowTitleTooltipEvent> tooltipEvents;

    void SetUp() override { placeBundlesInApplications = true; }

    VuzeStripView& startStrip() {
        delegate = std::make_shared<AppDelegate>(
            AppDelegate::Services{.clock = platform.clock,
                                  .scheduler = platform.scheduler,
                                  .queues = platform.queues,
                                  .environment = platform.environment,
                                  .log = platform.log,
                                  .defaults = platform.defaults,
                                  .paths = platform.paths,
                                  .workspace = workspace,
                                  .accessibility = ax,
                                  .windowServer = server,
                                  .displays = desktop.displays(),
                                  .processes = desktop.processes(),
                                  .hotKeys = hotKeys,
                                  .activation = activation,
                                  .bundlePath = "/Applications/Wrenfold.app",
                                  .bundleIdentifier = std::string(platform::kBundleIdentifier),
                                  .session = {"1.0", "7", "test os"},
                                  .printLine = [](const std::string&) {},
                                  .quit = [] {},
                                  .screens = &screens,
                                  .pointer = &pointer,
                                  .appIcons = &appIcons});
        delegate->finishLaunching();
        run(5.0);
        StripHostContext context;
        context.stripSurfaceID = "strip-main";
        context.onWindowTitleTooltipEvent = [this](const WindowTitleTooltipEvent& event) {
            tooltipEvents.push_back(event);
        };
        strip = delegate->makeStripView(context);
        return *strip;
    }

    void run(platform::TimeInterval seconds) {
        const auto end = platform.clock.uptime() + seconds;
        while (platform.clock.uptime() < end) {
            platform.scheduler.advance(std::min(0.05, end - platform.clock.uptime()));
            platform.settle();
        }
    }

    void install(const std::string& bundleID) {
        platform::SimDesktop::InstalledApplication app;
        app.bundleURL = "/Applications/" + bundleID + ".app";
        app.application.bundleIdentifier = bundleID;
        app.application.localizedName = bundleID.substr(bundleID.rfind('.') + 1);
        app.application.bundleURL = app.bundleURL;
        app.infoDictionary = platform::PropertyDictionary{{"CFBundleIdentifier", bundleID}};
        app.launchDelay = 0.2;
        desktop.installApplication(app);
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
            if (chip.window && std::ranges::find(chip.window->item.memberWindowIDs, id) !=
                                   chip.window->item.memberWindowIDs.end()) {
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

#pragma once

#include "accessibility/AXElementCache.h"
#include "diagnostics/IssueLog.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "inventory/AppTracker.h"
#include "support/ForwardingAccessibility.h"
#include "support/SimDesktopTest.h"
#include "support/WorldGenerations.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace wrenfold::testing {

// A tracker over a simulated desktop with one display, on virtual time, with the inventory log on.
struct AppTrackerTest : SimDesktopTest {
    WindowInventoryAnomalyLog inventoryLog{
        WindowInventoryLogConfiguration{true, platform.home.path() / "logs", 1'048'576, 4}, platform.queues,
        platform.clock, platform.log, "session"};
    IssueLog issueLog{platform.environment, platform.paths,  platform.clock,
                      platform.scheduler,   platform.queues, platform.log};
    AXElementCache elementCache;
    std::unique_ptr<AppTracker> tracker;
    std::vector<VuzeSnapshot> published;
    std::vector<std::string> printed;
    // Two side-by-side displays, "left" and "right", 1000 by 1000 points.
    WindowDisplayAttribution::Table displayTable{{{"left", {0, 0, 1000, 1000}, {0, 25, 1000, 975}},
                                                  {"right", {1000, 0, 1000, 1000}, {1000, 0, 1000, 1000}}},
                                                 "left"};

    // The process table and the Accessibility the tracker reads; the desktop's unless a test stands in its
    // own.
    platform::Processes* processes = nullptr;
    platform::Accessibility* accessibility = nullptr;

    // The services a tracker over this desktop runs with.
    AppTracker::Services services() { return services(inventoryLog, elementCache); }
    AppTracker::Services services(WindowInventoryAnomalyLog& log, AXElementCache& cache) {
        return AppTracker::Services{.clock = platform.clock,
                                    .scheduler = platform.scheduler,
                                    .queues = platform.queues,
                                    .environment = platform.environment,
                                    .systemLog = platform.log,
                                    .workspace = workspace,
                                    .accessibility = accessibility ? *accessibility : ax,
                                    .windowServer = server,
                                    .displays = desktop.displays(),
                                    .processes = processes ? *processes : desktop.processes(),
                                    .inventoryLog = log,
                                    .issueLog = issueLog,
                                    .elementCache = cache,
                                    .subscriptionInstanceIDs =
                                        std::make_shared<WindowSubscriptionInstanceIDs>(),
                                    .session = {"1.0", "7", "test os"},
                                    .printLine = [this](const std::string& line) { printed.push_back(line); },
                                    .displayTableProvider = [this] { return displayTable; }};
    }

    AppTracker& make() {
        tracker = std::make_unique<AppTracker>(services());
        // Published at once, where the runtime publishes on its next turn.
        QObject::connect(tracker.get(), &AppTracker::snapshotChanged, [this] {
            tracker->publishChanges();
            published.push_back(tracker->published());
        });
        return *tracker;
    }
    AppTracker& started() {
        make().start();
        platform.settle();
        return *tracker;
    }

    const WindowRecord* record(platform::WindowNumber number) const {
        const auto& windows = tracker->published().windows;
        const auto it = windows.find(WindowID::forWindowNumber(number));
        return it == windows.end() ? nullptr : &it->second;
    }
    std::vector<std::string> orderedIDs() const {
        std::vector<std::string> ids;
        for (const auto& id : tracker->published().orderedWindowIDs)
            ids.push_back(id.rawValue);
        return ids;
    }

    // The inventory log's events so far, as (event, payload) objects.
    std::vector<nlohmann::json> events(std::string_view name = {}) {
        inventoryLog.flush();
        platform.queues.drainAll();
        std::vector<nlohmann::json> lines;
        std::ifstream file(platform.home.path() / "logs" / "window-inventory.jsonl");
        for (std::string line; std::getline(file, line);) {
            auto json = nlohmann::json::parse(line);
            if (name.empty() || json.at("event") == name)
                lines.push_back(std::move(json));
        }
        return lines;
    }
};

} // namespace wrenfold::testing

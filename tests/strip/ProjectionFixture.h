#pragma once

#include "chips/MessagingMainWindowLog.h"
#include "model/AppDisplayNameCache.h"
#include "model/AppNameRegistry.h"
#include "platform/sim/CapturingSystemLog.h"
#include "strip/StripEntryProjection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenfold::testing {

// Projection inputs built window by window, with the live order left as the natural one.
struct ProjectionTest : ::testing::Test {
    StripProjectionInput input;
    platform::CapturingSystemLog log;
    AppDisplayNameCache displayNames;
    AppNameRegistry appNames{[](const std::string&) { return AppNameRegistry::NameSet{}; },
                             [](const std::string&) { return std::optional<std::string>{}; }};
    MessagingMainWindowLog messagingLog{log, appNames};
    std::uint32_t nextNumber = 100;

    StripProjectionServices services() {
        return {.projectedOrder = [](const auto& ids, const auto&, const auto&) { return ids; },
                .displayNames = displayNames,
                .resolveDisplayName = [](const std::string& bundleID) -> std::optional<std::string> {
                    return bundleID.substr(bundleID.rfind('.') + 1);
                },
                .appNames = appNames,
                .messagingLog = messagingLog};
    }

    StripProjection project() { return makeStripProjection(input, services()); }

    // A window of `bundleID`; returns its chip id ("cgw-<number>").
    std::string window(const std::string& bundleID, std::string title = "Untitled",
                       WindowStatus status = WindowStatus::inactive,
                       std::optional<std::string> display = std::nullopt) {
        WindowRecord record;
        const auto number = nextNumber++;
        record.id = WindowID::forWindowNumber(number);
        record.appID = AppID(bundleID);
        record.pid = 40;
        record.bundleIdentifier = bundleID;
        record.title = std::move(title);
        record.status = status;
        record.windowNumber = number;
        record.groupID = record.id.rawValue;
        record.bounds = platform::Rect(0, 0, 400, 300);
        record.displayUUID = std::move(display);
        add(record);
        return record.id.rawValue;
    }

    // The fallback chip of a running application without windows.
    std::string fallback(const std::string& bundleID) {
        WindowRecord record;
        record.id = WindowID::fallback(bundleID);
        record.appID = AppID(bundleID);
        record.bundleIdentifier = bundleID;
        record.title = bundleID;
        record.groupID = record.id.rawValue;
        add(record);
        input.runningBundleIDs.insert(bundleID);
        return record.id.rawValue;
    }

    void add(const WindowRecord& record) {
        input.snapshot.windows.emplace(record.id, record);
        input.snapshot.orderedWindowIDs.push_back(record.id);
        if (record.bundleIdentifier) {
            input.runningBundleIDs.insert(*record.bundleIdentifier);
        }
    }

    static std::vector<std::string> ids(const std::vector<StripEntry>& entries) {
        std::vector<std::string> list;
        for (const auto& entry : entries) {
            list.push_back(entry.id());
        }
        return list;
    }
};

} // namespace wrenfold::testing

#include "inventory/InventoryRecords.h"

#include "model/AppFallbackChipDecision.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

namespace wrenfold {

namespace {

const std::string& recordAppID(const AppEntry& app) {
    return app.bundleIdentifier ? *app.bundleIdentifier : app.appName;
}

// An application's texts are interned once for all its seats, which are filled in a row into one record.
template <class Held, class Text> void holdText(Held& held, const Text& text) {
    if (held != text)
        held = text;
}

// Fills `record` with a seat's record. A rebuild reuses one record for every seat, so its strings keep their
// buffers and an unchanged seat costs no allocation.
void fillSeatRecord(WindowRecord& record, const AppEntry& app, const WindowEntry& seat,
                    std::optional<platform::Pid> frontmost) {
    record.id = WindowID::forWindowNumber(seat.windowNumber);
    holdText(record.appID.rawValue, recordAppID(app));
    record.pid = app.pid;
    holdText(record.bundleIdentifier, app.bundleIdentifier);
    record.title = seat.title;
    record.bounds = seat.bounds;
    if (app.isHidden)
        record.status = WindowStatus::hidden;
    else if (seat.isMinimized)
        record.status = WindowStatus::minimized;
    else if (frontmost == app.pid && seat.isFocused)
        record.status = WindowStatus::active;
    else
        record.status = WindowStatus::inactive;
    record.windowNumber = seat.windowNumber;
    record.isOnDesktop = !app.isHidden && !seat.isMinimized;
    record.groupID = seat.token.empty() ? platform::SharedText(record.id.rawValue) : seat.token;
    record.displayUUID = seat.displayUUID;
}

WindowRecord fallbackRecord(const AppEntry& app, const std::string& windowID,
                            std::optional<platform::Pid> frontmost) {
    WindowRecord record;
    record.id = WindowID(windowID);
    record.appID = AppID(recordAppID(app));
    record.pid = app.pid;
    record.bundleIdentifier = app.bundleIdentifier;
    record.title = app.appName;
    record.status = app.isHidden ? WindowStatus::hidden : WindowStatus::inactive;
    record.isOnDesktop = frontmost == app.pid;
    record.groupID = windowID;
    record.displayUUID = app.lastWindowDisplayUUID;
    return record;
}

// Calls `seat` for each of the application's seats in chip order.
template <typename Visit> void forEachSeat(const AppEntry& app, Visit&& seat) {
    for (const auto number : app.windowOrder) {
        if (const auto* found = app.seat(number))
            seat(*found);
    }
}

// The display of the application's first seat that has one, kept when none has: where its fallback goes.
void noteFirstSeatDisplay(AppEntry& app) {
    for (const auto number : app.windowOrder) {
        if (const auto* seat = app.seat(number); seat && seat->displayUUID) {
            app.lastWindowDisplayUUID = seat->displayUUID;
            return;
        }
    }
}

} // namespace

bool InventoryRecords::rebuild(TrackedApps& apps, std::optional<platform::Pid> frontmost,
                               SnapshotPublication& publication) {
    std::optional<bool> changed;
    if (const auto& touched = apps.touched()) {
        auto pids = *touched;
        // Focus follows the frontmost process: the records of the one before and the one now change.
        if (frontmost != frontmost_) {
            for (const auto& process : {frontmost, frontmost_}) {
                if (process)
                    pids.insert(*process);
            }
        }
        changed = rewrite(apps, pids, frontmost, publication);
    }
    if (!changed)
        changed = rebuildAll(apps, frontmost, publication);
    frontmost_ = frontmost;
    apps.forgetTouches();
    return *changed;
}

bool InventoryRecords::rebuildAll(TrackedApps& apps, std::optional<platform::Pid> frontmost,
                                  SnapshotPublication& publication) {
    std::vector<AppFallbackChipDecision::Process> processes;
    processes.reserve(apps.order().size());
    // Each application is looked up once; the records are added in the same order below.
    std::vector<const AppEntry*> entries;
    entries.reserve(apps.order().size());
    std::erase_if(seatsByPID_, [&apps](const auto& entry) { return !apps.contains(entry.first); });
    for (const auto pid : apps.order()) {
        auto* tracking = apps.find(pid);
        if (!tracking)
            continue;
        auto& app = tracking->entry;
        entries.push_back(&app);
        processes.push_back({.pid = pid,
                             .bundleID = app.bundleIdentifier,
                             .appName = app.appName,
                             .hasSeats = !app.windowOrder.empty(),
                             .isFrontmost = frontmost == pid});
        noteFirstSeatDisplay(app);
    }
    std::map<platform::Pid, std::string> fallbackByPID;
    for (auto& fallback : AppFallbackChipDecision::fallbacks(processes))
        fallbackByPID.emplace(fallback.pid, std::move(fallback.windowID));

    auto update = publication.rebuild();
    WindowRecord record;
    for (const auto* entry : entries) {
        const auto& app = *entry;
        auto& seats = seatsByPID_[app.pid];
        seats.clear();
        if (!app.windowOrder.empty()) {
            forEachSeat(app, [&](const WindowEntry& seat) {
                fillSeatRecord(record, app, seat, frontmost);
                update.add(record);
                seats.push_back(seat.windowNumber);
            });
        } else if (const auto fallback = fallbackByPID.find(app.pid); fallback != fallbackByPID.end()) {
            update.add(fallbackRecord(app, fallback->second, frontmost));
        }
    }
    return update.finish();
}

std::optional<bool> InventoryRecords::rewrite(TrackedApps& apps, const std::set<platform::Pid>& pids,
                                              std::optional<platform::Pid> frontmost,
                                              SnapshotPublication& publication) {
    if (!keepSeats(apps, pids))
        return std::nullopt;
    auto update = publication.rewrite();
    if (!update)
        return std::nullopt;
    WindowRecord record;
    for (const auto pid : pids) {
        auto* tracking = apps.find(pid);
        if (!tracking)
            continue;
        auto& app = tracking->entry;
        noteFirstSeatDisplay(app);
        forEachSeat(app, [&](const WindowEntry& seat) {
            fillSeatRecord(record, app, seat, frontmost);
            update->add(record);
        });
    }
    return update->finish();
}

bool InventoryRecords::keepSeats(const TrackedApps& apps, const std::set<platform::Pid>& pids) const {
    return std::ranges::all_of(pids, [&](platform::Pid pid) {
        const auto* tracking = apps.find(pid);
        if (!tracking)
            return true; // a process never tracked (or forgotten, which rebuilds whole anyway) has no records
        const auto built = seatsByPID_.find(pid);
        if (built == seatsByPID_.end() || built->second.empty())
            return false;
        auto number = built->second.begin();
        bool same = true;
        forEachSeat(tracking->entry, [&](const WindowEntry& seat) {
            same = same && number != built->second.end() && *number++ == seat.windowNumber;
        });
        return same && number == built->second.end();
    });
}

} // namespace wrenfold

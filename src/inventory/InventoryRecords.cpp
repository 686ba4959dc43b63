#include "inventory/InventoryRecords.h"

#include "model/AppFallbackChipDecision.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <unordered_set>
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

WindowStatus seatStatus(const AppEntry& app, const WindowEntry& seat,
                        std::optional<platform::Pid> frontmost) {
    if (app.isHidden)
        return WindowStatus::hidden;
    if (seat.isMinimized)
        return WindowStatus::minimized;
    if (frontmost == app.pid && seat.isFocused)
        return WindowStatus::active;
    return WindowStatus::inactive;
}

bool isSeatOnDesktop(const AppEntry& app, const WindowEntry& seat) {
    return !app.isHidden && !seat.isMinimized;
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
    record.status = seatStatus(app, seat, frontmost);
    record.windowNumber = seat.windowNumber;
    record.isOnDesktop = isSeatOnDesktop(app, seat);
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

// What rewriting one process's part of the records takes.
struct InventoryRecords::Plan {
    const AppEntry* app = nullptr;
    // The seats whose records are made again (their inputs changed, or they are new to the order), by number.
    std::vector<std::pair<platform::WindowNumber, const WindowEntry*>> remade;
    // The numbers new to the part, and those whose records go.
    std::vector<platform::WindowNumber> added;
    std::vector<platform::WindowNumber> gone;
    // When the order changed: the numbers between the part's first `front` and its last `back` become
    // `middle`.
    struct Splice {
        std::size_t front = 0;
        std::size_t back = 0;
        std::vector<platform::WindowNumber> middle;
    };
    std::optional<Splice> splice;
    // Whether a seat of the process has a display.
    bool seatsOnADisplay = false;
};

namespace {

// Keeps what a seat's record is made from, reusing the kept strings' buffers.
template <class Inputs>
void keepInputs(Inputs& inputs, const AppEntry& app, const WindowEntry& seat,
                std::optional<platform::Pid> frontmost) {
    inputs.token = seat.token;
    inputs.title = seat.title;
    inputs.bounds = seat.bounds;
    inputs.status = seatStatus(app, seat, frontmost);
    inputs.isOnDesktop = isSeatOnDesktop(app, seat);
    inputs.displayUUID = seat.displayUUID;
}

// Whether the seat's record would be made from `inputs` again. Compared byte for byte: a text that changed
// only its form is made again, and the publication then finds the record equal.
template <class Inputs>
bool madeFrom(const Inputs& inputs, const AppEntry& app, const WindowEntry& seat,
              std::optional<platform::Pid> frontmost) {
    return inputs.title == seat.title && inputs.bounds == seat.bounds &&
           inputs.status == seatStatus(app, seat, frontmost) &&
           inputs.isOnDesktop == isSeatOnDesktop(app, seat) && inputs.token.view() == seat.token.view() &&
           inputs.displayUUID == seat.displayUUID;
}

std::vector<WindowID> windowIDs(const std::vector<platform::WindowNumber>& numbers) {
    std::vector<WindowID> ids;
    ids.reserve(numbers.size());
    for (const auto number : numbers)
        ids.push_back(WindowID::forWindowNumber(number));
    return ids;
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
    std::erase_if(parts_, [&apps](const auto& entry) { return !apps.contains(entry.first); });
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

    ownerByNumber_.clear();
    listedTwice_ = false;
    auto update = publication.rebuild();
    WindowRecord record;
    for (const auto* entry : entries) {
        const auto& app = *entry;
        auto& part = parts_[app.pid];
        part.appID = recordAppID(app);
        part.bundleIdentifier = app.bundleIdentifier;
        part.order.clear();
        part.hasFallback = false;
        std::unordered_map<platform::WindowNumber, SeatInputs> seats;
        if (!app.windowOrder.empty()) {
            forEachSeat(app, [&](const WindowEntry& seat) {
                fillSeatRecord(record, app, seat, frontmost);
                update.add(record);
                part.order.push_back(seat.windowNumber);
                keepInputs(seats[seat.windowNumber], app, seat, frontmost);
                listedTwice_ = !ownerByNumber_.try_emplace(seat.windowNumber, app.pid).second || listedTwice_;
            });
        } else if (const auto fallback = fallbackByPID.find(app.pid); fallback != fallbackByPID.end()) {
            update.add(fallbackRecord(app, fallback->second, frontmost));
            part.hasFallback = true;
        }
        part.seats = std::move(seats);
    }
    return update.finish();
}

std::optional<InventoryRecords::Plan> InventoryRecords::plan(const AppEntry& app,
                                                             std::optional<platform::Pid> frontmost) const {
    const auto found = parts_.find(app.pid);
    // A process that had no seats may have had the fallback, which a seat takes away.
    if (found == parts_.end() || found->second.order.empty())
        return std::nullopt;
    const Part& part = found->second;
    if (part.appID != recordAppID(app) || part.bundleIdentifier != app.bundleIdentifier)
        return std::nullopt;
    Plan plan;
    plan.app = &app;
    // One walk over the seats in the table's own order: a look-up in the table for each seat costs more.
    std::size_t stillSeated = 0;
    for (const auto& [number, seat] : *app.windowsByID) {
        // A seat's record takes the seat's own number: one filed under another is left to a whole rebuild.
        if (seat.windowNumber != number)
            return std::nullopt;
        plan.seatsOnADisplay = plan.seatsOnADisplay || seat.displayUUID.has_value();
        const auto inputs = part.seats.find(number);
        if (inputs == part.seats.end())
            continue;
        ++stillSeated;
        if (!madeFrom(inputs->second, app, seat, frontmost))
            plan.remade.emplace_back(number, &seat);
    }
    const auto& now = app.windowOrder;
    const auto& before = part.order;
    if (stillSeated == part.seats.size() && now == before)
        return plan;

    // The order changed where the two orders stop being alike, at their fronts and backs.
    const auto front = static_cast<std::size_t>(std::ranges::mismatch(now, before).in1 - now.begin());
    std::size_t back = 0;
    while (back < std::min(now.size(), before.size()) - front &&
           now[now.size() - 1 - back] == before[before.size() - 1 - back])
        ++back;
    const std::span oldMiddle(before.begin() + static_cast<std::ptrdiff_t>(front),
                              before.size() - front - back);
    std::size_t leftTable = 0;
    for (const auto number : oldMiddle)
        leftTable += app.seat(number) ? 0 : 1;
    // A seat of the alike ends that left the table (its number still listed) is rare: a whole rebuild takes
    // it.
    if (leftTable != part.seats.size() - stillSeated)
        return std::nullopt;
    Plan::Splice splice{.front = front, .back = back, .middle = {}};
    const std::unordered_set<platform::WindowNumber> wasInMiddle(oldMiddle.begin(), oldMiddle.end());
    std::unordered_set<platform::WindowNumber> inMiddle;
    for (std::size_t i = front; i < now.size() - back; ++i) {
        const auto number = now[i];
        const auto* seat = app.seat(number);
        if (!seat)
            continue;
        // Listed twice, in the middle or also at an end: only a whole rebuild lists it as it is.
        if (!inMiddle.insert(number).second || (part.seats.contains(number) && !wasInMiddle.contains(number)))
            return std::nullopt;
        if (!part.seats.contains(number)) {
            plan.added.push_back(number);
            plan.remade.emplace_back(number, seat);
        }
        splice.middle.push_back(number);
    }
    // The last seat gone: the fallback decision may give the process its chip.
    if (front + back + splice.middle.size() == 0)
        return std::nullopt;
    for (const auto number : oldMiddle) {
        if (!inMiddle.contains(number))
            plan.gone.push_back(number);
    }
    // A seat whose record changed and that left the order has its record dropped, not made again.
    std::erase_if(plan.remade, [&](const auto& remade) {
        return wasInMiddle.contains(remade.first) && !inMiddle.contains(remade.first);
    });
    plan.splice = std::move(splice);
    return plan;
}

std::optional<bool> InventoryRecords::rewrite(TrackedApps& apps, const std::set<platform::Pid>& pids,
                                              std::optional<platform::Pid> frontmost,
                                              SnapshotPublication& publication) {
    if (listedTwice_)
        return std::nullopt;
    std::vector<Plan> plans;
    for (const auto pid : pids) {
        auto* tracking = apps.find(pid);
        if (!tracking)
            continue;
        auto& app = tracking->entry;
        auto planned = plan(app, frontmost);
        if (!planned)
            return std::nullopt;
        // Without a seat on a display the walk down the order would find none.
        if (planned->seatsOnADisplay)
            noteFirstSeatDisplay(app);
        plans.push_back(std::move(*planned));
    }
    // A window new to a process's records may only come from a process whose records drop it now.
    std::unordered_map<platform::WindowNumber, platform::Pid> dropping;
    for (const auto& planned : plans) {
        for (const auto number : planned.gone)
            dropping.emplace(number, planned.app->pid);
    }
    std::unordered_set<platform::WindowNumber> adding;
    for (const auto& planned : plans) {
        for (const auto number : planned.added) {
            const auto owner = ownerByNumber_.find(number);
            const bool ownedElsewhere = owner != ownerByNumber_.end() && owner->second != planned.app->pid;
            const auto dropped = dropping.find(number);
            const bool droppedByOwner =
                ownedElsewhere && dropped != dropping.end() && dropped->second == owner->second;
            if (!adding.insert(number).second || (ownedElsewhere && !droppedByOwner))
                return std::nullopt;
        }
    }
    auto update = publication.rewrite();
    if (!update)
        return std::nullopt;

    // Records go before any comes, so a window that moved from one process to another comes to the other.
    for (const auto& planned : plans) {
        auto& part = parts_.at(planned.app->pid);
        for (const auto number : planned.gone) {
            update->remove(WindowID::forWindowNumber(number));
            part.seats.erase(number);
            if (const auto owner = ownerByNumber_.find(number);
                owner != ownerByNumber_.end() && owner->second == planned.app->pid)
                ownerByNumber_.erase(owner);
        }
    }
    WindowRecord record;
    for (const auto& planned : plans) {
        const auto& app = *planned.app;
        auto& part = parts_.at(app.pid);
        for (const auto& [number, seat] : planned.remade) {
            fillSeatRecord(record, app, *seat, frontmost);
            update->add(record);
            keepInputs(part.seats[number], app, *seat, frontmost);
            ownerByNumber_[number] = app.pid;
        }
    }
    if (std::ranges::any_of(plans, [](const Plan& planned) { return planned.splice.has_value(); }))
        splice(apps, plans, *update);
    return update->finish();
}

void InventoryRecords::splice(const TrackedApps& apps, const std::vector<Plan>& plans,
                              SnapshotPublication::Rewrite& update) {
    // Each part's order changes where the part starts now, the parts before it already changed.
    std::size_t at = 0;
    for (const auto pid : apps.order()) {
        const auto found = parts_.find(pid);
        if (found == parts_.end())
            continue;
        auto& part = found->second;
        const auto planned = std::ranges::find(plans, pid, [](const Plan& p) { return p.app->pid; });
        if (planned != plans.end() && planned->splice) {
            const auto& change = *planned->splice;
            const auto count = part.order.size() - change.front - change.back;
            update.splice(at + change.front, count, windowIDs(change.middle));
            const auto first = part.order.begin() + static_cast<std::ptrdiff_t>(change.front);
            part.order.erase(first, first + static_cast<std::ptrdiff_t>(count));
            part.order.insert(part.order.begin() + static_cast<std::ptrdiff_t>(change.front),
                              change.middle.begin(), change.middle.end());
        }
        at += part.recordCount();
    }
}

} // namespace wrenfold

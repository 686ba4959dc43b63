#pragma once

#include "chips/WindowMenuEntry.h"
#include "model/FinderTrashWindows.h"
#include "platform/Time.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace wrenfold {

// One item in the Trash as Finder lists it.
struct TrashItem {
    std::string url; // a file URL
    std::string name;
    bool isDirectory = false; // the URL's text ends in "/"
    bool operator==(const TrashItem&) const = default;
};

// What the Trash pop-up shows.
struct TrashListing {
    enum class State { idle, loading, unavailable, loaded };
    State state = State::idle;
    // Only when loaded: at most the listing limit, and how many more there are.
    std::vector<TrashItem> items;
    std::int64_t hiddenCount = 0;

    static TrashListing idle() { return {}; }
    static TrashListing loading() { return {State::loading, {}, 0}; }
    static TrashListing unavailable() { return {State::unavailable, {}, 0}; }
    static TrashListing loaded(std::vector<TrashItem> items, std::int64_t hidden) {
        return {State::loaded, std::move(items), hidden};
    }
    bool isLoaded() const { return state == State::loaded; }
    bool operator==(const TrashListing&) const = default;
};

// The modification date of each Trash folder (none when unreadable), by path: a signal whose stamp equals the
// one of the last count cannot have changed what the count says.
struct TrashChangeStamp {
    std::map<std::string, std::optional<platform::Date>> marks;
    bool operator==(const TrashChangeStamp&) const = default;

    // Reads each folder's modification date; a later equal path overwrites an earlier one. Blocking.
    static TrashChangeStamp capture(const std::vector<std::filesystem::path>& directories);
};

// Why a read of the Trash state was asked for: after one of the store's own changes (expecting full or
// empty), or for anything else.
struct TrashRefreshSource {
    enum class Kind { postMutation, external };
    Kind kind = Kind::external;
    bool expectedFull = false; // only for postMutation

    static TrashRefreshSource external() { return {}; }
    static TrashRefreshSource postMutation(bool full) { return {Kind::postMutation, full}; }
    bool operator==(const TrashRefreshSource&) const = default;
};

// Whether this program may send Finder Apple events.
enum class FinderAutomationStatus { granted, denied, notDetermined, unavailable };

// The answer of one request to Finder.
struct FinderTrashOutcome {
    enum class Kind {
        count,
        failed,
        succeeded,
        cancelled,
        needsInteraction,
        timedOut,
        denied,
        wouldPrompt,
        finderUnavailable
    };
    Kind kind = Kind::succeeded;
    std::int64_t value = 0; // the count, or the error code of `failed`

    static FinderTrashOutcome count(std::int64_t n) { return {Kind::count, n}; }
    static FinderTrashOutcome failed(std::int64_t code) { return {Kind::failed, code}; }
    static FinderTrashOutcome of(Kind kind) { return {kind, 0}; }
    bool operator==(const FinderTrashOutcome&) const = default;

    // The automation status this answer proves; none for answers that prove nothing.
    std::optional<FinderAutomationStatus> impliedStatus() const;
    // "count(3)", "failed(-1700)", "timedOut" …
    std::string text() const;
};

// The answer mapped from an Apple-event error code: consent needed, refused, interaction needed, time-out,
// Finder not running, user cancelled, or failed with the code.
FinderTrashOutcome finderTrashOutcome(std::int32_t code);
// The automation status of a raw permission-check code.
FinderAutomationStatus finderAutomationStatus(std::int32_t osStatus);

// The Trash chip's context menu.
namespace TrashMenuPlan {
struct Item {
    enum class Kind { open, empty };
    Kind kind = Kind::open;
    bool enabled = true;
    bool operator==(const Item&) const = default;
};
// Only "open" while automation is denied; else "open", then "empty", disabled while emptying.
std::vector<Item> items(FinderAutomationStatus status, bool isEmptying);
} // namespace TrashMenuPlan

// A warning a drop on the Trash asks to show.
struct TrashNotice {
    enum class Kind { applicationsInUse, ejectFailed };
    Kind kind = Kind::applicationsInUse;
    std::vector<std::string> names; // one name for ejectFailed
    bool operator==(const TrashNotice&) const = default;
};

// The most items the Trash pop-up lists.
inline constexpr std::size_t kTrashListingLimit = 200;

// The listing from Finder's answer: file URL strings that parse, named by their last component, sorted by
// name the way Finder sorts (stable), cut at `limit` with the rest counted as hidden.
TrashListing makeTrashListing(const std::vector<std::string>& urlStrings, std::size_t limit);

// Among Finder's window rows, the Trash window's: the front one of those titled with a Trash name, else the
// first of them.
std::optional<std::string> preferredTrashWindowID(const std::vector<WindowMenuEntry>& entries,
                                                  const std::set<std::string>& names);

} // namespace wrenfold

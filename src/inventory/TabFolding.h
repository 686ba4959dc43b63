#pragma once

#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/TabFoldDecision.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// How the reconcile keeps one seat per tab group: windows folded into the seat they are a tab of, background
// tabs merged into their group's seat, and phantom seats healed into the application's only present seat.
// Each of those adds the window's number to the owning seat's former numbers; the reconcile hands in a lookup
// from an owner's window number to the former numbers of that seat in the round's new seat map (null when the
// map does not hold it).

namespace wrenfold {

using FormerNumbersLookup = std::function<WindowNumberSet*(platform::WindowNumber owner)>;
// Claims a window for the round.
using ClaimWindow = std::function<void(platform::WindowNumber window)>;

// A folded window is claimed for the round, so no seat is made for it; with a single owner it becomes one of
// the owner's former tabs. Does nothing for a newSeat verdict.
void foldIntoOwner(const TabFoldDecision::Verdict& verdict, platform::WindowNumber window,
                   const ClaimWindow& claim, const FormerNumbersLookup& formerNumbers);

// The merges of one round, kept until every seat is judged and then applied in order, before new seats are
// made, so that later windows of the round already see the merged numbers.
class TabMergeLedger {
public:
    void note(platform::WindowNumber merged, std::optional<platform::WindowNumber> owner);
    // A merge whose owner left the new seat map (released in the same round) leaves no trace.
    void apply(const FormerNumbersLookup& formerNumbers) const;

private:
    std::vector<std::pair<platform::WindowNumber, platform::WindowNumber>> merges_;
};

// The owner a phantom seat is healed into: the only seat of the new order whose window the round's
// Accessibility read reported; no owner when there are none or several.
struct PhantomHealOwner {
    struct Candidate {
        std::string seatToken;
        platform::WindowNumber activeWindowNumber = 0;
        bool operator==(const Candidate&) const = default;
    };
    std::optional<Candidate> owner;
    int candidateCount = 0;

    // `seats`: (token, window number) of the new order, in order.
    static PhantomHealOwner find(const std::vector<Candidate>& seats, const WindowNumberSet& axWindowNumbers);
    // The released phantom's number becomes one of the owner's former tabs; nothing without an owner.
    void heal(platform::WindowNumber released, const FormerNumbersLookup& formerNumbers) const;
};

// "x,y wxh" with each value truncated toward zero (the size standardised), or "nil" without a frame.
std::string tabFoldBoundsText(const std::optional<platform::Rect>& bounds);

// The standard-output line printed where a minimized window gets a seat of its own although the application
// already has seats placed in the round: a tab group may have split.
std::string tabFoldSplitLine(platform::Pid pid, platform::WindowNumber window,
                             const std::optional<platform::Rect>& bounds, bool onScreen, bool inPool,
                             std::size_t poolSize,
                             const std::vector<TabFoldDecision::PlacedSeat>& placedSeats);

// The standard-output line printed for each phantom seat released and healed into its owner.
std::string tabHealLine(platform::Pid pid, platform::WindowNumber released,
                        std::optional<platform::WindowNumber> owner);

} // namespace wrenfold

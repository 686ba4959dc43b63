#include "inventory/TabFoldDecision.h"

#include "inventory/FrameKey.h"

#include <cmath>

namespace wrenfold {

namespace {

using Verdict = TabFoldDecision::Verdict;
using Seats = std::span<const TabFoldDecision::PlacedSeat>;

// The verdict for the seats that matched one step; nothing when none did, so the next step is tried.
template <class Matches>
std::optional<Verdict> ownerVerdict(Verdict::Kind kind, Seats seats, Matches matches) {
    std::optional<platform::WindowNumber> owner;
    int count = 0;
    for (const auto& seat : seats) {
        if (!matches(seat))
            continue;
        owner = seat.activeWindowNumber;
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return Verdict{kind, count == 1 ? owner : std::nullopt};
}

} // namespace

Verdict TabFoldDecision::evaluate(const Input& input) {
    const auto windowNumber = input.windowNumber;
    const auto& bounds = input.bounds;
    const auto& placedSeats = input.placedSeats;
    const auto pid = input.pid;
    const bool isOnScreen = input.isOnScreen;
    if (!input.isMinimized)
        return Verdict::newSeat();
    if (auto former = ownerVerdict(Verdict::Kind::formerMember, placedSeats, [&](const PlacedSeat& seat) {
            return seat.formerWindowNumbers.contains(windowNumber);
        })) {
        return *former;
    }
    if (input.isKnownShadow && !placedSeats.empty()) {
        return Verdict{Verdict::Kind::knownShadow, placedSeats.size() == 1
                                                       ? std::optional(placedSeats.front().activeWindowNumber)
                                                       : std::nullopt};
    }
    if (const auto key = frameKey(pid, bounds)) {
        if (auto frame = ownerVerdict(Verdict::Kind::frameMatch, placedSeats, [&](const PlacedSeat& seat) {
                return frameKey(pid, seat.bounds) == key;
            })) {
            return *frame;
        }
        if (isOnScreen)
            return Verdict::newSeat();
    } else if (isOnScreen) {
        return Verdict::newSeat();
    }
    if (!bounds)
        return Verdict::newSeat();
    const auto sized = ownerVerdict(Verdict::Kind::sizeMatch, placedSeats, [&](const PlacedSeat& seat) {
        return seat.isMinimized && seat.bounds &&
               std::abs(seat.bounds->size.width - bounds->size.width) < kSizeTolerance &&
               std::abs(seat.bounds->size.height - bounds->size.height) < kSizeTolerance;
    });
    return sized.value_or(Verdict::newSeat());
}

} // namespace wrenfold

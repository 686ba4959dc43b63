#include "accessibility/MinimizeHandoffTarget.h"

#include <gtest/gtest.h>

using namespace wrenfold;
using Outcome = MinimizeHandoffTarget::Outcome;
using Z = MinimizeHandoffTarget::ZOrderedWindow;

namespace {

WindowRecord window(std::uint32_t number, std::int32_t pid, WindowStatus status = WindowStatus::inactive) {
    WindowRecord record;
    record.id = WindowID::forWindowNumber(number);
    record.pid = pid;
    record.status = status;
    record.windowNumber = number;
    return record;
}

TEST(MinimizeHandoffTarget, FirstKnownVisibleWindowBehindTheLeavingOne) {
    const WindowRecord leaving = window(10, 1, WindowStatus::active);
    VuzeSnapshot::Windows records;
    for (const auto& r : {leaving, window(11, 1, WindowStatus::minimized),
                          window(12, 2, WindowStatus::hidden), window(13, 2), window(14, 1), window(15, 3)}) {
        records.emplace(r.id, r);
    }
    const auto pick = [&](std::vector<Z> order) {
        return MinimizeHandoffTarget::candidate(order, leaving, records);
    };

    EXPECT_EQ(pick({{3, 15}, {1, 10}, {1, 11}, {2, 12}, {9, 99}, {2, 13}}),
              Outcome::candidate(2, 13, WindowID::forWindowNumber(13)))
        << "search starts behind the leaving window and skips minimized, hidden and unknown windows";
    EXPECT_EQ(pick({{1, 10}, {1, 14}, {2, 13}}), Outcome::siblingTakesOver(WindowID::forWindowNumber(14)));
    EXPECT_EQ(pick({{3, 15}, {1, 14}}), Outcome::candidate(3, 15, WindowID::forWindowNumber(15)))
        << "without the leaving window in the list, the search starts at the front";
    EXPECT_EQ(pick({{1, 10}, {1, 11}, {2, 12}}), Outcome::noEligibleCandidate());
    EXPECT_EQ(pick({}), Outcome::noEligibleCandidate());
}

} // namespace

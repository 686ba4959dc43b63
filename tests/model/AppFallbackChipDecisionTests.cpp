#include "model/AppFallbackChipDecision.h"

#include <gtest/gtest.h>

using namespace wrenfold;
using namespace wrenfold::AppFallbackChipDecision;

namespace {

Process bundled(std::int32_t pid, std::string bundleID, bool hasSeats = false, bool isFrontmost = false) {
    return {pid, std::move(bundleID), "App", hasSeats, isFrontmost};
}
Process unbundled(std::int32_t pid) {
    return {pid, std::nullopt, "Tool", false, false};
}

struct FallbackCase {
    const char* name;
    std::vector<Process> processes;
    std::vector<Fallback> expected;
};

TEST(AppFallbackChipDecision, OneChipPerSeatlessApplication) {
    const FallbackCase cases[] = {
        {"nothing running", {}, {}},
        {"a seat anywhere in the group suppresses the chip",
         {bundled(10, "com.a"), bundled(11, "com.a", true)},
         {}},
        {"the later process stands for the group",
         {bundled(10, "com.a"), bundled(11, "com.a")},
         {{11, "app-com.a"}}},
        {"the frontmost process wins",
         {bundled(10, "com.a", false, true), bundled(11, "com.a")},
         {{10, "app-com.a"}}},
        {"the last frontmost process wins",
         {bundled(10, "com.a", false, true), bundled(11, "com.a", false, true), bundled(12, "com.a")},
         {{11, "app-com.a"}}},
        {"unbundled processes stand alone",
         {unbundled(412), unbundled(413)},
         {{412, "app-unbundled-412"}, {413, "app-unbundled-413"}}},
        {"an empty bundle identifier is still a bundle", {bundled(7, "")}, {{7, "app-"}}},
        {"ordered by the chosen process's position",
         {bundled(1, "com.b"), bundled(2, "com.a"), unbundled(3), bundled(4, "com.b")},
         {{2, "app-com.a"}, {3, "app-unbundled-3"}, {4, "app-com.b"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fallbacks(c.processes), c.expected) << c.name;
}

} // namespace

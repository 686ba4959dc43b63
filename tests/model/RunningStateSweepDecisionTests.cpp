#include "model/RunningStateSweepDecision.h"

#include <gtest/gtest.h>

using namespace wrenfold;
using namespace wrenfold::RunningStateSweepDecision;

namespace {

Generation gen(std::int32_t pid, std::int64_t seconds = 100, std::int64_t micros = 0) {
    return {pid, seconds, micros};
}
Tracked tracked(std::int32_t pid, std::string bundleID = "com.a") {
    return {gen(pid), std::move(bundleID), false};
}
Observation observed(Generation generation, ActivationPolicy policy, std::string bundleID = "com.a") {
    return {generation, std::move(bundleID), false, policy};
}

TEST(RunningStateSweepDecision, DropsGoneAndReusedProcessesInPidOrder) {
    const std::map<std::int32_t, Tracked> table{
        {30, tracked(30)}, {10, tracked(10)}, {20, tracked(20)}, {40, tracked(40)}, {50, tracked(50)}};
    const std::map<std::int32_t, std::optional<Generation>> current{
        {10, std::nullopt}, {20, gen(20, 100, 1)}, {40, gen(40)}, {50, gen(50, 101)}};
    const auto result = removals(table, {}, current);
    EXPECT_EQ(result.removals, (std::vector<Removal>{{10, gen(10), RemovalReason::processGone},
                                                     {20, gen(20), RemovalReason::generationChanged},
                                                     {30, gen(30), RemovalReason::processGone},
                                                     {50, gen(50), RemovalReason::generationChanged}}));
}

TEST(RunningStateSweepDecision, AdoptsOnlyObservationsWhoseGenerationIsCurrent) {
    const std::map<std::int32_t, Tracked> table{
        {5, tracked(5)}, {6, tracked(6, "com.other")}, {7, tracked(7)}};
    const std::map<std::int32_t, Observation> seen{
        {1, observed(gen(1), ActivationPolicy::regular)},          // adopted
        {2, observed(gen(2), ActivationPolicy::regular)},          // no current generation
        {3, observed(gen(3), ActivationPolicy::regular)},          // current generation differs
        {4, observed(gen(4), ActivationPolicy::nonRegular)},       // not tracked
        {5, observed(gen(5), ActivationPolicy::nonRegular)},       // tracked: left the regular policy
        {6, observed(gen(6), ActivationPolicy::nonRegular)},       // tracked under another bundle
        {7, observed(gen(7, 200), ActivationPolicy::nonRegular)}}; // tracked under another generation
    const std::map<std::int32_t, std::optional<Generation>> current{
        {1, gen(1)}, {3, gen(3, 999)}, {4, gen(4)}, {5, gen(5)}, {6, gen(6)}, {7, gen(7, 200)}};
    const auto result = removals(table, seen, current);
    EXPECT_EQ(result.regular, (std::vector<Observation>{seen.at(1)}));
    EXPECT_EQ(result.leftRegular, (std::vector<Observation>{seen.at(5)}));
    EXPECT_EQ(result.removals, (std::vector<Removal>{{7, gen(7), RemovalReason::generationChanged}}));
}

} // namespace

#include "inventory/KeptEligibleWindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wrenfold {
namespace {

constexpr platform::Pid kPid = 42;

AXWindowSnapshot window(platform::WindowNumber number, std::string title) {
    AXWindowSnapshot snapshot;
    snapshot.pid = kPid;
    snapshot.windowNumber = number;
    snapshot.titleRead = AXWindowTitleRead::value(std::move(title));
    snapshot.role = "AXWindow";
    snapshot.subrole = "AXStandardWindow";
    snapshot.bounds = platform::Rect(0, 0, 400, 300);
    snapshot.element = platform::AXElement(kPid, platform::AXElement::Kind::window, number);
    return snapshot;
}

AppTrackerCGWindowSnapshot listing(double alphaOf12) {
    AppTrackerCGWindowSnapshot snapshot;
    snapshot.allWindowIDs = {11, 12, 99};
    snapshot.windowIDsByPID[kPid] = {11, 12};
    snapshot.alphaByWindowID = {{11, 1.0}, {12, alphaOf12}, {99, 1.0}};
    return snapshot;
}

std::vector<platform::WindowNumber> numbers(const EligibleRead& eligible) {
    std::vector<platform::WindowNumber> result;
    for (const auto& snapshot : *eligible.windows)
        result.push_back(*snapshot.windowNumber);
    return result;
}

// The verdicts on a read are kept, as the very same windows, while the read, the application and what the
// window list says of the read's windows stay; any of them changing judges the read again.
TEST(KeptEligibleWindowsTest, KeepsTheVerdictsOnlyWhileTheirInputsStay) {
    const AppTrackerWindowEligibility eligibility;
    const AppTrackerWindowEligibility::Application application{.bundleIdentifier = "com.example.notes",
                                                               .appName = "Notes",
                                                               .activationPolicy =
                                                                   platform::ActivationPolicy::regular,
                                                               .executablePath = std::nullopt};
    const SharedWindowRead read =
        std::make_shared<const AXWindowReadResult>(std::vector{window(11, "Draft"), window(12, "Notes")});
    const SharedCGWindowSnapshot capture(listing(1.0));

    KeptEligibleWindows kept;
    const auto first = kept.of(eligibility, read, nullptr, application, capture);
    EXPECT_EQ(numbers(first), (std::vector<platform::WindowNumber>{11, 12}));
    EXPECT_EQ(*first.readWindowIDs, (platform::WindowNumberSet{11, 12}));
    // The same inputs, and another capture that says the same of the read's windows, whatever it says of
    // other windows: the very same windows.
    auto others = listing(1.0);
    others.alphaByWindowID[99] = 0;
    for (const auto& sameCapture : {capture, SharedCGWindowSnapshot(others)})
        EXPECT_TRUE(
            kept.of(eligibility, read, nullptr, application, sameCapture).windows.sharesWith(first.windows));

    struct Case {
        std::string name;
        std::function<EligibleRead(KeptEligibleWindows&)> judge;
        std::vector<platform::WindowNumber> eligible;
    };
    const std::vector<Case> changes{
        {"another read of the same windows",
         [&](KeptEligibleWindows& k) {
             return k.of(eligibility, std::make_shared<const AXWindowReadResult>(*read), nullptr, application,
                         capture);
         },
         {11, 12}},
        {"a window transparent in another capture",
         [&](KeptEligibleWindows& k) { return k.of(eligibility, read, nullptr, application, listing(0)); },
         {11}},
        {"a window below the normal layer in another capture",
         [&](KeptEligibleWindows& k) {
             auto below = listing(1.0);
             below.belowNormalLayerWindowIDs.insert(12);
             return k.of(eligibility, read, nullptr, application, SharedCGWindowSnapshot(below));
         },
         {11}},
        {"the application's policy",
         [&](KeptEligibleWindows& k) {
             auto prohibited = application;
             prohibited.activationPolicy = platform::ActivationPolicy::prohibited;
             return k.of(eligibility, read, nullptr, prohibited, capture);
         },
         {}},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        KeptEligibleWindows judged;
        const auto before = judged.of(eligibility, read, nullptr, application, capture);
        const auto after = change.judge(judged);
        EXPECT_FALSE(after.windows.sharesWith(before.windows));
        EXPECT_EQ(numbers(after), change.eligible);
    }
}

} // namespace
} // namespace wrenfold

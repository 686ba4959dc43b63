#include "accessibility/WindowSubscriptionLedger.h"

#include <gtest/gtest.h>

using namespace wrenfold;
using platform::AXElement;
using platform::AXError;
using Kind = WindowSubscriptionAttemptKind;
using Item = WindowSubscriptionItem;

namespace {

const AXElement kWindow(401, AXElement::Kind::window, 1);
const AXElement kRecreated(401, AXElement::Kind::window, 2);
constexpr std::uint32_t kNumber = 55;

struct Ledger : ::testing::Test {
    std::shared_ptr<WindowSubscriptionInstanceIDs> ids = std::make_shared<WindowSubscriptionInstanceIDs>();
    WindowSubscriptionLedger ledger{ids};

    // One attempt answering `errors` for the items it registers, in order (missing answers are 0).
    WindowSubscriptionLedger::Attempt attempt(const AXElement& element, double now,
                                              std::vector<AXError> errors = {}) {
        const auto kind = ledger.nextAttemptKind(kNumber, element, now);
        EXPECT_TRUE(kind.has_value());
        auto opened = ledger.beginAttempt(kNumber, element, *kind, now);
        bool failed = false;
        for (std::size_t i = 0; i < opened.items.size(); ++i) {
            const AXError error = i < errors.size() ? errors[i] : AXError::success;
            ledger.recordResult(kNumber, opened.items[i], error);
            failed |= error != AXError::success && error != AXError::notificationUnsupported &&
                      error != AXError::notificationAlreadyRegistered;
        }
        ledger.finishAttempt(kNumber, failed, now);
        return opened;
    }
};

TEST_F(Ledger, InitialAttemptThenCovered) {
    ids->next();
    ids->next();
    EXPECT_EQ(ledger.nextAttemptKind(kNumber, kWindow, 0), Kind::initial);
    const auto opened = attempt(kWindow, 0,
                                {AXError::success, AXError::notificationAlreadyRegistered, AXError::success,
                                 AXError::notificationUnsupported});
    EXPECT_EQ(opened.instanceID, 3u);
    EXPECT_EQ(opened.previousInstanceID, std::nullopt);
    EXPECT_EQ(opened.items, (std::vector<Item>{Item::destroyed, Item::miniaturized, Item::deminiaturized,
                                               Item::titleChanged}));
    EXPECT_TRUE(ledger.isCovered(kNumber));
    const AXElement sameWindow(401, AXElement::Kind::window, 1);
    EXPECT_EQ(ledger.nextAttemptKind(kNumber, sameWindow, 1000), std::nullopt)
        << "an equal element is no renewal";
}

TEST_F(Ledger, RetryBacksOffOneFiveFifteenThenSixty) {
    attempt(kWindow, 100, {AXError::success, AXError::failure});
    double now = 100;
    for (const double delay : {1.0, 5.0, 15.0, 60.0, 60.0}) {
        EXPECT_EQ(ledger.nextAttemptKind(kNumber, kWindow, now + delay - 0.001), std::nullopt) << delay;
        now += delay;
        ASSERT_EQ(ledger.nextAttemptKind(kNumber, kWindow, now), Kind::retry) << delay;
        const auto retried = attempt(kWindow, now, {AXError::cannotComplete});
        EXPECT_EQ(retried.items, std::vector<Item>{Item::miniaturized})
            << "only what failed is registered again";
        EXPECT_EQ(retried.previousInstanceID, std::nullopt);
        EXPECT_EQ(retried.instanceID, 1u);
    }
    now += 60;
    attempt(kWindow, now);
    EXPECT_TRUE(ledger.isCovered(kNumber));
    EXPECT_EQ(ledger.record(kNumber)->step, 0) << "a covered retry resets the back-off";
}

TEST_F(Ledger, AttemptCutShortWithoutFailureIsDueAtOnce) {
    const auto kind = ledger.nextAttemptKind(kNumber, kWindow, 10);
    const auto opened = ledger.beginAttempt(kNumber, kWindow, *kind, 10);
    ledger.recordResult(kNumber, opened.items[0], AXError::success);
    ledger.finishAttempt(kNumber, false, 10.04);
    EXPECT_EQ(ledger.nextAttemptKind(kNumber, kWindow, 10.04), Kind::retry);
}

TEST_F(Ledger, DeadElementStaysDeadUntilRenewed) {
    attempt(kWindow, 0, {AXError::invalidUIElement});
    EXPECT_FALSE(ledger.isCovered(kNumber));
    EXPECT_EQ(ledger.nextAttemptKind(kNumber, kWindow, 1000), std::nullopt);
    ASSERT_EQ(ledger.nextAttemptKind(kNumber, kRecreated, 0), Kind::renewal);
    const auto renewed = attempt(kRecreated, 0);
    EXPECT_EQ(renewed.previousInstanceID, 1u);
    EXPECT_EQ(renewed.instanceID, 2u);
    EXPECT_EQ(renewed.items.size(), 4u);
    EXPECT_TRUE(ledger.isCovered(kNumber));
}

TEST_F(Ledger, DestroyRemovesOnlyTheCurrentElementsRecord) {
    attempt(kWindow, 0);
    attempt(kRecreated, 1); // renewal replaces kWindow
    EXPECT_EQ(ledger.removeOnDestroy(kWindow), std::nullopt) << "the replaced element is forgotten";
    EXPECT_EQ(ledger.removeOnDestroy(kRecreated), (WindowSubscriptionLedger::Removal{kNumber, 2}));
    EXPECT_EQ(ledger.record(kNumber), nullptr);
    EXPECT_EQ(ledger.nextAttemptKind(kNumber, kRecreated, 2), Kind::initial);
}

TEST_F(Ledger, InstanceIDsRiseAcrossLedgersAndEmptying) {
    attempt(kWindow, 0);
    ledger.removeAll();
    EXPECT_EQ(ledger.record(kNumber), nullptr);
    WindowSubscriptionLedger second(ids);
    const auto opened = second.beginAttempt(kNumber, kWindow, Kind::initial, 0);
    EXPECT_EQ(opened.instanceID, 2u);
    EXPECT_EQ(attempt(kWindow, 0).instanceID, 3u);
}

} // namespace

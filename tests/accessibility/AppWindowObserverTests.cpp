#include "AccessibilityTestDesktop.h"

#include "accessibility/AppWindowObserver.h"

using namespace wrenfold;
using namespace wrenfold::platform;
using wrenfold::testing::AccessibilityTest;
using Item = WindowSubscriptionItem;
using Stop = WindowSubscriptionStop;
using Kind = WindowSubscriptionAttemptKind;

namespace {

struct AppWindowObserverTest : AccessibilityTest {
    Pid mail = launch("com.example.mail");
    WindowNumber inbox = open(mail, "Inbox");
    std::shared_ptr<WindowSubscriptionInstanceIDs> ids = std::make_shared<WindowSubscriptionInstanceIDs>();
    std::vector<std::string> events;

    std::unique_ptr<AppWindowObserver> makeObserver(bool simulateNoDestroy = false) {
        auto observer = std::make_unique<AppWindowObserver>(
            mail,
            AppWindowObserver::Services{ax, platform.scheduler, platform.clock, ids, simulateNoDestroy});
        const auto note = [this](std::string what) {
            return [this, what](Pid pid, std::uint32_t number) {
                events.push_back(what + " " + std::to_string(pid) + " " + std::to_string(number));
            };
        };
        observer->onWindowCreated = [this](Pid pid) { events.push_back("created " + std::to_string(pid)); };
        observer->onFocusedWindowChanged = [this](Pid pid) {
            events.push_back("focus " + std::to_string(pid));
        };
        observer->onWindowDestroyed = note("destroyed");
        observer->onWindowMinimized = note("minimized");
        observer->onWindowDeminiaturized = note("restored");
        observer->onTitleChanged = note("title");
        observer->onSubscriptionDestroyNotified = [this](Pid, std::uint32_t number,
                                                         std::optional<std::uint64_t> id) {
            events.push_back("unsubscribed " + std::to_string(number) + " #" +
                             std::to_string(id.value_or(0)));
        };
        observer->start();
        return observer;
    }

    static const WindowSubscriptionAttemptReport&
    report(const AppWindowObserver::Registration& registration) {
        return std::get<WindowSubscriptionAttemptReport>(registration);
    }

    void failRegistration(AXError error, std::optional<std::string> name, int times = 1, double latency = 0) {
        SimDesktop::AXFault fault;
        fault.call = AXCall::addNotification;
        fault.name = std::move(name);
        if (error != AXError::success)
            fault.error = error;
        fault.latency = latency;
        fault.times = times;
        desktop.addFault(fault);
    }
};

TEST_F(AppWindowObserverTest, DeliversNotificationsOnlyForRegisteredWindowsOnALaterTurn) {
    auto observer = makeObserver();
    const WindowNumber unsubscribed = open(mail, "Drafts");
    const auto attempted = observer->subscribeWindow(desktop.windowElement(inbox), inbox);
    const auto& first = report(attempted);
    EXPECT_EQ(first.kind, Kind::initial);
    EXPECT_EQ(first.stop, Stop::completed);
    EXPECT_TRUE(first.covered);
    EXPECT_EQ(first.results.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        observer->subscribeWindow(desktop.windowElement(inbox), inbox)))
        << "a covered window needs nothing more";
    platform.settle();
    events.clear();

    desktop.setMinimized(unsubscribed, true);
    desktop.setMinimized(inbox, true);
    desktop.setTitle(inbox, "Inbox (2)");
    EXPECT_TRUE(events.empty());
    platform.settle();
    const std::string pid = std::to_string(mail);
    EXPECT_EQ(events,
              (std::vector<std::string>{"focus " + pid, "minimized " + pid + " " + std::to_string(inbox),
                                        "title " + pid + " " + std::to_string(inbox)}));

    events.clear();
    desktop.closeWindow(inbox);
    platform.settle();
    EXPECT_EQ(events, (std::vector<std::string>{"unsubscribed " + std::to_string(inbox) + " #1",
                                                "destroyed " + pid + " " + std::to_string(inbox)}));
    EXPECT_EQ(observer->subscriptions().record(inbox), nullptr);

    events.clear();
    open(mail, "New");
    platform.settle();
    EXPECT_EQ(events.front(), "created " + pid);
}

TEST_F(AppWindowObserverTest, DropsANotificationWhoseObserverWentAway) {
    auto observer = makeObserver();
    observer->subscribeWindow(desktop.windowElement(inbox), inbox);
    platform.settle();
    events.clear();
    desktop.setMinimized(inbox, true);
    ASSERT_TRUE(platform.scheduler.runNext()) << "the platform hands the notification over";
    observer.reset();
    platform.settle();
    EXPECT_TRUE(events.empty());
}

TEST_F(AppWindowObserverTest, TimedOutRegistrationKeepsOnlyTheEssentialItemsAndBacksOff) {
    auto observer = makeObserver();
    failRegistration(AXError::cannotComplete, "AXUIElementDestroyed");
    const auto first = report(observer->subscribeWindow(desktop.windowElement(inbox), inbox));
    EXPECT_EQ(first.stop, Stop::timeoutSkippedRest);
    EXPECT_EQ(first.results, (std::map<Item, AXError>{{Item::destroyed, AXError::cannotComplete},
                                                      {Item::miniaturized, AXError::success}}));
    EXPECT_FALSE(first.covered);

    const AXElement element = desktop.windowElement(inbox);
    platform.clock.advance(0.99);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(observer->subscribeWindow(element, inbox)));
    platform.clock.advance(0.01);
    const auto due = observer->subscribeWindow(element, inbox);
    ASSERT_TRUE(std::holds_alternative<WindowSubscriptionRetryCandidate>(due));
    const auto candidate = std::get<WindowSubscriptionRetryCandidate>(due);

    WindowSubscriptionRetryCandidate foreign = candidate;
    foreign.pid = mail + 1;
    desktop.clearMessages();
    EXPECT_EQ(observer->retrySubscription(foreign), std::nullopt);
    EXPECT_EQ(desktop.messageCount(mail, AXCall::addNotification), 0u);

    // A retry whose first registration times out registers nothing more.
    failRegistration(AXError::cannotComplete, std::nullopt);
    const auto retried = observer->retrySubscription(candidate);
    ASSERT_TRUE(retried.has_value());
    EXPECT_EQ(retried->kind, Kind::retry);
    EXPECT_EQ(retried->stop, Stop::timeoutSkippedRest);
    EXPECT_EQ(retried->results.size(), 1u);
    EXPECT_EQ(retried->previousInstanceID, std::nullopt);
    EXPECT_EQ(observer->subscriptions().record(inbox)->retryAt, platform.clock.uptime() + 5)
        << "second back-off";
}

TEST_F(AppWindowObserverTest, SlowRetryStopsAfterItsTimeLimit) {
    auto observer = makeObserver();
    failRegistration(AXError::failure, "AXWindowDeminiaturized");
    failRegistration(AXError::failure, "AXTitleChanged");
    const AXElement element = desktop.windowElement(inbox);
    observer->subscribeWindow(element, inbox);
    platform.clock.advance(1);
    const auto candidate =
        std::get<WindowSubscriptionRetryCandidate>(observer->subscribeWindow(element, inbox));

    failRegistration(AXError::success, std::nullopt, 1, 0.06);
    const auto retried = observer->retrySubscription(candidate);
    ASSERT_TRUE(retried.has_value());
    EXPECT_EQ(retried->stop, Stop::retryTimeLimit);
    EXPECT_EQ(retried->results, (std::map<Item, AXError>{{Item::deminiaturized, AXError::success}}));
    EXPECT_NEAR(retried->durationMs, 60, 1e-6);
    EXPECT_TRUE(
        std::holds_alternative<WindowSubscriptionRetryCandidate>(observer->subscribeWindow(element, inbox)))
        << "cut short without a failure: due again at once";
}

TEST_F(AppWindowObserverTest, DeadElementEndsTheAttempt) {
    auto observer = makeObserver();
    failRegistration(AXError::invalidUIElement, "AXWindowMiniaturized");
    const auto attempt = report(observer->subscribeWindow(desktop.windowElement(inbox), inbox));
    EXPECT_EQ(attempt.stop, Stop::dead);
    EXPECT_FALSE(attempt.covered);
    EXPECT_EQ(attempt.results.size(), 2u);
    platform.clock.advance(120);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        observer->subscribeWindow(desktop.windowElement(inbox), inbox)));
}

TEST_F(AppWindowObserverTest, WindowRecreatedUnderTheSameNumberIsRenewed) {
    auto observer = makeObserver();
    const auto first = report(observer->subscribeWindow(desktop.windowElement(inbox), inbox));
    desktop.closeWindow(inbox, {.notify = false, .lingerInWindowList = false});
    SimDesktop::WindowSpec again;
    again.owner = mail;
    again.number = inbox;
    again.title = "Inbox";
    ASSERT_EQ(desktop.openWindow(again), inbox);
    const auto renewed = report(observer->subscribeWindow(desktop.windowElement(inbox), inbox));
    EXPECT_EQ(renewed.kind, Kind::renewal);
    EXPECT_EQ(renewed.previousInstanceID, first.instanceID);
    EXPECT_EQ(renewed.instanceID, first.instanceID + 1);
}

TEST_F(AppWindowObserverTest, FallsBackToTheRegisteredWindowNumber) {
    auto observer = makeObserver();
    observer->subscribeWindow(desktop.windowElement(inbox), inbox);
    platform.settle();
    events.clear();
    desktop.setWindowNumberFunctionAvailable(false);
    desktop.setMinimized(inbox, true);
    platform.settle();
    EXPECT_EQ(events,
              std::vector<std::string>{"minimized " + std::to_string(mail) + " " + std::to_string(inbox)});
}

TEST_F(AppWindowObserverTest, SimulatedMissingDestroyKeepsTheRecord) {
    auto observer = makeObserver(true);
    observer->subscribeWindow(desktop.windowElement(inbox), inbox);
    desktop.closeWindow(inbox);
    platform.settle();
    EXPECT_EQ(std::ranges::count_if(events, [](const auto& e) { return e.starts_with("destroyed"); }), 0);
    EXPECT_NE(observer->subscriptions().record(inbox), nullptr);
    observer->stop();
    EXPECT_EQ(observer->subscriptions().record(inbox), nullptr);
    EXPECT_FALSE(observer->isStarted());
}

TEST_F(AppWindowObserverTest, UntrustedObserverStaysInert) {
    desktop.setTrusted(false);
    auto observer = makeObserver();
    EXPECT_FALSE(observer->isStarted());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        observer->subscribeWindow(desktop.windowElement(inbox), inbox)));
    desktop.setTrusted(true);
    observer->start();
    EXPECT_TRUE(observer->isStarted()) << "start may be called again";
}

} // namespace

#include "support/SimDesktopTest.h"

#include <atomic>
#include <thread>

using namespace wrenfold::platform;
using wrenfold::testing::ObserverProbe;
using wrenfold::testing::SimDesktopTest;

namespace {

using Call = SimDesktop::AXCall;
using Names = std::vector<std::string>;

struct SimDesktopAccessibility : SimDesktopTest {
    Pid notes = launch("com.example.notes", 0.05);
    WindowNumber back = open(notes, "Back");
    WindowNumber front = open(notes, "Front");
    AXElement app = ax.createApplication(notes);
};

TEST_F(SimDesktopAccessibility, MinimizeButtonMinimizesThenNotifiesAfterTheLatencyAndLeavesTheScreen) {
    ObserverProbe probe(ax, notes);
    const AXElement window = desktop.windowElement(front);
    ASSERT_EQ(probe.observer->addNotification(window, ax::kWindowMiniaturized), AXError::success);
    ASSERT_EQ(probe.observer->addNotification(app, ax::kFocusedWindowChanged), AXError::success);
    platform.scheduler.runDue();

    const auto button = ax.copyAttributeValue(window, ax::kMinimizeButton);
    ASSERT_TRUE(button && button->element());
    const double sentAt = platform.clock.uptime();
    EXPECT_EQ(ax.performAction(*button->element(), ax::kActionPress), AXError::success);
    EXPECT_NEAR(platform.clock.uptime() - sentAt, 0.05, 1e-9)
        << "the press waits for the application's answer";

    EXPECT_TRUE(desktop.window(front)->minimized);
    EXPECT_EQ(listed(windowlist::optionOnScreenOnly | windowlist::optionExcludeDesktopElements),
              (std::vector<WindowNumber>{back}));
    EXPECT_EQ(listed(windowlist::optionAll), (std::vector<WindowNumber>{back, front}))
        << "a minimized window stays in the full list, behind those on screen";
    EXPECT_TRUE(probe.received.empty()) << "notifications arrive on a later main-loop turn";

    platform.scheduler.advance(0.05);
    EXPECT_EQ(probe.names(), (Names{"AXWindowMiniaturized", "AXFocusedWindowChanged"}));
    EXPECT_EQ(probe.received[0].first, window);
    EXPECT_EQ(probe.received[1].first, desktop.windowElement(back)) << "focus passes to the remaining window";
    EXPECT_EQ(*ax.copyAttributeValue(app, ax::kFocusedWindow), AXValue(desktop.windowElement(back)));
}

TEST_F(SimDesktopAccessibility, HungApplicationAnswersCannotCompleteAtTheElementsTimeout) {
    desktop.setHung(notes, true);
    AXElement timed = app;
    ASSERT_EQ(timed.setMessagingTimeout(0.1f), AXError::success);

    double before = platform.clock.uptime();
    EXPECT_EQ(ax.copyAttributeValue(timed, ax::kWindows).error(), AXError::cannotComplete);
    EXPECT_NEAR(platform.clock.uptime() - before, 0.1, 1e-6);

    before = platform.clock.uptime();
    EXPECT_EQ(ax.copyAttributeValue(app, ax::kWindows).error(), AXError::cannotComplete);
    EXPECT_NEAR(platform.clock.uptime() - before, 6.0, 1e-6)
        << "without its own time-out the system default applies";

    EXPECT_EQ(ax.setAttributeValue(desktop.windowElement(front), ax::kMinimized, true),
              AXError::cannotComplete);
    EXPECT_FALSE(desktop.window(front)->minimized) << "a hung application acts on nothing";
    EXPECT_EQ(desktop.axMessages().front().timeout, 0.1f);

    desktop.setHung(notes, false);
    EXPECT_TRUE(ax.copyAttributeValue(timed, ax::kWindows).has_value());
}

TEST_F(SimDesktopAccessibility, SlowAnswerBeyondTheTimeoutFailsButWithinItSucceeds) {
    desktop.setLatency(notes, 0.3);
    AXElement element = desktop.windowElement(front);
    element.setMessagingTimeout(0.2f);
    EXPECT_EQ(ax.copyAttributeValue(element, ax::kTitle).error(), AXError::cannotComplete);
    element.setMessagingTimeout(0.5f);
    EXPECT_EQ(*ax.copyAttributeValue(element, ax::kTitle), AXValue("Front"));
    EXPECT_EQ(element.setMessagingTimeout(-1), AXError::illegalArgument);
}

TEST_F(SimDesktopAccessibility, ClosedWindowsElementsAnswerInvalidElementAndOnlyRegisteredPairsHearOfIt) {
    ObserverProbe probe(ax, notes);
    const AXElement closed = desktop.windowElement(front);
    const AXElement closeButton = desktop.buttonElement(front, SimDesktop::Button::close);
    ASSERT_EQ(probe.observer->addNotification(closed, ax::kUIElementDestroyed), AXError::success);

    EXPECT_EQ(ax.performAction(closeButton, ax::kActionPress), AXError::success);
    desktop.closeWindow(back);
    platform.scheduler.advance(1);

    EXPECT_EQ(probe.received,
              (std::vector<std::pair<AXElement, std::string>>{{closed, "AXUIElementDestroyed"}}))
        << "the back window's destruction was not registered for";
    EXPECT_EQ(ax.copyAttributeValue(closed, ax::kTitle).error(), AXError::invalidUIElement);
    EXPECT_EQ(ax.performAction(closeButton, ax::kActionPress), AXError::invalidUIElement);
    EXPECT_EQ(ax.windowNumber(closed).error(), AXError::invalidUIElement);
    EXPECT_EQ(probe.observer->addNotification(closed, ax::kTitleChanged), AXError::invalidUIElement);
    // Its registration was released with it, so long runs of opening and closing stay flat.
    EXPECT_EQ(probe.observer->removeNotification(closed, ax::kUIElementDestroyed),
              AXError::notificationNotRegistered);
    EXPECT_TRUE(axWindows(notes).empty());
    EXPECT_EQ(ax.copyAttributeValue(app, ax::kFocusedWindow).error(), AXError::noValue);
}

TEST_F(SimDesktopAccessibility, ScriptedFaultsApplyAsOftenAsAskedThenRealAnswersReturn) {
    desktop.addFault({.call = Call::copyAttributeValue,
                      .pid = notes,
                      .name = "AXWindows",
                      .error = AXError::cannotComplete,
                      .times = 1});
    desktop.addFault({.call = Call::copyAttributeValue,
                      .element = desktop.windowElement(front),
                      .name = "AXTitle",
                      .value = AXValue(42)});
    const auto faultID =
        desktop.addFault({.call = Call::performAction, .name = "AXRaise", .error = AXError::failure});

    EXPECT_EQ(ax.copyAttributeValue(app, ax::kWindows).error(), AXError::cannotComplete);
    EXPECT_EQ(axWindows(notes).size(), 2u) << "the error came once";
    EXPECT_EQ(*ax.copyAttributeValue(desktop.windowElement(front), ax::kTitle), AXValue(42))
        << "a wrong value type";
    EXPECT_EQ(*ax.copyAttributeValue(desktop.windowElement(back), ax::kTitle), AXValue("Back"));
    EXPECT_EQ(ax.performAction(desktop.windowElement(back), ax::kActionRaise), AXError::failure);
    EXPECT_EQ(ax.performAction(desktop.windowElement(back), ax::kActionRaise), AXError::failure);
    desktop.removeFault(faultID);
    EXPECT_EQ(ax.performAction(desktop.windowElement(back), ax::kActionRaise), AXError::success);
}

TEST_F(SimDesktopAccessibility, ScriptedLatencyAddsToTheApplicationsOwn) {
    desktop.addFault({.call = Call::copyAttributeValue, .name = "AXTitle", .latency = 0.2});
    const double before = platform.clock.uptime();
    EXPECT_TRUE(ax.copyAttributeValue(desktop.windowElement(front), ax::kTitle).has_value());
    EXPECT_NEAR(platform.clock.uptime() - before, 0.25, 1e-9);
}

TEST_F(SimDesktopAccessibility, SeveralAttributesInOneMessageWaitOnceAndKeepEachAnswerAndFault) {
    using Answers = std::vector<std::expected<AXValue, AXError>>;
    AXElement window = desktop.windowElement(front);
    window.setMessagingTimeout(0.5f);
    desktop.addFault({.call = Call::copyAttributeValue,
                      .element = window,
                      .name = "AXRole",
                      .error = AXError::failure,
                      .times = 1});
    desktop.addFault({.call = Call::copyAttributeValue, .name = "AXSubrole", .latency = 1.0});
    const std::string_view names[] = {ax::kTitle,    ax::kRole,   ax::kSubrole,
                                      ax::kDocument, "AXUnknown", ax::kMinimized};
    desktop.clearMessages();

    double before = platform.clock.uptime();
    EXPECT_EQ(ax.copyMultipleAttributeValues(window, names),
              (Answers{AXValue("Front"), std::unexpected(AXError::failure),
                       std::unexpected(AXError::cannotComplete), std::unexpected(AXError::noValue),
                       std::unexpected(AXError::attributeUnsupported), AXValue(false)}))
        << "each attribute's own answer, fault and time-out";
    EXPECT_NEAR(platform.clock.uptime() - before, 0.5, 1e-9) << "one wait, for the slowest answer";
    EXPECT_EQ(desktop.callCount(notes), 1u);
    EXPECT_EQ(desktop.messageCount(notes, Call::copyAttributeValue), 6u) << "each attribute is recorded";
    EXPECT_EQ(ax.copyMultipleAttributeValues(window, std::span(names).first(2)),
              (Answers{AXValue("Front"), AXValue("AXWindow")}))
        << "the fault came once";

    // What fails the whole message is every attribute's answer.
    const std::string_view two[] = {ax::kTitle, ax::kRole};
    desktop.setHung(notes, true);
    before = platform.clock.uptime();
    EXPECT_EQ(ax.copyMultipleAttributeValues(window, two),
              (Answers{std::unexpected(AXError::cannotComplete), std::unexpected(AXError::cannotComplete)}));
    EXPECT_NEAR(platform.clock.uptime() - before, 0.5, 1e-9) << "one time-out, not one per attribute";
    desktop.setHung(notes, false);
    desktop.closeWindow(front);
    EXPECT_EQ(
        ax.copyMultipleAttributeValues(window, two),
        (Answers{std::unexpected(AXError::invalidUIElement), std::unexpected(AXError::invalidUIElement)}));
    EXPECT_EQ(ax.copyMultipleAttributeValues(app, std::span<const std::string_view>{}), Answers{});
    EXPECT_EQ(desktop.callCount(notes), 4u) << "an empty read sends nothing";
}

TEST(SimDesktopMessages, ADesktopKeepsNoMessagesUntilAskedButCountsThemAll) {
    wrenfold::testing::TestPlatform platform;
    SimDesktop desktop(platform.clock, platform.scheduler);
    desktop.addDisplay({});
    const Pid notes = desktop.launchApplication({.bundleIdentifier = "com.example.notes"});
    const AXElement app = desktop.accessibility().createApplication(notes);
    const std::string_view names[] = {ax::kTitle, ax::kRole};
    for (int read = 0; read < 50; ++read)
        ASSERT_EQ(desktop.accessibility().copyMultipleAttributeValues(app, names).size(), 2u);
    EXPECT_TRUE(desktop.axMessages().empty()) << "a running desktop holds no history of its polls";
    EXPECT_EQ(desktop.callCount(notes), 50u);
    EXPECT_EQ(desktop.messageCount(notes, Call::copyAttributeValue, ax::kRole), 50u);

    desktop.keepMessages();
    ASSERT_EQ(desktop.accessibility().copyMultipleAttributeValues(app, names).size(), 2u);
    ASSERT_EQ(desktop.axMessages().size(), 2u) << "kept from the moment it was asked";
    EXPECT_EQ(desktop.axMessages().back().name, ax::kRole);
    EXPECT_EQ(desktop.callCount(notes), 51u);
}

TEST_F(SimDesktopAccessibility, AnswersWithoutWaitingUnlessAnAnswerOfTheProcessIsScriptedToWait) {
    const auto quick = launch("com.example.quick");
    const auto gone = quick + 1000;
    EXPECT_TRUE(ax.answersWithoutWaiting(quick));
    EXPECT_TRUE(ax.answersWithoutWaiting(gone)) << "refused at once";
    EXPECT_FALSE(ax.answersWithoutWaiting(notes)) << "its own latency";

    const auto fault = desktop.addFault({.call = Call::copyAttributeValue, .pid = quick, .latency = 0.2});
    EXPECT_FALSE(ax.answersWithoutWaiting(quick));
    desktop.removeFault(fault);
    desktop.addFault({.call = Call::copyAttributeValue, .pid = notes, .error = AXError::failure});
    EXPECT_TRUE(ax.answersWithoutWaiting(quick)) << "another process's fault, without latency";
    const auto everyProcess =
        desktop.addFault({.call = Call::copyAttributeValue, .name = "AXTitle", .latency = 0.2});
    EXPECT_FALSE(ax.answersWithoutWaiting(quick)) << "a fault of every process";
    desktop.removeFault(everyProcess);

    desktop.setHung(quick, true);
    EXPECT_FALSE(ax.answersWithoutWaiting(quick));
}

TEST_F(SimDesktopAccessibility, WindowNumberFunctionMayBeAbsent) {
    const AXElement window = desktop.windowElement(front);
    EXPECT_EQ(ax.windowNumber(window), front);
    EXPECT_EQ(ax.windowNumber(app).error(), AXError::illegalArgument);

    desktop.setWindowNumberFunctionAvailable(false);
    desktop.clearMessages();
    EXPECT_FALSE(ax.hasWindowNumberFunction());
    EXPECT_EQ(ax.windowNumber(window).error(), AXError::notImplemented);
    EXPECT_EQ(desktop.messageCount(notes), 0u) << "an absent function sends nothing";
    EXPECT_EQ(ax.copyAttributeValue(window, ax::kWindowNumber).error(), AXError::attributeUnsupported);
}

TEST_F(SimDesktopAccessibility, WindowAttributesHaveTheirPlatformTypes) {
    SimDesktop::WindowSpec desc;
    desc.owner = notes;
    desc.subrole.reset();
    desc.hasMinimizeButton = false;
    desc.document = "file:///Users/me/Notes/";
    const AXElement bare = desktop.windowElement(desktop.openWindow(desc));
    const AXElement titled = desktop.windowElement(front);

    struct Case {
        AXElement element;
        std::string_view attribute;
        std::expected<AXValue, AXError> expected;
    };
    const std::vector<Case> cases = {
        {titled, ax::kRole, AXValue("AXWindow")},
        {titled, ax::kSubrole, AXValue("AXStandardWindow")},
        {titled, ax::kTitle, AXValue("Front")},
        {titled, ax::kPosition, AXValue(Point{100, 100})},
        {titled, ax::kSize, AXValue(Size{800, 600})},
        {titled, ax::kMinimized, AXValue(false)},
        {titled, ax::kParent, AXValue(app)},
        {bare, ax::kTitle, std::unexpected(AXError::noValue)},
        {bare, ax::kSubrole, std::unexpected(AXError::noValue)},
        {bare, ax::kMinimizeButton, std::unexpected(AXError::noValue)},
        {bare, ax::kDocument, AXValue("file:///Users/me/Notes/")},
        {bare, ax::kMain, AXValue(true)},
        {titled, ax::kMain, AXValue(false)},
        {titled, "AXNoSuchThing", std::unexpected(AXError::attributeUnsupported)},
        {app, ax::kRole, AXValue("AXApplication")},
        {app, ax::kTitle, AXValue("notes")},
        {app, ax::kFocusedWindow, AXValue(bare)},
        {app, ax::kFrontmost, AXValue(false)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ax.copyAttributeValue(c.element, c.attribute), c.expected) << c.attribute;
    }
    EXPECT_EQ(axWindows(notes), (std::vector<AXElement>{bare, titled, desktop.windowElement(back)}))
        << "front to back, each read equal to the last";
}

TEST_F(SimDesktopAccessibility, FrameWritesAreClampedDriftOrAreRefused) {
    SimDesktop::WindowSpec desc;
    desc.owner = notes;
    desc.minimumSize = Size{400, 300};
    desc.positionDrift = Point{0, 22};
    const WindowNumber clamped = desktop.openWindow(desc);
    const AXElement element = desktop.windowElement(clamped);

    EXPECT_EQ(ax.setAttributeValue(element, ax::kPosition, Point{10, 40}), AXError::success);
    EXPECT_EQ(ax.setAttributeValue(element, ax::kSize, Size{200, 500}), AXError::success);
    EXPECT_EQ(desktop.window(clamped)->frame, Rect(10, 62, 400, 500));
    EXPECT_EQ(ax.setAttributeValue(element, ax::kPosition, Size{1, 1}), AXError::illegalArgument);

    desc.movable = false;
    desc.minimizedSettable = false;
    const AXElement fixed = desktop.windowElement(desktop.openWindow(desc));
    EXPECT_EQ(ax.isAttributeSettable(fixed, ax::kPosition), false);
    EXPECT_EQ(ax.isAttributeSettable(fixed, ax::kSize), true);
    EXPECT_EQ(ax.isAttributeSettable(fixed, ax::kTitle), false);
    EXPECT_EQ(ax.isAttributeSettable(fixed, "AXNoSuchThing").error(), AXError::attributeUnsupported);
    EXPECT_EQ(ax.setAttributeValue(fixed, ax::kPosition, Point{0, 0}), AXError::attributeUnsupported);
    EXPECT_EQ(ax.setAttributeValue(fixed, ax::kMinimized, true), AXError::attributeUnsupported);
}

TEST_F(SimDesktopAccessibility, RaiseBringsTheWindowForwardAndFocusesIt) {
    ObserverProbe probe(ax, notes);
    ASSERT_EQ(probe.observer->addNotification(app, ax::kFocusedWindowChanged), AXError::success);
    EXPECT_EQ(ax.performAction(desktop.windowElement(back), ax::kActionRaise), AXError::success);
    EXPECT_EQ(desktop.windowOrder(), (std::vector<WindowNumber>{back, front}));
    EXPECT_TRUE(desktop.window(back)->focused);
    platform.scheduler.advance(1);
    EXPECT_EQ(probe.received, (std::vector<std::pair<AXElement, std::string>>{
                                  {desktop.windowElement(back), "AXFocusedWindowChanged"}}));
    EXPECT_EQ(ax.performAction(app, ax::kActionRaise), AXError::actionUnsupported);
}

TEST_F(SimDesktopAccessibility, ObserverRegistrationsAnswerAsThePlatformDoes) {
    ObserverProbe probe(ax, notes);
    auto& observer = *probe.observer;
    const AXElement window = desktop.windowElement(front);
    const Pid other = launch("com.example.other");

    EXPECT_EQ(observer.addNotification(app, ax::kWindowCreated), AXError::success);
    EXPECT_EQ(observer.addNotification(app, ax::kWindowCreated), AXError::notificationAlreadyRegistered);
    EXPECT_EQ(observer.addNotification(app, ax::kWindowMiniaturized), AXError::notificationUnsupported);
    EXPECT_EQ(observer.addNotification(window, ax::kWindowCreated), AXError::notificationUnsupported);
    EXPECT_EQ(observer.addNotification(ax.createApplication(other), ax::kWindowCreated),
              AXError::illegalArgument);
    EXPECT_EQ(observer.removeNotification(window, ax::kTitleChanged), AXError::notificationNotRegistered);

    desktop.addFault({.call = Call::addNotification,
                      .name = "AXTitleChanged",
                      .error = AXError::cannotComplete,
                      .latency = 0.5,
                      .times = 1});
    AXElement timed = window;
    timed.setMessagingTimeout(0.1f);
    const double before = platform.clock.uptime();
    EXPECT_EQ(observer.addNotification(timed, ax::kTitleChanged), AXError::cannotComplete);
    EXPECT_NEAR(platform.clock.uptime() - before, 0.1, 1e-6) << "a slow registration waits out the time-out";
    EXPECT_EQ(observer.addNotification(window, ax::kTitleChanged), AXError::success);
    EXPECT_EQ(desktop.messageCount(notes, Call::addNotification), 6u);
    EXPECT_EQ(desktop.messageCount(notes, Call::addNotification, "AXTitleChanged"), 2u);
}

// The log keeps each message's name as an index into the names sent: counts by process, call and name, and
// the messages as sent, come back as they went in, for names long and short, two processes and an unnamed
// call.
TEST_F(SimDesktopAccessibility, MessagesAreCountedAndLoggedByProcessCallAndName) {
    const Pid other = launch("com.example.other");
    const AXElement otherApp = ax.createApplication(other);
    const AXElement window = desktop.windowElement(front);
    desktop.clearMessages();
    ObserverProbe probe(ax, notes); // createObserver: a message without a name
    ASSERT_TRUE(ax.copyAttributeValue(window, ax::kTitle));
    ASSERT_TRUE(ax.copyAttributeValue(window, ax::kTitle));
    ASSERT_TRUE(ax.copyAttributeValue(app, ax::kFocusedWindow));
    ASSERT_TRUE(ax.copyAttributeValue(otherApp, ax::kTitle));
    ASSERT_EQ(probe.observer->addNotification(app, ax::kFocusedWindowChanged), AXError::success);

    const struct {
        Pid pid;
        Call call;
        std::string_view name;
        std::size_t count;
    } counts[] = {
        {notes, Call::copyAttributeValue, "", 3},
        {notes, Call::copyAttributeValue, "AXTitle", 2},
        {notes, Call::copyAttributeValue, "AXFocusedWindow", 1},
        {notes, Call::copyAttributeValue, "AXNeverSent", 0},
        {notes, Call::addNotification, "AXFocusedWindowChanged", 1},
        {notes, Call::addNotification, "AXTitle", 0},
        {notes, Call::createObserver, "", 1},
        {other, Call::copyAttributeValue, "AXTitle", 1},
        {other, Call::copyAttributeValue, "AXFocusedWindow", 0},
        {other, Call::createObserver, "", 0},
    };
    for (const auto& c : counts)
        EXPECT_EQ(desktop.messageCount(c.pid, c.call, c.name), c.count) << c.pid << " " << c.name;
    EXPECT_EQ(desktop.messageCount(notes), 5u);
    EXPECT_EQ(desktop.messageCount(other), 1u);

    Names sent;
    for (const auto& message : desktop.axMessages())
        sent.push_back(message.name);
    EXPECT_EQ(sent,
              (Names{"", "AXTitle", "AXTitle", "AXFocusedWindow", "AXTitle", "AXFocusedWindowChanged"}));
    EXPECT_EQ(desktop.axMessages().back().pid, notes);
    EXPECT_EQ(desktop.axMessages().back().call, Call::addNotification);

    desktop.clearMessages();
    EXPECT_EQ(desktop.messageCount(notes, Call::copyAttributeValue, "AXTitle"), 0u);
    ASSERT_TRUE(ax.copyAttributeValue(window, ax::kTitle));
    EXPECT_EQ(desktop.messageCount(notes, Call::copyAttributeValue, "AXTitle"), 1u) << "counted afresh";
    EXPECT_EQ(desktop.axMessages().size(), 1u);
}

// An element's registrations are kept together; each notification still comes and goes on its own, for that
// element only.
TEST_F(SimDesktopAccessibility, AnElementsNotificationsAreRegisteredAndRemovedOneByOne) {
    ObserverProbe probe(ax, notes);
    auto& observer = *probe.observer;
    const AXElement window = desktop.windowElement(front);
    for (const std::string_view name : {ax::kTitleChanged, ax::kWindowMoved, ax::kWindowMiniaturized})
        EXPECT_EQ(observer.addNotification(window, name), AXError::success) << name;
    EXPECT_EQ(observer.addNotification(desktop.windowElement(back), ax::kWindowMoved), AXError::success);
    EXPECT_EQ(observer.addNotification(window, ax::kWindowMoved), AXError::notificationAlreadyRegistered);
    EXPECT_EQ(observer.removeNotification(window, ax::kWindowMoved), AXError::success);
    EXPECT_EQ(observer.removeNotification(window, ax::kWindowMoved), AXError::notificationNotRegistered);
    EXPECT_EQ(observer.removeNotification(window, ax::kWindowResized), AXError::notificationNotRegistered);

    desktop.setTitle(front, "Renamed");
    desktop.setFrame(front, {10, 10, 400, 300});
    desktop.setFrame(back, {20, 20, 400, 300});
    desktop.setMinimized(front, true);
    platform.scheduler.advance(1);
    EXPECT_EQ(probe.received,
              (std::vector<std::pair<AXElement, std::string>>{{window, "AXTitleChanged"},
                                                              {desktop.windowElement(back), "AXWindowMoved"},
                                                              {window, "AXWindowMiniaturized"}}));

    // Its last notification gone, the element registers afresh.
    EXPECT_EQ(observer.removeNotification(window, ax::kTitleChanged), AXError::success);
    EXPECT_EQ(observer.removeNotification(window, ax::kWindowMiniaturized), AXError::success);
    EXPECT_EQ(observer.removeNotification(window, ax::kTitleChanged), AXError::notificationNotRegistered);
    EXPECT_EQ(observer.addNotification(window, ax::kTitleChanged), AXError::success);
}

TEST_F(SimDesktopAccessibility, NotificationsCanBeDroppedAndNeverReachAnObserverThatIsGone) {
    ObserverProbe probe(ax, notes);
    ASSERT_EQ(probe.observer->addNotification(desktop.windowElement(front), ax::kTitleChanged),
              AXError::success);
    ASSERT_EQ(probe.observer->addNotification(app, ax::kWindowCreated), AXError::success);
    desktop.dropNotifications({.pid = notes, .notification = "AXTitleChanged", .times = 1});

    desktop.setTitle(front, "Renamed once");
    desktop.setTitle(front, "Renamed twice");
    platform.scheduler.advance(1);
    EXPECT_EQ(probe.names(), (Names{"AXTitleChanged"}));

    open(notes, "Third");
    probe.observer.reset();
    platform.scheduler.advance(1);
    EXPECT_EQ(probe.names(), (Names{"AXTitleChanged"}))
        << "the creation was on its way when the observer went";
}

TEST_F(SimDesktopAccessibility, UntrustedProcessIsRefusedAndPromptsAreCounted) {
    EXPECT_TRUE(ax.isProcessTrustedWithOptions(true));
    EXPECT_EQ(desktop.trustPromptCount(), 0u) << "a trusted process is never prompted";

    desktop.setTrusted(false);
    EXPECT_FALSE(ax.isProcessTrusted());
    EXPECT_FALSE(ax.isProcessTrustedWithOptions(false));
    EXPECT_FALSE(ax.isProcessTrustedWithOptions(true));
    EXPECT_EQ(desktop.trustPromptCount(), 1u);
    EXPECT_EQ(ax.copyAttributeValue(app, ax::kWindows).error(), AXError::apiDisabled);
    EXPECT_EQ(ax.createObserver(notes, {}).error(), AXError::apiDisabled);
}

TEST_F(SimDesktopAccessibility, MessagesToAProcessWithoutAnApplicationCannotComplete) {
    const Pid daemon = desktop.startProcess();
    EXPECT_EQ(ax.copyAttributeValue(ax.createApplication(daemon), ax::kWindows).error(),
              AXError::cannotComplete);
    desktop.quitApplication(notes);
    EXPECT_EQ(ax.copyAttributeValue(app, ax::kWindows).error(), AXError::cannotComplete);
}

TEST_F(SimDesktopAccessibility, WritesActOnTheWorld) {
    const AXElement window = desktop.windowElement(back);
    EXPECT_EQ(ax.setAttributeValue(window, ax::kMinimized, true), AXError::success);
    EXPECT_TRUE(desktop.window(back)->minimized);
    EXPECT_EQ(ax.setAttributeValue(window, ax::kMinimized, false), AXError::success);
    EXPECT_EQ(desktop.windowOrder().front(), back) << "restoring brings the window forward";

    EXPECT_EQ(ax.setAttributeValue(desktop.windowElement(front), ax::kMain, true), AXError::success);
    EXPECT_TRUE(desktop.window(front)->focused);

    EXPECT_EQ(ax.setAttributeValue(app, ax::kFrontmost, true), AXError::success);
    EXPECT_EQ(workspace.frontmostApplication()->pid, notes);
    EXPECT_EQ(*ax.copyAttributeValue(desktop.windowElement(front), ax::kFocused), AXValue(true));
    EXPECT_EQ(ax.setAttributeValue(app, ax::kHidden, true), AXError::success);
    EXPECT_TRUE(workspace.runningApplication(notes)->isHidden);
}

TEST_F(SimDesktopAccessibility, ReadsFromAnotherThreadSeeAConsistentWorldWhileItChanges) {
    std::atomic<bool> done{false};
    std::atomic<int> unexpected{0};
    std::thread reader([&] {
        while (!done) {
            const auto windows = ax.copyAttributeValue(app, ax::kWindows);
            if (!windows || !windows->elementList())
                ++unexpected;
            for (const auto& window : windows ? windows->elementList().value_or(std::vector<AXElement>{})
                                              : std::vector<AXElement>{}) {
                const auto title = ax.copyAttributeValue(window, ax::kTitle);
                if (!title && title.error() != AXError::invalidUIElement)
                    ++unexpected;
            }
            if (!server.copyWindowInfo(windowlist::optionAll, 0))
                ++unexpected;
        }
    });
    for (int i = 0; i < 200; ++i) {
        const WindowNumber window = open(notes, "Window " + std::to_string(i));
        desktop.setTitle(window, "Renamed");
        desktop.closeWindow(window);
    }
    done = true;
    reader.join();
    EXPECT_EQ(unexpected, 0);
    EXPECT_EQ(axWindows(notes).size(), 2u);
}

} // namespace

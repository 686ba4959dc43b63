#include "AccessibilityTestDesktop.h"
#include "support/ForwardingAccessibility.h"

#include <functional>
#include <memory>
#include <span>

using namespace wrenfold;
using namespace wrenfold::platform;
using wrenfold::testing::AccessibilityTest;

namespace {

struct AXWindowReaderTest : AccessibilityTest {
    Pid mail = launch("com.example.mail");
};

TEST_F(AXWindowReaderTest, ReadsEveryWindowWithTitleValueUnreadAndEmpty) {
    const WindowNumber untitled = open(mail, std::nullopt, Rect(10, 20, 300, 200));
    const WindowNumber unreadable = open(mail, "Drafts");
    const WindowNumber titled = open(mail, "  Inbox \n", Rect(50, 60, 700, 500));
    desktop.setMinimized(untitled, true);
    failRead("AXTitle", AXError::cannotComplete, -1, desktop.windowElement(unreadable));

    const auto read = reader.readWindows(mail, std::nullopt);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 3u);
    // The application lists its windows front to back; a minimized one still belongs to it.
    std::map<WindowNumber, AXWindowSnapshot> byNumber;
    for (const auto& snapshot : *read)
        byNumber.emplace(snapshot.windowNumber.value(), snapshot);

    const auto& inbox = byNumber.at(titled);
    EXPECT_EQ(inbox.titleRead, AXWindowTitleRead::value("Inbox"));
    EXPECT_EQ(inbox.bounds, Rect(50, 60, 700, 500));
    EXPECT_EQ(inbox.role, "AXWindow");
    EXPECT_EQ(inbox.subrole, "AXStandardWindow");
    EXPECT_TRUE(inbox.isFocusedWindow);
    EXPECT_EQ(inbox.isMinimizedRead, false);
    EXPECT_EQ(inbox.element, desktop.windowElement(titled));
    EXPECT_EQ(inbox.pid, mail);

    EXPECT_EQ(byNumber.at(unreadable).titleRead, AXWindowTitleRead::unread(AXError::cannotComplete));
    EXPECT_FALSE(byNumber.at(unreadable).isFocusedWindow);
    EXPECT_EQ(byNumber.at(untitled).titleRead, AXWindowTitleRead::empty());
    EXPECT_TRUE(byNumber.at(untitled).isMinimized);
    EXPECT_EQ(reads(mail, "AXTitle"), 2u + 1u + 1u) << "the unread title was tried twice without a time-out";
}

TEST_F(AXWindowReaderTest, WindowListCannotCompleteIsRetriedOnceOnlyWithoutATimeout) {
    open(mail, "Inbox");
    failRead("AXWindows", AXError::cannotComplete, 1);
    EXPECT_TRUE(reader.readWindows(mail, std::nullopt).has_value()) << "second attempt answers";

    failRead("AXWindows", AXError::cannotComplete, 1);
    EXPECT_EQ(reader.readWindows(mail, 0.5), std::unexpected(AXError::cannotComplete))
        << "one attempt when timed";

    const auto both = failRead("AXWindows", AXError::cannotComplete, 2);
    desktop.clearMessages();
    EXPECT_EQ(reader.readWindows(mail, std::nullopt), std::unexpected(AXError::cannotComplete));
    EXPECT_EQ(reads(mail, "AXWindows"), 2u);
    desktop.removeFault(both);

    failRead("AXWindows", AXError::apiDisabled, 1);
    desktop.clearMessages();
    EXPECT_EQ(reader.readWindows(mail, std::nullopt), std::unexpected(AXError::apiDisabled));
    EXPECT_EQ(reads(mail, "AXWindows"), 1u) << "no other error is retried";
}

TEST_F(AXWindowReaderTest, WindowListWithoutAListIsUnreadWithCodeZero) {
    answerRead("AXWindows", AXValue());
    EXPECT_EQ(reader.readWindows(mail, std::nullopt), std::unexpected(AXError::success));
    EXPECT_EQ(reader.readWindows(launch("com.example.empty"), std::nullopt),
              std::unexpected(AXError::success));
}

TEST_F(AXWindowReaderTest, ApplicationWithoutWindowsReadsEmpty) {
    const auto read = reader.readWindows(mail, std::nullopt);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->empty());
}

TEST_F(AXWindowReaderTest, HungApplicationAnswersAtTheTimeOut) {
    open(mail, "Inbox");
    desktop.setHung(mail, true);
    const double before = platform.clock.uptime();
    EXPECT_EQ(reader.readWindows(mail, 0.1), std::unexpected(AXError::cannotComplete));
    EXPECT_NEAR(platform.clock.uptime() - before, 0.1, 1e-6) << "one message, bounded by the time-out";
    ASSERT_FALSE(desktop.axMessages().empty());
    EXPECT_FLOAT_EQ(desktop.axMessages().back().timeout, 0.1f);
}

TEST_F(AXWindowReaderTest, TimedReadSetsTheTimeOutOnEveryWindowMessage) {
    const WindowNumber inbox = open(mail, "Inbox");
    desktop.clearMessages();
    ASSERT_TRUE(reader.readWindows(mail, 0.25).has_value());
    for (const auto& message : desktop.axMessages()) {
        if (message.element == desktop.windowElement(inbox)) {
            EXPECT_FLOAT_EQ(message.timeout, 0.25f) << message.name;
        }
    }
}

TEST_F(AXWindowReaderTest, OddTitlesFramesAndFocus) {
    const WindowNumber window = open(mail, "Inbox");
    const AXElement element = desktop.windowElement(window);
    const auto only = [&] { return reader.readWindows(mail, std::nullopt).value().at(0); };

    auto fault = answerRead("AXTitle", AXValue(5), element);
    EXPECT_EQ(only().titleRead, AXWindowTitleRead::unread(AXError::failure)) << "a number is no title";
    desktop.removeFault(fault);
    for (const auto error : {AXError::noValue, AXError::attributeUnsupported}) {
        fault = failRead("AXTitle", error, -1, element);
        EXPECT_EQ(only().titleRead, AXWindowTitleRead::empty());
        desktop.removeFault(fault);
    }
    fault = answerRead("AXTitle", AXValue(" \t\n"), element);
    EXPECT_EQ(only().titleRead, AXWindowTitleRead::empty());
    desktop.removeFault(fault);

    fault = failRead("AXSize", AXError::noValue, -1, element);
    EXPECT_EQ(only().bounds, std::nullopt);
    desktop.removeFault(fault);
    fault = answerRead("AXPosition", AXValue(Size{1, 2}), element);
    EXPECT_EQ(only().bounds, std::nullopt) << "a position stored as a size";
    desktop.removeFault(fault);

    fault = failRead("AXMinimized", AXError::noValue, -1, element);
    EXPECT_EQ(only().isMinimizedRead, std::nullopt);
    EXPECT_FALSE(only().isMinimized);
    desktop.removeFault(fault);

    EXPECT_TRUE(only().isFocusedWindow);
    answerRead("AXFocusedWindow", AXValue("not an element"));
    EXPECT_FALSE(only().isFocusedWindow);
}

TEST_F(AXWindowReaderTest, WindowNumberThroughThePrivateFunctionOrTheFallbackAttributes) {
    const WindowNumber window = open(mail, "Inbox");
    const AXElement element = desktop.windowElement(window);
    EXPECT_EQ(reader.windowID(element, 2), window);
    EXPECT_EQ(reads(mail, "AXWindowID"), 0u) << "the private route answers alone";

    desktop.setWindowNumberFunctionAvailable(false);
    EXPECT_EQ(reader.privateWindowID(element), std::nullopt);
    EXPECT_EQ(reader.windowID(element, 2), std::nullopt) << "neither fallback attribute is offered";
    answerRead("AXWindowNumber", AXValue(" 4242 "), element);
    EXPECT_EQ(reader.windowID(element, 2), 4242u);
    EXPECT_EQ(reader.windowID(element, 0), std::nullopt) << "no attempts, no attributes";

    // A private answer of 0 leads to the fallback attributes.
    desktop.setWindowNumberFunctionAvailable(true);
    SimDesktop::AXFault zero;
    zero.call = AXCall::windowNumber;
    zero.value = AXValue(0);
    desktop.addFault(zero);
    EXPECT_EQ(reader.privateWindowID(element), std::nullopt);
    EXPECT_EQ(reader.windowID(element, 1), 4242u);
}

TEST(AXWindowReader, WindowNumberFromAttributeValue) {
    const std::pair<AXValue, std::optional<std::uint32_t>> cases[] = {
        {AXValue(7), 7u},
        {AXValue(7.0), 7u},
        {AXValue(0), std::nullopt},
        {AXValue(-3), std::nullopt},
        {AXValue(" 42\n"), 42u},
        {AXValue("+42"), 42u},
        {AXValue("-42"), std::nullopt},
        {AXValue("0"), std::nullopt},
        {AXValue("4294967295"), 4294967295u},
        {AXValue("4294967296"), std::nullopt},
        {AXValue("4 2"), std::nullopt},
        {AXValue("0x2A"), std::nullopt},
        {AXValue("  "), std::nullopt},
        {AXValue(Point{1, 2}), std::nullopt},
        {AXValue(), std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(AXWindowReader::windowNumber(value), expected)
            << (value.string() ? *value.string() : "number");
    }
}

TEST_F(AXWindowReaderTest, CopyAttributeRetriesOnlyCannotComplete) {
    const AXElement app = ax.createApplication(mail);
    EXPECT_EQ(reader.copyAttribute("AXTitle", app, 0), std::nullopt);
    EXPECT_EQ(desktop.messageCount(mail), 0u) << "no attempts sends nothing";

    failRead("AXTitle", AXError::cannotComplete, 2);
    EXPECT_EQ(reader.copyAttribute("AXTitle", app, 2), std::nullopt);
    EXPECT_EQ(reader.copyAttribute("AXTitle", app, 2), AXValue("mail")) << "the faults are used up";
    EXPECT_EQ(reads(mail, "AXTitle"), 3u);
    EXPECT_EQ(reader.copyTrimmedString("AXRole", app, 1), "AXApplication");
}

// The platform's Accessibility asked one attribute per message, as the reads were made before several could
// be asked at once: what a read learns must not depend on how its attributes are sent.
class OneMessagePerAttribute final : public wrenfold::testing::ForwardingAccessibility {
public:
    using ForwardingAccessibility::ForwardingAccessibility;

    std::vector<std::expected<AXValue, AXError>>
    copyMultipleAttributeValues(const AXElement& element,
                                std::span<const std::string_view> attributes) override {
        std::vector<std::expected<AXValue, AXError>> answers;
        for (const auto attribute : attributes)
            answers.push_back(inner_.copyAttributeValue(element, attribute));
        return answers;
    }
};

TEST_F(AXWindowReaderTest, EachWindowIsOneMessageAndLearnsWhatOneMessagePerAttributeLearns) {
    const WindowNumber drafts = open(mail, "Drafts", Rect(10, 20, 300, 200));
    const WindowNumber inboxNumber = open(mail, "Inbox", Rect(50, 60, 700, 500));
    const AXElement inbox = desktop.windowElement(inboxNumber);
    const AXElement draftsElement = desktop.windowElement(drafts);
    OneMessagePerAttribute oneByOne(ax);
    const AXWindowReader oneByOneReader(oneByOne, platform.clock);
    using Faults = std::vector<SimDesktop::FaultID>;

    struct Case {
        std::string name;
        std::optional<TimeInterval> timeout;
        std::function<Faults()> script;
        // What the read learns: the read without faults, changed so; or the error that ends it.
        std::function<void(std::vector<AXWindowSnapshot>&)> learned;
        std::optional<AXError> error;
        std::size_t calls; // the application and its list, then each window's number and its record
    };
    const std::vector<Case> cases = {
        {"nothing fails", std::nullopt, [] { return Faults{}; }, [](auto&) {}, {}, 5},
        {"one attribute fails",
         std::nullopt,
         [&] { return Faults{failRead("AXTitle", AXError::failure, -1, inbox)}; },
         [](auto& read) { read[0].titleRead = AXWindowTitleRead::unread(AXError::failure); },
         {},
         5},
        {"unsupported attributes",
         std::nullopt,
         [&] {
             return Faults{failRead("AXTitle", AXError::attributeUnsupported, -1, inbox),
                           failRead("AXPosition", AXError::attributeUnsupported, -1, draftsElement)};
         },
         [](auto& read) {
             read[0].titleRead = AXWindowTitleRead::empty();
             read[1].bounds = std::nullopt;
         },
         {},
         5},
        {"no value",
         std::nullopt,
         [&] {
             return Faults{failRead("AXRole", AXError::noValue, -1, inbox),
                           failRead("AXMinimized", AXError::noValue, -1, inbox)};
         },
         [](auto& read) {
             read[0].role = std::nullopt;
             read[0].isMinimizedRead = std::nullopt;
         },
         {},
         5},
        {"the element is gone",
         std::nullopt,
         [&] {
             return Faults{
                 desktop.addFault({.call = AXCall::copyAttributeValue,
                                   .element = inbox,
                                   .error = AXError::invalidUIElement}),
                 desktop.addFault(
                     {.call = AXCall::windowNumber, .element = inbox, .error = AXError::invalidUIElement})};
         },
         [](auto& read) {
             read[0].windowNumber = std::nullopt;
             read[0].titleRead = AXWindowTitleRead::unread(AXError::invalidUIElement);
             read[0].bounds = std::nullopt;
             read[0].role = read[0].subrole = std::nullopt;
             read[0].isMinimizedRead = std::nullopt;
         },
         {},
         5},
        {"cannot complete once, asked again",
         std::nullopt,
         [&] { return Faults{failRead("AXTitle", AXError::cannotComplete, 1, inbox)}; },
         [](auto&) {},
         {},
         6},
        {"cannot complete twice",
         std::nullopt,
         [&] { return Faults{failRead("AXSubrole", AXError::cannotComplete, -1, inbox)}; },
         [](auto& read) { read[0].subrole = std::nullopt; },
         {},
         6},
        {"one answer after the time-out",
         0.5,
         [&] {
             return Faults{desktop.addFault(
                 {.call = AXCall::copyAttributeValue, .element = inbox, .name = "AXTitle", .latency = 1.0})};
         },
         [](auto& read) { read[0].titleRead = AXWindowTitleRead::unread(AXError::cannotComplete); },
         {},
         5},
        {"the list cannot complete",
         0.5,
         [&] { return Faults{failRead("AXWindows", AXError::cannotComplete)}; },
         {},
         AXError::cannotComplete,
         1},
        {"the list is refused",
         std::nullopt,
         [&] { return Faults{failRead("AXWindows", AXError::apiDisabled)}; },
         {},
         AXError::apiDisabled,
         1},
        {"no focused window",
         std::nullopt,
         [&] { return Faults{failRead("AXFocusedWindow", AXError::attributeUnsupported)}; },
         [](auto& read) { read[0].isFocusedWindow = false; },
         {},
         5},
        {"the focused window cannot complete",
         std::nullopt,
         [&] { return Faults{failRead("AXFocusedWindow", AXError::cannotComplete)}; },
         [](auto& read) { read[0].isFocusedWindow = false; },
         {},
         6},
        {"numbers from the attributes",
         std::nullopt,
         [&] {
             desktop.setWindowNumberFunctionAvailable(false);
             return Faults{answerRead("AXWindowID", AXValue("77"), inbox)};
         },
         [](auto& read) {
             read[0].windowNumber = 77u;
             read[1].windowNumber = std::nullopt;
         },
         {},
         3},
    };

    for (const auto& c : cases) {
        const auto withoutFaults = reader.readWindows(mail, c.timeout);
        ASSERT_TRUE(withoutFaults.has_value()) << c.name;
        ASSERT_EQ(withoutFaults->size(), 2u);
        ASSERT_EQ(withoutFaults->front().element, inbox);
        AXWindowReadResult expected = std::unexpected(c.error.value_or(AXError::success));
        if (!c.error) {
            expected = *withoutFaults;
            c.learned(*expected);
        }
        const auto readWith = [&](const AXWindowReader& with) {
            const Faults faults = c.script();
            const std::size_t before = desktop.callCount(mail);
            auto read = with.readWindows(mail, c.timeout);
            for (const auto fault : faults)
                desktop.removeFault(fault);
            desktop.setWindowNumberFunctionAvailable(true);
            return std::pair(std::move(read), desktop.callCount(mail) - before);
        };
        const auto [before, oldCalls] = readWith(oneByOneReader);
        const auto [now, calls] = readWith(reader);
        EXPECT_EQ(before, expected) << c.name;
        EXPECT_EQ(now, expected) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
        if (!c.error) {
            EXPECT_LT(calls, oldCalls) << c.name; // 16 for the two windows without faults
        }
    }
}

} // namespace

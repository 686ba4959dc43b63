#include "AccessibilityTestDesktop.h"

#include "accessibility/AXWindowFrameWriter.h"

#include <cmath>
#include <limits>

using namespace wrenfold;
using namespace wrenfold::platform;
using wrenfold::testing::AccessibilityTest;
using Failure = AXWindowFrameWriteFailure;
using Attribute = AXWindowFrameAttribute;

namespace {

const Rect kStart(100, 100, 800, 600);

struct AXWindowFrameWriterTest : AccessibilityTest {
    Pid mail = launch("com.example.mail");

    WindowNumber openWindow(auto configure) {
        SimDesktop::WindowSpec desc;
        desc.owner = mail;
        desc.title = "Inbox";
        desc.frame = kStart;
        configure(desc);
        return desktop.openWindow(desc);
    }
    AXElement element(WindowNumber number) { return desktop.windowElement(number); }
    std::size_t calls(AXCall call, std::string_view name = {}) {
        return desktop.messageCount(mail, call, name);
    }
};

TEST_F(AXWindowFrameWriterTest, MovesAndResizesOnlyWhatDiffers) {
    const WindowNumber window = openWindow([](auto&) {});
    EXPECT_EQ(writeAXWindowFrame(reader, element(window), kStart.offsetBy(5, 0), std::nullopt, 8), kStart)
        << "within tolerance: nothing written";
    EXPECT_EQ(calls(AXCall::isAttributeSettable), 0u);
    EXPECT_EQ(calls(AXCall::setAttributeValue), 0u);

    const Rect moved(300, 200, 800, 600);
    EXPECT_EQ(writeAXWindowFrame(reader, element(window), moved, std::nullopt, 2), moved);
    EXPECT_EQ(calls(AXCall::isAttributeSettable, "AXSize"), 0u) << "a pure move asks only about the position";
    EXPECT_EQ(calls(AXCall::setAttributeValue, "AXSize"), 0u);
    EXPECT_EQ(calls(AXCall::setAttributeValue, "AXPosition"), 1u);

    EXPECT_EQ(writeAXWindowSize(reader, element(window), std::nullopt, 500, 400, 2),
              Rect(300, 200, 500, 400));
    EXPECT_EQ(calls(AXCall::isAttributeSettable, "AXPosition"), 1u)
        << "a pure resize asks only about the size";
    EXPECT_EQ(desktop.window(window)->frame, Rect(300, 200, 500, 400));
}

TEST_F(AXWindowFrameWriterTest, RefusesWhatCannotBeWritten) {
    const WindowNumber fixedSize = openWindow([](auto& desc) { desc.resizable = false; });
    EXPECT_EQ(writeAXWindowFrame(reader, element(fixedSize), Rect(0, 0, 400, 300), std::nullopt, 2),
              std::unexpected(Failure::attributeNotSettable(Attribute::size)))
        << "even though the position could move";
    EXPECT_EQ(desktop.window(fixedSize)->frame, kStart);

    SimDesktop::AXFault refused;
    refused.call = AXCall::setAttributeValue;
    refused.name = "AXPosition";
    refused.error = AXError::cannotComplete;
    desktop.addFault(refused);
    const WindowNumber stuck = openWindow([](auto&) {});
    EXPECT_EQ(writeAXWindowFrame(reader, element(stuck), Rect(0, 0, 400, 300), std::nullopt, 2),
              std::unexpected(Failure::writeFailed(Attribute::position, AXError::cannotComplete)));
    EXPECT_EQ(desktop.window(stuck)->frame, Rect(100, 100, 400, 300)) << "the size had landed";

    SimDesktop::AXFault unanswered;
    unanswered.call = AXCall::isAttributeSettable;
    unanswered.error = AXError::cannotComplete;
    desktop.addFault(unanswered);
    EXPECT_EQ(writeAXWindowFrame(reader, element(stuck), Rect(0, 0, 400, 200), std::nullopt, 2),
              std::unexpected(Failure::capabilityQueryFailed(Attribute::size, AXError::cannotComplete)));

    failRead("AXPosition", AXError::invalidUIElement);
    EXPECT_EQ(writeAXWindowFrame(reader, element(stuck), kStart, std::nullopt, 2),
              std::unexpected(Failure::of(Failure::Kind::initialFrameUnavailable)));
}

TEST_F(AXWindowFrameWriterTest, VerificationCatchesAWindowThatClampsOrDrifts) {
    const WindowNumber clamped = openWindow([](auto& desc) { desc.minimumSize = Size{600, 500}; });
    EXPECT_EQ(
        writeAXWindowFrame(reader, element(clamped), Rect(100, 100, 400, 300), std::nullopt, 8),
        std::unexpected(Failure::verificationMismatch(Rect(100, 100, 400, 300), Rect(100, 100, 600, 500))));

    const WindowNumber drifting = openWindow([](auto& desc) { desc.positionDrift = Point{0, 30}; });
    EXPECT_EQ(writeAXWindowFrame(reader, element(drifting), Rect(0, 0, 800, 600), std::nullopt, 8),
              std::unexpected(Failure::verificationMismatch(Rect(0, 0, 800, 600), Rect(0, 30, 800, 600))));
}

TEST_F(AXWindowFrameWriterTest, ExpectedFrameGuardsAgainstAWindowTheUserMoved) {
    const WindowNumber window = openWindow([](auto&) {});
    const Rect target(0, 0, 800, 600);
    EXPECT_EQ(writeAXWindowFrame(reader, element(window), target, Rect(400, 400, 800, 600), 2),
              std::unexpected(Failure::initialFrameMismatch(Rect(400, 400, 800, 600), kStart)));
    EXPECT_EQ(calls(AXCall::setAttributeValue), 0u);

    // The first read sees it in place; by the second the user has dragged it away.
    answerRead("AXPosition", AXValue(kStart.origin), {}, 1);
    answerRead("AXPosition", AXValue(Point{150, 100}), {}, 1);
    EXPECT_EQ(writeAXWindowFrame(reader, element(window), target, kStart, 2),
              std::unexpected(Failure::initialFrameMismatch(kStart, Rect(150, 100, 800, 600))));
    EXPECT_EQ(calls(AXCall::setAttributeValue), 0u);
    EXPECT_EQ(desktop.window(window)->frame, kStart);
}

TEST_F(AXWindowFrameWriterTest, RollbackPutsTheWindowBackOrSaysWhereItIs) {
    const WindowNumber clamped = openWindow([](auto& desc) { desc.minimumSize = Size{600, 500}; });
    const auto written = writeAXWindowFrame(reader, element(clamped), Rect(0, 0, 400, 300), std::nullopt, 8);
    ASSERT_FALSE(written.has_value());
    ASSERT_TRUE(written.error().mayHaveChangedWindow());
    EXPECT_EQ(desktop.window(clamped)->frame, Rect(0, 0, 600, 500));
    EXPECT_EQ(rollBackAXWindowFrame(reader, element(clamped), kStart, 8),
              AXWindowFrameRollbackResult::restored(kStart));
    EXPECT_FALSE(Failure::initialFrameMismatch(kStart, kStart).mayHaveChangedWindow());

    // Putting back a size below the minimum fails, and the result says where the window is.
    const Rect tooSmall(100, 100, 200, 100);
    EXPECT_EQ(
        rollBackAXWindowFrame(reader, element(clamped), tooSmall, 8),
        AXWindowFrameRollbackResult::failed(Failure::verificationMismatch(tooSmall, Rect(100, 100, 600, 500)),
                                            Rect(100, 100, 600, 500)));
}

TEST_F(AXWindowFrameWriterTest, SettabilityQuery) {
    const WindowNumber window = openWindow([](auto& desc) { desc.movable = false; });
    const auto [position, size] = queryAXFrameSettability(reader, element(window), 0.1);
    EXPECT_EQ(position.kind, AXAttributeSettability::Kind::notSettable);
    EXPECT_EQ(size.kind, AXAttributeSettability::Kind::settable);
    EXPECT_FLOAT_EQ(desktop.axMessages().back().timeout, 0.1f);

    desktop.setHung(mail, true);
    const auto [hungPosition, hungSize] = queryAXFrameSettability(reader, element(window), 0.1);
    EXPECT_EQ(hungPosition,
              (AXAttributeSettability{AXAttributeSettability::Kind::queryFailed, AXError::cannotComplete}));
    EXPECT_EQ(hungSize.kind, AXAttributeSettability::Kind::queryFailed);
}

TEST(AXWindowFrameWriter, WritableGeometry) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(isWritableAXGeometry(0, 0, 1, 1));
    EXPECT_FALSE(isWritableAXGeometry(0, 0, 0, 1));
    EXPECT_FALSE(isWritableAXGeometry(0, 0, 1, -1));
    EXPECT_FALSE(isWritableAXGeometry(inf, 0, 1, 1));
    EXPECT_FALSE(isWritableAXGeometry(0, std::nan(""), 1, 1));
}

} // namespace

#include "X11DesktopTestBase.h"
#include "accessibility/AXWindowFrameWriter.h"
#include "accessibility/AXWindowReader.h"
#include "platform/host/HostClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace wrenfold::platform {
namespace {

// A screen twice as wide as usual, so a window can be moved far from where it was. (This Xvfb's Xinerama lays
// several screens on top of one another, not side by side.)
class X11FrameWriteTest : public X11DesktopTestBase {
protected:
    static void SetUpTestSuite() { server = testing::XServer::start(whyNot, {"2560x800"}).release(); }
    AXElement windowElement(std::uint32_t number) const {
        return AXElement(static_cast<Pid>(client->pid()), AXElement::Kind::window, number);
    }

    HostClock clock;
};

// The write is checked against the server's answer: the frame read back right after the write is where the
// window went, however far behind the window's events are, so a move to the other half of the screen (where a
// second display would be) is a success and the window's reads say so from then on.
TEST_F(X11FrameWriteTest, AWindowMovedToTheOtherScreenIsVerifiedWhereTheServerHasIt) {
    const auto window = client->open("Wrentest", "Travels");
    ASSERT_NE(window, 0u);
    auto& ax = desktop->accessibility();
    const AXWindowReader reader(ax, clock);
    const auto element = windowElement(window);
    // Read once openbox has framed it: a frame read before that loses its decorations' size afterwards.
    const auto serverFrame = [&] { return client->send("geometry " + std::to_string(window)).value_or(""); };
    const auto asText = [](const Rect& frame) {
        return "frame " + std::to_string(static_cast<int>(frame.origin.x)) + " " +
               std::to_string(static_cast<int>(frame.origin.y)) + " " +
               std::to_string(static_cast<int>(frame.size.width)) + " " +
               std::to_string(static_cast<int>(frame.size.height));
    };
    ASSERT_TRUE(waitUntil([&] {
        const auto frame = reader.frame(element, 1);
        return client->isMapped(window) && frame && frame->size.height > 300 &&
               asText(*frame) == serverFrame();
    }));
    const auto before = *reader.frame(element, 1);
    ASSERT_LT(before.origin.x, 1280);

    for (const Rect target : {Rect(1480, 120, before.size.width, before.size.height),
                              Rect(1400, 200, 500, 400), Rect(100, 100, 420, 300)}) {
        const auto written = writeAXWindowFrame(reader, element, target, std::nullopt, 1.0);
        ASSERT_TRUE(written.has_value()) << "failure " << static_cast<int>(written.error().kind) << " at "
                                         << written.error().actual.value_or(Rect()).origin.x << ","
                                         << written.error().actual.value_or(Rect()).origin.y << " "
                                         << written.error().actual.value_or(Rect()).size.width << "x"
                                         << written.error().actual.value_or(Rect()).size.height;
        EXPECT_EQ(*written, target);
        EXPECT_EQ(reader.frame(element, 1), target);
        EXPECT_EQ(serverFrame(), asText(target));
    }
}

} // namespace
} // namespace wrenfold::platform

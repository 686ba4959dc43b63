#include "ScreenPixels.h"
#include "TaskbarOnX.h"
#include "support/XServer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace {

using wrenfold::testing::grabUntil;
using wrenfold::testing::hex;
using wrenfold::testing::pixelsOf;
using wrenfold::testing::shows;
using wrenfold::testing::startWithSharedEntriesOnSession;
using wrenfold::testing::WrenfoldProcess;
using wrenfold::testing::X11TestClient;
using wrenfold::testing::XvfbOpenboxSession;

// Each program's icon colour, far from one another and from the taskbar's greys, in the order they map.
constexpr std::array<QRgb, 5> kIconColors{0xe03030, 0x20a040, 0x3050e0, 0xe0c020, 0xd040d0};

// Programs that map their windows at once, as a session's start or a script does, get their chips in the
// order they mapped, left to right: not front to back as the window manager stacks them, and the one it
// focuses not first.
TEST(ChipOrder, WindowsOfProgramsMappedTogetherGetChipsInTheOrderTheyMapped) {
    XvfbOpenboxSession session;
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    WrenfoldProcess app;
    ASSERT_TRUE(startWithSharedEntriesOnSession(app, session));
    const std::string display = session.display().toStdString();
    std::vector<std::unique_ptr<X11TestClient>> programs;
    for (const QRgb color : kIconColors) {
        programs.push_back(std::make_unique<X11TestClient>(display));
        ASSERT_EQ(programs.back()->send("nexticon netwm " + hex(color)), "ok");
    }
    // Mapped one after another while the window manager is busy, which then takes them in at once and
    // focuses the last.
    session.holdWindowManager(true);
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const auto window =
            programs[i]->open("Program" + std::string(1, static_cast<char>('a' + i)), "Window");
        ASSERT_NE(window, 0u);
        // Its map request reached the server before the next program's.
        ASSERT_EQ(programs[i]->send("mapped " + std::to_string(window)), "no");
    }
    session.holdWindowManager(false);

    const QImage strip = grabUntil(session, "Wrenfold strip", [](const QImage& image) {
        return std::ranges::all_of(kIconColors, [&image](QRgb color) { return shows(image, color); });
    });
    app.drain();
    ASSERT_FALSE(strip.isNull()) << app.errors();
    std::vector<int> lefts;
    for (const QRgb color : kIconColors)
        lefts.push_back(pixelsOf(strip, color).box.left());
    EXPECT_TRUE(std::ranges::is_sorted(lefts)) << ::testing::PrintToString(lefts) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

} // namespace

#include "StripDesktopFixture.h"

#include "platform/ui/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace wrenfold::testing {
namespace {

// An editor with two windows, so its chips show their titles.
struct TitlePaintTrace : StripDesktopTest {
    platform::WindowNumber report = 0;

    void startWithTrace(const char* value) {
        if (value)
            platform.environment.set("WRENFOLD_TITLE_PAINT_TRACE", value);
        const auto editor = launch("com.example.editor");
        report = open(editor, "Quarterly report.txt");
        open(editor, "Notes");
        startStrip();
        run(1.0);
    }

    // The trace lines of one window printed by a paint of the strip now.
    std::vector<std::string> paintAndCollect(platform::WindowNumber window) {
        printed.clear();
        platform::ui::OffscreenRenderer::render(*strip);
        const std::string prefix = "[titlepaint] window=" + std::to_string(window) + " t=";
        std::vector<std::string> lines;
        std::ranges::copy_if(printed, std::back_inserter(lines),
                             [&](const std::string& line) { return line.starts_with(prefix); });
        return lines;
    }
};

TEST_F(TitlePaintTrace, SaysOnceWhenAChipIsPaintedWithANewTitleAndWhen) {
    startWithTrace("1");
    EXPECT_EQ(paintAndCollect(report).size(), 1u); // its first title
    EXPECT_TRUE(paintAndCollect(report).empty());  // the same title again

    desktop.setTitle(report, "Quarterly report (final).txt");
    run(1.0);
    const auto lines = paintAndCollect(report);
    ASSERT_EQ(lines.size(), 1u);
    // The line carries the uptime of the paint, never the title.
    char uptime[32];
    std::snprintf(uptime, sizeof uptime, "%.6f", platform.clock.uptime());
    EXPECT_EQ(lines[0], "[titlepaint] window=" + std::to_string(report) + " t=" + uptime);
}

TEST_F(TitlePaintTrace, IsSilentWhenSwitchedOff) {
    startWithTrace(nullptr);
    desktop.setTitle(report, "Renamed");
    run(1.0);
    EXPECT_TRUE(paintAndCollect(report).empty());
}

} // namespace
} // namespace wrenfold::testing

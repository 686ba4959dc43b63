#pragma once

#include "support/DelegateDesktopTest.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace wrenfold {

struct AppDelegateTest : testing::DelegateDesktopTest {
    void SetUp() override { withMenuServices = true; }
    AppDelegate& make() { return makeDelegate(); }
    AppDelegate& launched() { return startDelegate(); }

    // Two applications with three windows between them, the editor in front.
    void openDesktop() {
        const auto editor = launch("com.example.editor");
        open(editor, "Notes");
        open(editor, "Draft");
        const auto browser = launch("com.example.browser");
        open(browser, "Start Page", platform::Rect(300, 200, 900, 700));
        desktop.activateApplication(editor);
    }

    std::size_t logLines(std::string_view category, std::string_view text) const {
        const auto lines = platform.log.lines(category);
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
};

} // namespace wrenfold

#include "AppDelegateTest.h"

#include "app/AppDelegate.h"
#include "runtime/AppRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wrenfold {
namespace {

using platform::SimDesktop;

// The frontmost application answers Accessibility calls after a delay, as the demo desktop's do: the poll's
// read of it waits once per call.
struct AppDelegateRestReadTest : AppDelegateTest {
    platform::Pid editor = launch("com.example.editor", 0.02);
    platform::WindowNumber notes = open(editor, "Notes");
    platform::WindowNumber draft = open(editor, "Draft");

    bool shows(AppDelegate& app, const std::string& title) const {
        const auto& windows = app.runtime().snapshot().windows;
        return std::ranges::any_of(windows, [&](const auto& entry) { return entry.second.title == title; });
    }
};

TEST_F(AppDelegateRestReadTest, AFrontmostPollTickReadsEachWindowInOneCallAndAppliesWhatItRead) {
    desktop.activateApplication(editor);
    auto& app = launched();
    run(10.0);
    ASSERT_TRUE(shows(app, "Notes"));

    // Only the frontmost poll can learn of this title.
    desktop.dropNotifications({.pid = editor});
    desktop.setTitle(draft, "Draft, revised");
    const std::size_t before = desktop.callCount(editor);
    const std::size_t attributeReads = desktop.messageCount(editor, SimDesktop::AXCall::copyAttributeValue);
    run(0.5);

    EXPECT_TRUE(shows(app, "Draft, revised"));
    const std::size_t calls = desktop.callCount(editor) - before;
    const std::size_t reads =
        desktop.messageCount(editor, SimDesktop::AXCall::copyAttributeValue) - attributeReads;
    // One tick's read: the list with the focused window, then each window's number and its record; one
    // attribute at a time it took 16 calls.
    EXPECT_EQ(reads, 14u) << "every attribute is still read";
    EXPECT_EQ(calls, 5u);
}

} // namespace
} // namespace wrenfold

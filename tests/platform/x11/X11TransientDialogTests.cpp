#include "X11DesktopTestBase.h"
#include "support/X11PropertyWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wrenfold::platform {
namespace {

// Two processes: the client owns the application's windows, `helper` makes dialogs for them (a file chooser
// of a portal, an authentication agent's prompt).
class X11TransientDialogTest : public X11DesktopTestBase {
protected:
    void SetUp() override {
        X11DesktopTestBase::SetUp();
        if (!desktop)
            return;
        helper = std::make_unique<testing::X11TestClient>(server->display());
        writer = std::make_unique<testing::X11PropertyWriter>(server->display());
    }
    void TearDown() override {
        helper.reset();
        writer.reset();
        X11DesktopTestBase::TearDown();
    }

    static std::uint32_t windowOf(const std::optional<std::string>& answer) {
        return answer && answer->starts_with("window ")
                   ? static_cast<std::uint32_t>(std::stoul(answer->substr(7)))
                   : 0;
    }
    Pid pidOf(const testing::X11TestClient& process) const { return static_cast<Pid>(process.pid()); }
    bool runs(Pid pid) { return desktop->workspace().runningApplication(pid).has_value(); }
    // The windows Accessibility lists for the application.
    std::vector<std::uint32_t> windowsOf(Pid pid) {
        std::vector<std::uint32_t> listed;
        const auto value = desktop->accessibility().copyAttributeValue(
            AXElement(pid, AXElement::Kind::application), ax::kWindows);
        for (const auto& element :
             value ? value->elementList().value_or(std::vector<AXElement>{}) : std::vector<AXElement>{})
            listed.push_back(static_cast<std::uint32_t>(element.object()));
        return listed;
    }
    bool listsWindow(Pid pid, std::uint32_t window) {
        const auto listed = windowsOf(pid);
        return std::ranges::find(listed, window) != listed.end();
    }
    // The window server's owner of the window, in the list of every window.
    std::optional<Pid> listedOwner(std::uint32_t window) {
        for (const auto& entry :
             desktop->windowServer().copyWindowList(0, 0).value_or(std::vector<WindowListEntry>{}))
            if (entry.number == window)
                return entry.ownerPID;
        return std::nullopt;
    }
    // The window's subrole through the application `pid`: nothing when it is not one of its windows.
    std::optional<std::string> subrole(Pid pid, std::uint32_t window) {
        const auto value = desktop->accessibility().copyAttributeValue(
            AXElement(pid, AXElement::Kind::window, window), ax::kSubrole);
        return value && value->string() ? std::optional(*value->string()) : std::nullopt;
    }
    // The whole application of the owner has the dialog, and nothing of the helper's process is left.
    bool countsInOwnersApplication(std::uint32_t dialog) {
        const auto owner = pidOf(*client);
        return listsWindow(owner, dialog) && listedOwner(dialog) == owner && !runs(pidOf(*helper)) &&
               subrole(owner, dialog) == "AXDialog" && !subrole(pidOf(*helper), dialog);
    }

    std::unique_ptr<testing::X11TestClient> helper;
    std::unique_ptr<testing::X11PropertyWriter> writer;
};

TEST_F(X11TransientDialogTest, AnotherProcesssDialogCountsInItsOwnersApplicationUntilTheOwnerGoes) {
    const auto editor = client->open("Wrenedit", "Notes");
    ASSERT_TRUE(waitUntil([&] { return listsWindow(pidOf(*client), editor); }));
    const auto chooser = windowOf(helper->send("dialog " + std::to_string(editor) + " Wrenportal Open File"));
    ASSERT_NE(chooser, 0u);
    // Transient from the start: it never makes an application of its own.
    ASSERT_TRUE(waitUntil([&] { return countsInOwnersApplication(chooser); }));
    EXPECT_EQ(desktop->workspace().runningApplications().size(), 1u);
    EXPECT_EQ(desktop->windowServer().copyWindowListOfProcess(pidOf(*helper))->size(), 0u);

    // With its owner closed it is its own process's window again, listed all along.
    client->send("close " + std::to_string(editor));
    ASSERT_TRUE(waitUntil([&] { return listsWindow(pidOf(*helper), chooser) && !runs(pidOf(*client)); }));
    EXPECT_EQ(listedOwner(chooser), pidOf(*helper));
    EXPECT_EQ(subrole(pidOf(*helper), chooser), "AXDialog");
}

TEST_F(X11TransientDialogTest, AWindowMadeTransientOnceShownMovesToTheOwnersApplicationAndBack) {
    const auto editor = client->open("Wrenedit", "Notes");
    const auto prompt = windowOf(helper->send("open Wrenprompt Password"));
    ASSERT_NE(prompt, 0u);
    ASSERT_TRUE(waitUntil([&] { return listsWindow(pidOf(*helper), prompt); }));

    // Made transient after it was mapped: it moves, without ever leaving the window list.
    writer->setTransientFor(prompt, editor);
    bool alwaysListed = true;
    ASSERT_TRUE(waitUntil([&] {
        alwaysListed &= listedOwner(prompt).has_value();
        return countsInOwnersApplication(prompt);
    }));
    EXPECT_TRUE(alwaysListed);
    const auto owned = desktop->windowServer().copyWindowListOfProcess(pidOf(*client));
    ASSERT_TRUE(owned);
    EXPECT_TRUE(std::ranges::any_of(*owned, [&](const auto& entry) { return entry.number == prompt; }));

    // Let go of again: its own process's application is back.
    writer->setTransientFor(prompt, XCB_NONE);
    ASSERT_TRUE(waitUntil([&] { return subrole(pidOf(*helper), prompt) == "AXStandardWindow"; }));
    EXPECT_FALSE(listsWindow(pidOf(*client), prompt));
    EXPECT_EQ(listedOwner(prompt), pidOf(*helper));
}

// What a hostile or careless client names leaves its window with its own process: the root, a window the
// window manager does not list, and a cycle. A dialog of the application's own process stays its own.
TEST_F(X11TransientDialogTest, ABrokenChainLeavesTheWindowWithItsOwnProcess) {
    const auto editor = client->open("Wrenedit", "Notes");
    const auto own = windowOf(client->send("dialog " + std::to_string(editor) + " Wrenedit Find"));
    const auto loner = windowOf(helper->send("open Wrenprompt Alone"));
    ASSERT_TRUE(
        waitUntil([&] { return listsWindow(pidOf(*helper), loner) && listsWindow(pidOf(*client), own); }));
    EXPECT_EQ(subrole(pidOf(*client), own), "AXDialog");

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(writer->xcb())).data->root;
    const xcb_window_t unlisted = writer->createUnmappedWindow();
    for (const auto target : {root, unlisted, xcb_window_t{0x7ffffff0}, xcb_window_t{loner}}) {
        writer->setTransientFor(loner, target);
        // The subrole says the change was read: the window is a dialog, still of its own process.
        ASSERT_TRUE(waitUntil([&] { return subrole(pidOf(*helper), loner) == "AXDialog"; })) << target;
        EXPECT_TRUE(runs(pidOf(*helper))) << target;
        EXPECT_EQ(listedOwner(loner), pidOf(*helper)) << target;
        writer->setTransientFor(loner, XCB_NONE);
        ASSERT_TRUE(waitUntil([&] { return subrole(pidOf(*helper), loner) == "AXStandardWindow"; }));
    }

    // A cycle: the editor made transient for the helper's window, which is made transient for the editor.
    writer->setTransientFor(editor, loner);
    ASSERT_TRUE(waitUntil([&] { return listsWindow(pidOf(*helper), editor); }));
    writer->setTransientFor(loner, editor);
    ASSERT_TRUE(waitUntil([&] {
        return subrole(pidOf(*helper), loner) == "AXDialog" && subrole(pidOf(*client), editor) == "AXDialog";
    }));
    EXPECT_EQ(listedOwner(editor), pidOf(*client));
    EXPECT_EQ(listedOwner(loner), pidOf(*helper));
    // The editor's own dialog follows the editor: with it, in its own process's application.
    EXPECT_EQ(listedOwner(own), pidOf(*client));
}

} // namespace
} // namespace wrenfold::platform

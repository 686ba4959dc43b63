#include "folders/FileItemMenu.h"

#include "chips/ClosureMenuItem.h"
#include "platform/sim/SimFileOpener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace wrenfold {
namespace {

namespace fs = std::filesystem;
using FileItemMenuBuilder::Application;
using Opened = platform::SimFileOpener::Opened;

class FileItemMenuTest : public ::testing::Test {
protected:
    FileItemMenuBuilder::Services services() {
        return {.opener = opener,
                .applications = [this](const fs::path&) { return apps; },
                .defaultApplication = [this](const fs::path&) { return defaultApp; },
                .copyItem = [this](const fs::path& p) { log.push_back("copy " + p.string()); },
                .copyText = [this](const std::string& t) { log.push_back("text " + t); },
                .moveToTrash = [this](const fs::path&) { return trashWorks; },
                .noteItemTrashed = [this] { log.push_back("trash store told"); },
                .beep = [this] { log.push_back("beep"); }};
    }
    FileItemMenuBuilder::Context context(fs::path url) {
        return {.url = std::move(url),
                .isDirectory = false,
                .closePopup = [this] { log.push_back("closed"); },
                .pinFolder = {},
                .removeFromShelf = {},
                .onTrashed = [this] { log.push_back("trashed"); }};
    }
    static std::vector<std::string> titles(const std::vector<ClosureMenuItem>& items) {
        return MenuModel{items}.titles();
    }

    testing::TempDir tree;
    platform::SimFileOpener opener;
    std::vector<Application> apps;
    std::optional<fs::path> defaultApp;
    bool trashWorks = true;
    std::vector<std::string> log;
};

TEST_F(FileItemMenuTest, TheLayoutShowsPinAndShelfEntriesOnlyWhenOffered) {
    auto plain = context("/d/report.pdf");
    EXPECT_EQ(FileItemMenuBuilder::makeMenu(plain, services()).titles(),
              (std::vector<std::string>{"Open", "Open With", "Show in Files", "---", "Copy", "Copy Path",
                                        "---", "Move to Trash"}));
    auto both = plain;
    both.pinFolder = [] {};
    both.removeFromShelf = [] {};
    EXPECT_EQ(
        FileItemMenuBuilder::makeMenu(both, services()).titles(),
        (std::vector<std::string>{"Open", "Open With", "Show in Files", "---", "Copy", "Copy Path", "---",
                                  "Pin to Taskbar", "Remove from Shelf", "---", "Move to Trash"}));
}

TEST_F(FileItemMenuTest, OpenWithListsEachApplicationOnceTheDefaultFirst) {
    const auto none = FileItemMenuBuilder::makeMenu(context("/d/x.zzz"), services());
    ASSERT_EQ(titles(none.item("Open With")->submenu), std::vector<std::string>{"No Apps Available"});
    EXPECT_FALSE(none.item("Open With")->submenu.front().isEnabled);

    apps = {{"/apps/Viewer.app", "Viewer", {}},
            {"/apps/Editor.app", "Editor", {}},
            {"/apps/./Viewer.app", "Viewer", {}},
            {"/apps/Zed.app", "Zed", {}}};
    defaultApp = "/apps/Zed.app";
    const auto menu = FileItemMenuBuilder::makeMenu(context("/d/a.txt"), services());
    const auto& openWith = menu.item("Open With")->submenu;
    EXPECT_EQ(titles(openWith), (std::vector<std::string>{"Zed (default)", "Editor", "Viewer"}));
    openWith[1].invoke();
    EXPECT_EQ(opener.opened, (std::vector<Opened>{{"/d/a.txt", fs::path("/apps/Editor.app")}}));
    EXPECT_EQ(log, std::vector<std::string>{"closed"});
}

TEST_F(FileItemMenuTest, OpeningNeverRunsAProgramOrALauncher) {
    std::ofstream(tree / "tool.sh") << "#!/bin/sh\n";
    fs::permissions(tree / "tool.sh", fs::perms::owner_all);
    std::ofstream(tree / "app.desktop") << "[Desktop Entry]\n";
    std::ofstream(tree / "notes.txt") << "x";
    for (const auto* name : {"tool.sh", "app.desktop", "notes.txt"})
        FileItemMenuBuilder::makeMenu(context(tree / name), services()).item("Open")->invoke();
    EXPECT_EQ(opener.opened, (std::vector<Opened>{{tree.path(), std::nullopt},
                                                  {tree.path(), std::nullopt},
                                                  {tree / "notes.txt", std::nullopt}}));
    EXPECT_EQ(fileOpenAction(tree.path(), true), FileOpenAction::open);
}

TEST_F(FileItemMenuTest, CopyRevealAndTrashActOnTheItem) {
    const auto menu = FileItemMenuBuilder::makeMenu(context("/d/a b.txt"), services());
    for (const auto* title : {"Copy", "Copy Path", "Show in Files", "Move to Trash"})
        menu.item(title)->invoke();
    trashWorks = false;
    menu.item("Move to Trash")->invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"copy /d/a b.txt", "text /d/a b.txt", "closed",
                                             "trash store told", "trashed", "beep"}));
    EXPECT_EQ(opener.opened, (std::vector<Opened>{{"/d", std::nullopt}}));
}

} // namespace
} // namespace wrenfold

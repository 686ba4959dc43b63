#include "platform/x11/WindowTitleFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace wrenfold::platform::x11 {
namespace {

TEST(WindowTitleFolder, ATitleThatIsTheFoldersPathNamesIt) {
    testing::TempDir home;
    std::filesystem::create_directories(home / "Music/Live - 1999");
    std::ofstream(home / "notes.txt") << "x";
    const auto music = (home / "Music").lexically_normal();
    const auto live = (home / "Music/Live - 1999").lexically_normal();
    struct Case {
        std::string title;
        std::optional<std::filesystem::path> folder;
    };
    const Case cases[] = {
        {music.string(), music},
        {"  " + music.string() + "/ ", music},
        {"~/Music", music},
        {"~", home.path().lexically_normal()},
        {music.string() + " - Thunar", music},
        {"~/Music \u2014 File Manager", music},
        // A separator inside the folder's own name.
        {live.string(), live},
        {live.string() + " - Caja", live},
        // A plain name, as pcmanfm and Nautilus show, a file, a missing folder and a relative path.
        {"Music", std::nullopt},
        {(home / "notes.txt").string(), std::nullopt},
        {(home / "Gone").string(), std::nullopt},
        {"Music/../Music", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : cases)
        EXPECT_EQ(folderOfWindowTitle(row.title, home.path()), row.folder) << row.title;
    EXPECT_EQ(folderOfWindowTitle("~/Music", {}), std::nullopt);
}

} // namespace
} // namespace wrenfold::platform::x11

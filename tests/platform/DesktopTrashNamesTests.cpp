#include "platform/Environment.h"
#include "platform/host/DesktopTrashNames.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold::platform {
namespace {

// A compiled gettext catalog of `messages` (original, translation), in little-endian order.
std::string catalog(const std::vector<std::pair<std::string, std::string>>& messages) {
    std::string bytes;
    const auto word = [&bytes](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    const auto count = static_cast<std::uint32_t>(messages.size());
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::uint32_t text = translations + 8 * count;
    word(0x950412de);
    word(0);
    word(count);
    word(originals);
    word(translations);
    word(0);
    word(0);
    std::string strings;
    for (const bool translated : {false, true})
        for (const auto& message : messages) {
            const std::string& value = translated ? message.second : message.first;
            word(static_cast<std::uint32_t>(value.size()));
            word(text);
            strings += value + '\0';
            text += static_cast<std::uint32_t>(value.size() + 1);
        }
    return bytes + strings;
}

TEST(DesktopTrashNames, TheFileManagersNameForTheTrashInTheUsersLanguage) {
    testing::TempDir dir;
    const auto german = dir.path() / "locale/de/LC_MESSAGES";
    std::filesystem::create_directories(german);
    std::ofstream(german / "libfm.mo", std::ios::binary)
        << catalog({{"Desktop", "Arbeitsfläche"}, {"Trash Can", "Papierkorb"}});
    std::ofstream(german / "gvfs.mo", std::ios::binary) << "not a catalog";

    struct Case {
        const char* what;
        Environment::Variables variables;
        std::set<std::string> names;
    };
    const std::string dataDirs = dir.path().string();
    const Case cases[] = {
        {"German, by the language's own catalog",
         {{"LANG", "de_DE.UTF-8"}, {"XDG_DATA_DIRS", dataDirs}},
         {"Papierkorb"}},
        {"the language list comes first",
         {{"LANGUAGE", "fr:de"}, {"LANG", "C"}, {"XDG_DATA_DIRS", dataDirs}},
         {"Papierkorb"}},
        {"English has no catalog", {{"LANG", "en_US.UTF-8"}, {"XDG_DATA_DIRS", dataDirs}}, {}},
        {"the C locale names none", {{"LC_ALL", "C"}, {"XDG_DATA_DIRS", dataDirs}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopTrashNames(Environment(c.variables)), c.names) << c.what;

    // A damaged or cut catalog gives nothing rather than text from elsewhere in the file.
    std::string cut = catalog({{"Trash Can", "Papierkorb"}});
    cut.resize(cut.size() - 8);
    std::ofstream(german / "cut.mo", std::ios::binary) << cut;
    EXPECT_EQ(catalogTranslation(german / "cut.mo", "Trash Can"), std::nullopt);
    EXPECT_EQ(catalogTranslation(german / "gvfs.mo", "Trash"), std::nullopt);
    EXPECT_EQ(catalogTranslation(german / "libfm.mo", "Trash"), std::nullopt);
}

} // namespace
} // namespace wrenfold::platform

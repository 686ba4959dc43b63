#include "platform/ApplicationLocation.h"
#include "platform/DesktopApplicationInfo.h"
#include "platform/DesktopRoles.h"

#include <gtest/gtest.h>

namespace wrenfold::platform {
namespace {

TEST(DesktopRoles, TheDesktopsRolesHoldUntilReplacedAndNoIdentifierIsAnAbsentFileManager) {
    EXPECT_TRUE(isFileManager("com.apple.finder")); // the simulated desktop's, until a desktop sets its own
    EXPECT_TRUE(desktopRoles().messagingApplications.contains("org.telegram.desktop"));

    const DesktopRoles& before = desktopRoles();
    EXPECT_EQ(fileManagerName(), "Files"); // the simulated file manager goes by the generic name
    setDesktopRoles({"org.example.Files", {"org.example.Chat"}, "Dateien"});
    EXPECT_TRUE(isFileManager("org.example.Files"));
    // Texts that name the file manager use the desktop's own name for it.
    EXPECT_EQ(fileManagerName(), "Dateien");
    EXPECT_EQ(withFileManagerName("Open in %1"), "Open in Dateien");
    EXPECT_FALSE(isFileManager("com.apple.finder"));
    EXPECT_TRUE(isFileManager(std::optional<std::string>("org.example.Files")));
    EXPECT_FALSE(isFileManager(std::optional<std::string>()));
    EXPECT_EQ(before, DesktopRoles::simulated()); // what was read earlier stays valid

    setDesktopRoles({});
    EXPECT_FALSE(isFileManager(""));
    EXPECT_FALSE(isFileManager(std::optional<std::string>("")));
    setDesktopRoles(DesktopRoles::simulated());
}

TEST(ApplicationLocation, BundleFoldersAndDesktopEntryFilesAreApplications) {
    using enum std::filesystem::file_type;
    struct Case {
        const char* path;
        std::filesystem::file_type type;
        bool expected;
    };
    const Case cases[] = {
        {"/Applications/Mail.app", directory, true},   {"/Applications/LOUD.APP/", directory, true},
        {"/Applications/fake.app", regular, false},    {"/usr/share/applications/x.desktop", regular, true},
        {"/home/u/X.DESKTOP", regular, true},          {"/home/u/folder.desktop", directory, false},
        {"/home/u/missing.desktop", not_found, false}, {"/home/u/.desktop", regular, false},
        {"/home/u/notes.txt", regular, false},         {"/home/u/Plain", directory, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isApplicationLocation(c.path, c.type), c.expected) << c.path;
}

TEST(DesktopApplicationInfo, AnEntryReadsAsAnInfoDictionaryWithTheMessagingCategoryForChatApps) {
    DesktopApplication chat;
    chat.id = "org.example.Chat";
    chat.name = "Plauder";
    chat.categories = {"Network", "InstantMessaging"};
    EXPECT_EQ(infoDictionaryOf(chat),
              (PropertyDictionary{
                  {"CFBundleIdentifier", std::string("org.example.Chat")},
                  {"CFBundleName", std::string("Plauder")},
                  {"CFBundleDisplayName", std::string("Plauder")},
                  {"LSApplicationCategoryType", std::string("public.app-category.social-networking")}}));
    chat.categories = {"Network", "Chat"};
    EXPECT_TRUE(infoDictionaryOf(chat).contains("LSApplicationCategoryType"));
    chat.categories = {"Network", "WebBrowser"};
    EXPECT_FALSE(infoDictionaryOf(chat).contains("LSApplicationCategoryType"));
}

} // namespace
} // namespace wrenfold::platform

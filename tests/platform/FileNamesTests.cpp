#include "platform/FileNames.h"

#include <gtest/gtest.h>

namespace wrenfold::platform {
namespace {

TEST(FileNamesTest, NamesAreCutToTheirByteLimitWithoutSplittingACharacter) {
    const std::string emoji = "\xF0\x9F\x98\x80"; // four bytes
    const struct {
        std::string name;
        std::size_t limit;
        std::string prefix;
    } cases[] = {
        {"short", 10, "short"},
        {"ab" + emoji, 5, "ab"},
        {"ab" + emoji, 6, "ab" + emoji},
        {"a\xC3\xA9", 2, "a"},
        // Not UTF-8: stray continuation bytes are cut anywhere.
        {"a\x80\x80\x80\x80\x80", 4, "a\x80\x80\x80"},
        {"caf\xE9 x", 4, "caf\xE9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8Prefix(c.name, c.limit), c.prefix) << c.name << " in " << c.limit;

    EXPECT_EQ(fittedFileName("holiday photo.jpeg", 12), "holiday.jpeg");
    EXPECT_EQ(fittedFileName("holiday photo.jpeg", 12, " 2"), "holid 2.jpeg");
    // An "extension" as long as the name is not kept.
    EXPECT_EQ(fittedFileName("notes.a-very-long-suffix-indeed", 10), "notes.a-ve");
}

TEST(FileNamesTest, FileURLsNameEveryByteOfThePath) {
    std::string name;
    for (int byte = 1; byte < 256; ++byte)
        if (byte != '/')
            name += static_cast<char>(byte);
    const std::filesystem::path path = std::filesystem::path("/home/u") / name;
    const std::string url = fileURL(path);
    EXPECT_TRUE(url.starts_with("file:///home/u/%01%02")) << url;
    EXPECT_EQ(url.find_first_of(" #?%", 7), url.find('%', 7)); // only escapes are left
    EXPECT_EQ(pathOfFileURL(url), path);
    EXPECT_EQ(pathOfFileURL("file://localhost/a%20b"), std::filesystem::path("/a b"));
    EXPECT_EQ(pathOfFileURL("https://example.com/a"), std::nullopt);
    EXPECT_EQ(pathOfFileURL("file://server/a"), std::nullopt);
}

} // namespace
} // namespace wrenfold::platform

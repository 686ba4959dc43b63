#include "platform/host/HostRecentDocuments.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace wrenfold::platform {
namespace {

namespace fs = std::filesystem;

TEST(HostRecentDocumentsTests, ReadsEachApplicationsDocumentsFromTheFreedesktopList) {
    testing::TempDir dir;
    for (const auto* name : {"a.txt", "b.txt"}) {
        std::ofstream(dir / name) << "x";
    }
    fs::create_directory(dir / "folder");
    const auto url = [&](const char* name) { return "file://" + (dir / name).string(); };
    const auto file = dir / "recently-used.xbel";
    // One bookmark: its address and the applications that used it, each with when.
    const auto bookmark = [](const std::string& href, std::vector<std::pair<std::string, std::string>> uses) {
        std::string xml = "<bookmark href=\"" + href +
                          "\"><info><metadata owner=\"http://freedesktop.org\">"
                          "<bookmark:applications>";
        for (const auto& [name, modified] : uses) {
            xml += "<bookmark:application name=\"" + name + "\" exec=\"x %u\" modified=\"" + modified +
                   "\" count=\"1\"/>";
        }
        return xml + "</bookmark:applications></metadata></info></bookmark>\n";
    };
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\" "
                           "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">\n"
                        << bookmark(url("a.txt"),
                                    {{"gedit", "2026-01-01T10:00:00Z"}, {"Files", "2026-01-03T10:00:00Z"}})
                        << bookmark(url("b.txt"), {{"gedit", "2026-01-01T12:00:00Z"}})
                        << bookmark(url("gone.txt"), {{"gedit", "2026-01-05T12:00:00Z"}})
                        << bookmark(url("folder"), {{"Files", "2026-01-04T10:00:00Z"}})
                        << bookmark("https://example.com/page", {{"gedit", "2026-01-06T10:00:00Z"}})
                        << "</xbel>\n";
    HostRecentDocuments recent(file);
    // Most recent first; a vanished file and a web link are left out; the bundle identifier's last part
    // names the application.
    EXPECT_EQ(recent.documents("org.gnome.gedit", 10, false),
              (std::vector<fs::path>{dir / "b.txt", dir / "a.txt"}));
    EXPECT_EQ(recent.documents("gedit", 1, false), (std::vector<fs::path>{dir / "b.txt"}));
    EXPECT_EQ(recent.allDocuments(10, true), (std::vector<fs::path>{dir / "folder"}));
    EXPECT_TRUE(recent.documents("com.example.none", 10, false).empty());
    const auto stamps = recent.listStamps();
    EXPECT_EQ(stamps.size(), 2u);
    EXPECT_GT(stamps.at("gedit"), stamps.at("Files"));

    // A damaged list reads as empty.
    std::ofstream(file) << "<xbel><bookmark href=";
    EXPECT_TRUE(recent.listStamps().empty());
    EXPECT_TRUE(HostRecentDocuments(dir / "missing.xbel").allDocuments(10, false).empty());
}

} // namespace
} // namespace wrenfold::platform

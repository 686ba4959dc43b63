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

// File names are bytes: the list percent-encodes them, whatever their encoding, and they are found as they
// are on disk.
TEST(HostRecentDocumentsTests, FindsFilesWhoseNamesAreNotUtf8ByTheirBytes) {
    testing::TempDir dir;
    const std::string latin1 = "caf\xe9.txt";
    std::ofstream(dir / latin1) << "x";
    std::ofstream(dir / "na\xc3\xafve.txt") << "x";
    std::ofstream(dir / "a b.txt") << "x";
    const auto file = dir / "recently-used.xbel";
    std::ofstream xml(file);
    xml << "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\" "
           "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">\n";
    const struct {
        std::string address;
        const char* modified;
    } bookmarks[] = {
        {"file://" + dir.path().string() + "/caf%E9.txt", "2026-01-04T10:00:00Z"},
        {"file://" + dir.path().string() + "/na%C3%AFve.txt", "2026-01-03T10:00:00Z"},
        {"FILE://localhost" + dir.path().string() + "/a%20b.txt", "2026-01-02T10:00:00Z"},
        // Another machine's file, and a name with a NUL byte: neither is a local file.
        {"file://elsewhere" + dir.path().string() + "/caf%E9.txt", "2026-01-05T10:00:00Z"},
        {"file://" + dir.path().string() + "/caf%00%E9.txt", "2026-01-05T10:00:00Z"},
    };
    for (const auto& bookmark : bookmarks) {
        xml << "<bookmark href=\"" << bookmark.address
            << "\"><info><metadata owner=\"http://freedesktop.org\"><bookmark:applications>"
               "<bookmark:application name=\"gedit\" exec=\"x %u\" modified=\""
            << bookmark.modified << "\" count=\"1\"/></bookmark:applications></metadata></info></bookmark>\n";
    }
    xml << "</xbel>\n";
    xml.close();
    EXPECT_EQ(HostRecentDocuments(file).documents("gedit", 10, false),
              (std::vector<fs::path>{dir / latin1, dir / "na\xc3\xafve.txt", dir / "a b.txt"}));
}

} // namespace
} // namespace wrenfold::platform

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
    std::ofstream(file) << R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href=")" << url("a.txt")
                        << R"(" added="2026-01-01T00:00:00Z" modified="2026-01-02T00:00:00Z">
    <info><metadata owner="http://freedesktop.org"><bookmark:applications>
      <bookmark:application name="gedit" exec="gedit %u" modified="2026-01-01T10:00:00Z" count="1"/>
      <bookmark:application name="Files" exec="nautilus" modified="2026-01-03T10:00:00Z" count="1"/>
    </bookmark:applications></metadata></info>
  </bookmark>
  <bookmark href=")" << url("b.txt")
                        << R"(">
    <info><metadata owner="http://freedesktop.org"><bookmark:applications>
      <bookmark:application name="gedit" exec="gedit %u" modified="2026-01-01T12:00:00Z" count="1"/>
    </bookmark:applications></metadata></info>
  </bookmark>
  <bookmark href=")" << url("gone.txt")
                        << R"(">
    <info><metadata owner="http://freedesktop.org"><bookmark:applications>
      <bookmark:application name="gedit" exec="gedit %u" modified="2026-01-05T12:00:00Z" count="1"/>
    </bookmark:applications></metadata></info>
  </bookmark>
  <bookmark href=")" << url("folder")
                        << R"(">
    <info><metadata owner="http://freedesktop.org"><bookmark:applications>
      <bookmark:application name="Files" exec="nautilus" modified="2026-01-04T10:00:00Z" count="1"/>
    </bookmark:applications></metadata></info>
  </bookmark>
  <bookmark href="https://example.com/page">
    <info><metadata owner="http://freedesktop.org"><bookmark:applications>
      <bookmark:application name="gedit" exec="gedit %u" modified="2026-01-06T10:00:00Z" count="1"/>
    </bookmark:applications></metadata></info>
  </bookmark>
</xbel>
)";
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

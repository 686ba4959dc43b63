#include "platform/host/HostAppIcons.h"
#include "platform/sim/ManualDispatchQueues.h"
#include "platform/sim/SimAppIcons.h"
#include "platform/sim/SimDesktop.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform {
namespace {

void writeImage(const std::filesystem::path& path, QColor colour) {
    std::filesystem::create_directories(path.parent_path());
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
}

TEST(HostAppIcons, ReadsImageFilesAndTheIconABundleKeeps) {
    const testing::TempDir dir;
    const HostAppIcons icons;
    writeImage(dir / "picture.png", Qt::red);
    writeImage(dir / "mislabelled.xpm", Qt::green);
    writeImage(dir / "Tool.app/Contents/Resources/AppIcon.png", Qt::blue);
    std::filesystem::create_directories(dir / "Plain.app/Contents");
    std::ofstream(dir / "notes.txt") << "not an image";

    EXPECT_EQ(icons.iconForFile(dir / "picture.png")->pixelColor(0, 0), QColor(Qt::red));
    // A PNG under another format's name still reads.
    EXPECT_EQ(icons.iconForFile(dir / "mislabelled.xpm")->pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(icons.iconForFile(dir / "Tool.app")->pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(icons.iconForFile(dir / "Plain.app"), std::nullopt);
    EXPECT_EQ(icons.iconForFile(dir / "notes.txt"), std::nullopt);
    EXPECT_EQ(icons.iconForFile(dir / "missing.png"), std::nullopt);
}

// Icons are PNG and SVG files: reading them, looking them up in a theme and keeping a window's icon as a PNG
// file load no image format plugin (each would stay mapped and resident for the rest of the run) until an SVG
// icon is drawn, and then the SVG plugin alone. The kept icon reads back pixel for pixel, translucent ones
// and odd widths included.
TEST(HostAppIcons, IconsReadAndKeptLoadNoOtherImagePluginAndKeepEveryPixel) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, with no plugin loaded yet
    const testing::TempDir dir;
    // A red pixel, written as bytes: Qt's image writer would load the plugins itself.
    constexpr std::array<unsigned char, 69> kRedPixel{
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
        0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xc9, 0xfe, 0x92,
        0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    const auto theme = dir / "icons/hicolor";
    std::filesystem::create_directories(theme / "48x48/apps");
    std::filesystem::create_directories(theme / "scalable/apps");
    std::filesystem::create_directories(dir / "applications");
    std::ofstream(theme / "index.theme")
        << "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps,scalable/apps\n\n"
           "[48x48/apps]\nSize=48\nType=Threshold\n\n"
           "[scalable/apps]\nSize=48\nMinSize=8\nMaxSize=512\nType=Scalable\n";
    std::ofstream(theme / "48x48/apps/viewer.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kRedPixel.data()),
               static_cast<std::streamsize>(kRedPixel.size()));
    std::ofstream(theme / "scalable/apps/vector.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">)"
           R"(<rect width="4" height="4" fill="#ff00ff"/></svg>)";
    for (const char* name : {"viewer", "vector"})
        std::ofstream(dir / "applications" / (std::string(name) + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=true\nIcon=" << name << "\n";
    const auto loadedPlugins = [] {
        std::ifstream maps("/proc/self/maps");
        std::set<std::string> plugins;
        for (std::string line; std::getline(maps, line);) {
            if (const auto at = line.find("/imageformats/"); at != std::string::npos)
                plugins.insert(line.substr(at + std::string_view("/imageformats/").size()));
        }
        return plugins;
    };
    WRENFOLD_EXPECT_IN_CHILD([&] {
        QImage window(5, 3, QImage::Format_ARGB32);
        for (int y = 0; y < window.height(); ++y) {
            for (int x = 0; x < window.width(); ++x)
                window.setPixel(x, y, qRgba(40 * x, 80 * y, 200, x == 4 ? 0 : 255 - 60 * y));
        }
        const auto windowIcons = [&](std::string_view) { return std::optional(window); };
        const auto kept = dir / "kept";
        const HostAppIcons icons(IconTheme({dir / "icons"}, {}, "hicolor"), 48, windowIcons, kept);
        const auto png = icons.iconForFile(theme / "48x48/apps/viewer.png");
        const auto themed = icons.iconForFile(dir / "applications/viewer.desktop");
        const bool keptIcon = icons.iconOfRunningApplication("x11.xcalc").has_value();
        const HostAppIcons restarted(IconTheme({}, {}, ""), HostAppIcons::kDefaultIconSize, {}, kept);
        const auto reread = restarted.iconOfRunningApplication("x11.xcalc");
        const auto afterPng = loadedPlugins();
        const auto svg = icons.iconForFile(dir / "applications/vector.desktop");
        const auto afterSvg = loadedPlugins();
        for (const auto& plugin : afterSvg)
            std::fprintf(stderr, "loaded %s\n", plugin.c_str());
        if (!reread || reread->convertToFormat(QImage::Format_ARGB32) != window)
            std::fprintf(stderr, "the kept icon reads back otherwise\n");
        return png && png->pixelColor(0, 0) == QColor(Qt::red) && themed &&
               themed->pixelColor(0, 0) == QColor(Qt::red) && keptIcon && afterPng.empty() && reread &&
               reread->convertToFormat(QImage::Format_ARGB32) == window && svg && afterSvg.size() <= 1 &&
               (afterSvg.empty() || afterSvg.begin()->find("svg") != std::string::npos);
    });
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(HostAppIcons, StatusTellsAReplacedFileApart) {
    const testing::TempDir dir;
    const HostAppIcons icons;
    EXPECT_EQ(icons.status(dir / "missing"), std::nullopt);
    std::ofstream(dir / "Info.plist") << "one";
    const std::optional<FileStatus> before = icons.status(dir / "Info.plist");
    ASSERT_TRUE(before);
    std::ofstream(dir / "Info.plist.new") << "two";
    std::filesystem::rename(dir / "Info.plist.new", dir / "Info.plist");
    EXPECT_NE(icons.status(dir / "Info.plist")->inode, before->inode);
}

// A desktop with a theme "Test" (16 and 64 pixel icons) over hicolor (48), and a pixmaps folder.
class DesktopEntryIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto base = dir / "icons";
        std::filesystem::create_directories(base / "Test");
        std::ofstream(base / "Test/index.theme")
            << "[Icon Theme]\nName=Test\nDirectories=16x16/apps,64x64/apps,32x32/apps\n\n"
               "[16x16/apps]\nSize=16\nType=Fixed\n\n"
               "[64x64/apps]\nSize=64\nType=Fixed\n\n"
               "[32x32/apps]\nSize=32\nType=Fixed\n"; // not there until a test makes it
        std::filesystem::create_directories(base / "hicolor");
        std::ofstream(base / "hicolor/index.theme")
            << "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps,scalable/apps\n\n"
               "[48x48/apps]\nSize=48\nType=Threshold\n\n"
               "[scalable/apps]\nSize=48\nMinSize=8\nMaxSize=512\nType=Scalable\n";
        writeImage(base / "Test/16x16/apps/editor.png", Qt::red);
        writeImage(base / "Test/64x64/apps/editor.png", Qt::green);
        writeImage(base / "hicolor/48x48/apps/editor.png", Qt::gray);
        writeImage(base / "hicolor/48x48/apps/viewer.png", Qt::blue);
        writeImage(dir / "pixmaps/legacy.xpm", Qt::yellow);
        // Most installed applications ship only a scalable icon.
        std::filesystem::create_directories(base / "hicolor/scalable/apps");
        std::ofstream(base / "hicolor/scalable/apps/vector.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">)"
               R"(<rect width="4" height="4" fill="#ff00ff"/></svg>)";
        writeImage(dir / "art/own.png", Qt::cyan);
        icons.emplace(IconTheme({dir / "icons"}, {dir / "pixmaps"}, "Test"), 48);
    }

    std::filesystem::path entry(const std::string& name, const std::string& icon) const {
        const auto file = dir / "applications" / (name + ".desktop");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "[Desktop Entry]\nType=Application\nName=" << name
                            << "\nExec=true\nIcon=" << icon << "\n";
        return file;
    }

    // Everything made so far was last changed long ago, the entries before the icons, so what is read of it
    // is kept for as long as it stays.
    void settle() const {
        const auto now = std::filesystem::file_time_type::clock::now();
        for (const auto& file : std::filesystem::recursive_directory_iterator(dir.path()))
            std::filesystem::last_write_time(file.path(), file.path().extension() == ".desktop"
                                                              ? now - std::chrono::hours(2)
                                                              : now - std::chrono::hours(1));
    }
    QColor colourOf(const std::filesystem::path& file) const {
        const auto image = icons->iconForFile(file);
        return image ? image->pixelColor(0, 0) : QColor();
    }

    testing::TempDir dir;
    std::optional<HostAppIcons> icons; // the theme is read at construction, once the files are there
};

TEST_F(DesktopEntryIconsTest, FindsTheEntrysIconByPathOrInTheThemeAtTheClosestSize) {
    EXPECT_EQ(colourOf(entry("own", (dir / "art/own.png").string())), QColor(Qt::cyan));
    EXPECT_EQ(colourOf(entry("editor", "editor")), QColor(Qt::green)); // the theme's own beats hicolor
    EXPECT_EQ(colourOf(entry("suffixed", "editor.png")), QColor(Qt::green));
    EXPECT_EQ(colourOf(entry("viewer", "viewer")), QColor(Qt::blue));
    EXPECT_EQ(colourOf(entry("legacy", "legacy")), QColor(Qt::yellow));
    // A name in two formats takes the bitmap; a link counts only while it leads to a file.
    const auto apps = dir / "icons/hicolor/48x48/apps";
    std::ofstream(apps / "both.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
    writeImage(apps / "both.png", Qt::darkYellow);
    std::filesystem::create_symlink(dir / "art/own.png", apps / "linked.png");
    std::filesystem::create_symlink(dir / "art/missing.png", apps / "legacy.png");
    EXPECT_EQ(colourOf(entry("both", "both")), QColor(Qt::darkYellow));
    EXPECT_EQ(colourOf(entry("linked", "linked")), QColor(Qt::cyan));
    EXPECT_EQ(colourOf(entry("legacy", "legacy")), QColor(Qt::yellow));
    const auto vector = icons->iconForFile(entry("vector", "vector"));
    ASSERT_TRUE(vector) << "the SVG image plugin is missing";
    EXPECT_EQ(vector->size(), QSize(48, 48)); // drawn at the size asked for, not the file's own
    EXPECT_EQ(vector->pixelColor(24, 24), QColor(Qt::magenta));
    EXPECT_EQ(icons->iconForFile(entry("none", "no-such-icon")), std::nullopt);
    EXPECT_EQ(icons->iconForFile(entry("blank", "")), std::nullopt);

    const HostAppIcons small(IconTheme({dir / "icons"}, {dir / "pixmaps"}, "Test"), 16);
    EXPECT_EQ(small.iconForFile(dir / "applications/editor.desktop")->pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(DesktopEntryIconsTest, AnEntrysStatusChangesWhenItsIconIsReplaced) {
    const auto file = entry("viewer", "viewer");
    const auto before = icons->status(file);
    ASSERT_TRUE(before);
    writeImage(dir / "icons/hicolor/48x48/apps/viewer.png.new", Qt::magenta);
    std::filesystem::rename(dir / "icons/hicolor/48x48/apps/viewer.png.new",
                            dir / "icons/hicolor/48x48/apps/viewer.png");
    EXPECT_NE(icons->status(file), before);
    EXPECT_EQ(icons->status(file)->inode, before->inode);
}

// One check's statuses read together after another: what changed in the themes' folders between them shows in
// the second, and nothing else does.
TEST_F(DesktopEntryIconsTest, ChecksSeeIconsInstalledRewrittenAndRemovedSinceTheLastCheck) {
    const std::vector<std::filesystem::path> entries{entry("viewer", "viewer"), entry("editor", "editor"),
                                                     entry("legacy", "legacy"), entry("late", "late")};
    settle();
    const auto first = icons->statuses(entries);
    EXPECT_EQ(icons->statuses(entries), first);
    EXPECT_EQ(colourOf(entries[0]), QColor(Qt::blue));
    EXPECT_EQ(colourOf(entries[3]), QColor());

    // The user's theme gains the viewer's icon, which it ranks above hicolor's; the editor's is rewritten in
    // place; the legacy pixmap goes; a size folder the theme lists comes with the last one's icon.
    writeImage(dir / "icons/Test/64x64/apps/viewer.png", Qt::red);
    writeImage(dir / "icons/Test/64x64/apps/editor.png", Qt::black);
    std::filesystem::remove(dir / "pixmaps/legacy.xpm");
    writeImage(dir / "icons/Test/32x32/apps/late.png", Qt::darkCyan);
    const auto second = icons->statuses(entries);
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_NE(second[i], first[i]) << entries[i];
    EXPECT_EQ(colourOf(entries[0]), QColor(Qt::red));
    EXPECT_EQ(colourOf(entries[1]), QColor(Qt::black));
    EXPECT_EQ(colourOf(entries[2]), QColor());
    EXPECT_EQ(colourOf(entries[3]), QColor(Qt::darkCyan));

    settle();
    const auto third = icons->statuses(entries);
    std::filesystem::remove_all(dir / "icons/Test/32x32");
    std::filesystem::remove(dir / "icons/Test/64x64/apps/viewer.png");
    EXPECT_EQ(colourOf(entries[0]), QColor(Qt::blue)); // hicolor's again
    EXPECT_EQ(colourOf(entries[3]), QColor());
    EXPECT_EQ(icons->statuses(entries)[1], third[1]); // its folder changed, its icon did not

    // A size folder replaced whole, by a rename of the folder above it; then a change in the new one.
    settle();
    std::filesystem::rename(dir / "icons/Test/64x64", dir / "icons/Test/64x64.old");
    writeImage(dir / "icons/Test/64x64/apps/editor.png", Qt::darkRed);
    EXPECT_EQ(colourOf(entries[1]), QColor(Qt::darkRed));
    EXPECT_EQ(colourOf(entries[0]), QColor(Qt::blue));
    writeImage(dir / "icons/Test/64x64/apps/viewer.png", Qt::darkGreen);
    EXPECT_EQ(colourOf(entries[0]), QColor(Qt::darkGreen));
}

TEST_F(DesktopEntryIconsTest, AnEntryEditedInPlaceShowsItsNewIcon) {
    const auto file = entry("tool", "editor");
    settle();
    const auto before = icons->status(file);
    EXPECT_EQ(colourOf(file), QColor(Qt::green));
    entry("tool", "viewer"); // the same length, in the same file
    EXPECT_EQ(colourOf(file), QColor(Qt::blue));
    ASSERT_TRUE(before);
    EXPECT_EQ(icons->status(file)->inode, before->inode);
    EXPECT_NE(icons->status(file), before);
}

// A program without a desktop entry keeps its windows' last icon: once it has quit, and for the next run of
// the taskbar. Only identifiers that are plain names are kept: a window's class is anyone's to set.
TEST(HostAppIcons, AProgramWithoutAnEntryKeepsItsWindowsLastIcon) {
    testing::TempDir dir;
    const auto kept = dir / "kept";
    std::map<std::string, QImage, std::less<>> running;
    const auto windowIcons = [&running](std::string_view id) -> std::optional<QImage> {
        const auto found = running.find(id);
        return found == running.end() ? std::nullopt : std::optional(found->second);
    };
    const auto icon = [](QColor colour) {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    };
    const auto colourOf = [](const std::optional<QImage>& image) {
        return image ? image->pixelColor(32, 32) : QColor();
    };
    HostAppIcons icons(IconTheme({}, {}, ""), HostAppIcons::kDefaultIconSize, windowIcons, kept);
    for (const char* id : {"x11.xcalc", "x11../../escape", "x11.", "org.example.Entry"})
        running[id] = icon(Qt::red);
    for (const char* id : {"x11.xcalc", "x11../../escape", "x11.", "org.example.Entry"})
        EXPECT_EQ(colourOf(icons.iconOfRunningApplication(id)), QColor(Qt::red)) << id;
    running["x11.xcalc"] = icon(Qt::blue); // its window's icon changed
    EXPECT_EQ(colourOf(icons.iconOfRunningApplication("x11.xcalc")), QColor(Qt::blue));
    running.clear();

    EXPECT_EQ(colourOf(icons.iconOfRunningApplication("x11.xcalc")), QColor(Qt::blue));
    const HostAppIcons restarted(IconTheme({}, {}, ""), HostAppIcons::kDefaultIconSize, windowIcons, kept);
    EXPECT_EQ(colourOf(restarted.iconOfRunningApplication("x11.xcalc")), QColor(Qt::blue));
    for (const char* id : {"x11../../escape", "x11.", "org.example.Entry"})
        EXPECT_EQ(restarted.iconOfRunningApplication(id), std::nullopt) << id;
    std::vector<std::filesystem::path> written;
    for (const auto& file : std::filesystem::recursive_directory_iterator(dir.path()))
        written.push_back(file.path());
    EXPECT_EQ(written, (std::vector<std::filesystem::path>{kept, kept / "x11.xcalc.png"}));
}

// With a queue for the writes, a look at a window's icon writes nothing itself; the queue writes the icons in
// the order they came, so the newest is the one left on disk, and an icon not yet written is still shown. An
// icon whose write failed is written at the next look.
TEST(HostAppIcons, KeptIconsAreWrittenOnTheirQueueNewestLastAndAgainAfterAFailure) {
    testing::TempDir dir;
    const auto file = dir / "kept" / "x11.xcalc.png";
    ManualDispatchQueues queues;
    const auto writes = queues.make("writes", QueueKind::serial, QualityOfService::utility);
    QImage running(16, 16, QImage::Format_ARGB32);
    HostAppIcons icons(
        IconTheme({}, {}, ""), HostAppIcons::kDefaultIconSize,
        [&running](std::string_view) { return running.isNull() ? std::nullopt : std::optional(running); },
        dir / "kept", writes);
    const auto colourOnDisk = [&file] {
        return QImage(QString::fromStdString(file.string())).pixelColor(8, 8);
    };

    running.fill(Qt::red);
    EXPECT_EQ(icons.iconOfRunningApplication("x11.xcalc")->pixelColor(8, 8), QColor(Qt::red));
    EXPECT_FALSE(std::filesystem::exists(file));
    running.fill(Qt::blue);
    icons.iconOfRunningApplication("x11.xcalc");
    icons.iconOfRunningApplication("x11.xcalc"); // unchanged: not queued again
    EXPECT_FALSE(std::filesystem::exists(file));
    running = QImage(); // the program quit before its icon was written
    EXPECT_EQ(icons.iconOfRunningApplication("x11.xcalc")->pixelColor(8, 8), QColor(Qt::blue));

    EXPECT_EQ(queues.drainAll(), 2u);
    EXPECT_EQ(colourOnDisk(), QColor(Qt::blue));

    std::filesystem::remove_all(dir / "kept");
    std::ofstream(dir / "kept") << "in the way";
    running = QImage(16, 16, QImage::Format_ARGB32);
    running.fill(Qt::green);
    icons.iconOfRunningApplication("x11.xcalc");
    EXPECT_EQ(queues.drainAll(), 1u);
    std::filesystem::remove(dir / "kept");
    icons.iconOfRunningApplication("x11.xcalc");
    EXPECT_EQ(queues.drainAll(), 1u);
    EXPECT_EQ(colourOnDisk(), QColor(Qt::green));
}

TEST(SimAppIcons, DrawsInstalledApplicationsByTheirIdentifierAndFollowsTheirBundles) {
    testing::TestPlatform platform;
    SimDesktop desktop(platform.clock, platform.scheduler);
    SimDesktop::InstalledApplication mail;
    mail.bundleURL = "/Applications/Mail.app";
    mail.application.bundleIdentifier = "com.example.mail";
    mail.infoDictionary = PropertyDictionary{{"CFBundleIdentifier", std::string("com.example.mail")}};
    desktop.installApplication(mail);
    SimAppIcons icons(&desktop.workspace());

    const std::optional<QImage> icon = icons.iconForFile("/Applications/Mail.app");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), SimAppIcons::kIconPixels);
    EXPECT_EQ(icons.iconForFile("/Applications/Mail.app"), icon); // deterministic
    EXPECT_EQ(icons.iconForFile("/Applications/Unknown.app"), std::nullopt);

    const std::optional<FileStatus> bundle = icons.status("/Applications/Mail.app");
    const std::optional<FileStatus> info = icons.status("/Applications/Mail.app/Contents/Info.plist");
    ASSERT_TRUE(bundle && info);
    icons.updateBundle("/Applications/Mail.app");
    EXPECT_NE(icons.status("/Applications/Mail.app/Contents/Info.plist"), info);
    EXPECT_EQ(icons.status("/Applications/Mail.app")->inode, bundle->inode);
    EXPECT_NE(icons.iconForFile("/Applications/Mail.app"), icon);
    icons.replaceBundle("/Applications/Mail.app");
    EXPECT_NE(icons.status("/Applications/Mail.app")->inode, bundle->inode);
    icons.removeBundle("/Applications/Mail.app");
    EXPECT_EQ(icons.status("/Applications/Mail.app"), std::nullopt);
    EXPECT_EQ(icons.iconForFile("/Applications/Mail.app"), std::nullopt);
}

} // namespace
} // namespace wrenfold::platform

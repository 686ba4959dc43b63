#include "platform/host/HostAppIcons.h"
#include "platform/sim/SimAppIcons.h"
#include "platform/sim/SimDesktop.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

#include <QString>

#include <gtest/gtest.h>

#include <fstream>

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
    writeImage(dir / "Tool.app/Contents/Resources/AppIcon.png", Qt::blue);
    std::filesystem::create_directories(dir / "Plain.app/Contents");
    std::ofstream(dir / "notes.txt") << "not an image";

    EXPECT_EQ(icons.iconForFile(dir / "picture.png")->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(icons.iconForFile(dir / "Tool.app")->pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(icons.iconForFile(dir / "Plain.app"), std::nullopt);
    EXPECT_EQ(icons.iconForFile(dir / "notes.txt"), std::nullopt);
    EXPECT_EQ(icons.iconForFile(dir / "missing.png"), std::nullopt);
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

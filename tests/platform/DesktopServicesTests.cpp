#include "platform/LauncherBadges.h"
#include "platform/host/HardwareModel.h"
#include "platform/host/OperatingSystemVersion.h"
#include "platform/host/sound/CanberraSound.h"
#include "platform/sim/CapturingSystemLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <fstream>

namespace wrenfold::platform {
namespace {

TEST(HardwareModel, NamesTheMakerAndTheModelTheFirmwareGives) {
    struct Case {
        const char* vendor; // null: no such file
        const char* product;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"LENOVO\n", "20XW0026GE\n", "LENOVO 20XW0026GE"},
        // The model often repeats the maker.
        {"Dell Inc.", "Dell Inc. XPS 13 9310", "Dell Inc. XPS 13 9310"},
        {nullptr, "  Virtual   Machine \n", "Virtual Machine"},
        {"QEMU", "", "QEMU"},
        {nullptr, nullptr, std::nullopt},
        {" \n", "\n", std::nullopt},
    };
    for (const auto& row : cases) {
        testing::TempDir dmi;
        if (row.vendor)
            std::ofstream(dmi / "sys_vendor") << row.vendor;
        if (row.product)
            std::ofstream(dmi / "product_name") << row.product;
        EXPECT_EQ(hardwareModel(dmi.path()), row.expected) << (row.product ? row.product : "(none)");
    }
}

TEST(OperatingSystemVersion, NamesTheDistributionAndItsVersionBesideTheKernel) {
    struct Case {
        const char* osRelease; // null: no such file
        std::string expected;
    };
    const Case cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nVERSION=\"12 (bookworm)\"\n"
         "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64"},
        // Without a pretty name: the name and the version; single quotes and escapes undone.
        {"# comment\nNAME='Wren OS'\nVERSION=\"7 \\\"Finch\\\"\"\n",
         "Wren OS 7 \"Finch\", Linux 6.1.0-18-amd64"},
        {"NAME=Arch\n", "Arch, Linux 6.1.0-18-amd64"},
        {"ID=unnamed\n", "Linux 6.1.0-18-amd64"},
        {nullptr, "Linux 6.1.0-18-amd64"},
    };
    for (const auto& row : cases) {
        testing::TempDir folder;
        if (row.osRelease)
            std::ofstream(folder / "os-release") << row.osRelease;
        EXPECT_EQ(operatingSystemVersion(folder / "os-release", "Linux", "6.1.0-18-amd64"), row.expected)
            << (row.osRelease ? row.osRelease : "(none)");
    }
    // This machine's names its kernel's release, not the system's name alone.
    EXPECT_NE(operatingSystemVersion(), "Linux");
    EXPECT_TRUE(operatingSystemVersion().contains("Linux ")) << operatingSystemVersion();
}

TEST(LauncherBadges, TheEntryShowsItsVisibleCountOrADotForAttention) {
    EXPECT_EQ(launcherBadgeText({.count = 12, .countVisible = true, .urgent = false}), "12");
    EXPECT_EQ(launcherBadgeText({.count = 12, .countVisible = false, .urgent = false}), std::nullopt);
    EXPECT_EQ(launcherBadgeText({.count = 0, .countVisible = true, .urgent = false}), std::nullopt);
    EXPECT_EQ(launcherBadgeText({.count = -3, .countVisible = true, .urgent = true}), "\u2022");
    EXPECT_EQ(launcherBadgeText({.count = 2, .countVisible = true, .urgent = true}), "2");

    EXPECT_EQ(launcherEntryApplicationId("application://org.example.Chat.desktop"), "org.example.Chat");
    for (const char* other : {"application://.desktop", "file:///org.example.Chat.desktop",
                              "application://org.example.Chat", "application://a/b.desktop", ""})
        EXPECT_EQ(launcherEntryApplicationId(other), std::nullopt) << other;
}

// Without a sound server or device, playing is off after the first try, said once.
TEST(CanberraSound, WithoutASoundDeviceNothingPlaysAndTheLogSaysSoOnce) {
    const char* saved = std::getenv("PULSE_SERVER");
    ::setenv("PULSE_SERVER", "unix:/nonexistent/pulse", 1);
    ::setenv("CANBERRA_DRIVER", "alsa", 1);
    ::setenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf", 1);
    // The library is loaded with the first sound, not with the program.
    const auto loaded = [] {
        void* handle = ::dlopen(CanberraSound::kLibrary, RTLD_LAZY | RTLD_NOLOAD);
        if (handle)
            ::dlclose(handle);
        return handle != nullptr;
    };
    ASSERT_FALSE(loaded());
    CapturingSystemLog log;
    {
        CanberraSound sound(log);
        EXPECT_FALSE(loaded());
        sound.playEvent("trash-empty");
        EXPECT_TRUE(loaded());
        sound.playEvent("trash-empty");
        EXPECT_TRUE(sound.failed());
    }
    EXPECT_EQ(log.lines("Sound").size(), 1u);
    if (saved)
        ::setenv("PULSE_SERVER", saved, 1);
    else
        ::unsetenv("PULSE_SERVER");
    ::unsetenv("CANBERRA_DRIVER");
    ::unsetenv("ALSA_CONFIG_PATH");
}

TEST(CanberraSound, WithoutTheLibraryNothingPlaysAndTheLogSaysSoOnce) {
    CapturingSystemLog log;
    CanberraSound sound(log, "libwrenfold-no-such-sound-library.so.0");
    EXPECT_FALSE(sound.failed());
    sound.playEvent("trash-empty");
    sound.playEvent("trash-empty");
    EXPECT_TRUE(sound.failed());
    const auto lines = log.lines("Sound");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find("cannot load libwrenfold-no-such-sound-library.so.0, sounds are off"),
              std::string::npos)
        << lines.front();
}

} // namespace
} // namespace wrenfold::platform

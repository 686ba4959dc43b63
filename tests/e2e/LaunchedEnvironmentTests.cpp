#include "TaskbarOnX.h"
#include "support/XServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using wrenfold::testing::shownStrips;
using wrenfold::testing::WrenfoldProcess;
using wrenfold::testing::X11TestClient;
using wrenfold::testing::XvfbOpenboxSession;

// "NAME=VALUE" lines, as env prints them.
std::map<std::string, std::string> readEnvironment(const std::filesystem::path& file) {
    std::map<std::string, std::string> variables;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (const auto equals = line.find('='); equals != std::string::npos)
            variables[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return variables;
}

// The session's file manager is the one desktop entry, so a first start keeps it as the strip's only chip.
// A click on that chip starts it, and what it was started with is what every program the taskbar starts
// gets: the user's locale, search path, display, XDG folders and bus address; not what a terminal adds.
TEST(LaunchedEnvironment, AProgramStartedFromTheStripKeepsTheUsersLocalePathXdgFoldersAndBus) {
    XvfbOpenboxSession session;
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    WrenfoldProcess app;
    const auto home = app.home.path();
    const auto recorded = home / "launched.env";
    const auto program = home / "bin/record-environment";
    std::filesystem::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\nenv > '" << recorded.string() << ".part' && mv '"
                           << recorded.string() << ".part' '" << recorded.string() << "'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const auto dataHome = home / "data";
    std::filesystem::create_directories(dataHome / "applications");
    std::ofstream(dataHome / "applications/org.example.Files.desktop")
        << "[Desktop Entry]\nType=Application\nName=Files\nExec=" << program.string()
        << " %U\nMimeType=inode/directory;\n";
    // Only the private home's entries, whatever this machine has installed.
    for (const char* folder : {"shared", "config-dirs", "runtime"})
        std::filesystem::create_directories(home / folder);
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);

    const auto path = [&](const char* relative) {
        return QString::fromStdString((home / relative).string());
    };
    const std::vector<std::pair<QString, QString>> kept{
        {QStringLiteral("LANG"), QStringLiteral("C.UTF-8")},
        {QStringLiteral("LANGUAGE"), QStringLiteral("eo:en")},
        {QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")},
        {QStringLiteral("LC_TIME"), QStringLiteral("C.UTF-8")},
        {QStringLiteral("PATH"), path("bin") + QStringLiteral(":") + qEnvironmentVariable("PATH")},
        {QStringLiteral("DISPLAY"), session.display()},
        {QStringLiteral("XDG_DATA_HOME"), path("data")},
        {QStringLiteral("XDG_DATA_DIRS"), path("shared")},
        {QStringLiteral("XDG_CONFIG_DIRS"), path("config-dirs")},
        {QStringLiteral("XDG_RUNTIME_DIR"), path("runtime")},
        {QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("Openbox")},
        {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
         QStringLiteral("unix:path=/nonexistent/wrenfold-launch-bus")},
    };
    const std::vector<std::pair<QString, QString>> added{
        {QStringLiteral("TERM_PROGRAM"), QStringLiteral("Term")},
        {QStringLiteral("GHOSTTY_RESOURCES_DIR"), path("ghostty")}};
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The X client libraries keep allocations until exit that are not the program's.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    for (const char* base : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        environment.remove(QString::fromLatin1(base));
    for (const auto& [name, value] : kept)
        environment.insert(name, value);
    for (const auto& [name, value] : added)
        environment.insert(name, value);
    app.process.setProcessEnvironment(environment);
    app.process.setReadChannel(QProcess::StandardError);
    app.process.start(QStringLiteral(WRENFOLD_EXECUTABLE), {});
    ASSERT_TRUE(app.process.waitForStarted(WrenfoldProcess::kWaitMilliseconds));
    ASSERT_TRUE(app.waitFor({"seeded Finder into keptAppBundleIDsV3", "[launch] wrenfold started"}))
        << app.errors();
    const auto strips = shownStrips(session, 1);
    ASSERT_EQ(strips.size(), 1u) << app.errors();

    // The chip fills the bar; the strip's window is the bar with a margin on every side.
    X11TestClient user(session.display().toStdString());
    const auto strip = session.rootGeometry(strips.front());
    ASSERT_TRUE(strip);
    ASSERT_EQ(user.send("click " + std::to_string(strip->x + strip->width / 2) + " " +
                        std::to_string(strip->y + strip->height / 2) + " 1"),
              "ok");
    ASSERT_TRUE(session.waitUntil([&] {
        app.drain();
        return std::filesystem::exists(recorded);
    })) << app.errors();

    const auto seen = readEnvironment(recorded);
    for (const auto& [name, value] : kept) {
        const auto found = seen.find(name.toStdString());
        ASSERT_NE(found, seen.end()) << name.toStdString() << " did not reach the program";
        EXPECT_EQ(found->second, value.toStdString()) << name.toStdString();
    }
    for (const auto& [name, value] : added)
        EXPECT_FALSE(seen.contains(name.toStdString())) << name.toStdString() << " reached the program";
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

} // namespace

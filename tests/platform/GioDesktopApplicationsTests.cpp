#include "platform/DesktopRoles.h"
#include "platform/Environment.h"
#include "platform/host/DesktopApplicationsModule.h"
#include "platform/host/HostFileOpener.h"
#include "platform/host/XdgDataDirectories.h"
#include "platform/host/gio/GioDesktopApplications.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>

namespace wrenfold::platform {
namespace {

void writeEntry(const std::filesystem::path& file, const std::string& body) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "[Desktop Entry]\nType=Application\n" << body;
}

// Runs the Qt event loop (which runs GLib's main context) until `done` or a generous deadline.
bool runUntil(const std::function<bool()>& done) {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "wrenfold_platform_tests";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

std::vector<std::string> ids(const std::vector<DesktopApplication>& entries) {
    std::vector<std::string> result;
    for (const auto& entry : entries)
        result.push_back(entry.id);
    return result;
}

class GioDesktopApplicationsTest : public ::testing::Test {
protected:
    // GIO leaves out entries whose program is missing, so every entry starts a stub of ours.
    std::string program(const std::string& name) {
        const auto path = dir / "bin" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    }

    void SetUp() override {
        const char* language = std::getenv("LANGUAGE");
        savedLanguage_ = language ? std::optional<std::string>(language) : std::nullopt;
        ::setenv("LANGUAGE", "de", 1);
        struct Entry {
            std::filesystem::path dataDirectory;
            const char* file;
            const char* program;
            const char* keys;
        };
        const Entry entries[] = {
            {home, "editor.desktop", "editor-program",
             "Name=Editor\nName[de]=Bearbeiter\nIcon=text-editor\nStartupWMClass=EditorWindow\n"
             "Categories=Utility;TextEditor;\n"},
            {home, "kde/viewer.desktop", "viewer", "Name=Viewer\n"},
            {home, "files.desktop", "files", "Name=Files\nMimeType=inode/directory;\n"},
            {home, "helper.desktop", "helper", "Name=Helper\nNoDisplay=true\n"},
            {home, "absent.desktop", "absent", "Name=Absent\nTryExec=/nonexistent/absent-program\n"},
            {shared, "editor.desktop", "other", "Name=Shadowed\n"},
            {shared, "chat.desktop", "chat", "Name=Chat\nCategories=Network;InstantMessaging;\n"},
            {shared, "irc.desktop", "irc", "Name=Irc\nCategories=Network;Chat;\n"},
            {shared, "bot.desktop", "bot", "Name=Bot\nCategories=Chat;\nNoDisplay=true\n"},
        };
        for (const Entry& entry : entries) {
            writeEntry(entry.dataDirectory / "applications" / entry.file,
                       std::string(entry.keys) + "Exec=" + program(entry.program) + " %F\n");
        }
    }
    void TearDown() override {
        if (savedLanguage_)
            ::setenv("LANGUAGE", savedLanguage_->c_str(), 1);
        else
            ::unsetenv("LANGUAGE");
    }

    testing::TempDir dir;
    std::filesystem::path home = dir / "home";
    std::filesystem::path shared = dir / "shared";

private:
    std::optional<std::string> savedLanguage_;
};

TEST_F(GioDesktopApplicationsTest, ReadsTheEntriesOfEveryDataDirectoryInRank) {
    const GioDesktopApplications catalog({home, shared});

    EXPECT_EQ(ids(catalog.applications()),
              (std::vector<std::string>{"editor", "files", "helper", "kde-viewer", "bot", "chat", "irc"}));
    const auto editor = catalog.application("editor");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->name, "Bearbeiter");
    EXPECT_EQ(editor->path, home / "applications/editor.desktop");
    EXPECT_EQ(editor->icon, "text-editor");
    EXPECT_EQ(editor->executable, program("editor-program"));
    EXPECT_EQ(editor->startupWMClass, "EditorWindow");
    EXPECT_EQ(editor->categories, (std::vector<std::string>{"Utility", "TextEditor"}));
    EXPECT_FALSE(editor->hidden);
    EXPECT_TRUE(catalog.application("helper")->hidden);
    EXPECT_EQ(catalog.application("absent"), std::nullopt);
    EXPECT_EQ(catalog.applicationAt(home / "applications/kde/viewer.desktop")->id, "kde-viewer");

    EXPECT_EQ(catalog.fileManager()->id, "files");
    EXPECT_EQ(ids(catalog.messagingApplications()), (std::vector<std::string>{"chat", "irc"}));
    EXPECT_EQ(DesktopRoles::of(catalog), (DesktopRoles{"files", {"chat", "irc"}, "Files"}));

    WindowIdentityHints window;
    window.classInstance = "editor";
    window.className = "EditorWindow";
    EXPECT_EQ(catalog.match(window)->id, "editor");
    window = {};
    window.executable = dir / "bin/viewer";
    EXPECT_EQ(catalog.match(window)->id, "kde-viewer");
}

// The module built beside the executable, loaded as the X11 session loads it, makes the same catalog.
TEST_F(GioDesktopApplicationsTest, TheModuleMakesTheCatalogOfTheGivenDirectories) {
    const auto catalog = loadDesktopApplicationsModule(QStringLiteral(WRENFOLD_MODULE_DIR), {home, shared});
    ASSERT_TRUE(catalog.has_value()) << catalog.error();
    EXPECT_EQ(ids((*catalog)->applications()),
              (std::vector<std::string>{"editor", "files", "helper", "kde-viewer", "bot", "chat", "irc"}));
    EXPECT_EQ((*catalog)->application("editor")->name, "Bearbeiter");

    const auto missing = loadDesktopApplicationsModule(QStringLiteral("/nonexistent"), {home});
    ASSERT_FALSE(missing.has_value());
    EXPECT_NE(missing.error().find(kDesktopApplicationsModuleFile), std::string::npos) << missing.error();
}

TEST_F(GioDesktopApplicationsTest, NoticesAnEntryInstalledWhileRunning) {
    GioDesktopApplications catalog({home, shared});
    int changes = 0;
    const auto observation = catalog.observeChanges([&] { ++changes; });

    writeEntry(home / "applications/kde/late.desktop", "Name=Late\nExec=" + program("late") + "\n");

    EXPECT_TRUE(runUntil([&] { return changes > 0 && catalog.application("kde-late"); }));
}

// The program reads the catalog on a thread of its own while it starts: its changes still reach the main
// loop.
TEST_F(GioDesktopApplicationsTest, ACatalogMadeOnAnotherThreadNoticesChangesOnTheMainLoop) {
    runUntil([] { return true; }); // the main loop's application, as the program has one by then
    auto made = std::async(std::launch::async, [&] {
                    return loadDesktopApplicationsModule(QStringLiteral(WRENFOLD_MODULE_DIR), {home, shared});
                }).get();
    ASSERT_TRUE(made.has_value()) << made.error();
    auto& catalog = **made;
    std::vector<std::thread::id> changedOn;
    const auto observation = catalog.observeChanges([&] { changedOn.push_back(std::this_thread::get_id()); });

    writeEntry(home / "applications/late.desktop", "Name=Late\nExec=" + program("late") + "\n");

    EXPECT_TRUE(runUntil([&] { return !changedOn.empty() && catalog.application("late"); }));
    EXPECT_TRUE(std::ranges::all_of(changedOn, [](auto id) { return id == std::this_thread::get_id(); }));
}

TEST_F(GioDesktopApplicationsTest, NoticesAnApplicationsFolderMadeWhileRunning) {
    // Neither the data directory nor its applications folder exists yet.
    const auto late = dir / "late" / "share";
    GioDesktopApplications catalog({home, late});
    int changes = 0;
    const auto observation = catalog.observeChanges([&] { ++changes; });

    writeEntry(late / "applications/newcomer.desktop", "Name=Newcomer\nExec=" + program("newcomer") + "\n");

    EXPECT_TRUE(runUntil([&] { return changes > 0 && catalog.application("newcomer"); }));
}

TEST_F(GioDesktopApplicationsTest, LaunchesAnEntryWithFilesAndReportsItsPid) {
    const auto script = dir / "report-pid.sh";
    std::ofstream(script)
        << "#!/bin/sh\necho $$ \"$DESKTOP_STARTUP_ID\" > \"$1.partial\" && mv \"$1.partial\" \"$1\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    writeEntry(home / "applications/reporter.desktop",
               "Name=Reporter\nExec=" + script.string() + " %f\nStartupNotify=true\n");
    std::vector<std::string> announced;
    GioDesktopApplications catalog({home}, [&](const DesktopApplication& application) {
        announced.push_back(application.id);
        return std::optional<std::string>("wrenfold-1_TIME0");
    });
    const auto report = dir / "pid.txt";

    const auto launched = catalog.launch(*catalog.application("reporter"), {report});

    ASSERT_TRUE(launched.has_value()) << launched.error();
    ASSERT_TRUE(launched->has_value());
    ASSERT_TRUE(runUntil([&] { return std::filesystem::exists(report); }));
    Pid reported = 0;
    std::string startupId;
    std::ifstream(report) >> reported >> startupId;
    EXPECT_EQ(reported, **launched);
    EXPECT_EQ(startupId, "wrenfold-1_TIME0");
    EXPECT_EQ(announced, std::vector<std::string>{"reporter"});

    DesktopApplication missing = *catalog.application("reporter");
    missing.path = dir / "gone.desktop";
    EXPECT_FALSE(catalog.launch(missing, {}).has_value());
}

// "Open With": the entries registered for a file's type, the default of the user's mimeapps.list first, and
// the file opened with the one chosen.
TEST_F(GioDesktopApplicationsTest, OpenWithListsTheEntriesOfTheFilesTypeDefaultFirstAndOpensTheFileWithOne) {
    // GIO reads the registrations from the environment's folders once per process: a fresh child reads ours.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto notes = dir / "notes.txt";
    const auto report = dir / "opened.txt";
    WRENFOLD_EXPECT_IN_CHILD([&] {
        const auto config = dir / "config";
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (shared.string() + ":/usr/share").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        std::filesystem::create_directories(config);
        std::ofstream(config / "mimeapps.list") << "[Default Applications]\ntext/plain=writer.desktop\n";
        std::ofstream(notes) << "x";
        const auto script = dir / "report.sh";
        std::ofstream(script) << "#!/bin/sh\necho \"$1\" > \"$0.partial\" && mv \"$0.partial\" " << report
                              << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        writeEntry(home / "applications/reader.desktop",
                   "Name=Reader\nMimeType=text/plain;\nExec=" + program("reader") + " %f\n");
        writeEntry(shared / "applications/writer.desktop",
                   "Name=Writer\nMimeType=text/plain;text/x-csrc;\nExec=" + script.string() + " %f\n");
        GioDesktopApplications catalog({home, shared});
        HostFileOpener opener(&catalog);

        const auto apps = opener.applicationsFor(notes);
        const auto reader = std::ranges::find(apps, std::string("Reader"), &FileOpener::Application::name);
        if (apps.empty() || apps.front().name != "Writer" || !apps.front().isDefault ||
            reader == apps.end() || reader->isDefault ||
            reader->path != home / "applications/reader.desktop") {
            std::fprintf(stderr, "listed %zu, first %s\n", apps.size(),
                         apps.empty() ? "-" : apps[0].name.c_str());
            return false;
        }
        bool opened = false;
        opener.open(notes, apps.front().path, [&](bool ok) { opened = ok; });
        if (!opened || !runUntil([&] { return std::filesystem::exists(report); }))
            return false;
        std::string given;
        std::getline(std::ifstream(report), given);
        return given == notes.string();
    });
    GTEST_FLAG_SET(death_test_style, style);
}

// Files and folders open through the desktop's entries, started directly: no helper program is on the path.
// When nothing can open a location the user is told why.
TEST_F(GioDesktopApplicationsTest, OpensAFolderInTheFileManagerAndSaysWhyWhenNothingOpensAFile) {
    const auto report = dir / "opened.txt";
    const auto script = dir / "file-manager.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"" << report.string() << "\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    writeEntry(home / "applications/files.desktop",
               "Name=Files\nMimeType=inode/directory;\nExec=" + script.string() + " %U\n");
    const char* path = std::getenv("PATH");
    const std::string savedPath = path ? path : "";
    ::setenv("PATH", (dir / "bin").c_str(), 1);
    GioDesktopApplications catalog({home, shared});
    std::vector<std::pair<std::filesystem::path, std::string>> told;
    HostFileOpener opener(&catalog, [&](const std::filesystem::path& file, const std::string& reason) {
        told.emplace_back(file, reason);
    });
    const auto folder = dir / "a folder";
    std::filesystem::create_directories(folder);

    const bool opened = opener.open(folder);
    const bool missing = opener.open(dir / "missing.txt");
    const bool unknownScheme = opener.openLocation("wrenfold-nowhere:///x");
    ::setenv("PATH", savedPath.c_str(), 1);

    EXPECT_TRUE(opened);
    ASSERT_TRUE(
        runUntil([&] { return std::filesystem::exists(report) && std::filesystem::file_size(report) > 0; }));
    std::string handed;
    std::getline(std::ifstream(report), handed);
    // The entry's program is handed the folder, as a path or as its file URI.
    const QString given = QString::fromStdString(handed);
    EXPECT_EQ((given.startsWith(QStringLiteral("file:")) ? QUrl(given).toLocalFile() : given).toStdString(),
              folder.string());
    EXPECT_FALSE(missing);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front().first, dir / "missing.txt");
    EXPECT_FALSE(told.front().second.empty());
    EXPECT_FALSE(unknownScheme);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_FALSE(catalog.openLocation("wrenfold-nowhere:///x").has_value());
}

TEST(XdgDataDirectories, FollowTheEnvironment) {
    EXPECT_EQ(xdgDataDirectories(Environment(Environment::Variables{{"HOME", "/home/u"}})),
              (std::vector<std::filesystem::path>{"/home/u/.local/share", "/usr/local/share", "/usr/share"}));
    EXPECT_EQ(xdgDataDirectories(Environment(Environment::Variables{
                  {"HOME", "/home/u"}, {"XDG_DATA_HOME", "/d"}, {"XDG_DATA_DIRS", "/a:relative:/b"}})),
              (std::vector<std::filesystem::path>{"/d", "/a", "/b"}));
}

} // namespace
} // namespace wrenfold::platform

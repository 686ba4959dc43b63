#include "platform/DesktopApplicationMatching.h"

#include <gtest/gtest.h>

#include <map>

namespace wrenfold::platform {
namespace {

DesktopApplication entry(std::string id, std::string executable, std::optional<std::string> wmClass = {},
                         bool hidden = false) {
    DesktopApplication application;
    application.id = id;
    application.path = "/usr/share/applications/" + id + ".desktop";
    application.name = id;
    application.executable = std::move(executable);
    application.startupWMClass = std::move(wmClass);
    application.hidden = hidden;
    return application;
}

// A desktop as one finds it: a terminal, a browser and its web apps, editors, an office suite, Java and wine.
const std::vector<DesktopApplication>& catalog() {
    static const std::vector<DesktopApplication> entries{
        entry("org.gnome.Terminal", "gnome-terminal"),
        entry("xterm", "xterm"),
        entry("vim", "vim"),
        entry("code", "/usr/share/code/code"),
        entry("discord", "/usr/share/discord/Discord"),
        entry("org.mozilla.firefox", "/app/bin/firefox"),
        entry("google-chrome", "/usr/bin/google-chrome-stable"),
        entry("chrome-abc-Default", "/opt/google/chrome/google-chrome", "crx_abc"),
        entry("chromium", "chromium", "Chromium"),
        entry("chrome-xyz-Default", "/usr/bin/chromium", "crx_xyz"),
        entry("libreoffice-startcenter", "libreoffice"),
        entry("libreoffice-writer", "libreoffice"),
        entry("jetbrains-idea", "/opt/idea/bin/idea.sh", "jetbrains-idea"),
        entry("visualvm", "java", "com-example-Main"),
        entry("signal-desktop", "/opt/Signal/signal-desktop", "Signal"),
        entry("org.kde.dolphin", "dolphin"),
        entry("org.gnome.Nautilus", "nautilus"),
        entry("nautilus-autorun-software", "nautilus-autorun-software", {}, true),
        entry("org.gnome.Nautilus-hidden", "nautilus", {}, true),
        entry("gimp", "gimp-2.10"),
        entry("meld", "meld"),
        entry("electron-app", "/opt/App/app"),
    };
    return entries;
}

std::optional<std::filesystem::path> locate(const std::string& program) {
    static const std::map<std::string, std::filesystem::path> installed{
        {"gimp-2.10", "/usr/bin/gimp-2.10"},
        {"/opt/App/app", "/opt/App/app"},
        {"meld", "/usr/bin/meld"},
        {"libreoffice", "/usr/lib/libreoffice/program/soffice"},
    };
    const auto found = installed.find(program);
    return found == installed.end() ? std::nullopt : std::optional(found->second);
}

WindowIdentityHints window(std::string instance, std::string className) {
    WindowIdentityHints hints;
    hints.classInstance = std::move(instance);
    hints.className = std::move(className);
    return hints;
}

WindowIdentityHints withProcess(WindowIdentityHints hints, std::filesystem::path executable,
                                std::vector<std::string> commandLine = {}) {
    hints.pid = 4242;
    hints.executable = std::move(executable);
    hints.commandLine = std::move(commandLine);
    return hints;
}

struct MatchingCase {
    const char* name;
    WindowIdentityHints hints;
    std::optional<std::string> expected;
};

TEST(DesktopApplicationMatching, FindsTheEntryOfRealWorldWindows) {
    auto gtk =
        withProcess(window("gnome-terminal-server", "Gnome-terminal"), "/usr/libexec/gnome-terminal-server");
    gtk.applicationId = "org.gnome.Terminal";
    auto kde = window("dolphin", "dolphin");
    kde.desktopFile = "org.kde.dolphin";
    auto kdePath = window("", "");
    kdePath.desktopFile = "/usr/share/applications/org.kde.dolphin.desktop";
    auto flatpak = window("Navigator", "firefox");
    flatpak.sandboxApplicationId = "org.mozilla.firefox";
    auto flatpakOddClass = window("mozilla", "Odd");
    flatpakOddClass.sandboxApplicationId = "org.mozilla.firefox";
    auto unknownGtkId = window("", "Gimp-2.10");
    unknownGtkId.applicationId = "org.gimp.Unknown";

    const std::vector<MatchingCase> cases{
        {"GTK application id beats the class", gtk, "org.gnome.Terminal"},
        {"KDE desktop file given as an id", kde, "org.kde.dolphin"},
        {"KDE desktop file given as a path", kdePath, "org.kde.dolphin"},
        {"Flatpak's application id", flatpak, "org.mozilla.firefox"},
        {"reverse-DNS id against the lower-case class", window("Navigator", "firefox"),
         "org.mozilla.firefox"},
        {"last dotted component of the id", window("org.gnome.Nautilus", "Nautilus"), "org.gnome.Nautilus"},
        {"Electron app whose class differs in case", window("code", "Code"), "code"},
        {"Electron app with a lower-case class", window("discord", "discord"), "discord"},
        {"StartupWMClass that differs from the id", window("signal", "Signal"), "signal-desktop"},
        {"StartupWMClass against the instance (Chrome web app)", window("crx_abc", "Google-chrome"),
         "chrome-abc-Default"},
        {"Chrome itself", window("google-chrome", "Google-chrome"), "google-chrome"},
        {"web app whose browser's entry claims the class", window("crx_xyz", "Chromium"),
         "chrome-xyz-Default"},
        {"that browser itself", window("chromium", "Chromium"), "chromium"},
        {"Flatpak whose class matches no entry", flatpakOddClass, "org.mozilla.firefox"},
        {"Java app: StartupWMClass against the instance",
         window("com-example-Main", "sun-awt-X11-XFramePeer"), "visualvm"},
        {"JetBrains", window("jetbrains-idea", "jetbrains-idea"), "jetbrains-idea"},
        {"LibreOffice module by class", window("libreoffice", "libreoffice-writer"), "libreoffice-writer"},
        {"a terminal's windows belong to the terminal, whatever runs inside",
         withProcess(window("xterm", "XTerm"), "/usr/bin/xterm", {"xterm", "-e", "vim"}), "xterm"},
        {"executable by name", withProcess(window("", ""), "/usr/bin/gimp-2.10"), "gimp"},
        {"executable found through PATH and links",
         withProcess(window("", ""), "/usr/lib/libreoffice/program/soffice"), "libreoffice-startcenter"},
        {"GTK id of no entry falls through to the executable",
         withProcess(unknownGtkId, "/usr/bin/gimp-2.10"), "gimp"},
        {"interpreter running the entry's script",
         withProcess(window("", ""), "/usr/bin/python3.11", {"/usr/bin/python3", "/usr/bin/meld"}), "meld"},
        {"Electron app installed in /opt", withProcess(window("", ""), "/opt/App/app", {"/opt/App/app"}),
         "electron-app"},
        {"an interpreter alone names no entry",
         withProcess(window("", ""), "/usr/bin/java", {"java", "-jar", "tool.jar"}), std::nullopt},
        {"wine program without an entry",
         withProcess(window("notepad.exe", "notepad.exe"), "/usr/bin/wine64-preloader",
                     {"C:\\windows\\notepad.exe"}),
         std::nullopt},
        {"no class and no process", window("", ""), std::nullopt},
        {"visible entry beats a hidden one of the same program",
         withProcess(window("", ""), "/usr/bin/nautilus"), "org.gnome.Nautilus"},
    };
    for (const MatchingCase& c : cases) {
        const DesktopApplication* found = matchDesktopApplication(catalog(), c.hints, locate);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.expected) << c.name;
    }
}

TEST(DesktopApplicationMatching, PrefersVisibleThenExactMatches) {
    const std::vector<DesktopApplication> entries{
        entry("Tool", "tool-hidden", {}, true),
        entry("tool", "tool"),
        entry("TOOL", "tool-loud"),
    };
    EXPECT_EQ(matchDesktopApplication(entries, window("tool", "tool"))->executable, "tool");
    EXPECT_EQ(matchDesktopApplication(entries, window("Tool", "Tool"))->executable, "tool");
    const std::vector<DesktopApplication> onlyHidden{entry("Tool", "tool-hidden", {}, true)};
    EXPECT_EQ(matchDesktopApplication(onlyHidden, window("tool", "tool"))->executable, "tool-hidden");
}

TEST(DesktopApplicationMatching, UnmatchedWindowsGetAStableIdentifierFromTheirClass) {
    // The identifier the X11 desktop gives them too, which settings keep ("x11.xterm").
    EXPECT_EQ(fallbackApplicationIdentifier(window("xterm", "XTerm")), "x11.xterm");
    EXPECT_EQ(fallbackApplicationIdentifier(window("notepad.exe", "Notepad.exe")), "x11.notepad.exe");
    EXPECT_EQ(fallbackApplicationIdentifier(window("crx_x", "")), "x11.crx_x");
    EXPECT_EQ(fallbackApplicationIdentifier(withProcess(window("", ""), "/usr/bin/MyTool")), "x11.mytool");
    EXPECT_EQ(fallbackApplicationIdentifier(withProcess(window("", ""), {}, {"/opt/x/runner", "-v"})),
              "x11.runner");
    EXPECT_EQ(fallbackApplicationIdentifier(window("", "")), std::nullopt);
}

} // namespace
} // namespace wrenfold::platform

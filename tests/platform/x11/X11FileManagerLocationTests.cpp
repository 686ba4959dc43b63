#include "X11DesktopTestBase.h"
#include "platform/host/dbus/AtspiWindowLocations.h"
#include "support/PrivateSessionBus.h"
#include "support/TempDir.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <glob.h>

namespace wrenfold::platform {
namespace {

// The folder of a window's document, as the desktop answers it; none without one.
std::optional<std::string> documentFolder(Accessibility& ax, const AXElement& window) {
    const auto document = ax.copyAttributeValue(window, ax::kDocument);
    const auto* url = document ? document->getIf<AXUrl>() : nullptr;
    if (!url)
        return std::nullopt;
    return QUrl(QString::fromStdString(url->text)).toLocalFile().toStdString();
}

bool gtk2AccessibilityBridgeInstalled() {
    glob_t found{};
    const bool any = ::glob("/usr/lib/*/gtk-2.0/modules/libatk-bridge.so", 0, nullptr, &found) == 0;
    ::globfree(&found);
    return any;
}

class X11FileManagerLocationTest : public X11DesktopTestBase {};

// pcmanfm titles its window with the folder's name alone; the folder comes from its location bar as it
// describes it on the accessibility bus. A window that is not on that bus still answers by its title's path.
TEST_F(X11FileManagerLocationTest, TheFolderAFileManagerShowsComesFromItsLocationBarOnTheAccessibilityBus) {
    if (!desktop)
        return;
    if (QStandardPaths::findExecutable(QStringLiteral("pcmanfm")).isEmpty() ||
        !std::filesystem::exists("/usr/libexec/at-spi-bus-launcher") || !gtk2AccessibilityBridgeInstalled())
        GTEST_SKIP() << "pcmanfm, at-spi2-core or libatk-adaptor is not installed";
    testing::TempDir home;
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    const auto shown = home / "Reports 2026";
    std::filesystem::create_directories(shown);

    // The session's bus starts the accessibility bus when asked for it, on this X server, in this home.
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server->display()));
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       QString::fromStdString((home / "runtime").string()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / "config").string()));
    std::string noBus;
    const auto bus = testing::PrivateSessionBus::start(noBus, environment);
    ASSERT_TRUE(bus) << noBus;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
    // GTK 2 describes its windows on the accessibility bus through these modules.
    environment.insert(QStringLiteral("GTK_MODULES"), QStringLiteral("gail:atk-bridge"));
    environment.remove(QStringLiteral("NO_AT_BRIDGE"));

    const QString sessionName = QStringLiteral("file-manager-location-test");
    AtspiWindowLocations locations(QDBusConnection::connectToBus(bus->address(), sessionName), log);
    desktop.reset();
    auto connected = X11Desktop::connect(server->display().c_str(),
                                         {scheduler, processes, log, nullptr, &processes, &locations});
    ASSERT_TRUE(connected) << connected.error();
    desktop = std::move(*connected);

    QProcess fileManager;
    fileManager.setProcessEnvironment(environment);
    fileManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fileManager.start(QStringLiteral("pcmanfm"),
                      {QStringLiteral("--no-desktop"), QString::fromStdString(shown.string())});
    ASSERT_TRUE(fileManager.waitForStarted(10000));
    const auto pid = static_cast<Pid>(fileManager.processId());

    auto& ax = desktop->accessibility();
    std::optional<AXElement> window;
    std::optional<std::string> folder;
    // Its window is listed first; its description reaches the accessibility bus a moment later.
    const bool found = testing::processEventsUntil(
        [&] {
            if (!window) {
                const auto listed = desktop->windowServer().copyWindowListOfProcess(pid);
                if (listed && !listed->empty())
                    window = AXElement(pid, AXElement::Kind::window, listed->front().number);
            }
            if (window)
                folder = documentFolder(ax, *window);
            return folder.has_value();
        },
        std::chrono::seconds(40));
    EXPECT_TRUE(found) << "window " << (window ? "listed" : "never listed");
    // Its title names no path: the answer came from the bus.
    if (window) {
        const auto title = ax.copyAttributeValue(*window, ax::kTitle);
        const auto* text = title ? title->string() : nullptr;
        EXPECT_EQ(text ? *text : std::string(), "Reports 2026");
    }
    EXPECT_EQ(folder, shown.lexically_normal().string());

    // A window its application does not describe on the bus: its title's path answers.
    testing::TempDir titled;
    const auto other = client->open("Wrentest", titled.path().string() + " - Files");
    EXPECT_TRUE(waitUntil([&] {
        return documentFolder(ax, AXElement(static_cast<Pid>(client->pid()), AXElement::Kind::window,
                                            other)) == titled.path().lexically_normal().string();
    }));

    fileManager.kill();
    fileManager.waitForFinished(10000);
    desktop.reset();
    QDBusConnection::disconnectFromBus(sessionName);
}

} // namespace
} // namespace wrenfold::platform

#include "app/AppDelegate.h"
#include "appearance/VuzeThemeTokens.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/host/dbus/DBusLauncherBadges.h"
#include "platform/host/dbus/DBusLogindSessionEvents.h"
#include "platform/host/portal/PortalDesktopAppearance.h"
#include "platform/sim/SimDesktopAppearance.h"
#include "stores/AppSettingsStore.h"
#include "stores/BadgeStore.h"
#include "strip/StripChip.h"
#include "strip/VuzeStripView.h"
#include "support/DelegateDesktopTest.h"
#include "support/PrivateSessionBus.h"
#include "support/TestPlatform.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QScopeGuard>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>

namespace wrenfold {
namespace {

struct AppDelegateDesktopServicesTest : testing::DelegateDesktopTest {
    static constexpr const char* kChat = "ru.keepcoder.Telegram";

    // What the delegate's badge store publishes for the chat application.
    static std::optional<std::string> storedBadge(AppDelegate& app) {
        const auto& badges = app.badgeStore().badgesByBundleID();
        const auto found = badges.find(kChat);
        return found == badges.end() ? std::nullopt : std::optional(found->second);
    }
    // What the chat application's chips on the strip show: a window chip's badge or a launcher chip's.
    static std::optional<std::string> chipBadge(AppDelegate& app) {
        auto* strip = dynamic_cast<VuzeStripView*>(
            app.panelCoordinator()->units().front().coordinator->dockPanel()->content());
        if (!strip)
            return "no strip";
        for (const auto& chip : strip->chips()) {
            if (const auto& id = chip.window ? chip.window->item->bundleIdentifier : std::nullopt;
                id && id->str() == kChat && chip.window->badgeText)
                return chip.window->badgeText;
            if (chip.bundleID == kChat && chip.badgeText)
                return chip.badgeText;
        }
        return std::nullopt;
    }
    // Starts the delegate with the desktop's light or dark from `source`, the appearance following the
    // system's; the strip it shows.
    VuzeStripView* startFollowing(platform::DesktopAppearance& source) {
        desktopAppearanceSource = &source;
        auto& app = startDelegate();
        EXPECT_EQ(app.settingsStore().appearanceMode(), AppearanceMode::system);
        return dynamic_cast<VuzeStripView*>(
            app.panelCoordinator()->units().front().coordinator->dockPanel()->content());
    }
    // What an application sends to its launcher entry.
    static void announce(QDBusConnection& bus, const QString& uri, const QVariantMap& properties) {
        auto signal = QDBusMessage::createSignal(QStringLiteral("/com/canonical/unity/launcherentry/1"),
                                                 QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                 QStringLiteral("Update"));
        signal << uri << properties;
        bus.send(signal);
    }
};

// A messaging application announces its count on the session bus; its chip shows it, and loses it when the
// count is hidden or the application leaves the bus. Other addresses change nothing.
TEST_F(AppDelegateDesktopServicesTest, TheCountAnApplicationAnnouncesOnTheSessionBusShowsOnItsChip) {
    std::string whyNot;
    const auto bus = testing::PrivateSessionBus::start(whyNot);
    if (!bus)
        GTEST_SKIP() << whyNot;
    const auto listener = QDBusConnection::connectToBus(bus->address(), QStringLiteral("wrenfold-badges"));
    const auto endListener =
        qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("wrenfold-badges")); });
    const auto badges = platform::DBusLauncherBadges::listen(listener, platform.log);
    ASSERT_NE(badges, nullptr);
    launcherBadges = badges.get();
    // The delegate goes before the badges it reads, however the test ends.
    const auto endDelegate = qScopeGuard([this] { delegate.reset(); });
    open(launch(kChat), "Chats");
    auto& app = startDelegate();
    EXPECT_EQ(storedBadge(app), std::nullopt);

    {
        auto chat = QDBusConnection::connectToBus(bus->address(), QStringLiteral("chat-application"));
        ASSERT_TRUE(chat.isConnected());
        const QString uri = QStringLiteral("application://ru.keepcoder.Telegram.desktop");
        // The bus may take the listener's subscription a moment after it was asked for: sent until heard.
        const auto announceUntil = [&](const QVariantMap& properties, std::optional<std::string> badge) {
            return testing::processEventsUntil([&] {
                const auto now = badges->badges();
                const auto found = now.find(kChat);
                if ((found == now.end() ? std::nullopt : std::optional(found->second)) == badge)
                    return true;
                announce(chat, uri, properties);
                return false;
            });
        };
        ASSERT_TRUE(announceUntil(
            {{QStringLiteral("count"), qlonglong(3)}, {QStringLiteral("count-visible"), true}}, "3"));
        run(1.0);
        EXPECT_EQ(storedBadge(app), "3");
        EXPECT_EQ(chipBadge(app), "3");
        EXPECT_EQ(app.badgeStore().badgesByBundleID(), (BadgeMap{{kChat, "3"}}));

        // Addresses of other kinds change nothing; the signals arrive in order, so once the next count shows
        // they have been read.
        announce(chat, QStringLiteral("file:///ru.keepcoder.Telegram.desktop"),
                 {{QStringLiteral("count"), qlonglong(8)}, {QStringLiteral("count-visible"), true}});
        announce(chat, QStringLiteral("application://ru.keepcoder.Telegram"),
                 {{QStringLiteral("count"), qlonglong(8)}});
        ASSERT_TRUE(announceUntil({{QStringLiteral("count"), qlonglong(4)}}, "4"));
        EXPECT_EQ(badges->badges(), (std::map<std::string, std::string>{{kChat, "4"}}));

        // Only what changed is sent: the count stays, hidden.
        ASSERT_TRUE(announceUntil({{QStringLiteral("count-visible"), false}}, std::nullopt));
        run(1.0);
        EXPECT_EQ(storedBadge(app), std::nullopt);
        EXPECT_EQ(chipBadge(app), std::nullopt);

        // Asking for attention without a count shows a dot.
        ASSERT_TRUE(announceUntil({{QStringLiteral("urgent"), true}}, "\u2022"));
        run(1.0);
        EXPECT_EQ(storedBadge(app), "\u2022");
        EXPECT_EQ(chipBadge(app), "\u2022");
        // The application leaves the bus: its badge goes.
        QDBusConnection::disconnectFromBus(QStringLiteral("chat-application"));
    }
    ASSERT_TRUE(testing::processEventsUntil([&] { return badges->badges().empty(); }));
    run(1.0);
    EXPECT_EQ(storedBadge(app), std::nullopt);
    EXPECT_EQ(chipBadge(app), std::nullopt);
}

// logind as the system bus has it: it answers which session holds a process.
class FakeLogindManager final : public QDBusVirtualObject {
public:
    static constexpr const char* kSessionPath = "/org/freedesktop/login1/session/_31";
    std::vector<std::uint32_t> askedFor;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QStringLiteral("GetSessionByPID"))
            return false;
        askedFor.push_back(message.arguments().value(0).toUInt());
        connection.send(
            message.createReply(QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(kSessionPath)))));
        return true;
    }
};

// The machine's wakes and this session's activations come from logind and reach the running applications'
// store, which the delegate has follow them.
TEST_F(AppDelegateDesktopServicesTest, LogindsWakesAndSessionSwitchesReachTheRunningApplications) {
    std::string whyNot;
    const auto bus = testing::PrivateSessionBus::start(whyNot);
    if (!bus)
        GTEST_SKIP() << whyNot;
    auto logind = QDBusConnection::connectToBus(bus->address(), QStringLiteral("fake-logind"));
    FakeLogindManager manager;
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    ASSERT_TRUE(logind.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &manager));
    const auto endLogind = qScopeGuard([&logind] {
        logind.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
    });
    const auto listener = QDBusConnection::connectToBus(bus->address(), QStringLiteral("wrenfold-session"));
    const auto endListener =
        qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("wrenfold-session")); });
    const auto events = platform::DBusLogindSessionEvents::listen(listener, 4242, platform.log);
    ASSERT_NE(events, nullptr);
    std::vector<platform::SessionEvent> heard;
    const auto observation = events->observe([&](platform::SessionEvent event) { heard.push_back(event); });
    ASSERT_TRUE(testing::processEventsUntil([&] { return !manager.askedFor.empty(); }));
    EXPECT_EQ(manager.askedFor, std::vector<std::uint32_t>{4242});
    ASSERT_TRUE(testing::processEventsUntil([&] { return events->followsSession(); }));

    // The bus may take a subscription a moment after it was asked for: each signal is sent until heard.
    const auto sendUntilHeard = [&](const QDBusMessage& signal, platform::SessionEvent event) {
        heard.clear();
        return testing::processEventsUntil([&] {
            if (std::ranges::find(heard, event) != heard.end())
                return true;
            logind.send(signal);
            return false;
        });
    };
    // Going to sleep is no wake; waking is.
    // Each made on its own: copies of a message share their arguments.
    const auto prepareForSleep = [](bool start) {
        auto signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                 QStringLiteral("org.freedesktop.login1.Manager"),
                                                 QStringLiteral("PrepareForSleep"));
        signal << start;
        return signal;
    };
    const auto sleeping = prepareForSleep(true);
    const auto waking = prepareForSleep(false);
    logind.send(sleeping);
    ASSERT_TRUE(sendUntilHeard(waking, platform::SessionEvent::didWake));
    // Now that the bus forwards them: the sleep says nothing, the wake is heard (wakes sent while waiting for
    // the subscription may still arrive).
    heard.clear();
    logind.send(sleeping);
    logind.send(waking);
    ASSERT_TRUE(testing::processEventsUntil([&] { return !heard.empty(); }));
    EXPECT_TRUE(
        std::ranges::all_of(heard, [](auto event) { return event == platform::SessionEvent::didWake; }));
    for (const bool active : {false, true}) {
        auto signal = QDBusMessage::createSignal(QString::fromLatin1(FakeLogindManager::kSessionPath),
                                                 QStringLiteral("org.freedesktop.DBus.Properties"),
                                                 QStringLiteral("PropertiesChanged"));
        signal << QStringLiteral("org.freedesktop.login1.Session")
               << QVariantMap{{QStringLiteral("Active"), active}} << QStringList{};
        EXPECT_TRUE(sendUntilHeard(signal, active ? platform::SessionEvent::sessionDidBecomeActive
                                                  : platform::SessionEvent::sessionDidResignActive));
    }

    // The delegate's running-applications store follows the session it is given, while it runs.
    startDelegate();
    EXPECT_EQ(sessionEvents.observerCount(), 1u);
    delegate.reset();
    EXPECT_EQ(sessionEvents.observerCount(), 0u);
}

// The settings portal as a desktop has it: Read answers the colour scheme inside two variants.
class FakeSettingsPortal final : public QDBusVirtualObject {
public:
    std::atomic<std::uint32_t> scheme{2};

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QStringLiteral("Read"))
            return false;
        const auto value = QVariant::fromValue(QDBusVariant(QVariant(scheme.load())));
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        return true;
    }
};

// The fake portal on a connection of its own to the test's bus, answering `scheme` on a thread of its own, as
// the program's first read waits for it; and the program's connection that listens to it.
struct SettingsPortalOnBus {
    QThread thread;
    FakeSettingsPortal* portal = new FakeSettingsPortal;
    QDBusConnection connection;
    QDBusConnection listener;
    bool registered = false;

    SettingsPortalOnBus(const QString& address, std::uint32_t scheme)
        : connection(QDBusConnection::connectToBus(address, QStringLiteral("fake-portal"))),
          listener(QDBusConnection::connectToBus(address, QStringLiteral("wrenfold-portal"))) {
        thread.start();
        portal->scheme = scheme;
        portal->moveToThread(&thread);
        registered =
            connection.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
            connection.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal);
    }
    ~SettingsPortalOnBus() {
        connection.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
        QDBusConnection::disconnectFromBus(QStringLiteral("wrenfold-portal"));
        QMetaObject::invokeMethod(
            portal, [gone = portal] { delete gone; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    SettingsPortalOnBus(const SettingsPortalOnBus&) = delete;
    SettingsPortalOnBus& operator=(const SettingsPortalOnBus&) = delete;

    static QDBusMessage settingChanged(const QString& key, std::uint32_t value) {
        auto signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                 QStringLiteral("org.freedesktop.portal.Settings"),
                                                 QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << key
               << QVariant::fromValue(QDBusVariant(QVariant(value)));
        return signal;
    }
    // Sends the colour scheme `value` until `heard`: the bus may take the subscription a moment after it was
    // asked for.
    bool turnUntil(std::uint32_t value, const std::function<bool()>& heard) {
        return testing::processEventsUntil([&] {
            if (heard())
                return true;
            connection.send(settingChanged(QStringLiteral("color-scheme"), value));
            return false;
        });
    }
};

// With the appearance following the system, the portal's colour scheme turning on the session bus turns the
// running strip; a change of another setting does not.
TEST_F(AppDelegateDesktopServicesTest, TheSettingsPortalsColourSchemeTurnsTheRunningStrip) {
    std::string whyNot;
    const auto bus = testing::PrivateSessionBus::start(whyNot);
    if (!bus)
        GTEST_SKIP() << whyNot;
    SettingsPortalOnBus portal(bus->address(), 2);
    ASSERT_TRUE(portal.registered);
    const auto appearance = platform::PortalDesktopAppearance::connect(portal.listener);
    ASSERT_NE(appearance, nullptr);
    EXPECT_EQ(appearance->colorScheme(), platform::DesktopColorScheme::light);
    const auto endDelegate = qScopeGuard([this] { delegate.reset(); });
    auto* strip = startFollowing(*appearance);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->colorScheme(), ColorScheme::light);

    const auto turnUntil = [&](std::uint32_t value, ColorScheme expected) {
        return portal.turnUntil(value, [&] { return strip->colorScheme() == expected; });
    };
    EXPECT_TRUE(turnUntil(1, ColorScheme::dark));
    // Another setting of the group, then the scheme back to light: the signals arrive in order, so once the
    // strip is light the other was read, and it changed nothing on its way.
    portal.connection.send(SettingsPortalOnBus::settingChanged(QStringLiteral("accent-color"), 2));
    EXPECT_EQ(strip->colorScheme(), ColorScheme::dark);
    // Light again, as the application's palette is shared with the tests that follow.
    EXPECT_TRUE(turnUntil(2, ColorScheme::light));
}

// The start asks the portal and opens GSettings while the portal answers: the portal's answer, then the
// other's where the portal has no preference, reach the strip, and the portal's later turns are followed.
TEST_F(AppDelegateDesktopServicesTest, TheAppearanceAskedDuringTheStartReachesTheStripAndIsFollowed) {
    std::string whyNot;
    const auto bus = testing::PrivateSessionBus::start(whyNot);
    if (!bus)
        GTEST_SKIP() << whyNot;
    SettingsPortalOnBus portal(bus->address(), 1);
    ASSERT_TRUE(portal.registered);
    auto answers =
        platform::askDesktopAppearance(portal.listener, []() -> std::unique_ptr<platform::DesktopAppearance> {
            auto other = std::make_unique<platform::SimDesktopAppearance>();
            other->setColorScheme(platform::DesktopColorScheme::light);
            return other;
        });
    ASSERT_NE(answers.portal, nullptr);
    ASSERT_NE(answers.other, nullptr);
    std::vector<std::unique_ptr<platform::DesktopAppearance>> sources;
    sources.push_back(std::move(answers.portal));
    sources.push_back(std::move(answers.other));
    platform::FirstPreferenceDesktopAppearance appearance(std::move(sources));
    const auto endDelegate = qScopeGuard([this] { delegate.reset(); });
    auto* strip = startFollowing(appearance);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->colorScheme(), ColorScheme::dark);

    // The portal's "no preference" leaves it to GSettings' light.
    EXPECT_TRUE(portal.turnUntil(0, [&] { return strip->colorScheme() == ColorScheme::light; }));
}

// Without a portal on the bus there is no portal answer, and the other's answer still comes.
TEST(DesktopAppearanceAsk, WithoutAPortalOnlyTheOtherAnswers) {
    std::string whyNot;
    const auto bus = testing::PrivateSessionBus::start(whyNot);
    if (!bus)
        GTEST_SKIP() << whyNot;
    const auto listener = QDBusConnection::connectToBus(bus->address(), QStringLiteral("no-portal"));
    const auto end = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("no-portal")); });
    auto answers = platform::askDesktopAppearance(
        listener, [] { return std::make_unique<platform::SimDesktopAppearance>(); });
    EXPECT_EQ(answers.portal, nullptr);
    EXPECT_NE(answers.other, nullptr);
}

// Without a session bus launcher badges are off, said once.
TEST(DBusLauncherBadges, WithoutASessionBusTheyAreOff) {
    testing::TestPlatform platform;
    const auto badges = platform::DBusLauncherBadges::listen(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none")),
        platform.log);
    EXPECT_EQ(badges, nullptr);
    EXPECT_EQ(platform.log.lines("Badge").size(), 1u);
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

} // namespace
} // namespace wrenfold

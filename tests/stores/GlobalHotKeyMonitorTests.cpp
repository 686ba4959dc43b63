#include "stores/GlobalHotKeyMonitor.h"

#include "platform/sim/SimHotKeys.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::HotKeyStatus;
using Status = GlobalHotKeyMonitor::RegistrationStatus;
using Kind = Status::Kind;

const GlobalHotKeyShortcut kDefault = GlobalHotKeyShortcut::defaultShortcut();
const GlobalHotKeyShortcut kOther{3, 0x0100, "⌘F"};

struct HotKeyFixture : ::testing::Test {
    testing::TestPlatform platform;
    platform::SimHotKeys service;
    int presses = 0;
    std::unique_ptr<GlobalHotKeyMonitor> monitor =
        std::make_unique<GlobalHotKeyMonitor>(kDefault, service, platform.scheduler, [this] { ++presses; });

    void tap(const GlobalHotKeyShortcut& shortcut) {
        service.press(shortcut.keyCode, shortcut.carbonModifiers);
        service.release(shortcut.keyCode, shortcut.carbonModifiers);
    }
};

TEST_F(HotKeyFixture, HoldingTheKeyRunsTheActionOncePerPress) {
    EXPECT_EQ(monitor->registerHotKey(), (Status{Kind::registered, 0}));
    EXPECT_EQ(service.press(kDefault.keyCode, kDefault.carbonModifiers), HotKeyStatus::noError);
    service.press(kDefault.keyCode, kDefault.carbonModifiers); // key repeat
    EXPECT_EQ(presses, 0) << "the action runs in its own task";
    platform.settle();
    EXPECT_EQ(presses, 1);
    service.release(kDefault.keyCode, kDefault.carbonModifiers);
    tap(kDefault);
    platform.settle();
    EXPECT_EQ(presses, 2);
}

TEST_F(HotKeyFixture, QueuedPressIsDroppedByUnregisterOrReRegistration) {
    monitor->registerHotKey();
    service.press(kDefault.keyCode, kDefault.carbonModifiers);
    monitor->unregister();
    EXPECT_FALSE(service.hasHandler());
    EXPECT_EQ(monitor->registerHotKey().kind, Kind::registered);
    platform.settle();
    EXPECT_EQ(presses, 0);
    // The release of the forgotten press never came; the next press still counts.
    service.press(kDefault.keyCode, kDefault.carbonModifiers);
    platform.settle();
    EXPECT_EQ(presses, 1);

    service.release(kDefault.keyCode, kDefault.carbonModifiers);
    service.press(kDefault.keyCode, kDefault.carbonModifiers);
    monitor.reset();
    platform.settle();
    EXPECT_EQ(presses, 1) << "a press queued before destruction does nothing";
}

TEST_F(HotKeyFixture, FailedRegistrationIsNotRetriedUntilTheShortcutChanges) {
    service.occupy(kDefault.keyCode, kDefault.carbonModifiers);
    const Status failed{Kind::registrationFailed, -9878};
    EXPECT_EQ(monitor->registerAtLaunch(platform.log), failed);
    EXPECT_FALSE(service.hasHandler()) << "a failed registration removes the handler";
    ASSERT_EQ(platform.log.messages().size(), 1u);
    EXPECT_EQ(platform.log.messages()[0].category, "hotkey");
    EXPECT_EQ(platform.log.messages()[0].rendered(),
              "常驻切换全局快捷键注册失败：registrationFailed(-9878)，本次启动不重试");

    monitor->unregister();
    EXPECT_EQ(monitor->registerHotKey(), failed);
    EXPECT_EQ(service.registrationCount(), 1);

    EXPECT_EQ(monitor->updateShortcut(kOther), (Status{Kind::registered, 0}));
    EXPECT_TRUE(service.isRegistered(kOther.keyCode, kOther.carbonModifiers));
}

// A copy that replaces an older one finds the key still held while the older copy quits: it takes the key
// once that copy lets it go, and gives up (logging once) only when the key stays taken past the wait.
TEST_F(HotKeyFixture, AKeyAnOlderCopyStillHoldsIsTakenOnceItIsLetGo) {
    const Status taken{Kind::registrationFailed, -9878};
    service.occupy(kDefault.keyCode, kDefault.carbonModifiers);
    EXPECT_EQ(monitor->registerAtLaunch(platform.log, true), taken);
    platform.run(1.0);
    EXPECT_FALSE(monitor->isRegistered());
    service.vacate(kDefault.keyCode, kDefault.carbonModifiers);
    platform.run(GlobalHotKeyMonitor::kTakeOverRetryInterval);
    EXPECT_TRUE(monitor->isRegistered());
    EXPECT_TRUE(service.isRegistered(kDefault.keyCode, kDefault.carbonModifiers));
    tap(kDefault);
    platform.settle();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(platform.log.messages().empty());

    // Never let go: one failure logged after the wait, and no attempt after it.
    monitor = std::make_unique<GlobalHotKeyMonitor>(kOther, service, platform.scheduler, [] {});
    service.occupy(kOther.keyCode, kOther.carbonModifiers);
    monitor->registerAtLaunch(platform.log, true);
    platform.run(GlobalHotKeyMonitor::kTakeOverWait + 1.0);
    const int attempts = service.registrationCount();
    platform.run(5.0);
    EXPECT_EQ(service.registrationCount(), attempts);
    EXPECT_FALSE(monitor->isRegistered());
    ASSERT_EQ(platform.log.messages().size(), 1u);
    EXPECT_EQ(platform.log.messages()[0].rendered(),
              "常驻切换全局快捷键注册失败：registrationFailed(-9878)，本次启动不重试");
}

TEST_F(HotKeyFixture, HandlerInstallFailureLeavesNothingInstalled) {
    service.failNextInstall(static_cast<HotKeyStatus>(-9860));
    EXPECT_EQ(monitor->registerHotKey(), (Status{Kind::handlerInstallFailed, -9860}));
    EXPECT_FALSE(service.hasHandler());
    EXPECT_EQ(service.registrationCount(), 0);
}

TEST_F(HotKeyFixture, ChangingToATakenShortcutKeepsTheOldOneWorking) {
    monitor->registerHotKey();
    service.occupy(kOther.keyCode, kOther.carbonModifiers);
    EXPECT_EQ(monitor->updateShortcut(kOther), (Status{Kind::registrationFailed, -9878}));
    EXPECT_EQ(monitor->shortcut(), kDefault);
    EXPECT_TRUE(monitor->isRegistered());
    EXPECT_EQ(monitor->attemptedStatus(), (Status{Kind::registered, 0}));
    tap(kDefault);
    platform.settle();
    EXPECT_EQ(presses, 1);
}

TEST_F(HotKeyFixture, ForeignAndUnknownEventsPassUnhandled) {
    monitor->registerHotKey();
    const platform::HotKeyIdentifier own{kDefault.signature, kDefault.id};
    const platform::HotKeyServiceEvent unhandled[] = {
        {platform::kHotKeyPressedKind, platform::HotKeyIdentifier{0x41424344, 1}},
        {platform::kHotKeyPressedKind, platform::HotKeyIdentifier{kDefault.signature, 2}},
        {7, own},
        {platform::kHotKeyPressedKind, std::nullopt},
    };
    for (const auto& event : unhandled) {
        EXPECT_EQ(service.deliver(event), HotKeyStatus::eventNotHandled);
    }
    platform.settle();
    EXPECT_EQ(presses, 0);
    monitor->unregister();
    EXPECT_FALSE(monitor->handle({HotKeyEvent::Kind::pressed, kDefault.signature, kDefault.id}));
}

TEST(HotKeyShortcutRules, VerdictsGlyphsAndTheDefault) {
    constexpr std::uint32_t cmd = 0x0100, shift = 0x0200, opt = 0x0800, ctrl = 0x1000;
    const std::tuple<std::uint32_t, std::uint32_t, HotKeyShortcutVerdict> verdicts[] = {
        {53, cmd, HotKeyShortcutVerdict::forbiddenKey},
        {117, cmd | opt, HotKeyShortcutVerdict::forbiddenKey},
        {2, cmd | shift | opt, HotKeyShortcutVerdict::accepted},
        {2, cmd | opt, HotKeyShortcutVerdict::reservedBySystem},
        {3, cmd | opt, HotKeyShortcutVerdict::accepted},
        {3, ctrl | opt | shift, HotKeyShortcutVerdict::reservedBySystem},
        {3, ctrl | opt | cmd, HotKeyShortcutVerdict::accepted},
        {3, opt | shift, HotKeyShortcutVerdict::optionOnly},
        {3, opt, HotKeyShortcutVerdict::optionOnly},
        {3, shift, HotKeyShortcutVerdict::missingModifier},
    };
    for (const auto& [key, modifiers, verdict] : verdicts) {
        EXPECT_EQ(hotKeyShortcutVerdict(key, modifiers), verdict) << key << " " << modifiers;
    }
    EXPECT_EQ(carbonModifierGlyphs(cmd | shift | opt), "⌥⇧⌘");
    EXPECT_EQ(carbonModifierGlyphs(ctrl | cmd), "⌃⌘");
    EXPECT_EQ(carbonModifierGlyphs(0), "");
    EXPECT_EQ(hotKeyKeyGlyph(36, "x"), "↩");
    EXPECT_EQ(hotKeyKeyGlyph(2, "d"), "D");
    EXPECT_EQ(hotKeyKeyGlyph(2, "é"), "É");
    EXPECT_EQ(hotKeyKeyGlyph(2, std::nullopt), std::nullopt);
    EXPECT_EQ(hotKeyKeyGlyph(2, ""), std::nullopt);
    EXPECT_EQ(hotKeyKeyGlyph(2, "\x1b"), std::nullopt);
    EXPECT_EQ(hotKeyKeyGlyph(2, "\uF704"), std::nullopt);

    EXPECT_EQ(kDefault.signature, 0x4376486Bu); // "CvHk"
    EXPECT_EQ(carbonModifierGlyphs(kDefault.carbonModifiers) + *hotKeyKeyGlyph(kDefault.keyCode, "d"),
              kDefault.displayGlyphs);
}

} // namespace
} // namespace wrenfold

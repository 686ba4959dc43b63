#pragma once

#include "platform/LoginItems.h"
#include "platform/sim/SimNativeVuze.h"
#include "platform/sim/SimUpdateFramework.h"
#include "statusmenu/AppUpdateService.h"
#include "statusmenu/LaunchAtLoginService.h"
#include "statusmenu/NativeVuzePreferencesService.h"
#include "statusmenu/SettingsCoordinator.h"
#include "statusmenu/StatusMenuController.h"
#include "stores/AppSettingsStore.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wrenfold::testing {

// A login item whose answers and failures the test sets.
class FakeLoginItems final : public platform::LoginItems {
public:
    platform::LoginItemStatus state = platform::LoginItemStatus::off;
    std::optional<platform::LoginItemError> failure;
    std::vector<bool> writes;

    platform::LoginItemStatus status() const override { return state; }
    std::expected<void, platform::LoginItemError> setEnabled(bool enabled) override {
        writes.push_back(enabled);
        if (failure)
            return std::unexpected(*failure);
        state = enabled ? platform::LoginItemStatus::on : platform::LoginItemStatus::off;
        return {};
    }
    bool openSettings() override { return false; }
};

// The status menu over the simulated Vuze, a fake login item and in-memory settings, on virtual time.
struct StatusMenuFixture : ::testing::Test {
    TestPlatform platform;
    AppSettingsStore store{platform.defaults};
    platform::SimNativeVuze vuze;
    FakeLoginItems loginItems;
    bool sandboxed = false;
    LaunchAtLoginService launchAtLogin{loginItems, platform.queues, platform.scheduler};
    std::unique_ptr<NativeVuzePreferencesService> nativeVuze;
    platform::SimUpdateFramework updateFramework;
    int activations = 0;
    bool allowsFeedOverride = true;
    AppUpdateService updates{
        {updateFramework, platform.environment, platform.log, [this] { ++activations; }, allowsFeedOverride}};
    std::unique_ptr<SettingsCoordinator> coordinator;
    std::unique_ptr<StatusMenuController> controller;
    std::vector<std::string> alerts;
    std::vector<bool> visibility;
    int closes = 0;
    int settingsShown = 0;
    int quits = 0;
    bool trusted = true;
    bool hotKeyRegistered = true;
    std::vector<StatusMenuController::ConnectedScreen> screens{{"UUID-A", "Built-in Display"}};

    SettingsCoordinator& makeCoordinator() {
        nativeVuze = std::make_unique<NativeVuzePreferencesService>(
            sandboxed, vuze,
            VuzePreferenceDomain{[this] { return vuze.synchronizes(); },
                                 [this](const std::string& key) { return vuze.value(key); }},
            [](const std::string&) { return false; }, platform.queues, platform.scheduler);
        coordinator = std::make_unique<SettingsCoordinator>(store, launchAtLogin, *nativeVuze, &updates);
        return *coordinator;
    }

    StatusMenuController& make() {
        makeCoordinator();
        controller = std::make_unique<StatusMenuController>(
            store, *coordinator,
            StatusMenuController::Callbacks{
                .isAccessibilityTrusted = [this] { return trusted; },
                .onShowDebugConsole = {},
                .onExportDebugSnapshot = {},
                .onShowSettings = [this] { ++settingsShown; },
                .onMenuVisibilityChanged = [this](bool visible) { visibility.push_back(visible); },
                .onQuit = [this] { ++quits; },
                .hotKeyGlyphs = [] { return std::string("⌥⇧⌘D"); },
                .isToggleHotKeyRegistered = [this] { return hotKeyRegistered; },
                .connectedScreens = [this] { return screens; },
                .openAccessibilitySettings = {},
                .presentAlert =
                    [this](const std::string& title, const std::string& message) {
                        alerts.push_back(title + ": " + message);
                    },
                .closeMenu = [this] { ++closes; },
                .post = [this](std::function<void()> work) { platform.scheduler.post(std::move(work)); },
            });
        platform.settle();
        return *controller;
    }

    StatusMenuModel model() const { return controller->model(); }
    const StatusMenuRow& row(StatusMenuItem item) const {
        static StatusMenuModel last;
        last = controller->model();
        const auto* found = last.row(item);
        EXPECT_NE(found, nullptr);
        return *found;
    }
};

} // namespace wrenfold::testing

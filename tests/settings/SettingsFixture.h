#pragma once

#include "feedback/WebsiteFeedbackSubmitter.h"
#include "platform/LoginItems.h"
#include "platform/Screens.h"
#include "platform/sim/SimNativeVuze.h"
#include "platform/sim/SimPointer.h"
#include "platform/sim/SimUpdateFramework.h"
#include "settings/DiagnosticsSession.h"
#include "settings/FeedbackDraftState.h"
#include "settings/SettingsTab.h"
#include "settings/SettingsWindowContent.h"
#include "statusmenu/AppUpdateService.h"
#include "statusmenu/LaunchAtLoginService.h"
#include "statusmenu/NativeVuzePreferencesService.h"
#include "statusmenu/SettingsCoordinator.h"
#include "stores/AppSettingsStore.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wrenfold::testing {

class QuietLoginItems final : public platform::LoginItems {
public:
    platform::LoginItemStatus status() const override { return platform::LoginItemStatus::off; }
    std::expected<void, platform::LoginItemError> setEnabled(bool) override { return {}; }
    bool openSettings() override { return false; }
};

// Keeps what it was asked to send; the test answers.
class FakeFeedbackSubmitter final : public FeedbackSubmitting {
public:
    void submit(FeedbackDraft draft, std::function<void(FeedbackSubmitResult)> completion) override {
        drafts.push_back(std::move(draft));
        pending = std::move(completion);
    }
    void answer(FeedbackSubmitResult result) { std::exchange(pending, {})(std::move(result)); }

    std::vector<FeedbackDraft> drafts;
    std::function<void(FeedbackSubmitResult)> pending;
};

// Screens the test lays out, in screen coordinates.
class FakeScreens final : public platform::Screens {
public:
    std::vector<platform::Screen> list;
    std::vector<platform::Screen> screens() const override { return list; }
    std::optional<std::size_t> mainScreenIndex() const override {
        return list.empty() ? std::nullopt : std::optional<std::size_t>(0);
    }
    platform::WorkspaceObservation observeChanges(std::function<void()>) override { return {}; }
};

// The settings content over in-memory settings, the simulated Vuze and update framework, a fake feedback
// sender and a diagnostics collector the test completes by hand; virtual time.
struct SettingsFixture : ::testing::Test {
    TestPlatform platform;
    AppSettingsStore store{platform.defaults};
    platform::SimNativeVuze vuze;
    QuietLoginItems loginItems;
    LaunchAtLoginService launchAtLogin{loginItems, platform.queues, platform.scheduler};
    NativeVuzePreferencesService nativeVuze{
        false,
        vuze,
        VuzePreferenceDomain{[this] { return vuze.synchronizes(); },
                             [this](const std::string& key) { return vuze.value(key); }},
        [](const std::string&) { return false; },
        platform.queues,
        platform.scheduler};
    platform::SimUpdateFramework updateFramework;
    AppUpdateService updates{{updateFramework, platform.environment, platform.log, {}, false}};
    FakeFeedbackSubmitter submitter;
    SettingsCoordinator coordinator{store,      launchAtLogin,
                                    nativeVuze, &updates,
                                    &submitter, {"1.2", "34", "/Applications/Wrenfold.app", "Test OS 1", ""}};
    FakeScreens screens;
    platform::SimPointer pointer;
    std::vector<std::string> pasteboard;
    std::vector<std::filesystem::path> chosenFiles;
    int relaunches = 0;
    int welcomeGuides = 0;
    SettingsWindowServices services{
        .clock = platform.clock,
        .scheduler = platform.scheduler,
        .defaults = platform.defaults,
        .environment = platform.environment,
        .screens = &screens,
        .pointer = &pointer,
        .issueLog = nullptr,
        .zone = QTimeZone::utc(),
        .bundleLocalization = "en",
        .appDisplayName = [](const std::string& id) { return id; },
        .copyToPasteboard = [this](const std::string& text) { pasteboard.push_back(text); },
        .chooseAttachmentFiles = [this] { return chosenFiles; },
        .relaunch = [this] { ++relaunches; },
        .scrollReversalReachesAnyDevice = {}};
    // Collections the test completes: (include titles, completion).
    std::vector<std::pair<bool, std::function<void(std::string)>>> collections;
    CollectDiagnosticsHandler collect = [this](bool titles, std::function<void(std::string)> completion) {
        collections.emplace_back(titles, std::move(completion));
    };
    SettingsTabState tabState;
    FeedbackDraftState draft;
    DiagnosticsSession session{platform.clock, platform.scheduler};
    std::unique_ptr<SettingsWindowContent> content = std::make_unique<SettingsWindowContent>(
        services, SettingsWindowContent::Objects{store, coordinator, tabState, draft, session, collect,
                                                 [this] { ++welcomeGuides; }});

    std::string alertText() const {
        const auto& alert = content->presentedAlert();
        return alert ? alert->title + ": " + alert->message : std::string();
    }
};

} // namespace wrenfold::testing

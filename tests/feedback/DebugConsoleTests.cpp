#include "feedback/DebugConsoleContent.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

WindowRecord record(const std::string& id, std::int32_t pid, const std::string& title, WindowStatus status,
                    std::optional<std::string> bundle = "com.example.app") {
    WindowRecord window;
    window.id = WindowID(id);
    window.appID = AppID(bundle.value_or("app-" + std::to_string(pid)));
    window.pid = pid;
    window.bundleIdentifier = std::move(bundle);
    window.title = title;
    window.status = status;
    window.groupID = id;
    return window;
}

VuzeSnapshot snapshotOf(std::vector<WindowRecord> records) {
    VuzeSnapshot snapshot;
    for (auto& window : records) {
        snapshot.orderedWindowIDs.push_back(window.id);
        snapshot.windows.emplace(window.id, std::move(window));
    }
    return snapshot;
}

using Entries = std::map<std::string, IntentFeedbackState::Entry, std::less<>>;

TEST(DebugConsoleContentTest, EmptyAndWithoutPermission) {
    const auto content = DebugConsoleContent::make(VuzeSnapshot{}, false, "正在启动", Entries{});
    EXPECT_TRUE(content.cards.empty());
    EXPECT_EQ(content.trackedCount, 0);
    EXPECT_EQ(content.visibleCount, 0);
    EXPECT_EQ(content.permissionText, "仅窗口列表可用");
    EXPECT_EQ(DebugConsoleContent::make(VuzeSnapshot{}, true, "", Entries{}).permissionText,
              "辅助权限已就绪");
}

TEST(DebugConsoleContentTest, CardsFollowTheSnapshotInOrder) {
    const auto snapshot = snapshotOf({
        record("cgw-1", 10, "wrenfold-v2", WindowStatus::active, "com.ostrel.wrenfold.v2"),
        record("cgw-2", 11, "Notes", WindowStatus::disappeared),
        record("cgw-3", 11, "Draft", WindowStatus::minimized),
        record("app-12", 12, "Chat", WindowStatus::hidden, std::nullopt),
    });
    const Entries feedback{
        {"cgw-3", {"cgw-3", UserIntentAction::newWindow, IntentFeedbackState::FeedbackPhase::success, 0}},
        {"cgw-99", {"cgw-99", UserIntentAction::close, IntentFeedbackState::FeedbackPhase::failure, 0}},
    };
    const auto content = DebugConsoleContent::make(snapshot, true, "实时 12ms", feedback);
    ASSERT_EQ(content.cards.size(), 4u);
    EXPECT_EQ(content.trackedCount, 4);
    EXPECT_EQ(content.visibleCount, 3); // the disappeared window is tracked but not visible

    const auto& own = content.cards[0];
    EXPECT_EQ(own.displayTitle, "任务条调试台");
    EXPECT_EQ(own.statusLabel, "活跃");
    EXPECT_FALSE(own.expanded); // the only card of its application shows no title
    EXPECT_EQ(content.cards[1].statusLabel, "暂时消失");
    EXPECT_EQ(content.cards[1].statusColor, (DebugConsoleColor{0.64, 0.66, 0.70}));
    EXPECT_TRUE(content.cards[1].expanded); // two cards of one application show their titles

    // Feedback lands on its card only; entries for ids no card has go nowhere.
    ASSERT_TRUE(content.cards[2].feedback.has_value());
    EXPECT_EQ(DebugConsoleContent::feedbackMessage(*content.cards[2].feedback), "已请求新建窗口");
    EXPECT_FALSE(content.cards[0].feedback || content.cards[1].feedback || content.cards[3].feedback);

    // An application-level fallback keeps hide only, and its icon key is its application id.
    const auto& fallback = content.cards[3];
    EXPECT_TRUE(fallback.item.isAppLevelFallback);
    EXPECT_EQ(fallback.iconKey, "app-12");
    EXPECT_EQ(fallback.actions, (std::vector{UserIntentAction::activate, UserIntentAction::hide}));
    EXPECT_EQ(
        DebugConsoleContent::contextMenu(fallback),
        (std::vector<std::optional<UserIntentAction>>{UserIntentAction::activate, UserIntentAction::hide}));
    EXPECT_EQ(DebugConsoleContent::contextMenu(own),
              (std::vector<std::optional<UserIntentAction>>{
                  UserIntentAction::activate, UserIntentAction::hide, UserIntentAction::minimize,
                  std::nullopt, UserIntentAction::close}));
}

TEST(DebugConsoleContentTest, StatusAndFeedbackTables) {
    const std::vector<std::tuple<std::string, std::string, DebugConsoleColor>> statuses = {
        {"active", "活跃", {0.35, 0.82, 0.56}},
        {"inactive", "未激活", {0.43, 0.66, 1.0}},
        {"minimized", "已最小化", {0.95, 0.74, 0.21}},
        {"hidden", "已隐藏", {0.85, 0.48, 0.24}},
        {"closedPending", "关闭确认中", {0.43, 0.66, 1.0}},
        {"sleeping", "sleeping", {0.43, 0.66, 1.0}},
    };
    for (const auto& [status, label, color] : statuses) {
        EXPECT_EQ(DebugConsoleContent::statusLabel(status), label);
        EXPECT_EQ(DebugConsoleContent::statusColor(status), color) << status;
    }
    using Phase = IntentFeedbackState::FeedbackPhase;
    const std::vector<std::tuple<UserIntentAction, Phase, std::string>> messages = {
        {UserIntentAction::toggle, Phase::pending, "正在尝试切换这个窗口"},
        {UserIntentAction::activate, Phase::failure, "没能把这个窗口带到前台"},
        {UserIntentAction::hide, Phase::success, "这个应用已隐藏"},
        {UserIntentAction::quit, Phase::pending, "正在尝试退出这个应用"},
        {UserIntentAction::close, Phase::failure, "没能关闭这个窗口"},
    };
    for (const auto& [action, phase, message] : messages) {
        EXPECT_EQ(DebugConsoleContent::feedbackMessage({"w", action, phase, 0}), message);
    }
    EXPECT_EQ(DebugConsoleContent::phaseColor(Phase::pending), (DebugConsoleColor{0.95, 0.74, 0.21}));
}

} // namespace
} // namespace wrenfold

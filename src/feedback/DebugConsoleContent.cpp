#include "feedback/DebugConsoleContent.h"

namespace wrenfold {

namespace {

constexpr DebugConsoleColor kBlue{0.43, 0.66, 1.0};

} // namespace

DebugConsoleContent
DebugConsoleContent::make(const VuzeSnapshot& snapshot, bool hasRequiredPermissions,
                          const std::string& observationStatusText,
                          const std::map<std::string, IntentFeedbackState::Entry, std::less<>>& feedback) {
    DebugConsoleContent content;
    content.hasRequiredPermissions = hasRequiredPermissions;
    content.permissionText = hasRequiredPermissions ? "辅助权限已就绪" : "仅窗口列表可用";
    content.observationStatusText = observationStatusText;
    for (auto& item : StripItem::makeItems(snapshot.windows, snapshot.orderedWindowIDs)) {
        Card card;
        // The program's own window carries its process name; the console names itself instead.
        card.displayTitle = item.title == "wrenfold-v2" ? "任务条调试台" : item.title;
        card.statusLabel = statusLabel(item.status);
        card.statusColor = statusColor(item.status);
        // Entries are recorded under the window an intent acted on, which for a tab group is not the item's
        // id.
        for (const std::string& key : {item.id.str(), item.actionWindowID}) {
            if (const auto found = feedback.find(key); found != feedback.end()) {
                card.feedback = found->second;
                break;
            }
        }
        card.iconKey = item.bundleIdentifier.value_or(item.appID);
        card.actions.push_back(UserIntentAction::activate);
        if (item.canHide) {
            card.actions.push_back(UserIntentAction::hide);
        }
        if (item.canMinimize) {
            card.actions.push_back(UserIntentAction::minimize);
        }
        if (item.canClose) {
            card.actions.push_back(UserIntentAction::close);
        }
        card.expanded = item.showsTitle;
        ++content.trackedCount;
        if (item.status != "disappeared") {
            ++content.visibleCount;
        }
        card.item = std::move(item);
        content.cards.push_back(std::move(card));
    }
    return content;
}

std::string DebugConsoleContent::statusLabel(const std::string& status) {
    static const std::map<std::string, std::string, std::less<>> labels{
        {"active", "活跃"},   {"inactive", "未激活"},          {"minimized", "已最小化"},
        {"hidden", "已隐藏"}, {"closedPending", "关闭确认中"}, {"disappeared", "暂时消失"},
    };
    const auto found = labels.find(status);
    return found == labels.end() ? status : found->second;
}

DebugConsoleColor DebugConsoleContent::statusColor(const std::string& status) {
    static const std::map<std::string, DebugConsoleColor, std::less<>> colors{
        {"active", {0.35, 0.82, 0.56}}, {"inactive", kBlue},      {"minimized", {0.95, 0.74, 0.21}},
        {"hidden", {0.85, 0.48, 0.24}}, {"closedPending", kBlue}, {"disappeared", {0.64, 0.66, 0.70}},
    };
    const auto found = colors.find(status);
    return found == colors.end() ? kBlue : found->second;
}

DebugConsoleColor DebugConsoleContent::phaseColor(IntentFeedbackState::FeedbackPhase phase) {
    switch (phase) {
    case IntentFeedbackState::FeedbackPhase::pending:
        return {0.95, 0.74, 0.21};
    case IntentFeedbackState::FeedbackPhase::success:
        return {0.35, 0.82, 0.56};
    case IntentFeedbackState::FeedbackPhase::failure:
        break;
    }
    return {0.95, 0.43, 0.40};
}

std::string DebugConsoleContent::feedbackMessage(const IntentFeedbackState::Entry& entry) {
    struct Messages {
        const char* pending;
        const char* success;
        const char* failure;
    };
    static const std::map<UserIntentAction, Messages> messages{
        {UserIntentAction::toggle, {"正在尝试切换这个窗口", "这个窗口已切换", "没能切换这个窗口"}},
        {UserIntentAction::activate,
         {"正在尝试把这个窗口带到前台", "这个窗口已带到前台", "没能把这个窗口带到前台"}},
        {UserIntentAction::minimize, {"正在尝试最小化这个窗口", "这个窗口已最小化", "没能最小化这个窗口"}},
        {UserIntentAction::hide, {"正在尝试隐藏这个应用", "这个应用已隐藏", "没能隐藏这个应用"}},
        {UserIntentAction::close, {"正在尝试关闭这个窗口", "这个窗口已关闭", "没能关闭这个窗口"}},
        {UserIntentAction::quit, {"正在尝试退出这个应用", "这个应用已退出", "没能退出这个应用"}},
        {UserIntentAction::newWindow, {"正在尝试新建窗口", "已请求新建窗口", "没能新建窗口"}},
    };
    const auto& row = messages.at(entry.action);
    switch (entry.phase) {
    case IntentFeedbackState::FeedbackPhase::pending:
        return row.pending;
    case IntentFeedbackState::FeedbackPhase::success:
        return row.success;
    case IntentFeedbackState::FeedbackPhase::failure:
        break;
    }
    return row.failure;
}

std::string DebugConsoleContent::actionTitle(UserIntentAction action) {
    switch (action) {
    case UserIntentAction::hide:
        return "隐藏";
    case UserIntentAction::minimize:
        return "最小化";
    case UserIntentAction::close:
        return "关闭";
    default:
        return "激活";
    }
}

std::vector<std::optional<UserIntentAction>> DebugConsoleContent::contextMenu(const Card& card) {
    std::vector<std::optional<UserIntentAction>> menu;
    for (const auto action : card.actions) {
        if (action == UserIntentAction::close) {
            menu.push_back(std::nullopt);
        }
        menu.push_back(action);
    }
    return menu;
}

} // namespace wrenfold

#include "stores/KeptLaunchCommands.h"

#include "platform/DesktopApplicationMatching.h"
#include "platform/UserDefaults.h"
#include "stores/KeptAppStore.h"

#include <algorithm>

namespace wrenfold {

KeptLaunchCommands::KeptLaunchCommands(platform::UserDefaults& defaults, platform::Workspace& workspace,
                                       const KeptAppStore& kept, platform::SystemLog& log, QObject* parent)
    : QObject(parent), defaults_(defaults), workspace_(workspace), kept_(kept),
      logger_(log, "kept-app-store") {
    // A damaged entry is dropped, never guessed at: its chip then says it cannot start.
    for (const auto& [bundleID, value] :
         defaults_.dictionaryForKey(kKey).value_or(platform::PropertyDictionary{})) {
        const auto* arguments = value.getIf<platform::PropertyArray>();
        std::vector<std::string> command;
        for (const auto& argument : arguments ? *arguments : platform::PropertyArray{}) {
            if (const auto* text = argument.getIf<std::string>())
                command.push_back(*text);
        }
        if (!command.empty() && arguments && command.size() == arguments->size() && !command.front().empty())
            commands_.emplace(bundleID, std::move(command));
        else
            logger_.error("dropped an unreadable launch command of {}", {platform::pub(bundleID)});
    }
    connect(&kept_, &KeptAppStore::bundleIDsChanged, this, [this] { follow(); });
    launches_ = workspace.observe(platform::WorkspaceEvent::didLaunchApplication,
                                  [this](const platform::WorkspaceNotification&) { follow(); });
    follow();
}

std::vector<std::string> KeptLaunchCommands::command(std::string_view bundleID) const {
    const auto found = commands_.find(bundleID);
    return found == commands_.end() ? std::vector<std::string>{} : found->second;
}

bool KeptLaunchCommands::canStart(std::string_view bundleID) const {
    return !hasNoEntry(bundleID) || commands_.contains(bundleID) || !runningCommand(bundleID).empty();
}

bool KeptLaunchCommands::hasNoEntry(std::string_view bundleID) {
    return bundleID.starts_with(platform::kFallbackIdentifierPrefix);
}

std::vector<std::string> KeptLaunchCommands::runningCommand(std::string_view bundleID) const {
    for (const auto& application : workspace_.runningApplications(bundleID)) {
        if (auto command = workspace_.launchCommand(application);
            !command.empty() && !command.front().empty())
            return command;
    }
    return {};
}

// Takes the command of each newly kept program that has no bundle, and forgets those no longer kept.
void KeptLaunchCommands::follow() {
    const auto& kept = kept_.bundleIDs();
    bool changed = std::erase_if(commands_, [&](const auto& entry) {
                       return std::ranges::find(kept, entry.first) == kept.end();
                   }) > 0;
    for (const auto& bundleID : kept) {
        if (commands_.contains(bundleID) || !hasNoEntry(bundleID))
            continue;
        if (auto command = runningCommand(bundleID); !command.empty()) {
            commands_.emplace(bundleID, std::move(command));
            changed = true;
        }
    }
    if (changed)
        save();
}

void KeptLaunchCommands::save() {
    platform::PropertyDictionary stored;
    for (const auto& [bundleID, command] : commands_)
        stored.emplace(bundleID, platform::PropertyArray(command.begin(), command.end()));
    defaults_.set(kKey, std::move(stored));
}

} // namespace wrenfold

#include "model/AppNameRegistry.h"

#include "model/UnicodeText.h"
#include "platform/Workspace.h"

namespace wrenfold {

namespace {

// Names a bundle does not declare but its windows carry; stored already normalised.
const std::map<std::string, AppNameRegistry::NameSet>& aliasTable() {
    static const std::map<std::string, AppNameRegistry::NameSet> table{{"com.tencent.xinWeChat", {"weixin"}}};
    return table;
}

} // namespace

AppNameRegistry::AppNameRegistry(BundleNamesLoader bundleNamesLoader, RunningNameLoader runningNameLoader)
    : bundleNamesLoader_(std::move(bundleNamesLoader)), runningNameLoader_(std::move(runningNameLoader)) {}

AppNameRegistry::AppNameRegistry(const platform::Workspace& workspace)
    : AppNameRegistry(
          [&workspace](const std::string& bundleID) { return loadAppBundleNames(workspace, bundleID); },
          [&workspace](const std::string& bundleID) {
              return runningAppLocalizedName(workspace, bundleID);
          }) {}

std::string AppNameRegistry::normalizedName(std::string_view name) {
    return unicodetext::toUtf8(
        unicodetext::canonical(unicodetext::normalizedName(unicodetext::fromUtf8(name))));
}

std::optional<AppNameRegistry::Entry> AppNameRegistry::entry(const std::string& bundleID) const {
    const std::lock_guard lock(mutex_);
    const auto it = entries_.find(bundleID);
    if (it == entries_.end())
        return std::nullopt;
    return it->second;
}

AppNameRegistry::NameSet AppNameRegistry::baseNames(const std::string& bundleID) const {
    NameSet names = bundleNamesLoader_(bundleID);
    if (const auto alias = aliasTable().find(bundleID); alias != aliasTable().end()) {
        names.insert(alias->second.begin(), alias->second.end());
    }
    return names;
}

AppNameRegistry::NameSet AppNameRegistry::store(const std::string& bundleID, Entry entry) {
    const std::lock_guard lock(mutex_);
    // Another caller may have loaded the same bundle meanwhile; keep what both found.
    if (const auto it = entries_.find(bundleID); it != entries_.end()) {
        entry.names.insert(it->second.names.begin(), it->second.names.end());
        entry.sawRunningName = entry.sawRunningName || it->second.sawRunningName;
    }
    NameSet names = entry.names;
    entries_.insert_or_assign(bundleID, std::move(entry));
    return names;
}

AppNameRegistry::NameSet AppNameRegistry::names(const std::string& bundleID) {
    std::optional<Entry> known = entry(bundleID);
    if (known && known->sawRunningName)
        return store(bundleID, std::move(*known));

    Entry updated{known ? std::move(known->names) : baseNames(bundleID), false};
    if (const auto running = runningNameLoader_(bundleID)) {
        if (std::string name = normalizedName(*running); !name.empty()) {
            updated.names.insert(std::move(name));
            updated.sawRunningName = true;
        }
    }
    return store(bundleID, std::move(updated));
}

void AppNameRegistry::noteRunningName(std::string_view name, const std::string& bundleID) {
    std::string normalized = normalizedName(name);
    if (normalized.empty())
        return;
    std::optional<Entry> known = entry(bundleID);
    Entry updated{known ? std::move(known->names) : baseNames(bundleID), true};
    updated.names.insert(std::move(normalized));
    store(bundleID, std::move(updated));
}

bool AppNameRegistry::isKnownName(std::string_view name, const std::string& bundleID) {
    const std::string normalized = normalizedName(name);
    return !normalized.empty() && names(bundleID).contains(normalized);
}

void AppNameRegistry::forget(const std::string& bundleID) {
    const std::lock_guard lock(mutex_);
    entries_.erase(bundleID);
}

std::vector<std::string> installedBundleNames(const platform::Workspace& workspace,
                                              const std::filesystem::path& bundleURL) {
    std::vector<std::string> names;
    for (const auto& dictionary :
         {workspace.localizedInfoDictionary(bundleURL), workspace.infoDictionary(bundleURL)}) {
        if (!dictionary)
            continue;
        for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
            const auto it = dictionary->find(key);
            if (it == dictionary->end())
                continue;
            if (const auto* name = it->second.getIf<std::string>(); name && !name->empty())
                names.push_back(*name);
        }
    }
    const std::filesystem::path bundle = bundleURL.has_filename() ? bundleURL : bundleURL.parent_path();
    names.push_back(bundle.stem().string());
    return names;
}

AppNameRegistry::NameSet loadAppBundleNames(const platform::Workspace& workspace,
                                            const std::string& bundleID) {
    const auto url = workspace.urlForApplication(bundleID);
    if (!url)
        return {};
    AppNameRegistry::NameSet names;
    for (const std::string& name : installedBundleNames(workspace, *url)) {
        // A blank name would only ever match a blank title, which callers never test.
        if (std::string normalized = AppNameRegistry::normalizedName(name); !normalized.empty()) {
            names.insert(std::move(normalized));
        }
    }
    return names;
}

std::optional<std::string> runningAppLocalizedName(const platform::Workspace& workspace,
                                                   const std::string& bundleID) {
    const auto running = workspace.runningApplications(bundleID);
    if (running.empty())
        return std::nullopt;
    return running.front().localizedName;
}

} // namespace wrenfold

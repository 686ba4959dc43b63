#include "model/AppNameRegistry.h"

#include "model/UnicodeText.h"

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

std::string AppNameRegistry::normalizedName(std::string_view name) {
    return unicodetext::toUtf8(unicodetext::canonical(unicodetext::normalizedName(unicodetext::fromUtf8(name))));
}

std::optional<AppNameRegistry::Entry> AppNameRegistry::entry(const std::string& bundleID) const {
    const std::lock_guard lock(mutex_);
    const auto it = entries_.find(bundleID);
    if (it == entries_.end()) return std::nullopt;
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
    if (known && known->sawRunningName) return store(bundleID, std::move(*known));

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
    if (normalized.empty()) return;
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

} // namespace wrenfold

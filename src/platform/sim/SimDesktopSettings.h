#pragma once

#include "platform/DesktopSettings.h"

namespace wrenfold::platform {

// Desktop settings a test or scenario sets; each change is announced at once, as a settings manager's is.
class SimDesktopSettings final : public DesktopSettings {
public:
    const DesktopSettingValues& values() const override { return values_; }
    WorkspaceObservation
    observeChanges(std::function<void(const std::vector<std::string>&)> handler) override {
        return observers_.add(std::move(handler));
    }

    void set(const std::string& name, DesktopSettingValue value) { replace(with(name, std::move(value))); }
    void remove(std::string_view name) {
        auto now = values_;
        if (auto found = now.find(name); found != now.end())
            now.erase(found);
        replace(std::move(now));
    }
    // All settings at once, as a new settings manager publishes them.
    void replace(DesktopSettingValues values) {
        const auto changed = changedSettingNames(values_, values);
        values_ = std::move(values);
        observers_.notify(changed);
    }

private:
    DesktopSettingValues with(const std::string& name, DesktopSettingValue value) const {
        auto now = values_;
        now.insert_or_assign(name, std::move(value));
        return now;
    }

    DesktopSettingValues values_;
    DesktopSettingsObservers observers_;
};

} // namespace wrenfold::platform

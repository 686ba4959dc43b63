#pragma once

#include "platform/Workspace.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wrenfold::platform {

// A colour as the desktop's settings give it: 16 bits a channel.
struct DesktopColor {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    std::uint16_t alpha = 0xffff;
    bool operator==(const DesktopColor&) const = default;
};

using DesktopSettingValue = std::variant<std::int32_t, std::string, DesktopColor>;
using DesktopSettingValues = std::map<std::string, DesktopSettingValue, std::less<>>;

// The names of the settings the program reads.
inline constexpr std::string_view kIconThemeNameSetting = "Net/IconThemeName";
inline constexpr std::string_view kThemeNameSetting = "Net/ThemeName";

// The desktop's look as its settings manager publishes it (XSETTINGS on an X11 session): the icon theme, the
// theme, the toolkit's settings. Main thread only.
class DesktopSettings {
public:
    virtual ~DesktopSettings() = default;
    // Every setting now published; empty while no settings manager runs.
    virtual const DesktopSettingValues& values() const = 0;
    // Calls `handler` on the main thread after settings were added, removed or changed, with their names.
    [[nodiscard]] virtual WorkspaceObservation
    observeChanges(std::function<void(const std::vector<std::string>& names)> handler) = 0;

    std::optional<DesktopSettingValue> value(std::string_view name) const;
    // The setting when it is text (or a number); nothing when it is missing or of another type.
    std::optional<std::string> text(std::string_view name) const;
    std::optional<std::int32_t> integer(std::string_view name) const;
};

// The names whose values differ between `before` and `after` (added, removed or changed), in name order.
std::vector<std::string> changedSettingNames(const DesktopSettingValues& before,
                                             const DesktopSettingValues& after);

// The observers of a DesktopSettings, for its implementations.
class DesktopSettingsObservers {
public:
    WorkspaceObservation add(std::function<void(const std::vector<std::string>&)> handler);
    // Calls each observer with `names`, unless it is empty; an observer removed meanwhile is not called.
    void notify(const std::vector<std::string>& names);

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<std::function<void(const std::vector<std::string>&)>> handler;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

} // namespace wrenfold::platform

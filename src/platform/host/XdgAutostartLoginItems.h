#pragma once

#include "platform/LoginItems.h"

#include <filesystem>
#include <string>

namespace wrenfold::platform {

// The login item as a freedesktop autostart entry, `<autostart folder>/<bundle identifier>.desktop`, written
// and removed atomically. Its state is read back from the file, so another tool's edits show.
class XdgAutostartLoginItems final : public LoginItems {
public:
    // `autostartFolder` is `$XDG_CONFIG_HOME/autostart`; `executable` the program the entry starts.
    XdgAutostartLoginItems(std::filesystem::path autostartFolder, std::string bundleIdentifier,
                           std::filesystem::path executable);

    LoginItemStatus status() const override;
    std::expected<void, LoginItemError> setEnabled(bool enabled) override;
    // Desktops differ in where they list autostart entries; there is no one place to open.
    bool openSettings() override { return false; }

    std::filesystem::path entryPath() const;

private:
    std::filesystem::path folder_;
    std::string bundleIdentifier_;
    std::filesystem::path executable_;
};

} // namespace wrenfold::platform

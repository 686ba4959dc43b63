#pragma once

#include <cstdint>
#include <filesystem>

namespace wrenfold {

namespace platform {
class Environment;
class Paths;
class UserDefaults;
} // namespace platform

struct WindowInventoryLogConfiguration {
    // Whether the log exists at all; read once, when the log is made.
    bool enabled = false;
    // Holds the log, its lock file and its archives.
    std::filesystem::path directory;
    // The current file rotates before a line would take it past this size.
    std::uint64_t maxFileSize = 1'048'576;
    int archiveCount = 4;
};

// "VUZE_INVENTORY_LOG" exactly "1" turns the log on and exactly "0" off; anything else (or nothing) leaves
// it to the user default "InventoryLog", off when absent.
bool inventoryLogEnabledByDefault(const platform::Environment& environment,
                                  const platform::UserDefaults& defaults);

// The application's configuration, made once at start: the switch above, the logs folder, 1 MiB files and
// four archives.
WindowInventoryLogConfiguration makeInventoryLogConfiguration(const platform::Environment& environment,
                                                              const platform::UserDefaults& defaults,
                                                              const platform::Paths& paths);

} // namespace wrenfold

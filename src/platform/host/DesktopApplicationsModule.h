#pragma once

#include "platform/DesktopAppearance.h"
#include "platform/DesktopApplications.h"
#include "platform/DisplayPreferences.h"

#include <QString>

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wrenfold::platform {

// The desktop entries are read with GIO, in a module of their own beside the executable, so GIO and what it
// needs load only on a desktop that has entries to read.
inline constexpr const char* kDesktopApplicationsModuleFile = "libwrenfold_desktop_entries.so";
// The module's one entry: a new catalog of the entries below the given data directories (in rank order),
// which the caller owns.
inline constexpr const char* kDesktopApplicationsModuleEntry = "wrenfold_desktop_applications_create";

// Its second entry: the desktop's display preferences from GSettings, which the caller owns.
inline constexpr const char* kDisplayPreferencesModuleEntry = "wrenfold_display_preferences_create";

// Its third entry: the colour scheme GSettings keeps, or null where its schema is not installed; the caller
// owns it.
inline constexpr const char* kDesktopAppearanceModuleEntry = "wrenfold_desktop_appearance_create";

// Loads the module from `directory` (kept loaded for the rest of the process) and makes the catalog, whose
// constructor does its first read. Call on the main thread or on one that has no GLib context of its own, so
// the catalog's monitors report to the main loop.
std::expected<std::unique_ptr<DesktopApplications>, std::string>
loadDesktopApplicationsModule(const QString& directory,
                              const std::vector<std::filesystem::path>& dataDirectories);

// The display preferences of the module in `directory`. Call on the main thread.
std::expected<std::unique_ptr<DisplayPreferences>, std::string>
loadDisplayPreferencesModule(const QString& directory);

// The GSettings colour scheme of the module in `directory`: null where the schema is missing. Call on the
// main thread, whose GLib context hears its changes.
std::expected<std::unique_ptr<DesktopAppearance>, std::string>
loadDesktopAppearanceModule(const QString& directory);

} // namespace wrenfold::platform

#include "platform/host/DesktopApplicationsModule.h"

#include "platform/host/ModuleEntry.h"

namespace wrenfold::platform {

std::expected<std::unique_ptr<DesktopApplications>, std::string>
loadDesktopApplicationsModule(const QString& directory,
                              const std::vector<std::filesystem::path>& dataDirectories) {
    const auto entry =
        loadModuleEntry(directory, kDesktopApplicationsModuleFile, kDesktopApplicationsModuleEntry);
    if (!entry)
        return std::unexpected(entry.error());
    using Create = DesktopApplications* (*)(const std::vector<std::filesystem::path>&);
    return std::unique_ptr<DesktopApplications>(reinterpret_cast<Create>(*entry)(dataDirectories));
}

std::expected<std::unique_ptr<DisplayPreferences>, std::string>
loadDisplayPreferencesModule(const QString& directory) {
    const auto entry =
        loadModuleEntry(directory, kDesktopApplicationsModuleFile, kDisplayPreferencesModuleEntry);
    if (!entry)
        return std::unexpected(entry.error());
    using Create = DisplayPreferences* (*)();
    return std::unique_ptr<DisplayPreferences>(reinterpret_cast<Create>(*entry)());
}

std::expected<std::unique_ptr<DesktopAppearance>, std::string>
loadDesktopAppearanceModule(const QString& directory) {
    const auto entry =
        loadModuleEntry(directory, kDesktopApplicationsModuleFile, kDesktopAppearanceModuleEntry);
    if (!entry)
        return std::unexpected(entry.error());
    using Create = DesktopAppearance* (*)();
    return std::unique_ptr<DesktopAppearance>(reinterpret_cast<Create>(*entry)());
}

} // namespace wrenfold::platform

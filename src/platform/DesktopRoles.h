#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace wrenfold::platform {

class DesktopApplications;

// The applications the desktop gives a role, by bundle identifier: its file manager and the messaging
// applications the messaging zone knows without being told. Each desktop supplies its own at start.
struct DesktopRoles {
    // Empty when the desktop has no file manager.
    std::string fileManager;
    std::set<std::string, std::less<>> messagingApplications;
    // The name the desktop shows for its file manager (its desktop entry's); empty when there is none.
    std::string fileManagerName;
    // Whether the file manager runs for the whole session (so a kept chip of it is never needed); an X11
    // desktop's starts when asked.
    bool fileManagerAlwaysRuns = false;

    // The simulated desktop's, which are also the roles until a desktop sets its own.
    static DesktopRoles simulated();
    // An X11 desktop's: the default handler of folders and the entries of the chat categories.
    static DesktopRoles of(const DesktopApplications& applications);

    bool operator==(const DesktopRoles&) const = default;
};

// The roles of the desktop the program runs on. Set once at start, before the first read; every caller reads
// them here.
const DesktopRoles& desktopRoles();
void setDesktopRoles(DesktopRoles roles);

// The file manager's bundle identifier (empty when there is none), and whether `bundleIdentifier` (a string,
// or an optional one) is it.
const std::string& fileManagerBundleIdentifier();
bool isFileManager(std::optional<std::string_view> bundleIdentifier);
// Whether it is the file manager of a desktop where that runs for the whole session: its place in the
// inventory outlasts a process of it that ends, since another comes back at once.
bool isResidentFileManager(std::optional<std::string_view> bundleIdentifier);
// What texts that name the file manager call it: its own name, else "Files".
std::string fileManagerName();
// `text` (English, "Open in %1"), translated, with that name in place of "%1".
std::string withFileManagerName(const char* text);

} // namespace wrenfold::platform

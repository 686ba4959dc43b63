#include "platform/host/XdgDataDirectories.h"

#include "platform/Environment.h"

#include <sstream>
#include <string>

namespace wrenfold::platform {

std::vector<std::filesystem::path> xdgDataDirectories(const Environment& environment) {
    std::vector<std::filesystem::path> directories;
    if (auto home = environment.value("XDG_DATA_HOME"); home && home->starts_with('/'))
        directories.emplace_back(*home);
    else if (auto user = environment.value("HOME"); user && !user->empty())
        directories.push_back(std::filesystem::path(*user) / ".local/share");
    const std::string shared = environment.value("XDG_DATA_DIRS").value_or("");
    std::istringstream stream(shared.empty() ? "/usr/local/share:/usr/share" : shared);
    for (std::string directory; std::getline(stream, directory, ':');) {
        if (directory.starts_with('/'))
            directories.emplace_back(directory);
    }
    return directories;
}

} // namespace wrenfold::platform

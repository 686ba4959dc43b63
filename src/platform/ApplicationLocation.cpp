#include "platform/ApplicationLocation.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace wrenfold::platform {

namespace {

bool hasExtension(const std::filesystem::path& path, std::string_view wanted) {
    std::string name = path.filename().string();
    // A folder written with a trailing separator is the same folder.
    if (name.empty())
        name = path.parent_path().filename().string();
    return name.size() > wanted.size() &&
           std::ranges::equal(std::string_view(name).substr(name.size() - wanted.size()), wanted,
                              [](unsigned char a, unsigned char b) { return std::tolower(a) == b; });
}

} // namespace

bool isApplicationLocation(const std::filesystem::path& path, std::filesystem::file_type type) {
    if (type == std::filesystem::file_type::directory)
        return hasExtension(path, ".app");
    return type == std::filesystem::file_type::regular && hasExtension(path, ".desktop");
}

} // namespace wrenfold::platform

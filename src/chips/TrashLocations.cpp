#include "chips/TrashLocations.h"

#include "chips/StandardizedPath.h"
#include "platform/Paths.h"

#include <ranges>
#include <vector>

namespace wrenfold {

namespace {

std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    for (const auto part : path | std::views::split('/')) {
        if (!part.empty())
            parts.emplace_back(part.begin(), part.end());
    }
    return parts;
}

} // namespace

TrashLocations::TrashLocations(std::string homeTrash, std::string userID)
    : homeTrash_(standardizedPath(homeTrash, "")), userID_(std::move(userID)) {}

TrashLocations::TrashLocations(const platform::Paths& paths)
    : TrashLocations(paths.homeTrash().string(), paths.userID()) {}

bool TrashLocations::contains(std::string_view path) const {
    const std::string standard = standardizedPath(path, "");
    if (!standard.starts_with('/'))
        return false;
    if (standard.size() > homeTrash_.size() + 1 && standard.starts_with(homeTrash_) &&
        standard[homeTrash_.size()] == '/')
        return true;
    const auto parts = components(standard);
    const std::string volumeTrash = ".Trash-" + userID_;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == volumeTrash && i + 1 < parts.size())
            return true;
        if (parts[i] == ".Trash" && i + 2 < parts.size() && parts[i + 1] == userID_)
            return true;
    }
    return false;
}

bool TrashLocations::contains(const QUrl& url) const {
    return url.isLocalFile() && contains(url.toLocalFile().toStdString());
}

} // namespace wrenfold

#include "platform/x11/WindowTitleFolder.h"

#include <array>
#include <string>
#include <system_error>

namespace wrenfold::platform::x11 {

namespace {
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::optional<std::filesystem::path> existingFolder(std::string_view text,
                                                    const std::filesystem::path& home) {
    text = trimmed(text);
    while (text.size() > 1 && text.ends_with('/'))
        text.remove_suffix(1);
    std::filesystem::path path;
    if (text == "~")
        path = home;
    else if (text.starts_with("~/"))
        path = home / std::string(text.substr(2));
    else if (text.starts_with('/'))
        path = std::string(text);
    else
        return std::nullopt;
    if (home.empty() && text.starts_with('~'))
        return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_directory(path, error))
        return std::nullopt;
    return path.lexically_normal();
}
} // namespace

std::optional<std::filesystem::path> folderOfWindowTitle(std::string_view title,
                                                         const std::filesystem::path& home) {
    if (auto whole = existingFolder(title, home))
        return whole;
    // The program's name after the path: the last separator, so a folder whose name holds one still works.
    for (const std::string_view separator : std::array<std::string_view, 2>{" - ", " \u2014 "}) {
        if (const auto at = title.rfind(separator); at != std::string_view::npos) {
            if (auto folder = existingFolder(title.substr(0, at), home))
                return folder;
        }
    }
    return std::nullopt;
}

} // namespace wrenfold::platform::x11

#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wrenfold::platform {

// The longest start of `name` that fits in `maxBytes` bytes without cutting a UTF-8 sequence in two. Bytes
// that are not UTF-8 count one by one.
std::string_view utf8Prefix(std::string_view name, std::size_t maxBytes);

// `name` with `tag` (" 2", "") made to fit in `maxBytes` bytes: the part before the extension is cut as
// `utf8Prefix` cuts, and a short extension is kept, so the item keeps its type.
std::string fittedFileName(std::string_view name, std::size_t maxBytes, std::string_view tag = {});

// What follows the last "/" of a path written as text (all of it without one), without making a path object.
inline std::string_view lastPathComponent(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The path percent-encoded byte for byte: every byte but letters, digits, "-._~" and "/".
std::string percentEncodedPath(const std::filesystem::path& path);
// "file://" and the path percent-encoded byte for byte, so a name that is not UTF-8 still names its file.
std::string fileURL(const std::filesystem::path& path);
// The path a "file:" URL names, decoded byte for byte; none for another scheme or a host other than
// "localhost".
std::optional<std::filesystem::path> pathOfFileURL(std::string_view url);

} // namespace wrenfold::platform

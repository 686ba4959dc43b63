#include "platform/FileNames.h"

#include <algorithm>

namespace wrenfold::platform {
namespace {

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Longer "extensions" are part of the name rather than a type.
constexpr std::size_t kLongestKeptExtension = 16;

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string_view utf8Prefix(std::string_view name, std::size_t maxBytes) {
    if (name.size() <= maxBytes)
        return name;
    std::size_t cut = maxBytes;
    // A sequence is at most four bytes: step back over at most three continuation bytes to its start.
    for (int step = 0; step < 3 && cut > 0 && isContinuation(name[cut]); ++step)
        --cut;
    if (isContinuation(name[cut]))
        cut = maxBytes; // not UTF-8 here: any byte boundary will do
    return name.substr(0, cut);
}

std::string fittedFileName(std::string_view name, std::size_t maxBytes, std::string_view tag) {
    const std::size_t dot = name.rfind('.');
    const bool keepsExtension = dot != std::string_view::npos && dot > 0 &&
                                name.size() - dot <= kLongestKeptExtension &&
                                name.size() - dot + tag.size() < maxBytes;
    const std::string_view extension = keepsExtension ? name.substr(dot) : std::string_view{};
    const std::string_view stem = keepsExtension ? name.substr(0, dot) : name;
    const std::size_t room = maxBytes - std::min(maxBytes, extension.size() + tag.size());
    std::string result(utf8Prefix(stem, room));
    result.append(tag).append(extension);
    return result;
}

std::string percentEncodedPath(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url;
    for (const char c : path.native()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || std::string_view("-._~/").contains(c);
        if (plain) {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0xF];
        }
    }
    return url;
}

std::string fileURL(const std::filesystem::path& path) {
    return "file://" + percentEncodedPath(path);
}

std::optional<std::filesystem::path> pathOfFileURL(std::string_view url) {
    if (!url.starts_with("file://"))
        return std::nullopt;
    url.remove_prefix(7);
    if (url.starts_with("localhost/"))
        url.remove_prefix(9);
    if (!url.starts_with('/'))
        return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size() && hexValue(url[i + 1]) >= 0 && hexValue(url[i + 2]) >= 0) {
            path += static_cast<char>(hexValue(url[i + 1]) * 16 + hexValue(url[i + 2]));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return std::filesystem::path(std::move(path));
}

} // namespace wrenfold::platform

#pragma once

#include <QUrl>

#include <optional>
#include <string_view>

namespace wrenfold {

// A Finder target as text: a "file://" URL string, or an absolute path. Nothing for empty text, a URL
// string that does not parse, or anything else (a relative path included).
std::optional<QUrl> finderTargetURL(std::string_view text);

// The URL itself when it is a file URL of an existing directory; nothing otherwise.
std::optional<QUrl> validDirectoryURL(const QUrl& url);

} // namespace wrenfold

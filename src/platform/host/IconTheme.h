#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform {

class Environment;

// Finds a named icon the way freedesktop icon themes lay them out: in the theme, then the themes it inherits,
// then "hicolor", then Debian's desktop themes (Adwaita, gnome) where installed, in each base directory, the
// directory whose size fits best; last in the pixmaps folders. The themes' index files are read once, at
// construction, so lookups are safe from any thread.
class IconTheme {
public:
    IconTheme() = default;
    // `baseDirectories` in rank order (~/.icons, then each data directory's "icons"), `pixmapDirectories` the
    // unthemed fallbacks (/usr/share/pixmaps); `themeName` the desktop's current theme (empty: hicolor
    // alone).
    IconTheme(std::vector<std::filesystem::path> baseDirectories,
              std::vector<std::filesystem::path> pixmapDirectories, const std::string& themeName);

    // The folders the environment's XDG data directories name, for the constructor.
    static std::vector<std::filesystem::path> baseDirectories(const Environment& environment);
    static std::vector<std::filesystem::path> pixmapDirectories(const Environment& environment);

    // The file of the icon `name` closest to `size` pixels; nothing when no theme has it.
    std::optional<std::filesystem::path> lookup(std::string_view name, int size) const;

    struct Directory {
        std::string path;
        int size = 0;
        int scale = 1;
        int minSize = 0;
        int maxSize = 0;
        int threshold = 2;
        enum class Type { fixed, scalable, threshold } type = Type::threshold;
    };
    struct Theme {
        std::filesystem::path root;
        std::vector<Directory> directories;
    };

private:
    std::vector<Theme> themes_;
    std::vector<std::filesystem::path> pixmapDirectories_;
};

} // namespace wrenfold::platform

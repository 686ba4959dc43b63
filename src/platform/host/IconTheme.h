#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform {

class Environment;

// Finds a named icon the way freedesktop icon themes lay them out: in the theme, then the themes it inherits,
// then "hicolor", then Debian's desktop themes (Adwaita, gnome) where installed, in each base directory, the
// directory whose size fits best; last in the pixmaps folders. The themes' index files are read once, at
// construction, so lookups are safe from any thread. Each folder's listing is kept: while the folder is
// watched, until a change in it is told; else while its stamp stays. So a lookup reads at most one status a
// folder, and lookups made together through one `Scan` share them.
class IconTheme {
public:
    IconTheme();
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

private:
    struct Listing;
    struct Listings;

public:
    // Lookups made together (one freshness check's, say): each folder is looked at once, by the first
    // lookup that needs it, so a folder changed midway is seen by the next scan. One thread at a time; the
    // theme outlives it.
    class Scan {
    public:
        std::optional<std::filesystem::path> lookup(std::string_view name, int size);

    private:
        friend class IconTheme;
        explicit Scan(const IconTheme& theme);
        // The listing of the folder `relative` to `root` (the root itself when empty) at `slot`, looked at
        // once a scan.
        const Listing& listingAt(std::size_t slot, const std::filesystem::path& root,
                                 std::string_view relative);
        // The file `name` with one of the readable extensions in that folder.
        std::optional<std::filesystem::path> fileIn(std::size_t slot, const std::filesystem::path& root,
                                                    std::string_view relative, std::string_view name);

        const IconTheme* theme_;
        std::uint64_t generation_;                         // of the folders' changes, when the scan began
        std::vector<std::shared_ptr<const Listing>> seen_; // by slot: the themes' folders, then the pixmaps'
    };
    Scan scan() const { return Scan(*this); }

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
    // Shared by the theme's copies: the same folders in the same slots.
    std::shared_ptr<Listings> listings_;
};

} // namespace wrenfold::platform

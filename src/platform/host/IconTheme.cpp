#include "platform/host/IconTheme.h"

#include "platform/Environment.h"
#include "platform/host/FileStatusRead.h"
#include "platform/host/FolderChanges.h"
#include "platform/host/XdgDataDirectories.h"

#include <QBuffer>
#include <QImageReader>

#include <glib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <system_error>

#include <dirent.h>
#include <sys/stat.h>

namespace wrenfold::platform {

namespace {

constexpr std::string_view kFallbackTheme = "hicolor";
constexpr std::string_view kDistributionThemes[] = {"Adwaita", "gnome"};

struct KeyFile {
    GKeyFile* file = [] {
        GKeyFile* keys = g_key_file_new();
        g_key_file_set_list_separator(keys, ','); // index.theme separates its lists with commas
        return keys;
    }();
    ~KeyFile() { g_key_file_free(file); }
    KeyFile() = default;
    KeyFile(const KeyFile&) = delete;
    KeyFile& operator=(const KeyFile&) = delete;

    std::vector<std::string> list(const char* group, const char* key) const {
        std::vector<std::string> items;
        gsize count = 0;
        if (gchar** values = g_key_file_get_string_list(file, group, key, &count, nullptr)) {
            for (gsize i = 0; i < count; ++i)
                items.emplace_back(values[i]);
            g_strfreev(values);
        }
        return items;
    }
    int integer(const char* group, const char* key, int fallback) const {
        GError* error = nullptr;
        const int value = g_key_file_get_integer(file, group, key, &error);
        if (error) {
            g_error_free(error);
            return fallback;
        }
        return value;
    }
    std::string text(const char* group, const char* key) const {
        gchar* value = g_key_file_get_string(file, group, key, nullptr);
        std::string result = value ? value : "";
        g_free(value);
        return result;
    }
};

std::optional<std::filesystem::path> indexFile(const std::vector<std::filesystem::path>& bases,
                                               const std::string& theme) {
    for (const auto& base : bases) {
        std::error_code error;
        if (std::filesystem::is_regular_file(base / theme / "index.theme", error))
            return base / theme / "index.theme";
    }
    return std::nullopt;
}

std::vector<IconTheme::Directory> readDirectories(const KeyFile& index) {
    std::vector<IconTheme::Directory> directories;
    auto names = index.list("Icon Theme", "Directories");
    for (auto& name : index.list("Icon Theme", "ScaledDirectories"))
        names.push_back(std::move(name));
    for (const auto& name : names) {
        const char* group = name.c_str();
        IconTheme::Directory directory;
        directory.path = name;
        directory.size = index.integer(group, "Size", 0);
        if (directory.size <= 0)
            continue;
        directory.scale = std::max(1, index.integer(group, "Scale", 1));
        directory.minSize = index.integer(group, "MinSize", directory.size);
        directory.maxSize = index.integer(group, "MaxSize", directory.size);
        directory.threshold = index.integer(group, "Threshold", 2);
        const std::string type = index.text(group, "Type");
        directory.type = type == "Fixed"      ? IconTheme::Directory::Type::fixed
                         : type == "Scalable" ? IconTheme::Directory::Type::scalable
                                              : IconTheme::Directory::Type::threshold;
        directories.push_back(std::move(directory));
    }
    return directories;
}

// How far a directory's icons are from `size` pixels; zero when they fit.
int distance(const IconTheme::Directory& directory, int size) {
    const int scaled = directory.size * directory.scale;
    switch (directory.type) {
    case IconTheme::Directory::Type::fixed:
        return std::abs(scaled - size);
    case IconTheme::Directory::Type::scalable:
        if (size < directory.minSize * directory.scale)
            return directory.minSize * directory.scale - size;
        return size > directory.maxSize * directory.scale ? size - directory.maxSize * directory.scale : 0;
    case IconTheme::Directory::Type::threshold:
        break;
    }
    const int low = (directory.size - directory.threshold) * directory.scale;
    const int high = (directory.size + directory.threshold) * directory.scale;
    return size < low ? low - size : size > high ? size - high : 0;
}

// Every extension an icon file may have, in the order they are preferred; a bit each in a listing.
constexpr std::array<std::string_view, 3> kExtensions{".png", ".xpm", ".svg"};

std::uint8_t extensionBit(std::string_view extension) {
    const auto index = std::ranges::find(kExtensions, extension) - kExtensions.begin();
    return static_cast<std::uint8_t>(1U << index);
}

// Whether SVG files can be read, asked of the SVG reader alone (the list of every readable format loads each
// image format plugin) and only once a theme offers an SVG file for a name, so the plugin and Qt Svg load
// only where one is drawn.
bool readsSvg() {
    static const bool readable = [] {
        QByteArray document(R"(<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1"/>)");
        QBuffer buffer(&document);
        QImageReader svg(&buffer, "svg");
        svg.setAutoDetectImageFormat(false);
        return svg.canRead();
    }();
    return readable;
}

std::filesystem::path folderPath(const std::filesystem::path& root, std::string_view relative) {
    return relative.empty() ? root : root / relative;
}

} // namespace

// The icon files one folder held when its stamp was `stamp`: which extensions each name had there. A theme's
// folders hold thousands of names in all, so a listing keeps only a hash of each; the file a hash points to
// is looked at before it is taken, which also tells a link that leads nowhere, or to a folder, from a file.
struct IconTheme::Listing {
    FileStatus stamp;
    bool settled = false;

    // The extension bits of `name`; none when the folder has no icon file of that name.
    std::uint8_t extensionsOf(std::string_view name) const {
        const std::uint64_t hash = hashOf(name);
        const auto found = std::ranges::lower_bound(names_, hash, {}, &Name::hash);
        return found == names_.end() || found->hash != hash ? 0 : found->extensions;
    }

    static std::shared_ptr<const Listing> read(const std::filesystem::path& folder, const FileStatus& stamp) {
        auto listing = std::make_shared<Listing>();
        listing->stamp = stamp;
        listing->settled = isSettledAt(stamp, wallClockNow());
        DIR* directory = ::opendir(folder.c_str());
        if (!directory)
            return listing;
        while (const dirent* entry = ::readdir(directory)) {
            const std::string_view name = entry->d_name;
            if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
                continue;
            for (const std::string_view extension : kExtensions) {
                if (name.size() > extension.size() && name.ends_with(extension)) {
                    listing->names_.push_back(
                        {hashOf(name.substr(0, name.size() - extension.size())), extensionBit(extension)});
                    break;
                }
            }
        }
        ::closedir(directory);
        listing->sortNames();
        return listing;
    }

private:
    struct Name {
        std::uint64_t hash = 0;
        std::uint8_t extensions = 0;
    };

    static std::uint64_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

    // Sorted by hash, with the extensions of one name together.
    void sortNames() {
        std::ranges::sort(names_, {}, &Name::hash);
        std::vector<Name> merged;
        for (const Name& each : names_) {
            if (!merged.empty() && merged.back().hash == each.hash)
                merged.back().extensions |= each.extensions;
            else
                merged.push_back(each);
        }
        merged.shrink_to_fit();
        names_ = std::move(merged);
    }

    std::vector<Name> names_;
};

// Each folder's last listing, by slot, for every scan of the theme and its copies. Listings are never changed
// once made, so a scan keeps using the one it took while another thread replaces it. A listing checked while
// its folder was watched stands without a look at the folder until the watches tell of a change.
struct IconTheme::Listings {
    FolderChanges changes;
    std::mutex mutex;
    std::vector<std::shared_ptr<const Listing>> bySlot;
    std::vector<std::uint64_t> checkedIn; // the generation of changes each slot was checked in; 0: none

    // The listing at `slot` when it was checked in `generation`; else nothing.
    std::shared_ptr<const Listing> checked(std::size_t slot, std::uint64_t generation) {
        std::lock_guard lock(mutex);
        return slot < bySlot.size() && checkedIn[slot] == generation ? bySlot[slot] : nullptr;
    }

    // The listing of the folder at `slot` as it is now: the kept one while the folder's stamp stays, else
    // read again. `top` is the folder above it where its watches begin; `generation`, the scan's of
    // `changes`.
    std::shared_ptr<const Listing> current(std::size_t slot, const std::filesystem::path& top,
                                           const std::filesystem::path& folder, std::uint64_t generation) {
        static const auto kNothing = std::make_shared<const Listing>();
        {
            std::lock_guard lock(mutex);
            if (slot >= bySlot.size()) {
                bySlot.resize(slot + 1);
                checkedIn.resize(slot + 1);
            }
        }
        // Watched before it is looked at, so a change made meanwhile is told.
        const std::uint64_t checked = changes.watch(top, folder) ? generation : 0;
        struct stat info {};
        const bool isFolder = ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        const FileStatus stamp = isFolder ? fileStatusOf(info) : FileStatus{};
        {
            std::lock_guard lock(mutex);
            auto& kept = bySlot[slot];
            if (!isFolder)
                kept = kNothing;
            else if (!kept || kept == kNothing || !kept->settled || kept->stamp != stamp)
                kept = nullptr;
            if (kept) {
                checkedIn[slot] = checked;
                return kept;
            }
        }
        auto listing = Listing::read(folder, stamp);
        std::lock_guard lock(mutex);
        bySlot[slot] = listing;
        checkedIn[slot] = checked;
        return listing;
    }
};

IconTheme::IconTheme() : listings_(std::make_shared<Listings>()) {}

IconTheme::IconTheme(std::vector<std::filesystem::path> baseDirectories,
                     std::vector<std::filesystem::path> pixmapDirectories, const std::string& themeName)
    : pixmapDirectories_(std::move(pixmapDirectories)), listings_(std::make_shared<Listings>()) {
    std::vector<std::string> chain;
    std::vector<std::string> pending{themeName};
    while (!pending.empty()) {
        std::string name = std::move(pending.front());
        pending.erase(pending.begin());
        if (name.empty() || name == kFallbackTheme || std::ranges::find(chain, name) != chain.end())
            continue;
        chain.push_back(name);
        if (const auto index = indexFile(baseDirectories, name)) {
            KeyFile file;
            if (g_key_file_load_from_file(file.file, index->c_str(), G_KEY_FILE_NONE, nullptr)) {
                for (auto& parent : file.list("Icon Theme", "Inherits"))
                    pending.push_back(std::move(parent));
            }
        }
    }
    chain.emplace_back(kFallbackTheme);
    // Debian's desktop themes, where installed, carry the named icons hicolor leaves out (the file
    // manager's "system-file-manager", say), so a session that names no theme still finds them.
    for (const std::string_view distribution : kDistributionThemes) {
        if (std::ranges::find(chain, distribution) == chain.end())
            chain.emplace_back(distribution);
    }
    for (const auto& name : chain) {
        const auto index = indexFile(baseDirectories, name);
        std::vector<Directory> directories;
        if (index) {
            KeyFile file;
            if (g_key_file_load_from_file(file.file, index->c_str(), G_KEY_FILE_NONE, nullptr))
                directories = readDirectories(file);
        }
        for (const auto& base : baseDirectories) {
            std::error_code error;
            if (std::filesystem::is_directory(base / name, error))
                themes_.push_back({base / name, directories});
        }
    }
}

std::vector<std::filesystem::path> IconTheme::baseDirectories(const Environment& environment) {
    std::vector<std::filesystem::path> bases;
    if (auto home = environment.value("HOME"); home && !home->empty())
        bases.push_back(std::filesystem::path(*home) / ".icons");
    for (const auto& data : xdgDataDirectories(environment))
        bases.push_back(data / "icons");
    return bases;
}

std::vector<std::filesystem::path> IconTheme::pixmapDirectories(const Environment& environment) {
    std::vector<std::filesystem::path> folders;
    for (const auto& data : xdgDataDirectories(environment))
        folders.push_back(data / "pixmaps");
    return folders;
}

std::optional<std::filesystem::path> IconTheme::lookup(std::string_view name, int size) const {
    return scan().lookup(name, size);
}

IconTheme::Scan::Scan(const IconTheme& theme)
    : theme_(&theme), generation_(theme.listings_->changes.generation()) {
    std::size_t slots = theme.pixmapDirectories_.size();
    for (const Theme& each : theme.themes_)
        slots += each.directories.size();
    seen_.resize(slots);
}

const IconTheme::Listing& IconTheme::Scan::listingAt(std::size_t slot, const std::filesystem::path& root,
                                                     std::string_view relative) {
    auto& listing = seen_[slot];
    if (!listing)
        listing = theme_->listings_->checked(slot, generation_);
    if (!listing)
        listing =
            theme_->listings_->current(slot, root.parent_path(), folderPath(root, relative), generation_);
    return *listing;
}

std::optional<std::filesystem::path> IconTheme::Scan::fileIn(std::size_t slot,
                                                             const std::filesystem::path& root,
                                                             std::string_view relative,
                                                             std::string_view name) {
    const std::uint8_t found = listingAt(slot, root, relative).extensionsOf(name);
    if (found == 0)
        return std::nullopt;
    const std::filesystem::path folder = folderPath(root, relative);
    for (const std::string_view extension : kExtensions) {
        if ((found & extensionBit(extension)) == 0 || (extension == ".svg" && !readsSvg()))
            continue;
        std::error_code error;
        auto file = folder / (std::string(name).append(extension));
        if (std::filesystem::is_regular_file(file, error))
            return file;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> IconTheme::Scan::lookup(std::string_view name, int size) {
    // Entries often name their icon with the file's extension.
    for (const std::string_view extension : {".png", ".svg", ".xpm"}) {
        if (name.ends_with(extension))
            name.remove_suffix(extension.size());
    }
    if (name.empty() || name.find('/') != std::string_view::npos)
        return std::nullopt;
    std::string foundIn;
    std::optional<std::filesystem::path> closest;
    int closestDistance = std::numeric_limits<int>::max();
    std::size_t slot = 0;
    for (const Theme& theme : theme_->themes_) {
        // A theme spread over several base directories is one theme: the next theme is tried only when none
        // of them has the icon.
        if (closest && theme.root.filename().string() != foundIn)
            return closest;
        for (const Directory& directory : theme.directories) {
            const std::size_t folderSlot = slot++;
            const int away = distance(directory, size);
            if (away >= closestDistance)
                continue;
            if (auto file = fileIn(folderSlot, theme.root, directory.path, name)) {
                closest = std::move(file);
                closestDistance = away;
                foundIn = theme.root.filename().string();
            }
        }
    }
    if (closest)
        return closest;
    for (const auto& folder : theme_->pixmapDirectories_) {
        if (auto file = fileIn(slot++, folder, {}, name))
            return file;
    }
    return std::nullopt;
}

} // namespace wrenfold::platform

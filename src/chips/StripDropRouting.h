#pragma once

#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace wrenfold {

namespace platform {
class Workspace;
}

class TrashLocations;

// The bundle identifier of the application bundle at a path; none for anything else.
std::optional<std::string> bundleIdentifierAt(const platform::Workspace& workspace, const std::string& path);

// The application bundle a dragged URL stands for: the URL itself, or the target of a symbolic link, when it
// is a reachable bundle (extension "app", any case) outside the Trash; nothing otherwise.
std::optional<QUrl> resolveDroppedApplicationURL(const QUrl& url, const TrashLocations& trash);

// Where files dropped on the strip go.
namespace StripDropRouting {

struct MoveInto {
    std::string path;
    bool operator==(const MoveInto&) const = default;
};
struct Pin {
    std::int64_t insertIndex = 0;
    bool operator==(const Pin&) const = default;
};
struct Stash {
    bool operator==(const Stash&) const = default;
};
struct Trash {
    bool operator==(const Trash&) const = default;
};
struct KeepApp {
    bool operator==(const KeepApp&) const = default;
};
struct None {
    bool operator==(const None&) const = default;
};
using Target = std::variant<MoveInto, Pin, Stash, Trash, KeepApp, None>;

// The enumeration's textual form, as traces write it: "stash", "pin(insertIndex: 2)",
// "moveInto(path: \"/a\")".
std::string describe(const Target& target);

// The gap the strip opened for folders about to be pinned.
struct OpenFolderGap {
    std::int64_t insertIndex = 0;
    double width = 0;
};

// The loaded URLs, or the pasteboard's when none loaded, without what lies inside a Trash.
std::vector<QUrl> droppedFileURLs(const std::vector<std::optional<QUrl>>& loaded,
                                  const std::vector<QUrl>& fallback, const TrashLocations& trash);

// A dropped file's path as drops are compared: symbolic links resolved, one trailing "/" dropped ("/" stays).
std::string resolvedDropPath(const QUrl& url);

// Dropped URLs sorted for the Trash, each in exactly one list, in drop order, as dropped: mounted volumes
// ("/" never is one), applications that are not running, applications that are (their resolved bundle's
// path is among `knownPaths`), and everything else.
struct Partition {
    std::vector<QUrl> volumes;
    std::vector<QUrl> newApplications;
    std::vector<QUrl> knownApplications;
    std::vector<QUrl> others;
    bool operator==(const Partition&) const = default;
};
Partition partitionDroppedURLs(const std::vector<QUrl>& urls,
                               const std::function<std::optional<QUrl>(const QUrl&)>& resolveApplication,
                               const std::set<std::string>& knownPaths);

struct CommitPlan {
    std::vector<QUrl> trash;
    std::vector<QUrl> applications;
    std::optional<std::pair<Target, std::vector<QUrl>>> commit;
};
// A drop routed to the Trash sends everything there; otherwise applications are kept and the other items
// follow the file target.
CommitPlan planCommit(const Target& target, const Target& fileTarget, const std::vector<QUrl>& urls,
                      const TrashLocations& trash);

} // namespace StripDropRouting

} // namespace wrenfold

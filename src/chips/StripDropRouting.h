#pragma once

#include <QUrl>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace wrenfold {

// True for a file URL inside a Trash folder: the user's (~/.Trash/…), a volume's (/.Trashes/…) or a
// mounted volume's (/Volumes/<name>/.Trashes/…); false for any other URL.
bool isInsideTrash(const QUrl& url, const std::string& home);

// The application bundle a dragged URL stands for: the URL itself, or the target of a symbolic link, when it
// is a reachable bundle (extension "app", any case) outside the Trash; nothing otherwise.
std::optional<QUrl> resolveDroppedApplicationURL(const QUrl& url, const std::string& home);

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
                                  const std::vector<QUrl>& fallback, const std::string& home);

struct CommitPlan {
    std::vector<QUrl> trash;
    std::vector<QUrl> applications;
    std::optional<std::pair<Target, std::vector<QUrl>>> commit;
};
// A drop routed to the Trash sends everything there; otherwise applications are kept and the other items
// follow the file target.
CommitPlan planCommit(const Target& target, const Target& fileTarget, const std::vector<QUrl>& urls,
                      const std::string& home);

} // namespace StripDropRouting

} // namespace wrenfold

#pragma once

#include "platform/Time.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace wrenfold {

namespace platform {
class Clock;
class Completions;
class DispatchQueue;
class DispatchQueues;
class Environment;
class FileOpener;
class FinderScripting;
class SystemLog;
class UserDefaults;
class Workspace;
} // namespace platform

// Where Finder's new-window preference points: a folder, or the home folder.
struct FinderNewWindowTarget {
    std::optional<std::filesystem::path> folder; // none: home
    bool operator==(const FinderNewWindowTarget&) const = default;
};

struct FinderReopenOutcome {
    enum class Kind { failed, delivered, timedOut };
    Kind kind = Kind::delivered;
    std::int32_t code = 0; // only for failed
    bool operator==(const FinderReopenOutcome&) const = default;
    // "delivered", "timedOut", "failed(-600)".
    std::string text() const;
};

// The path of "NewWindowTargetPath": "file://" and a following "localhost" dropped, then an absolute path
// whose percent-encoding is removed; none for anything else.
std::optional<std::filesystem::path> parsePreferencePath(const std::optional<std::string>& value);
// The folder of Finder's "NewWindowTarget" code ("PfHm" home, "PfDe" Desktop, "PfDo" Documents, "PfLo" and
// "PfVo" the parsed path, else home and "/" respectively); home for anything else.
FinderNewWindowTarget resolveNewWindowTarget(const std::optional<std::string>& code,
                                             const std::optional<std::string>& path,
                                             const std::filesystem::path& home);

// A possibly slow check of whether a URL is a folder, answered within `timeout`: the check runs on a serial
// queue, and while one has not finished every probe answers "unknown" without queueing more, so a hung
// network volume never piles up blocked threads. Any thread but the probe's queue.
class BoundedDirectoryProbe {
public:
    enum class Answer { directory, notDirectory, unknown };

    BoundedDirectoryProbe(platform::TimeInterval timeout,
                          std::function<bool(const std::filesystem::path&)> isDirectory,
                          platform::DispatchQueues& queues, platform::Completions& completions);

    Answer probe(const std::filesystem::path& path);
    static std::string text(Answer answer);

private:
    platform::TimeInterval timeout_;
    std::function<bool(const std::filesystem::path&)> isDirectory_;
    std::shared_ptr<platform::DispatchQueue> queue_;
    platform::Completions& completions_;
    std::shared_ptr<std::mutex> lock_ = std::make_shared<std::mutex>();
    std::shared_ptr<bool> busy_ = std::make_shared<bool>(false);
};

// A plain folder that exists: not a file, and not an application or other package shown as one item.
bool isExistingPlainDirectory(const std::filesystem::path& path);

// Opens a new Finder window the way Finder would when it is activated without a window: the reopen event
// (Finder launched first when it is not running), or else Finder's own new-window preference opened as a
// folder, the home folder when that folder is missing, not a plain folder, or slow to examine. Blocks for
// seconds: runs on a worker queue, never the main thread. Log category "FinderNewWindow". Made with
// std::make_shared: an open that answers later holds it.
class FinderNewWindowOpener : public std::enable_shared_from_this<FinderNewWindowOpener> {
public:
    struct Services {
        platform::FinderScripting& finder;
        platform::Workspace& workspace;
        platform::FileOpener& opener;
        platform::UserDefaults& defaults; // Finder's domain "com.apple.finder" is read from here
        const platform::Environment& environment;
        platform::Clock& clock;
        platform::SystemLog& log;
        platform::DispatchQueues& queues;
        platform::Completions& completions;
        std::filesystem::path home;
        // The system's major version; the reopen event is used from 27 on.
        int systemMajorVersion = 27;
    };

    explicit FinderNewWindowOpener(Services services);

    void openNewWindow();

private:
    FinderReopenOutcome sendReopenEvent();
    bool launchFinder();
    void openPerPreference();
    void openInFinder(const std::filesystem::path& folder, std::optional<std::filesystem::path> fallback);

    Services services_;
    BoundedDirectoryProbe probe_;
};

} // namespace wrenfold

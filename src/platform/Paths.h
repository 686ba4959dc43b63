#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace wrenfold::platform {

class Environment;

// The folders the system keeps its files in. The Library folder is $HOME/Library on this platform so every
// path keeps the name its callers give it; tests point home at a temporary folder.
class Paths {
public:
    // home: the user's home folder; runtimeRoot: where the per-user temporary folder is made (XDG runtime dir
    // or the system temporary folder).
    // dataHome: the XDG data home, ~/.local/share when empty.
    Paths(std::filesystem::path home, std::filesystem::path runtimeRoot, std::filesystem::path dataHome = {});
    // From HOME, XDG_RUNTIME_DIR, TMPDIR and XDG_DATA_HOME in the environment snapshot.
    static Paths fromEnvironment(const Environment& environment);

    const std::filesystem::path& home() const { return home_; }
    std::filesystem::path library() const { return home_ / "Library"; }
    std::filesystem::path logs() const { return library() / "Logs"; }
    std::filesystem::path applicationSupport() const { return library() / "Application Support"; }
    std::filesystem::path preferences() const { return library() / "Preferences"; }
    // The home's freedesktop Trash: $XDG_DATA_HOME/Trash.
    std::filesystem::path homeTrash() const { return dataHome_ / "Trash"; }
    // The user's numeric id, as volume Trash folders are named after it (".Trash-1000").
    std::string userID() const;
    // The per-user private temporary folder (0700, owned by us, not a link), created on first use.
    std::expected<std::filesystem::path, std::error_code> temporary() const;

private:
    std::filesystem::path home_;
    std::filesystem::path runtimeRoot_;
    std::filesystem::path dataHome_;
};

// `path` with its symbolic links and dot components resolved as far as it exists; as written when unreadable.
std::filesystem::path resolveSymbolicLinks(const std::filesystem::path& path);

// Creates `dir` and its missing parents with `mode` whatever the umask; `dir` itself gets `mode` set again
// when it already exists.
std::expected<void, std::error_code> makePrivateDirectory(const std::filesystem::path& dir,
                                                          unsigned mode = 0700);

} // namespace wrenfold::platform

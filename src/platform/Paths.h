#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace wrenfold::platform {

class Environment;

// The folders the system keeps its files in, by role. On this machine they are the XDG base directories,
// each with a "wrenfold" folder; the simulated desktop and tests keep the callers' Library names under a
// temporary home, where earlier versions kept them on every machine.
class Paths {
public:
    // The Library layout: $home/Library/Preferences, Logs and Application Support. home: the user's home
    // folder; runtimeRoot: where the per-user temporary folder is made (XDG runtime dir or the system
    // temporary folder); dataHome: the XDG data home, ~/.local/share when empty.
    Paths(std::filesystem::path home, std::filesystem::path runtimeRoot, std::filesystem::path dataHome = {});
    // The XDG layout from HOME, XDG_CONFIG_HOME, XDG_STATE_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR and TMPDIR
    // in the environment snapshot: preferences in the config home, logs and traces in the state home,
    // application support in the data home.
    static Paths fromEnvironment(const Environment& environment);

    const std::filesystem::path& home() const { return home_; }
    // $home/Library, the Library layout's root (also where earlier versions left their files).
    std::filesystem::path library() const { return home_ / "Library"; }
    const std::filesystem::path& logs() const { return logs_; }
    const std::filesystem::path& applicationSupport() const { return applicationSupport_; }
    const std::filesystem::path& preferences() const { return preferences_; }
    // The same home, runtime root and data home in the Library layout.
    Paths libraryLayout() const {
        Paths layout(home_, runtimeRoot_, dataHome_);
        layout.autostart_ = autostart_;
        return layout;
    }
    // Where the session's autostart entries live: $XDG_CONFIG_HOME/autostart, ~/.config/autostart when unset.
    const std::filesystem::path& autostart() const { return autostart_; }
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
    std::filesystem::path preferences_;
    std::filesystem::path logs_;
    std::filesystem::path applicationSupport_;
    std::filesystem::path autostart_;
};

// `path` with its symbolic links and dot components resolved as far as it exists; as written when unreadable.
std::filesystem::path resolveSymbolicLinks(const std::filesystem::path& path);

// Creates `dir` and its missing parents with `mode` whatever the umask; `dir` itself gets `mode` set again
// when it already exists.
std::expected<void, std::error_code> makePrivateDirectory(const std::filesystem::path& dir,
                                                          unsigned mode = 0700);

} // namespace wrenfold::platform

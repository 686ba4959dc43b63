#include "platform/Paths.h"

#include "platform/Environment.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace wrenfold::platform {

Paths::Paths(std::filesystem::path home, std::filesystem::path runtimeRoot, std::filesystem::path dataHome)
    : home_(std::move(home)), runtimeRoot_(std::move(runtimeRoot)),
      dataHome_(dataHome.empty() ? home_ / ".local/share" : std::move(dataHome)),
      preferences_(library() / "Preferences"), logs_(library() / "Logs"),
      applicationSupport_(library() / "Application Support"), autostart_(home_ / ".config/autostart") {}

std::string Paths::userID() const {
    return std::to_string(::getuid());
}

Paths Paths::fromEnvironment(const Environment& environment) {
    std::filesystem::path home = environment.value("HOME").value_or("");
    if (home.empty()) {
        home = "/";
    }
    // A base directory given as a relative path is invalid and ignored, as the XDG rules say.
    const auto baseFolder = [&](const char* variable, const std::filesystem::path& fallback) {
        const std::filesystem::path given = environment.value(variable).value_or("");
        return given.is_absolute() ? given : home / fallback;
    };
    const auto base = [&](const char* variable, const std::filesystem::path& fallback) {
        return baseFolder(variable, fallback) / "wrenfold";
    };
    std::filesystem::path runtime;
    if (auto xdg = environment.value("XDG_RUNTIME_DIR"); xdg && !xdg->empty()) {
        runtime = *xdg;
    } else if (auto tmp = environment.value("TMPDIR"); tmp && !tmp->empty()) {
        runtime = *tmp;
    } else {
        runtime = "/tmp";
    }
    // A relative data home is invalid and ignored, as the base directory rules say.
    std::filesystem::path dataHome = environment.value("XDG_DATA_HOME").value_or("");
    if (!dataHome.is_absolute()) {
        dataHome.clear();
    }
    Paths paths(home, std::move(runtime), std::move(dataHome));
    paths.preferences_ = base("XDG_CONFIG_HOME", ".config");
    paths.autostart_ = baseFolder("XDG_CONFIG_HOME", ".config") / "autostart";
    paths.logs_ = base("XDG_STATE_HOME", ".local/state");
    paths.applicationSupport_ = paths.dataHome_ / "wrenfold";
    return paths;
}

std::filesystem::path resolveSymbolicLinks(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved;
}

std::expected<void, std::error_code> makePrivateDirectory(const std::filesystem::path& dir, unsigned mode) {
    // Every folder made here, the missing parents included, gets `mode` set explicitly: mkdir's mode is cut
    // by the umask, and a permissive umask must not leave the Library folders open to everyone.
    std::filesystem::path prefix;
    for (const auto& part : dir) {
        prefix /= part;
        if (::mkdir(prefix.c_str(), mode) == 0) {
            if (::chmod(prefix.c_str(), mode) != 0) {
                return std::unexpected(std::error_code(errno, std::generic_category()));
            }
        } else if (errno != EEXIST) {
            return std::unexpected(std::error_code(errno, std::generic_category()));
        }
    }
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0) {
        return std::unexpected(std::error_code(errno, std::generic_category()));
    }
    if (!S_ISDIR(info.st_mode)) {
        return std::unexpected(std::make_error_code(std::errc::not_a_directory));
    }
    if ((info.st_mode & 07777) != mode && ::chmod(dir.c_str(), mode) != 0) {
        return std::unexpected(std::error_code(errno, std::generic_category()));
    }
    return {};
}

std::expected<std::filesystem::path, std::error_code> Paths::temporary() const {
    // A shared temporary root can hold a folder of the same name planted by someone else: refuse it unless
    // it is ours, private and not a link.
    const auto dir = runtimeRoot_ / ("wrenfold-" + std::to_string(::getuid()));
    if (auto made = makePrivateDirectory(dir); !made) {
        return std::unexpected(made.error());
    }
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0) {
        return std::unexpected(std::error_code(errno, std::generic_category()));
    }
    if (info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        return std::unexpected(std::make_error_code(std::errc::permission_denied));
    }
    return dir;
}

} // namespace wrenfold::platform

#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace wrenfold::platform {

enum class FileError {
    notRegularFile = 1, // a folder, FIFO, device or socket stands where a file should be
};
std::error_code make_error_code(FileError error);

// An open descriptor of a private log file, closed when the object goes. Every open refuses a symbolic link
// in place of the file, so a planted link is never written through, and refuses anything but a regular file
// without blocking on it.
class LogFile {
public:
    enum class Access {
        read,       // read only; the file must exist
        readWrite,  // read and write at any offset; created when missing
        append,     // write only, every write at the end; created when missing
        readAppend, // read anywhere, write at the end; created when missing
    };

    static std::expected<LogFile, std::error_code> open(const std::filesystem::path& path, Access access,
                                                        unsigned permissions = 0600);

    LogFile(LogFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    LogFile& operator=(LogFile&& other) noexcept;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile() { close(); }

    void close();

    std::expected<void, std::error_code> setPermissions(unsigned permissions);
    // An advisory lock on the whole file (lockf), waiting while another process holds it.
    std::expected<void, std::error_code> lock();
    // An advisory lock on the whole file (lockf). False when another process holds it; never waits.
    std::expected<bool, std::error_code> tryLock();
    void unlock();

    std::expected<std::uint64_t, std::error_code> size() const;
    // The length of the file up to and including its last line feed (0 when it has none). Only the last byte
    // is read when the file ends in a line feed; otherwise the tail is searched backwards.
    std::expected<std::uint64_t, std::error_code> completeLinesLength() const;
    std::expected<void, std::error_code> truncate(std::uint64_t length);
    // Writes every byte, retrying writes a signal interrupted. A write that makes no progress is an error.
    std::expected<void, std::error_code> writeAll(std::string_view bytes);
    std::expected<std::string, std::error_code> readAll() const;

private:
    friend std::expected<void, std::error_code> replaceFileAtomically(const std::filesystem::path&,
                                                                      std::string_view, unsigned);
    friend std::expected<std::optional<std::string>, std::error_code>
    readRegularFile(const std::filesystem::path&);
    explicit LogFile(int fd) : fd_(fd) {}
    int fd_;
};

// The whole content of a regular file (symbolic links followed); nothing when it does not exist. Anything but
// a regular file is refused without blocking on it.
std::expected<std::optional<std::string>, std::error_code> readRegularFile(const std::filesystem::path& path);

// lstat-based: a symbolic link counts as present and is never followed.
bool pathExists(const std::filesystem::path& path);
// The size of a regular file; nothing when it does not exist. A link or other non-file in its place is an
// error, so callers never measure (or later write) what a planted link points at.
std::expected<std::optional<std::uint64_t>, std::error_code>
regularFileSize(const std::filesystem::path& path);
std::expected<void, std::error_code> movePath(const std::filesystem::path& from,
                                              const std::filesystem::path& to);
std::expected<void, std::error_code> removePath(const std::filesystem::path& path);

// Replaces `path` with `bytes` atomically: a temporary file in the same folder is written, synced and renamed
// over it, so a crash or a full disk leaves either the old content or the new, never a cut file. Refuses when
// something other than a regular file stands at `path`.
std::expected<void, std::error_code>
replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes, unsigned permissions = 0600);

} // namespace wrenfold::platform

template <> struct std::is_error_code_enum<wrenfold::platform::FileError> : std::true_type {};

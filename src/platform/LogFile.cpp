#include "platform/LogFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wrenfold::platform {

namespace {

std::error_code lastError() {
    return std::error_code(errno, std::generic_category());
}

// Never blocks: a FIFO or device planted at the path would otherwise hang the open itself.
int openFlags(LogFile::Access access) {
    const int common = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    switch (access) {
    case LogFile::Access::read:
        return common | O_RDONLY;
    case LogFile::Access::readWrite:
        return common | O_RDWR | O_CREAT;
    case LogFile::Access::append:
        return common | O_WRONLY | O_APPEND | O_CREAT;
    case LogFile::Access::readAppend:
        return common | O_RDWR | O_APPEND | O_CREAT;
    }
    return common | O_RDONLY;
}

// Retries a call that a signal interrupted.
template <class Call> auto retryingInterrupts(Call call) {
    for (;;) {
        auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

class FileErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "wrenfold.file"; }
    std::string message(int code) const override {
        switch (static_cast<FileError>(code)) {
        case FileError::notRegularFile:
            return "not a regular file";
        }
        return "unknown file error";
    }
};

// Opens `path` without blocking and keeps the descriptor only when it is a regular file.
std::expected<int, std::error_code> openRegular(const std::filesystem::path& path, int flags,
                                                unsigned permissions) {
    const int fd = retryingInterrupts([&] { return ::open(path.c_str(), flags, permissions); });
    if (fd < 0) {
        // A FIFO without a reader, a socket or a device without its driver: never a regular file.
        return std::unexpected(errno == ENXIO ? make_error_code(FileError::notRegularFile) : lastError());
    }
    struct stat info {};
    const bool examined = ::fstat(fd, &info) == 0;
    if (!examined || !S_ISREG(info.st_mode)) {
        const auto error = examined ? make_error_code(FileError::notRegularFile) : lastError();
        ::close(fd);
        return std::unexpected(error);
    }
    return fd;
}

} // namespace

std::error_code make_error_code(FileError error) {
    static const FileErrorCategory category;
    return {static_cast<int>(error), category};
}

std::expected<LogFile, std::error_code> LogFile::open(const std::filesystem::path& path, Access access,
                                                      unsigned permissions) {
    auto fd = openRegular(path, openFlags(access), permissions);
    if (!fd) {
        return std::unexpected(fd.error());
    }
    return LogFile(*fd);
}

std::expected<std::optional<std::string>, std::error_code>
readRegularFile(const std::filesystem::path& path) {
    auto fd = openRegular(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (!fd) {
        if (fd.error() == std::errc::no_such_file_or_directory) {
            return std::nullopt;
        }
        return std::unexpected(fd.error());
    }
    auto content = LogFile(*fd).readAll();
    if (!content) {
        return std::unexpected(content.error());
    }
    return std::move(*content);
}

LogFile& LogFile::operator=(LogFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void LogFile::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

std::expected<void, std::error_code> LogFile::setPermissions(unsigned permissions) {
    if (::fchmod(fd_, permissions) != 0) {
        return std::unexpected(lastError());
    }
    return {};
}

std::expected<bool, std::error_code> LogFile::tryLock() {
    if (::lseek(fd_, 0, SEEK_SET) < 0) {
        return std::unexpected(lastError());
    }
    if (retryingInterrupts([&] { return ::lockf(fd_, F_TLOCK, 0); }) == 0) {
        return true;
    }
    if (errno == EAGAIN || errno == EACCES) {
        return false;
    }
    return std::unexpected(lastError());
}

std::expected<void, std::error_code> LogFile::lock() {
    if (::lseek(fd_, 0, SEEK_SET) < 0 || retryingInterrupts([&] { return ::lockf(fd_, F_LOCK, 0); }) != 0) {
        return std::unexpected(lastError());
    }
    return {};
}

void LogFile::unlock() {
    if (::lseek(fd_, 0, SEEK_SET) >= 0) {
        ::lockf(fd_, F_ULOCK, 0);
    }
}

std::expected<std::uint64_t, std::error_code> LogFile::size() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        return std::unexpected(lastError());
    }
    return static_cast<std::uint64_t>(info.st_size);
}

std::expected<std::uint64_t, std::error_code> LogFile::completeLinesLength() const {
    auto total = size();
    if (!total || *total == 0) {
        return total;
    }
    char chunk[4096];
    std::uint64_t end = *total;
    while (end > 0) {
        // The first pass reads the last byte alone: the usual, healthy file ends in a line feed.
        const std::uint64_t length = end == *total ? 1 : std::min<std::uint64_t>(sizeof chunk, end);
        const std::uint64_t start = end - length;
        const auto got =
            retryingInterrupts([&] { return ::pread(fd_, chunk, length, static_cast<off_t>(start)); });
        if (got < 0) {
            return std::unexpected(lastError());
        }
        if (static_cast<std::uint64_t>(got) != length) {
            return std::unexpected(std::make_error_code(std::errc::io_error));
        }
        for (std::uint64_t i = length; i > 0; --i) {
            if (chunk[i - 1] == '\n') {
                return start + i;
            }
        }
        end = start;
    }
    return 0;
}

std::expected<void, std::error_code> LogFile::truncate(std::uint64_t length) {
    if (retryingInterrupts([&] { return ::ftruncate(fd_, static_cast<off_t>(length)); }) != 0) {
        return std::unexpected(lastError());
    }
    return {};
}

std::expected<void, std::error_code> LogFile::writeAll(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto wrote =
            retryingInterrupts([&] { return ::write(fd_, bytes.data() + done, bytes.size() - done); });
        if (wrote < 0) {
            return std::unexpected(lastError());
        }
        if (wrote == 0) {
            return std::unexpected(std::make_error_code(std::errc::no_space_on_device));
        }
        done += static_cast<std::size_t>(wrote);
    }
    return {};
}

std::expected<std::string, std::error_code> LogFile::readAll() const {
    std::string content;
    char chunk[65536];
    for (off_t offset = 0;;) {
        const auto got = retryingInterrupts([&] { return ::pread(fd_, chunk, sizeof chunk, offset); });
        if (got < 0) {
            return std::unexpected(lastError());
        }
        if (got == 0) {
            return content;
        }
        content.append(chunk, static_cast<std::size_t>(got));
        offset += got;
    }
}

bool pathExists(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::expected<std::optional<std::uint64_t>, std::error_code>
regularFileSize(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        return std::unexpected(lastError());
    }
    if (S_ISLNK(info.st_mode)) {
        return std::unexpected(std::make_error_code(std::errc::too_many_symbolic_link_levels));
    }
    if (!S_ISREG(info.st_mode)) {
        return std::unexpected(make_error_code(FileError::notRegularFile));
    }
    return static_cast<std::uint64_t>(info.st_size);
}

std::expected<void, std::error_code> movePath(const std::filesystem::path& from,
                                              const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return std::unexpected(lastError());
    }
    return {};
}

std::expected<void, std::error_code> removePath(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0) {
        return std::unexpected(lastError());
    }
    return {};
}

std::expected<void, std::error_code> replaceFileAtomically(const std::filesystem::path& path,
                                                           std::string_view bytes, unsigned permissions) {
    if (auto existing = regularFileSize(path); !existing) {
        return std::unexpected(existing.error());
    }
    std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return std::unexpected(lastError());
    }
    LogFile temporary(fd);
    auto written = temporary.setPermissions(permissions);
    if (written) {
        written = temporary.writeAll(bytes);
    }
    if (written && ::fsync(temporary.fd_) != 0) {
        written = std::unexpected(lastError());
    }
    temporary.close();
    if (written && ::rename(pattern.c_str(), path.c_str()) != 0) {
        written = std::unexpected(lastError());
    }
    if (!written) {
        ::unlink(pattern.c_str());
    }
    return written;
}

} // namespace wrenfold::platform

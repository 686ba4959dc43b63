#include "platform/LogFile.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace wrenfold::platform;
using wrenfold::testing::TempDir;

namespace {

// Nothing that is not a regular file is read or written, and nothing planted at a path can make the open
// itself wait: a FIFO with no writer (or no reader) would block a plain open forever.
TEST(LogFile, OnlyRegularFilesAreOpenedAndNothingBlocks) {
    WRENFOLD_EXPECT_IN_CHILD([] {
        TempDir dir;
        std::ofstream(dir / "file") << "content";
        std::filesystem::create_symlink(dir / "file", dir / "link");
        std::filesystem::create_directory(dir / "folder");
        ::mkfifo((dir / "fifo").c_str(), 0600);
        const std::error_code notRegular = FileError::notRegularFile;

        bool ok = readRegularFile(dir / "file").value() == std::optional<std::string>("content");
        ok = ok && readRegularFile(dir / "link").value() == std::optional<std::string>("content");
        ok = ok && readRegularFile(dir / "missing").value() == std::optional<std::string>();
        ok = ok && readRegularFile(dir / "folder").error() == notRegular;
        ok = ok && readRegularFile(dir / "fifo").error() == notRegular;
        for (auto access : {LogFile::Access::read, LogFile::Access::append, LogFile::Access::readWrite}) {
            ok = ok && LogFile::open(dir / "fifo", access).error() == notRegular;
        }
        return ok && regularFileSize(dir / "fifo").error() == notRegular;
    });
}

} // namespace

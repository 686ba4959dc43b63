#include "diagnostics/TraceFile.h"

#include "platform/LogFile.h"
#include "platform/Paths.h"

namespace wrenfold {

void TraceFile::append(std::string_view line) {
    if (!folderReady_) {
        // A failure here only loses lines: the open below fails too and is retried with the next line.
        folderReady_ = platform::makePrivateDirectory(folder_).has_value();
    }
    auto file = platform::LogFile::open(folder_ / fileName_, platform::LogFile::Access::append);
    if (!file) {
        return;
    }
    std::string bytes(line);
    bytes += '\n';
    (void)file->writeAll(bytes);
}

} // namespace wrenfold

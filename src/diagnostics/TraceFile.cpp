#include "diagnostics/TraceFile.h"

#include "platform/LogFile.h"
#include "platform/Paths.h"

namespace wrenfold {

void TraceFile::append(std::string_view line) {
    if (folderState_ == Folder::unchecked) {
        const auto made = platform::makePrivateDirectory(folder_);
        folderState_ = made ? Folder::ready : Folder::refused;
        if (!made) {
            logger_.error("[trace] {} is off: its folder {} is unusable: {}",
                          {platform::pub(fileName_), platform::priv(folder_.string()),
                           platform::pub(made.error().message())});
        }
    }
    if (folderState_ == Folder::refused) {
        return;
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

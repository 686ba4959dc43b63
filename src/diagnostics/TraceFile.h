#pragma once

#include "platform/SystemLog.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace wrenfold {

// The file a trace appends to. Used only on the trace's own queue. A line that cannot be written is lost
// and the trace carries on, the trace being a developer's aid; but a folder that fails its check (a link
// planted in its place, a file, no permission) turns the trace off with one log line, so nothing is ever
// written through whatever stands there.
class TraceFile {
public:
    TraceFile(std::filesystem::path folder, std::string fileName, platform::SystemLog& log)
        : folder_(std::move(folder)), fileName_(std::move(fileName)), logger_(log, "trace") {}

    // Appends the line and a line feed, creating the folder (0700) and the file (0600) on first use.
    void append(std::string_view line);

private:
    enum class Folder { unchecked, ready, refused };

    std::filesystem::path folder_;
    std::string fileName_;
    platform::Logger logger_;
    Folder folderState_ = Folder::unchecked;
};

} // namespace wrenfold

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace wrenfold {

// The file a trace appends to. Used only on the trace's own queue. A line that cannot be written is lost
// and the trace carries on; nothing is reported, the trace being a developer's aid.
class TraceFile {
public:
    TraceFile(std::filesystem::path folder, std::string fileName)
        : folder_(std::move(folder)), fileName_(std::move(fileName)) {}

    // Appends the line and a line feed, creating the folder (0700) and the file (0600) on first use.
    void append(std::string_view line);

private:
    std::filesystem::path folder_;
    std::string fileName_;
    bool folderReady_ = false;
};

} // namespace wrenfold

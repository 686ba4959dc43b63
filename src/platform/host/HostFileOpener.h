#pragma once

#include "platform/FileOpener.h"

namespace wrenfold::platform {

// Opens through the desktop's URL handlers; a given application is started on the file when it is an
// executable, and otherwise refuses so the caller falls back to the default.
class HostFileOpener final : public FileOpener {
public:
    bool open(const std::filesystem::path& file) override;
    void open(const std::filesystem::path& file, const std::filesystem::path& application,
              std::function<void(bool opened)> completion) override;
};

} // namespace wrenfold::platform

#pragma once

#include "platform/FileOpener.h"

#include <string>

namespace wrenfold::platform {

class DesktopApplications;

// Opens through the desktop's own entries when it has them (GIO starts the application the desktop assigns,
// with no helper program), else through Qt's URL handlers; a given application is started on the file when
// it is a desktop entry of the installed ones or an executable, and otherwise refuses so the caller falls
// back to the default. The applications registered for a file's type come from the desktop entries, when
// there are any. When nothing opens a file, `cannotOpen` tells the user why.
class HostFileOpener final : public FileOpener {
public:
    using CannotOpen = std::function<void(const std::filesystem::path& file, const std::string& reason)>;

    explicit HostFileOpener(DesktopApplications* applications = nullptr, CannotOpen cannotOpen = {})
        : applications_(applications), cannotOpen_(std::move(cannotOpen)) {}

    std::vector<Application> applicationsFor(const std::filesystem::path& file) const override;
    bool open(const std::filesystem::path& file) override;
    void open(const std::filesystem::path& file, const std::filesystem::path& application,
              std::function<void(bool opened)> completion) override;
    bool openLocation(const std::string& uri) override;

private:
    DesktopApplications* applications_;
    CannotOpen cannotOpen_;
};

} // namespace wrenfold::platform

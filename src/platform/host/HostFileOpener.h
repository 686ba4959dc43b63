#pragma once

#include "platform/FileOpener.h"

namespace wrenfold::platform {

class DesktopApplications;

// Opens through the desktop's URL handlers; a given application is started on the file when it is a desktop
// entry of the installed ones or an executable, and otherwise refuses so the caller falls back to the
// default. The applications registered for a file's type come from the desktop entries, when there are any.
class HostFileOpener final : public FileOpener {
public:
    explicit HostFileOpener(DesktopApplications* applications = nullptr) : applications_(applications) {}

    std::vector<Application> applicationsFor(const std::filesystem::path& file) const override;
    bool open(const std::filesystem::path& file) override;
    void open(const std::filesystem::path& file, const std::filesystem::path& application,
              std::function<void(bool opened)> completion) override;

private:
    DesktopApplications* applications_;
};

} // namespace wrenfold::platform

#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wrenfold::platform {

// Opens files and folders the way the user's desktop does.
class FileOpener {
public:
    // An application registered for a file's type.
    struct Application {
        // What `open(file, application, …)` takes: a desktop entry or a program.
        std::filesystem::path path;
        std::string name;
        bool isDefault = false;
        bool operator==(const Application&) const = default;
    };

    virtual ~FileOpener() = default;
    // The applications registered for the file's type, the desktop's default first; none when none is known.
    virtual std::vector<Application> applicationsFor(const std::filesystem::path& file) const {
        (void)file;
        return {};
    }
    // With the application the system assigns (a folder opens in the file manager); false when nothing took
    // the file.
    virtual bool open(const std::filesystem::path& file) = 0;
    // With the given application; the completion, on the main thread, says whether it took the file.
    virtual void open(const std::filesystem::path& file, const std::filesystem::path& application,
                      std::function<void(bool opened)> completion) = 0;
    // A location that is not a file ("trash:///"), when the desktop can show it; false otherwise, and the
    // caller falls back to a file. Says nothing to the user.
    virtual bool openLocation(const std::string& uri) = 0;
};

} // namespace wrenfold::platform

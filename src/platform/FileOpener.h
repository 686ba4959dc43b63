#pragma once

#include <filesystem>
#include <functional>

namespace wrenfold::platform {

// Opens files and folders the way the user's desktop does.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    // With the application the system assigns (a folder opens in the file manager); false when nothing took
    // the file.
    virtual bool open(const std::filesystem::path& file) = 0;
    // With the given application; the completion, on the main thread, says whether it took the file.
    virtual void open(const std::filesystem::path& file, const std::filesystem::path& application,
                      std::function<void(bool opened)> completion) = 0;
};

} // namespace wrenfold::platform

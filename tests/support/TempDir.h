#pragma once

#include <filesystem>

#include <sys/types.h>

namespace wrenfold::testing {

// A fresh private folder under the system temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

    // Removes the folders this process made that are still there, for a child about to end without its
    // destructors: a death test's child that runs the test again from its start makes a fixture's folders of
    // its own. Folders a forked child inherited are its parent's and stay.
    static void removeThoseOfThisProcess();

private:
    std::filesystem::path path_;
    pid_t owner_;
};

} // namespace wrenfold::testing

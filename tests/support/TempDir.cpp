#include "support/TempDir.h"

#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace wrenfold::testing {
namespace {

std::mutex liveMutex;
std::set<const TempDir*>& live() {
    static std::set<const TempDir*> folders;
    return folders;
}

} // namespace

TempDir::TempDir() : owner_(::getpid()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "wrenfold-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
    std::lock_guard lock(liveMutex);
    live().insert(this);
}

TempDir::~TempDir() {
    {
        std::lock_guard lock(liveMutex);
        live().erase(this);
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::removeThoseOfThisProcess() {
    std::lock_guard lock(liveMutex);
    for (const TempDir* folder : live()) {
        if (folder->owner_ == ::getpid()) {
            std::error_code ec;
            std::filesystem::remove_all(folder->path_, ec);
        }
    }
}

} // namespace wrenfold::testing

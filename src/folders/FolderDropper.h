#pragma once

#include "platform/Lifetime.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace wrenfold {
namespace platform {
class DispatchQueue;
class DispatchQueues;
class FileMovingFileSystem;
class Scheduler;
} // namespace platform

// Puts files dropped on a pinned folder's chip into the folder, off the main thread on its own serial queue,
// and sounds the alert once on the main thread when any item could not be placed.
class FolderDropper {
public:
    static constexpr const char* kQueueLabel = "com.ostrel.wrenfold.v2.folder-drop";

    FolderDropper(platform::DispatchQueues& queues, platform::Scheduler& scheduler,
                  std::shared_ptr<platform::FileMovingFileSystem> fileSystem, std::function<void()> beep);

    void drop(std::vector<std::filesystem::path> items, std::filesystem::path folder);

private:
    std::shared_ptr<platform::DispatchQueue> queue_;
    platform::Scheduler& scheduler_;
    std::shared_ptr<platform::FileMovingFileSystem> fileSystem_;
    std::function<void()> beep_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold

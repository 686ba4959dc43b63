#include "folders/FolderDropper.h"

#include "folders/FileMover.h"
#include "folders/FolderDropPlan.h"
#include "platform/DispatchQueue.h"
#include "platform/FileMovingFileSystem.h"

namespace wrenfold {

FolderDropper::FolderDropper(platform::DispatchQueues& queues, platform::Scheduler& scheduler,
                             std::shared_ptr<platform::FileMovingFileSystem> fileSystem,
                             std::function<void()> beep)
    : queue_(queues.make(kQueueLabel, platform::QueueKind::serial)), scheduler_(scheduler),
      fileSystem_(std::move(fileSystem)), beep_(std::move(beep)) {}

void FolderDropper::drop(std::vector<std::filesystem::path> items, std::filesystem::path folder) {
    // The queue's work holds the file system itself, so it may finish after the dropper has gone.
    platform::asyncThenMain(
        *queue_, scheduler_, lifetime_.token(),
        [fileSystem = fileSystem_, items = std::move(items), folder = std::move(folder)] {
            const auto plan = FolderDropPlan::evaluate(items, folder, *fileSystem);
            // An empty plan touches nothing and is no failure.
            return plan.empty() || FileMover(*fileSystem).move(plan, folder).placedAll();
        },
        [this](bool placedAll) {
            if (!placedAll && beep_)
                beep_();
        });
}

} // namespace wrenfold

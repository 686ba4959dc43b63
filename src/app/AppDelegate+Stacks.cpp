#include "app/AppDelegate.h"

#include "platform/SystemLog.h"
#include "platform/host/HostFileMovingFileSystem.h"
#include "stacks/FolderDropper.h"
#include "stacks/StackPopupSnapshot.h"

#include <QApplication>

namespace wrenfold {

void AppDelegate::runStackPopupSnapshot() {
    stackPopupSnapshot_ = std::make_unique<StackPopupSnapshot>(StackPopupSnapshot::Services{
        services_.scheduler, services_.environment, services_.paths, services_.fileIcons});
    if (!stackPopupSnapshot_->runIfRequested())
        stackPopupSnapshot_.reset();
}

void AppDelegate::dropIntoFolder(const std::string& folder, const std::vector<std::filesystem::path>& items) {
    if (!folderDropper_) {
        folderDropper_ = std::make_unique<FolderDropper>(
            services_.queues, services_.scheduler, std::make_shared<platform::HostFileMovingFileSystem>(),
            [log = platform::Logger(services_.log, "FolderDrop")] {
                log.info("[drop] some items were not placed");
                QApplication::beep();
            });
    }
    folderDropper_->drop(items, folder);
}

} // namespace wrenfold

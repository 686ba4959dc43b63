#include "chips/ChipMenuAssembly.h"

#include "chips/DocumentUsageStore.h"
#include "platform/SystemLog.h"
#include "platform/Volumes.h"

namespace wrenfold {

DocumentUsageStore* ChipMenuAssembly::documentUsageStore() {
    if (documentUsageStore_)
        return documentUsageStore_.get();
    if (!services_.recentDocuments) {
        if (!std::exchange(hasLoggedNoRecentDocuments_, true))
            platform::Logger(services_.log, "DocumentUsage")
                .notice("no recent-documents lists on this system; most used files are off");
        return nullptr;
    }
    documentUsageStore_ = std::make_unique<DocumentUsageStore>(
        DocumentUsageStore::Services{.clock = services_.clock,
                                     .scheduler = services_.scheduler,
                                     .queues = services_.queues,
                                     .paths = services_.paths,
                                     .log = services_.log,
                                     .recentDocuments = *services_.recentDocuments,
                                     .workspace = services_.workspace,
                                     .removableVolumeRoots = platform::removableVolumeRoots()});
    return documentUsageStore_.get();
}

void ChipMenuAssembly::startDocumentUsage() {
    if (auto* documentUsage = documentUsageStore())
        documentUsage->start();
}

void ChipMenuAssembly::stopDocumentUsage() {
    if (documentUsageStore_)
        documentUsageStore_->stop();
}

} // namespace wrenfold

#include "stacks/FileMover.h"

#include "diagnostics/RandomUuid.h"
#include "platform/FileMovingFileSystem.h"

namespace wrenfold {
namespace fs = std::filesystem;

FileMover::FileMover(platform::FileMovingFileSystem& fileSystem, TemporaryName temporaryName)
    : fileSystem_(fileSystem), temporaryName_(std::move(temporaryName)) {}

std::string FileMover::defaultTemporaryName(const std::string& name) {
    return ".corvelle-drop-" + randomUuidString() + "-" + name;
}

FileMover::Result FileMover::move(const std::vector<fs::path>& items, const fs::path& folder) const {
    Result result;
    for (const auto& item : items)
        moveItem(item, folder, result);
    return result;
}

void FileMover::moveItem(const fs::path& item, const fs::path& folder, Result& result) const {
    const fs::path destination = folder / item.filename();
    // After a failed step, a destination that now exists means another writer got there first.
    const auto giveUp = [&] {
        (fileSystem_.fileExists(destination) ? result.conflicts : result.failed).push_back(item);
    };
    if (fileSystem_.fileExists(destination)) {
        result.conflicts.push_back(item);
        return;
    }
    const auto itemVolume = fileSystem_.volumeIdentity(item);
    const auto folderVolume = fileSystem_.volumeIdentity(folder);
    if (itemVolume && folderVolume && *itemVolume && *folderVolume && **itemVolume == **folderVolume) {
        if (fileSystem_.moveItem(item, destination))
            result.moved.push_back(item);
        else
            giveUp();
        return;
    }
    // Another volume: the source stays where it is and a copy goes into the folder.
    const fs::path staging = folder / temporaryName_(item.filename().string());
    if (fileSystem_.fileExists(staging)) {
        result.failed.push_back(item);
        return;
    }
    if (!fileSystem_.copyItem(item, staging)) {
        fileSystem_.removeItemIfExists(staging);
        giveUp();
        return;
    }
    if (fileSystem_.fileExists(destination)) {
        fileSystem_.removeItemIfExists(staging);
        result.conflicts.push_back(item);
        return;
    }
    if (fileSystem_.moveItem(staging, destination)) {
        result.moved.push_back(item);
        return;
    }
    fileSystem_.removeItemIfExists(staging);
    giveUp();
}

} // namespace wrenfold

#include "folders/FileMover.h"

#include "diagnostics/RandomUuid.h"
#include "platform/FileMovingFileSystem.h"
#include "platform/FileNames.h"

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

std::optional<fs::path> FileMover::destinationFor(const fs::path& item, const fs::path& folder) const {
    const std::string name = item.filename().string();
    const std::size_t limit = fileSystem_.maximumNameLength(folder);
    if (name.size() <= limit)
        return folder / name;
    constexpr int kShortenedNames = 100;
    for (int attempt = 1; attempt <= kShortenedNames; ++attempt) {
        const std::string tag = attempt == 1 ? std::string() : " " + std::to_string(attempt);
        fs::path candidate = folder / platform::fittedFileName(name, limit, tag);
        if (!fileSystem_.fileExists(candidate))
            return candidate;
    }
    return std::nullopt;
}

bool FileMover::copyIntoPlace(const fs::path& item, const fs::path& folder,
                              const fs::path& destination) const {
    // The staging name keeps its unique start when the item's long name is cut to fit.
    const fs::path staging =
        folder / std::string(platform::utf8Prefix(temporaryName_(item.filename().string()),
                                                  fileSystem_.maximumNameLength(folder)));
    if (fileSystem_.fileExists(staging))
        return false;
    if (!fileSystem_.copyItem(item, staging) || fileSystem_.fileExists(destination) ||
        !fileSystem_.moveItem(staging, destination)) {
        fileSystem_.removeItemIfExists(staging);
        return false;
    }
    return true;
}

void FileMover::moveItem(const fs::path& item, const fs::path& folder, Result& result) const {
    const auto destination = destinationFor(item, folder);
    if (!destination || fileSystem_.fileExists(*destination)) {
        result.conflicts.push_back(item);
        return;
    }
    // After a failed step, a destination that now exists means another writer got there first.
    const auto placedOrGiveUp = [&](bool placed) {
        if (placed)
            result.moved.push_back(item);
        else
            (fileSystem_.fileExists(*destination) ? result.conflicts : result.failed).push_back(item);
    };
    const auto itemVolume = fileSystem_.volumeIdentity(item);
    const auto folderVolume = fileSystem_.volumeIdentity(folder);
    if (itemVolume && folderVolume && *itemVolume && *folderVolume && **itemVolume == **folderVolume) {
        const auto moved = fileSystem_.moveItem(item, *destination);
        if (moved || moved.error() != std::errc::cross_device_link) {
            placedOrGiveUp(moved.has_value());
            return;
        }
        // The same volume by its name, yet the rename crosses file systems: a move by copy, and the source
        // goes only once its copy carries the real name.
        const bool placed = copyIntoPlace(item, folder, *destination);
        if (placed)
            fileSystem_.removeItemIfExists(item);
        placedOrGiveUp(placed);
        return;
    }
    // Another volume: the source stays where it is and a copy goes into the folder.
    placedOrGiveUp(copyIntoPlace(item, folder, *destination));
}

} // namespace wrenfold

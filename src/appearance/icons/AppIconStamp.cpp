#include "appearance/icons/AppIconStamp.h"

#include "platform/AppIcons.h"

namespace wrenfold {

std::optional<AppIconStamp> AppIconStamp::read(const platform::AppIcons& icons,
                                               const std::filesystem::path& path) {
    return readAll(icons, {path}).front();
}

std::vector<std::optional<AppIconStamp>>
AppIconStamp::readAll(const platform::AppIcons& icons, const std::vector<std::filesystem::path>& paths) {
    // Each bundle, then its "Contents/Info.plist".
    std::vector<std::filesystem::path> files;
    files.reserve(2 * paths.size());
    for (const auto& path : paths) {
        files.push_back(path);
        files.emplace_back(path.string() + "/Contents/Info.plist");
    }
    const std::vector<std::optional<platform::FileStatus>> statuses = icons.statuses(files);
    std::vector<std::optional<AppIconStamp>> stamps(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::optional<platform::FileStatus>& bundle = statuses[2 * i];
        if (!bundle)
            continue;
        AppIconStamp& stamp = stamps[i].emplace();
        stamp.bundleInode = bundle->inode;
        stamp.bundleChangeSeconds = bundle->changeSeconds;
        stamp.bundleChangeNanoseconds = bundle->changeNanoseconds;
        if (const std::optional<platform::FileStatus>& info = statuses[2 * i + 1]) {
            stamp.infoPlistExists = true;
            stamp.infoPlistInode = info->inode;
            stamp.infoPlistModificationSeconds = info->modificationSeconds;
            stamp.infoPlistModificationNanoseconds = info->modificationNanoseconds;
        }
    }
    return stamps;
}

} // namespace wrenfold

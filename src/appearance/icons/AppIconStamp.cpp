#include "appearance/icons/AppIconStamp.h"

#include "platform/AppIcons.h"

namespace wrenfold {

std::optional<AppIconStamp> AppIconStamp::read(const platform::AppIcons& icons,
                                               const std::filesystem::path& path) {
    const std::optional<platform::FileStatus> bundle = icons.status(path);
    if (!bundle) {
        return std::nullopt;
    }
    AppIconStamp stamp;
    stamp.bundleInode = bundle->inode;
    stamp.bundleChangeSeconds = bundle->changeSeconds;
    stamp.bundleChangeNanoseconds = bundle->changeNanoseconds;
    if (const std::optional<platform::FileStatus> info =
            icons.status(path.string() + "/Contents/Info.plist")) {
        stamp.infoPlistExists = true;
        stamp.infoPlistInode = info->inode;
        stamp.infoPlistModificationSeconds = info->modificationSeconds;
        stamp.infoPlistModificationNanoseconds = info->modificationNanoseconds;
    }
    return stamp;
}

} // namespace wrenfold

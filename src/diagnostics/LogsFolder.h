#pragma once

#include "platform/BundleIdentifiers.h"
#include "platform/Paths.h"

#include <filesystem>

namespace wrenfold {

// The folder every diagnostic log and trace lives in: Library/Logs/<bundle identifier>.
inline std::filesystem::path logsFolder(const platform::Paths& paths) {
    return paths.logs() / platform::kBundleIdentifier;
}

} // namespace wrenfold

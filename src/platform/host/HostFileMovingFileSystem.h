#pragma once

#include "platform/FileMovingFileSystem.h"

namespace wrenfold::platform {

// The file system of this machine. Moves use a rename that refuses to replace its target (a plain
// rename here would silently overwrite), falling back to link-then-unlink where the file system lacks it.
class HostFileMovingFileSystem : public FileMovingFileSystem {
public:
    bool fileExists(const std::filesystem::path& path) const override;
    std::expected<void, std::error_code> moveItem(const std::filesystem::path& from,
                                                  const std::filesystem::path& to) override;
    std::expected<void, std::error_code> copyItem(const std::filesystem::path& from,
                                                  const std::filesystem::path& to) override;
    void removeItemIfExists(const std::filesystem::path& path) override;
    std::expected<std::optional<std::string>, std::error_code>
    volumeIdentity(const std::filesystem::path& path) const override;
    bool isDirectory(const std::filesystem::path& path) const override;
    bool isSymbolicLink(const std::filesystem::path& path) const override;
    std::optional<std::filesystem::path> resolvingLinks(const std::filesystem::path& path) const override;
    bool volumeIsCaseSensitive(const std::filesystem::path& path) const override;
    std::size_t maximumNameLength(const std::filesystem::path& folder) const override;
};

} // namespace wrenfold::platform

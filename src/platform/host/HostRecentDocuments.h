#pragma once

#include "platform/RecentDocuments.h"

#include <filesystem>

namespace wrenfold::platform {

class Environment;
class Paths;

// The freedesktop recently-used list of this machine ("recently-used.xbel" in the user's data folder), which
// every application writes. An application's list is the documents whose bookmark names it among their
// applications, by its name or by the last part of its bundle identifier ("org.gnome.gedit" → "gedit"), most
// recently used first. Watched with the file system's change notifications; never written.
class HostRecentDocuments final : public RecentDocuments {
public:
    // A file larger than this is not read.
    static constexpr std::uintmax_t kMaximumFileSize = 16 * 1024 * 1024;

    explicit HostRecentDocuments(std::filesystem::path xbelFile) : file_(std::move(xbelFile)) {}
    // "recently-used.xbel" in $XDG_DATA_HOME, or in ~/.local/share when that is not set.
    static std::filesystem::path defaultFile(const Environment& environment, const Paths& paths);

    std::map<std::string, Date> listStamps() const override;
    std::vector<std::filesystem::path> documents(std::string_view listName, std::size_t limit,
                                                 bool foldersOnly) const override;
    std::vector<std::filesystem::path> allDocuments(std::size_t limit, bool foldersOnly) const override;
    WorkspaceObservation watch(std::function<void()> changed) override;

private:
    std::filesystem::path file_;
};

} // namespace wrenfold::platform

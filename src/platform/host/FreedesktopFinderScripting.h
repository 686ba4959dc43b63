#pragma once

#include "platform/FinderScripting.h"

#include <expected>
#include <filesystem>
#include <system_error>
#include <vector>

namespace wrenfold::platform {

class FileManagerItems;
class MountedVolumes;

// Finder's Trash requests answered by the freedesktop Trash of one home: its items are the entries of
// "$XDG_DATA_HOME/Trash/files" (the one home Trash the desktop uses too, `Paths::homeTrash`), each described
// by "info/<name>.trashinfo". Moving an item in writes its record first (created exclusively, so two items
// never share a name) and then renames the item, under the next free name when its own is taken (by a record,
// or an item left without one) and under a shortened one when the record's name would not fit; the record
// keeps the original path byte for byte. An item on a mounted volume goes to that volume's own Trash
// ("$topdir/.Trash/$uid" where ".Trash" is a sticky folder and not a link, else "$topdir/.Trash-$uid"), its
// record holding the path below the volume; any other item on another file system is refused rather than
// copied, and so is an item already inside a Trash (trashed again it would lose the record of where it came
// from). The Trash is the home's and every mounted volume's together: counted, listed and emptied as one.
// Items are listed by "file:" URLs encoded byte for byte. There is no Finder to script, activate or open
// windows with: those requests answer "not running" (-600), and the caller falls back to opening the folder;
// only an item of the home's Trash is revealed, by the file manager showing it in its Trash ("trash:///"
// and the item's name there) where one offers to.
// Automation needs no consent. Safe from any thread; each call blocks on the file system.
class FreedesktopFinderScripting final : public FinderScripting {
public:
    // `homeTrash`: the home's Trash folder. Without `volumes` only the home's Trash is used; without
    // `fileManager` no item is revealed.
    explicit FreedesktopFinderScripting(std::filesystem::path homeTrash,
                                        const MountedVolumes* volumes = nullptr,
                                        const FileManagerItems* fileManager = nullptr);

    std::filesystem::path trashFolder() const;
    std::filesystem::path filesFolder() const;
    std::filesystem::path infoFolder() const;
    // The Trash folders of the mounted volumes that exist now (each with its "files" and "info").
    std::vector<std::filesystem::path> volumeTrashFolders() const;

    // Moves one item into the Trash.
    std::expected<void, std::error_code> trashItem(const std::filesystem::path& path) const;

    std::expected<std::string, ScriptFailure> runScript(std::string_view source) override;
    std::int32_t automationPermission(bool askUserIfNeeded) override;
    std::expected<std::int64_t, std::int32_t> countTrashItems() override;
    std::expected<std::vector<std::string>, std::int32_t> trashItemURLs() override;
    std::int32_t emptyTrash(bool interactive) override;
    std::int32_t deleteItems(const std::vector<std::string>& paths, bool interactive) override;
    std::int32_t activate() override;
    std::int32_t openTrash() override;
    std::int32_t reveal(const std::string& path) override;
    std::int32_t reopen() override;

private:
    // The home's Trash folder, then the volumes'.
    std::vector<std::filesystem::path> allTrashFolders() const;

    std::filesystem::path homeTrash_;
    const MountedVolumes* volumes_;
    const FileManagerItems* fileManager_;
    std::string userID_;
};

} // namespace wrenfold::platform

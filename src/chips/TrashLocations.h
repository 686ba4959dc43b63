#pragma once

#include <QUrl>

#include <string>
#include <string_view>

namespace wrenfold {

namespace platform {
class Paths;
}

// Where the files already in the user's Trash lie on this platform: the freedesktop Trash of the home
// ($XDG_DATA_HOME/Trash) and of each volume ($topdir/.Trash/$uid and $topdir/.Trash-$uid). Every check of
// whether a dropped file is in the Trash asks this one place.
class TrashLocations {
public:
    TrashLocations(std::string homeTrash, std::string userID);
    explicit TrashLocations(const platform::Paths& paths);

    // Strictly below one of the Trash folders (the folders themselves are not), after "." and ".." are
    // resolved; symbolic links are not followed.
    bool contains(std::string_view path) const;
    // Only file URLs can be in the Trash.
    bool contains(const QUrl& url) const;

private:
    std::string homeTrash_;
    std::string userID_;
};

} // namespace wrenfold

#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace wrenfold::platform {

class Environment;

// The translation of `message` in a compiled gettext catalog (a ".mo" file); none when the file is missing,
// damaged, or has no translation for it.
std::optional<std::string> catalogTranslation(const std::filesystem::path& catalog, std::string_view message);

// The names the desktop's own programs give the Trash in the user's languages (the message languages of
// `environment`): the file managers' and the toolkit's translations of "Trash Can" and "Trash", read from
// their catalogs in the XDG data directories ("Papierkorb" for German). Empty for English or where no
// catalog is installed.
std::set<std::string> desktopTrashNames(const Environment& environment);

} // namespace wrenfold::platform

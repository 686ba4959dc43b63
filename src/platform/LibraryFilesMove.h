#pragma once

namespace wrenfold::platform {

class Paths;
class SystemLog;

// Moves the files earlier versions kept under ~/Library (preferences, logs and application support) into
// the folders `paths` names, once: a file is moved only where the new folder has none of that name (the
// newer one is never replaced, and the earlier one stays where it was), each move and each kept file is
// logged, and the emptied Library folders are removed. Nothing happens when `paths` is the Library layout.
void moveLibraryFiles(const Paths& paths, SystemLog& log);

} // namespace wrenfold::platform

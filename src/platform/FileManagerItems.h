#pragma once

#include <string>
#include <vector>

namespace wrenfold::platform {

// The desktop's file manager showing items: a window on each item's folder with the item selected.
class FileManagerItems {
public:
    virtual ~FileManagerItems() = default;
    // Asks the file manager to show `uris` ("file:" or "trash:" URIs); true when it took them, false when no
    // file manager offers this or it refused. Blocks for a short while at most: call from a worker queue.
    virtual bool showItems(const std::vector<std::string>& uris) const = 0;
};

} // namespace wrenfold::platform

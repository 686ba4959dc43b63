#pragma once

#include "platform/Lifetime.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class DispatchQueue;
class Scheduler;
class SystemLog;
class UserDefaults;
} // namespace platform

// The shelf: paths the user parked on the strip, most recently dropped first, kept in the defaults under
// "shelfItemPaths" (the whole list written on every change) and pruned of items that are gone when the shelf
// pop-up opens. The items themselves are never moved or copied. A stored value that is not a list of strings
// reads as an empty shelf; a stored path that is not a local one, or repeats an earlier one, is left out and
// logged. Main thread only; the file-status checks of pruning run on `queue`.
class ShelfStore final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kKey = "shelfItemPaths";

    ShelfStore(platform::UserDefaults& defaults, platform::DispatchQueue& queue,
               platform::Scheduler& scheduler, platform::SystemLog& log, std::string home,
               QObject* parent = nullptr);
    ~ShelfStore() override;

    const std::vector<std::string>& itemPaths() const { return itemPaths_; }

    // The standardized local paths (first occurrence of each) in front, the parked ones after them.
    void add(const std::vector<std::string>& paths);
    // Every entry equal to the standardized path.
    void remove(const std::string& path);
    void clear();
    // Drops the paths whose item is gone (no such file, or a parent that is not a folder); any other failure
    // keeps the path. `completion` gets whether the list changed, on the main thread.
    void prune(std::function<void(bool)> completion = {});

Q_SIGNALS:
    void itemPathsChanged();

private:
    void publish(std::vector<std::string> paths);

    platform::UserDefaults& defaults_;
    platform::DispatchQueue& queue_;
    platform::Scheduler& scheduler_;
    std::string home_;
    std::vector<std::string> itemPaths_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold

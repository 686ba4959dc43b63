#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace wrenfold {

// The latest action sent for each window, shared with the window-action queue's threads: an action that tries
// again (a minimize the window manager confirms late) asks whether a later one was sent for its window since,
// so that it does not undo what the user asked next. Safe on any thread.
class LaterWindowActions {
public:
    // Notes an action sent for the window; the serial it is known by.
    std::uint64_t send(const std::string& windowID);
    // Whether an action was sent for the window after the one known by `serial`.
    bool supersedes(const std::string& windowID, std::uint64_t serial) const;
    // An action sent for the window has ended: the window is forgotten once none of its actions is out.
    void finish(const std::string& windowID);

private:
    struct Sent {
        std::uint64_t latestSerial = 0;
        int out = 0;
    };

    mutable std::mutex mutex_;
    std::uint64_t lastSerial_ = 0;
    std::unordered_map<std::string, Sent> sentByWindowID_;
};

} // namespace wrenfold

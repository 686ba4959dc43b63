#pragma once

#include "inventory/TrackedApp.h"
#include "platform/Processes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace wrenfold {

// The tracked processes, each with its record, in the order they were first tracked (the strip's order).
// Main thread only; the tracker adds and forgets processes, its parts read and change the records.
//
// Every record handed out for change counts as touched at that moment, so the tracker's rebuild, and the
// periodic pass's walks, can visit only the records of the processes that may have changed since they last
// looked.
class TrackedApps {
public:
    // A moment in the history of touches.
    using Mark = std::uint64_t;

    TrackedApps();

    // Touches the process.
    TrackedApp* find(platform::Pid pid);
    const TrackedApp* find(platform::Pid pid) const;
    bool contains(platform::Pid pid) const { return lookUp(pid) != nullptr; }
    const std::vector<platform::Pid>& order() const { return order_; }
    // Touches every process.
    std::map<platform::Pid, TrackedApp>& byPID();

    // Now: a later `touchedSince` of it names what is touched from here on.
    Mark mark() const {
        lookedAt_ = now_;
        return now_;
    }
    // The tracked processes touched after `since` (an added one counts as touched), or none when every one
    // counts as touched: after `byPID` or `clear`.
    std::optional<std::set<platform::Pid>> touchedSince(Mark since) const;
    // Those of these processes that are tracked, in their `order`.
    std::vector<platform::Pid> inOrder(const std::set<platform::Pid>& pids) const;

    // The processes touched since `forgetTouches`, or none when every one counts as touched: after `byPID`,
    // and after processes were added or forgotten (the order changed).
    std::optional<std::set<platform::Pid>> touched() const;
    void forgetTouches() { forgotAt_ = lookedAt_ = now_; }

    // Appends a process not tracked yet.
    TrackedApp& add(TrackedApp app);
    void erase(platform::Pid pid);
    void clear();

private:
    struct Stamps {
        std::uint64_t ordinal = 0;
        Mark touchedAt = 0;
    };
    void touch(platform::Pid pid);
    const TrackedApp* lookUp(platform::Pid pid) const;

    std::map<platform::Pid, TrackedApp> apps_;
    // The record found last: the frontmost poll asks for the front process's several times a wake, and after
    // half a second asleep a walk down the tree misses at every level. A record stays where it is while
    // others come and go; this is dropped with it, and whenever the table is handed out.
    mutable std::pair<platform::Pid, const TrackedApp*> lastFound_{0, nullptr};
    std::vector<platform::Pid> order_;
    std::map<platform::Pid, Stamps> stamps_;
    // Each tracked process under its last touch.
    std::map<Mark, platform::Pid> byTouch_;
    Mark now_ = 0;
    Mark everyTouchedAt_ = 0;
    Mark orderChangedAt_ = 0;
    Mark forgotAt_ = 0;
    // The last moment `mark` or `forgetTouches` handed out: a process touched last before it is touched
    // afresh, one touched last after it already counts as touched after every moment handed out.
    mutable Mark lookedAt_ = 0;
    // The process touched last, and when: while nothing moved the moment on, its touch is the latest.
    std::pair<platform::Pid, Mark> lastTouch_;
    std::uint64_t nextOrdinal_ = 0;
};

} // namespace wrenfold

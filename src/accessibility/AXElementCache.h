#pragma once

#include "platform/Accessibility.h"
#include "platform/Processes.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace wrenfold {

// The window elements the tracker read, by process and window number, so that an action can reach its window
// without a search. One instance is shared by the tracker (main thread) and the executor (its queue). It
// never checks an element: a user verifies one before acting on it.
class AXElementCache {
public:
    struct Key {
        platform::Pid pid = 0;
        platform::WindowNumber windowNumber = 0;
        auto operator<=>(const Key&) const = default;
    };

    // Nothing for a pid below 1 or window number 0.
    std::optional<platform::AXElement> element(platform::Pid pid, platform::WindowNumber windowNumber) const;
    void store(const platform::AXElement& element, platform::Pid pid, platform::WindowNumber windowNumber);
    void remove(platform::Pid pid, platform::WindowNumber windowNumber);
    // Drops the process's entries whose window number is not kept; other processes are untouched.
    void prune(platform::Pid pid, const platform::WindowNumberSet& keeping);
    void removeAll(platform::Pid pid);
    // Moves with every change of the entries: while it stays, storing and pruning what was stored and pruned
    // last would change nothing.
    std::uint64_t revision() const;
    // The process's window numbers that have an entry, ascending.
    std::vector<platform::WindowNumber> windowNumbers(platform::Pid pid) const;

private:
    mutable std::mutex lock_;
    std::map<Key, platform::AXElement> elements_;
    std::uint64_t revision_ = 0;
};

} // namespace wrenfold

#include "accessibility/KeptWindowRead.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace wrenfold {

std::optional<AXWindowReadResult>
KeptWindowRead::carryOver(const AXWindowReader& reader, platform::Pid pid,
                          std::optional<platform::TimeInterval> timeout,
                          std::vector<std::optional<std::size_t>>& carried) const {
    if (!read_ || !*read_ || !generation_ || timeout != timeout_)
        return std::nullopt;
    // Asked after the generation the new read is kept with: a change since that one is named here too, and a
    // window not named is as the kept read has it.
    const auto changed = reader.accessibility().windowsChangedSince(pid, *generation_);
    if (!changed)
        return std::nullopt;
    const auto listing = reader.readListing(pid, timeout);
    if (!listing)
        return std::unexpected(listing.error());
    const std::unordered_set<platform::AXElement, platform::AXElementHash> readAnew(changed->begin(),
                                                                                    changed->end());
    const auto& kept = **read_;
    // Mostly the list is the kept one with a window added, gone or moved: each window is looked for where the
    // last one was found, then just past it, and only otherwise by its element.
    std::unordered_map<platform::AXElement, std::size_t, platform::AXElementHash> places;
    const auto placeOf = [&](const platform::AXElement& window,
                             std::size_t next) -> std::optional<std::size_t> {
        for (const auto guess : {next, next + 1}) {
            if (guess < kept.size() && kept[guess].element == window)
                return guess;
        }
        if (places.empty()) {
            for (std::size_t i = 0; i < kept.size(); ++i)
                places.emplace(kept[i].element, i);
        }
        const auto found = places.find(window);
        return found == places.end() ? std::nullopt : std::optional(found->second);
    };
    std::vector<AXWindowSnapshot> windows;
    windows.reserve(listing->windows.size());
    carried.assign(listing->windows.size(), std::nullopt);
    std::size_t next = 0;
    for (std::size_t i = 0; i < listing->windows.size(); ++i) {
        const auto& window = listing->windows[i];
        const auto place = readAnew.contains(window) ? std::nullopt : placeOf(window, next);
        if (!place) {
            windows.push_back(reader.readWindow(pid, window, listing->focused, timeout));
            continue;
        }
        carried[i] = *place;
        next = *place + 1;
        windows.push_back(kept[*place]);
        windows.back().isFocusedWindow = listing->focused && *listing->focused == window;
    }
    return windows;
}

SharedWindowRead KeptWindowRead::read(const AXWindowReader& reader, platform::Pid pid,
                                      std::optional<platform::TimeInterval> timeout) {
    // Asked before the read: a change while it runs moves the generation past the one kept, so the next read
    // is made anew.
    const auto generation = reader.accessibility().windowsGeneration(pid);
    if (read_ && generation && generation == generation_ && timeout == timeout_)
        return read_;
    std::vector<std::optional<std::size_t>> carried;
    auto carriedOver = generation ? carryOver(reader, pid, timeout, carried) : std::nullopt;
    auto fresh = carriedOver ? std::move(*carriedOver) : reader.readWindows(pid, timeout);
    // The generation moves for every application's change: a fresh read that answers what the kept one did is
    // handed back as the kept one, so that what was judged of it (the eligible windows, the settled round) is
    // not judged again for each application after a change elsewhere.
    if (!read_ || *read_ != fresh) {
        const bool madeFromKept = carriedOver && fresh;
        lineage_ = madeFromKept ? std::optional(Lineage{read_, std::move(carried)}) : std::nullopt;
        read_ = std::make_shared<const AXWindowReadResult>(std::move(fresh));
    }
    generation_ = generation;
    timeout_ = timeout;
    return read_;
}

const KeptWindowRead::Lineage* KeptWindowRead::lineageOf(const SharedWindowRead& read) const {
    return read && read == read_ && lineage_ ? &*lineage_ : nullptr;
}

} // namespace wrenfold

#include "platform/x11/X11ClientWindows.h"

#include <algorithm>

namespace wrenfold::platform::x11 {

const WindowFacts* ClientWindows::find(xcb_window_t window) const {
    const auto it = clients_.find(window);
    return it == clients_.end() ? nullptr : &it->second.facts;
}

std::vector<const WindowFacts*> ClientWindows::ordered() const {
    std::vector<const WindowFacts*> list;
    list.reserve(stacking_.size());
    for (const auto window : stacking_) {
        if (const auto* facts = find(window))
            list.push_back(facts);
    }
    return list;
}

std::vector<const WindowFacts*> ClientWindows::ofProcess(Pid pid) const {
    const auto placed = placedOfProcess(pid);
    std::vector<const WindowFacts*> windows;
    windows.reserve(placed.size());
    for (const auto* client : placed)
        windows.push_back(&client->facts);
    return windows;
}

std::vector<const WindowFacts*> ClientWindows::listedOfProcess(Pid pid) const {
    std::vector<const WindowFacts*> windows;
    for (const auto* client : placedOfProcess(pid)) {
        if (client->place == kUnlisted)
            break;
        windows.push_back(&client->facts);
    }
    return windows;
}

std::vector<const ClientWindows::Client*> ClientWindows::placedOfProcess(Pid pid) const {
    const auto it = byProcess_.find(pid);
    if (it == byProcess_.end())
        return {};
    std::vector<const Client*> placed;
    placed.reserve(it->second.size());
    for (const auto window : it->second)
        placed.push_back(&clients_.at(window));
    // Stable: the unlisted ones keep their order by id, after every listed one.
    std::ranges::stable_sort(placed, {}, &Client::place);
    return placed;
}

ClientWindows::Relisting ClientWindows::relist(std::vector<xcb_window_t> listed) {
    Relisting relisting;
    for (auto& [window, client] : clients_)
        client.place = kUnlisted;
    unfollowedPlaces_.clear();
    for (Place place = 0; place < listed.size(); ++place) {
        const auto window = listed[place];
        if (const auto it = clients_.find(window); it == clients_.end()) {
            relisting.added.push_back(window);
            unfollowedPlaces_.emplace_back(window, place);
        } else if (it->second.place == kUnlisted) {
            it->second.place = place;
        }
    }
    std::ranges::sort(unfollowedPlaces_);
    for (const auto& [window, client] : clients_) {
        if (client.place == kUnlisted)
            relisting.gone.push_back(window);
    }
    if (stacking_ != listed) {
        stacking_ = std::move(listed);
        relisting.reordered = true;
    }
    return relisting;
}

void ClientWindows::put(const WindowFacts& facts) {
    const auto [it, inserted] = clients_.try_emplace(facts.id);
    auto& client = it->second;
    if (!inserted) {
        if (client.facts.pid != facts.pid) {
            unindex(client.facts);
            index(facts);
        }
        client.facts = facts;
        return;
    }
    client.facts = facts;
    // Listed before it was followed: it takes its place in the list now.
    if (const auto unfollowed =
            std::ranges::lower_bound(unfollowedPlaces_, facts.id, {}, &std::pair<xcb_window_t, Place>::first);
        unfollowed != unfollowedPlaces_.end() && unfollowed->first == facts.id) {
        client.place = unfollowed->second;
        unfollowedPlaces_.erase(unfollowed);
    }
    index(facts);
}

void ClientWindows::setTitle(xcb_window_t window, std::optional<std::string> title) {
    if (const auto it = clients_.find(window); it != clients_.end())
        it->second.facts.title = std::move(title);
}

std::optional<WindowFacts> ClientWindows::erase(xcb_window_t window) {
    const auto it = clients_.find(window);
    if (it == clients_.end())
        return std::nullopt;
    auto facts = std::move(it->second.facts);
    clients_.erase(it);
    unindex(facts);
    std::erase(stacking_, window);
    return facts;
}

void ClientWindows::index(const WindowFacts& facts) {
    if (!facts.pid)
        return;
    auto& windows = byProcess_[*facts.pid];
    windows.insert(std::ranges::lower_bound(windows, facts.id), facts.id);
}

void ClientWindows::unindex(const WindowFacts& facts) {
    if (!facts.pid)
        return;
    const auto it = byProcess_.find(*facts.pid);
    if (it == byProcess_.end())
        return;
    std::erase(it->second, facts.id);
    if (it->second.empty())
        byProcess_.erase(it);
}

} // namespace wrenfold::platform::x11

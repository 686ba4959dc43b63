#include "platform/x11/X11ClientWindows.h"

#include <algorithm>

namespace wrenfold::platform::x11 {

namespace {
// Longer than any chain of real dialogs (a dialog of a dialog of a window …).
constexpr std::size_t kLongestTransientChain = 16;

// Whether the two readings agree on everything the window's application, and those of the windows transient
// for it, follow from.
bool sameOwnership(const WindowFacts& a, const WindowFacts& b) {
    return a.pid == b.pid && a.transientFor == b.transientFor &&
           isApplicationWindow(a) == isApplicationWindow(b);
}
} // namespace

const WindowFacts* ClientWindows::find(xcb_window_t window) const {
    const auto it = clients_.find(window);
    return it == clients_.end() ? nullptr : &it->second.facts;
}

const WindowFacts* ClientWindows::findIn(Pid application, xcb_window_t window) const {
    const auto it = clients_.find(window);
    return it == clients_.end() || it->second.application != application ? nullptr : &it->second.facts;
}

std::optional<Pid> ClientWindows::applicationOf(xcb_window_t window) const {
    const auto it = clients_.find(window);
    return it == clients_.end() ? std::nullopt : it->second.application;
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

std::vector<const WindowFacts*> ClientWindows::ofApplication(Pid pid) const {
    const auto& placed = placedOfApplication(pid);
    std::vector<const WindowFacts*> windows;
    windows.reserve(placed.size());
    for (const auto* client : placed)
        windows.push_back(&client->facts);
    return windows;
}

std::vector<const WindowFacts*> ClientWindows::listedOfApplication(Pid pid) const {
    std::vector<const WindowFacts*> windows;
    for (const auto* client : placedOfApplication(pid)) {
        if (client->place == kUnlisted)
            break;
        windows.push_back(&client->facts);
    }
    return windows;
}

const std::vector<const ClientWindows::Client*>& ClientWindows::placedOfApplication(Pid pid) const {
    static const std::vector<const Client*> none;
    const auto it = byApplication_.find(pid);
    return it == byApplication_.end() ? none : it->second;
}

void ClientWindows::reorderApplications() {
    for (auto& [pid, windows] : byApplication_)
        windows.clear();
    const auto add = [this](const Client& client) {
        if (client.application)
            byApplication_[*client.application].push_back(&client);
    };
    // Each listed window once, at its first place in the list; then the unlisted ones, by id.
    for (Place place = 0; place < stacking_.size(); ++place) {
        if (const auto it = clients_.find(stacking_[place]);
            it != clients_.end() && it->second.place == place)
            add(it->second);
    }
    for (const auto& [window, client] : clients_) {
        if (client.place == kUnlisted)
            add(client);
    }
}

ClientWindows::Relisting ClientWindows::relist(std::vector<xcb_window_t> listed) {
    Relisting relisting;
    relisting.reordered = stacking_ != listed;
    std::vector<xcb_window_t> unlistedBefore;
    for (auto& [window, client] : clients_) {
        if (client.place == kUnlisted)
            unlistedBefore.push_back(window);
        client.place = kUnlisted;
    }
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
    for (const auto window : unlistedBefore) {
        if (clients_.at(window).place != kUnlisted)
            relisting.listedNow.push_back(window);
    }
    for (const auto& [window, client] : clients_) {
        if (client.place == kUnlisted)
            relisting.gone.push_back(window);
    }
    if (!relisting.reordered)
        return relisting;
    // A restack usually moves one application's window past others': the rest keep their own order, and with
    // it every answer a read of them gives.
    auto before = byApplication_;
    stacking_ = std::move(listed);
    reorderApplications();
    for (const auto& [pid, order] : before) {
        if (placedOfApplication(pid) != order)
            relisting.reorderedApplications.push_back(pid);
    }
    return relisting;
}

bool ClientWindows::isListed(xcb_window_t window) const {
    const auto it = clients_.find(window);
    return it != clients_.end() && it->second.place != kUnlisted;
}

std::vector<ClientWindows::Moved> ClientWindows::put(const WindowFacts& facts) {
    const auto [it, inserted] = clients_.try_emplace(facts.id);
    auto& client = it->second;
    const bool ownershipChanged = inserted || !sameOwnership(client.facts, facts);
    client.facts = facts;
    if (inserted) {
        // Listed before it was followed: it takes its place in the list now.
        if (const auto unfollowed = std::ranges::lower_bound(unfollowedPlaces_, facts.id, {},
                                                             &std::pair<xcb_window_t, Place>::first);
            unfollowed != unfollowedPlaces_.end() && unfollowed->first == facts.id) {
            client.place = unfollowed->second;
            unfollowedPlaces_.erase(unfollowed);
        }
    }
    if (!ownershipChanged)
        return {};
    if (facts.transientFor != XCB_NONE)
        transients_.insert(facts.id);
    else
        transients_.erase(facts.id);
    return reassign(facts.id);
}

void ClientWindows::setTitle(xcb_window_t window, std::optional<std::string> title) {
    if (const auto it = clients_.find(window); it != clients_.end())
        it->second.facts.title = std::move(title);
}

std::pair<std::optional<WindowFacts>, std::vector<ClientWindows::Moved>>
ClientWindows::erase(xcb_window_t window) {
    const auto it = clients_.find(window);
    if (it == clients_.end())
        return {};
    auto facts = std::move(it->second.facts);
    unindex(window, it->second.application);
    clients_.erase(it);
    transients_.erase(window);
    std::erase(stacking_, window);
    // The windows transient for it end their chain short of it now.
    return {std::move(facts), reassign(XCB_NONE)};
}

std::optional<Pid> ClientWindows::resolveApplication(const WindowFacts& facts) const {
    const WindowFacts* top = &facts;
    std::vector<xcb_window_t> chain{facts.id};
    while (top->transientFor != XCB_NONE) {
        const auto* owner = find(top->transientFor);
        if (!owner || !owner->pid || !isApplicationWindow(*owner))
            break;
        if (std::ranges::find(chain, owner->id) != chain.end() || chain.size() > kLongestTransientChain)
            return facts.pid;
        chain.push_back(owner->id);
        top = owner;
    }
    return top->pid;
}

std::vector<ClientWindows::Moved> ClientWindows::reassign(xcb_window_t except) {
    std::vector<Moved> moved;
    const auto settle = [&](xcb_window_t window) {
        auto& client = clients_.at(window);
        const auto now = resolveApplication(client.facts);
        if (now == client.application)
            return;
        unindex(window, client.application);
        index(window, now);
        if (window != except)
            moved.push_back({window, client.application});
        client.application = now;
    };
    if (clients_.contains(except))
        settle(except);
    // A window without WM_TRANSIENT_FOR counts in its own process's application whatever the others do.
    for (const auto window : transients_) {
        if (window != except)
            settle(window);
    }
    return moved;
}

namespace {
// Where a window stands among its application's: by its place in the list, then by id.
auto rank(const auto* client) {
    return std::pair(client->place, client->facts.id);
}
} // namespace

void ClientWindows::index(xcb_window_t window, std::optional<Pid> application) {
    if (!application)
        return;
    const auto* client = &clients_.at(window);
    auto& windows = byApplication_[*application];
    windows.insert(
        std::ranges::upper_bound(windows, rank(client), {}, [](const Client* other) { return rank(other); }),
        client);
}

void ClientWindows::unindex(xcb_window_t window, std::optional<Pid> application) {
    if (!application)
        return;
    const auto it = byApplication_.find(*application);
    if (it == byApplication_.end())
        return;
    std::erase_if(it->second, [window](const Client* client) { return client->facts.id == window; });
    if (it->second.empty())
        byApplication_.erase(it);
}

} // namespace wrenfold::platform::x11

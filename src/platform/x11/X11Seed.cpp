#include "platform/x11/X11Seed.h"

#include "platform/host/HostAllocatorPages.h"
#include "platform/host/SandboxIdentity.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <unordered_map>

namespace wrenfold::platform::x11 {

ProcessFacts readProcess(Pid pid) {
    ProcessFacts facts;
    const std::string folder = "/proc/" + std::to_string(pid);
    std::error_code error;
    if (auto path = std::filesystem::read_symlink(folder + "/exe", error); !error)
        facts.executable = std::move(path);
    std::ifstream file(folder + "/cmdline", std::ios::binary);
    std::string argument;
    while (std::getline(file, argument, '\0'))
        facts.commandLine.push_back(argument);
    facts.sandboxApplicationId = sandboxApplicationId(pid);
    return facts;
}

std::expected<std::unique_ptr<X11Seed>, std::string> X11Seed::begin(const char* display) {
    auto accepted = X11Connection::accept(display);
    if (!accepted)
        return std::unexpected(accepted.error());
    return std::unique_ptr<X11Seed>(new X11Seed(*accepted, display ? display : ""));
}

X11Seed::X11Seed(X11Connection::Accepted accepted, std::string display)
    : display_(std::move(display)), thread_([this, accepted] { read(accepted); }) {}

X11Seed::~X11Seed() {
    proceed();
    if (thread_.joinable())
        thread_.join();
    if (startTimes_.joinable())
        startTimes_.join();
}

void X11Seed::read(X11Connection::Accepted accepted) {
    HostAllocatorPages::useThreadCache(); // the first reading of every window, on the start's path
    // However the reading ends, those waiting for it go on.
    const struct Ended {
        X11Seed& seed;
        ~Ended() {
            seed.clientPidsAreKnown();
            seed.listingIsRead();
            seed.readingEnded_.set_value();
            std::function<void()> then;
            {
                std::lock_guard lock(seed.endedMutex_);
                seed.ended_ = true;
                then = std::move(seed.onEnded_);
            }
            if (then)
                then();
        }
    } ended{*this};
    connection_ = X11Connection::adopt(accepted);
    auto& c = *connection_;
    reading_.hasWindowManager = c.windowManagerCheck().has_value();
    if (!reading_.hasWindowManager)
        return;
    reading_.currentDesktop = c.currentDesktop();
    reading_.active = c.activeWindow();
    // The root's screens too, so the desktop's start asks the server nothing on the main thread.
    reading_.workArea = c.workArea();
    reading_.desktopCount = c.desktopCount();
    reading_.monitors = readMonitors(c);
    reading_.stacking = c.stackingFrontToBack().value_or(std::vector<xcb_window_t>{});
    reading_.mapped = c.clientList().value_or(std::vector<xcb_window_t>{});
    listingIsRead();
    {
        const std::lock_guard lock(fewMutex_);
        listed_ = reading_.stacking.size();
        if (few_ && *listed_ <= *few_)
            proceed();
    }
    // While held, the processes the server names as the windows' clients are read from /proc already (one
    // small request, then no more of the server): at 1,000 windows that is a few hundred processes, which
    // would otherwise follow the windows' facts. Those not read when the hold ends are read after the facts.
    const auto clientPids = c.clientPidsTogether(reading_.stacking);
    clientPids_.assign(clientPids.begin(), clientPids.end());
    clientPidsAreKnown();
    // Opened while held, so its own set-up does not follow the hold; without it, the facts are asked on the
    // desktop's connection.
    const auto apart = X11Connection::open(display_.empty() ? nullptr : display_.c_str(), 0);
    std::map<Pid, ProcessFacts> readAhead;
    for (const auto pid : clientPids) {
        if (proceedSignal_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            break;
        readAhead.emplace(pid, readProcess(pid));
    }
    proceedSignal_.wait();
    auto& asked = apart ? **apart : c;
    // Only the ids the server has as windows where a manager's clients are, each once: any client may write
    // the list. They are watched, and the watching done, before they are read, so no change after the
    // reading is missed.
    const auto managed = asked.topLevelsOf(reading_.stacking);
    for (const auto window : managed)
        c.watchClient(window);
    c.sync();
    auto read = asked.readWindows(managed);
    // In the list's order, nothing for an id refused or named again.
    std::unordered_map<xcb_window_t, std::size_t> readAt;
    for (std::size_t i = 0; i < managed.size(); ++i)
        readAt.emplace(managed[i], i);
    reading_.facts.resize(reading_.stacking.size());
    for (std::size_t i = 0; i < reading_.stacking.size(); ++i) {
        if (const auto it = readAt.find(reading_.stacking[i]); it != readAt.end()) {
            reading_.facts[i] = std::move(read[it->second]);
            readAt.erase(it);
        }
    }
    // Only the processes of the windows read: one whose window went meanwhile is left out, as before.
    for (const auto& facts : reading_.facts) {
        if (!facts || !facts->pid || reading_.processes.contains(*facts->pid))
            continue;
        if (auto ahead = readAhead.extract(*facts->pid))
            reading_.processes.insert(std::move(ahead));
        else
            reading_.processes.emplace(*facts->pid, readProcess(*facts->pid));
    }
}

void X11Seed::askStartTimes(const Processes& processes) {
    if (startTimes_.joinable())
        return;
    startTimes_ = std::thread([this, &processes] {
        clientPidsKnown_.wait();
        for (const auto pid : clientPids_)
            processes.startTime(pid);
        readingEnd_.wait();
        for (const auto& [pid, facts] : reading_.processes) {
            if (!std::ranges::binary_search(clientPids_, pid))
                processes.startTime(pid);
        }
    });
}

void X11Seed::clientPidsAreKnown() {
    std::call_once(clientPidsOnce_, [this] { clientPidsNamed_.set_value(); });
}

void X11Seed::listingIsRead() {
    std::call_once(listingOnce_, [this] { listingRead_.set_value(); });
}

void X11Seed::proceed() {
    std::call_once(proceedOnce_, [this] { proceeded_.set_value(); });
}

void X11Seed::proceedIfFew(std::size_t count) {
    const std::lock_guard lock(fewMutex_);
    few_ = count;
    if (listed_ && *listed_ <= count)
        proceed();
}

std::pair<std::unique_ptr<X11Connection>, X11Seed::Reading> X11Seed::take() {
    proceed();
    thread_.join();
    if (startTimes_.joinable())
        startTimes_.join();
    return {std::move(connection_), std::move(reading_)};
}

std::pair<std::unique_ptr<X11Connection>, X11Seed::Reading> X11Seed::takeListing() {
    listingEnd_.wait();
    // The reading writes only the facts and the processes from here on.
    Reading listing;
    listing.hasWindowManager = reading_.hasWindowManager;
    listing.currentDesktop = reading_.currentDesktop;
    listing.active = reading_.active;
    listing.workArea = reading_.workArea;
    listing.desktopCount = reading_.desktopCount;
    listing.monitors = reading_.monitors;
    listing.stacking = reading_.stacking;
    listing.mapped = reading_.mapped;
    return {std::move(connection_), std::move(listing)};
}

bool X11Seed::hasEnded() const {
    return readingEnd_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void X11Seed::whenEnded(std::function<void()> then) {
    {
        std::lock_guard lock(endedMutex_);
        if (!ended_) {
            onEnded_ = std::move(then);
            return;
        }
    }
    then();
}

} // namespace wrenfold::platform::x11

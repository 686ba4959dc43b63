// A second process for the window-inventory log tests, on the host queues and clock.
//   append DIR COUNT MAX_FILE_SIZE  records COUNT events into the log in DIR, flushes and exits
//   hold-lock DIR                   holds the log's advisory lock, says "locked", and keeps it until stdin
//   closes

#include "diagnostics/RandomUuid.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "platform/LogFile.h"
#include "platform/host/HostClock.h"
#include "platform/host/StderrSystemLog.h"
#include "platform/host/ThreadDispatchQueues.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace wrenfold;

namespace {

int append(const std::filesystem::path& directory, int count, std::uint64_t maxFileSize) {
    platform::HostClock clock;
    platform::ThreadDispatchQueues queues;
    platform::StderrSystemLog log(clock);
    WindowInventoryLogConfiguration configuration;
    configuration.enabled = true;
    configuration.directory = directory;
    configuration.maxFileSize = maxFileSize;
    WindowInventoryAnomalyLog inventory(configuration, queues, clock, log, randomUuidString());
    for (int i = 0; i < count; ++i) {
        InventoryOrderChipPlacedPayload placed;
        placed.chipID = "cgw-" + std::to_string(i) + std::string(120, 'x');
        placed.index = i;
        inventory.record(placed, clock.now());
    }
    inventory.flush();
    return 0;
}

int holdLock(const std::filesystem::path& directory) {
    auto lock =
        platform::LogFile::open(directory / "window-inventory.lock", platform::LogFile::Access::readWrite);
    if (!lock || !lock->tryLock().value_or(false)) {
        return 2;
    }
    std::puts("locked");
    std::fflush(stdout);
    char byte = 0;
    while (::read(0, &byte, 1) > 0) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "append" && argc == 5) {
        return append(argv[2], std::atoi(argv[3]), std::strtoull(argv[4], nullptr, 10));
    }
    if (mode == "hold-lock" && argc == 3) {
        return holdLock(argv[2]);
    }
    std::fputs("usage: append DIR COUNT MAX_FILE_SIZE | hold-lock DIR\n", stderr);
    return 64;
}

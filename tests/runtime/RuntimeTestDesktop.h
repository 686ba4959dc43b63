#pragma once

#include "inventory/AppTrackerFixture.h"
#include "runtime/AppRuntime.h"
#include "runtime/DebugRuntimeState.h"

#include <memory>
#include <string>
#include <utility>

namespace wrenfold::testing {

// A runtime over a simulated desktop on virtual time, trusted for Accessibility unless a test says otherwise.
struct RuntimeTest : AppTrackerTest {
    bool trusted = true;
    // The editor of openEditor(): two windows, "Draft" in front.
    platform::Pid pid = 0;
    platform::WindowNumber front = 0;
    platform::WindowNumber back = 0;
    std::unique_ptr<AppRuntime> runtime;

    AppRuntime& make() {
        runtime = std::make_unique<AppRuntime>(
            AppRuntime::Services{.inventory = services(), .paths = platform.paths},
            [this] { return trusted; });
        return *runtime;
    }

    AppRuntime& started() {
        make().start();
        platform.settle();
        return *runtime;
    }

    void openEditor() {
        pid = launch("com.example.editor");
        back = open(pid, "Notes");
        front = open(pid, "Draft");
        desktop.activateApplication(pid);
    }

    AppRuntime& startedRuntime() {
        started();
        run(5.0);
        return *runtime;
    }

    // Lets virtual time pass in small steps, running queues and main-thread work as they come due.
    void run(platform::TimeInterval seconds) {
        const auto end = platform.clock.uptime() + seconds;
        while (platform.clock.uptime() < end) {
            platform.scheduler.advance(std::min(0.05, end - platform.clock.uptime()));
            platform.settle();
        }
    }

    std::size_t pendingActions() const {
        const auto queue = platform.queues.queue(AppRuntime::kWindowActionQueueLabel);
        return queue ? queue->pendingCount() : 0;
    }

    std::optional<WindowStatus> recordedStatus(platform::WindowNumber number) const {
        const auto& windows = runtime->snapshot().windows;
        const auto it = windows.find(WindowID::forWindowNumber(number));
        return it == windows.end() ? std::nullopt : std::optional(it->second.status);
    }

    const OptimisticWindowState* optimistic(platform::WindowNumber number) const {
        const auto& states = runtime->optimisticStatesByWindowID();
        const auto it = states.find(WindowID::forWindowNumber(number).rawValue);
        return it == states.end() ? nullptr : &it->second;
    }

    const IntentFeedbackState::Entry* feedback(platform::WindowNumber number) const {
        const auto& entries = runtime->intentPipeline().feedbackState().entriesByWindowID;
        const auto it = entries.find(WindowID::forWindowNumber(number).rawValue);
        return it == entries.end() ? nullptr : &it->second;
    }

    static WindowRecord fakeRecord(platform::WindowNumber number, WindowStatus status, platform::Pid pid = 40,
                                   std::string title = "Untitled") {
        WindowRecord record;
        record.id = WindowID::forWindowNumber(number);
        record.pid = pid;
        record.status = status;
        record.title = std::move(title);
        record.windowNumber = number;
        record.groupID = record.id.rawValue;
        return record;
    }

    static VuzeSnapshot inventory(std::initializer_list<WindowRecord> records) {
        VuzeSnapshot snapshot;
        for (const auto& record : records) {
            snapshot.windows.emplace(record.id, record);
            snapshot.orderedWindowIDs.push_back(record.id);
        }
        return snapshot;
    }

    static WindowID id(platform::WindowNumber number) { return WindowID::forWindowNumber(number); }
};

} // namespace wrenfold::testing

#pragma once

#include "AccessibilityTestDesktop.h"

#include "accessibility/AXElementCache.h"
#include "accessibility/AccessibilityWindowActionExecutor.h"
#include "diagnostics/ClickLatencyTrace.h"
#include "diagnostics/DiagnosticsSwitches.h"

#include <memory>
#include <string>
#include <vector>

namespace wrenfold::testing {

// The executor over the simulated desktop, with the runtime's side played by the test: a map of window
// records read from the desktop, and the switches.
struct ExecutorTest : AccessibilityTest {
    AXElementCache cache;
    ActionExecutionSwitches switches;
    AccessibilityWindowActionExecutor::Windows windows;
    std::unique_ptr<ClickLatencyTrace> trace;
    std::unique_ptr<AccessibilityWindowActionExecutor> executor;
    std::vector<WindowID> successors;
    // How often the executor opened a new Finder window.
    int finderWindowsOpened = 0;

    // The executor and its trace read their switches when built; set the environment first.
    AccessibilityWindowActionExecutor& built() {
        if (!executor) {
            trace = std::make_unique<ClickLatencyTrace>(
                DiagnosticsSwitches::fromEnvironment(platform.environment), platform.paths, platform.clock,
                platform.queues, platform.log);
            executor = std::make_unique<AccessibilityWindowActionExecutor>(
                AccessibilityWindowActionExecutor::Services{
                    ax, desktop.windowServer(), desktop.workspace(), desktop.processes(), platform.clock,
                    platform.log, cache, trace.get(), [this] { ++finderWindowsOpened; }},
                platform.environment);
        }
        return *executor;
    }

    // The record the tracker would publish for the window now.
    WindowRecord record(platform::WindowNumber number) {
        const auto state = desktop.window(number).value();
        const auto app = desktop.workspace().runningApplication(state.owner).value();
        WindowRecord record;
        record.id = WindowID::forWindowNumber(number);
        record.appID = AppID(app.bundleIdentifier.value_or(""));
        record.pid = state.owner;
        record.bundleIdentifier = app.bundleIdentifier;
        record.title = state.title.value_or("");
        record.bounds = state.frame;
        record.status = state.minimized                 ? WindowStatus::minimized
                        : app.isHidden                  ? WindowStatus::hidden
                        : state.focused && app.isActive ? WindowStatus::active
                                                        : WindowStatus::inactive;
        record.windowNumber = number;
        record.groupID = record.id.rawValue;
        return record;
    }
    // Publishes the windows' current records, as a snapshot would.
    void publish(std::initializer_list<platform::WindowNumber> numbers) {
        windows.clear();
        for (const auto number : numbers)
            windows.insert_or_assign(WindowID::forWindowNumber(number), record(number));
    }

    bool run(ActionKind kind, const WindowID& id, bool minimizeDispatchedRecently = false) {
        return built().execute(
            PlatformActionRequest{kind, id}, windows, minimizeDispatchedRecently,
            [this](const WindowID& successor) { successors.push_back(successor); }, switches);
    }
    bool run(ActionKind kind, platform::WindowNumber number, bool minimizeDispatchedRecently = false) {
        return run(kind, WindowID::forWindowNumber(number), minimizeDispatchedRecently);
    }

    std::vector<std::string> chipProbeLines() const { return platform.log.lines("ChipProbe"); }
    std::size_t logged(std::string_view text) const { return platform.log.count(text); }
};

} // namespace wrenfold::testing

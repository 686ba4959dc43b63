#pragma once

#include "platform/sim/SimDesktop.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold::testing {

// A desktop with one display, on virtual time.
struct SimDesktopTest : ::testing::Test {
    TestPlatform platform;
    platform::SimDesktop desktop{platform.clock, platform.scheduler};
    platform::Accessibility& ax = desktop.accessibility();
    platform::WindowServer& server = desktop.windowServer();
    platform::Workspace& workspace = desktop.workspace();
    platform::DisplayID display = desktop.addDisplay({});
    // When set, launched applications get a bundle location "/Applications/<name>.app".
    bool placeBundlesInApplications = false;

    // Tests read back what was sent.
    SimDesktopTest() { desktop.keepMessages(); }

    platform::Pid launch(std::string bundleIdentifier, platform::TimeInterval latency = 0) {
        platform::SimDesktop::ApplicationSpec desc;
        desc.localizedName = bundleIdentifier.substr(bundleIdentifier.rfind('.') + 1);
        desc.bundleIdentifier = std::move(bundleIdentifier);
        if (placeBundlesInApplications)
            desc.bundleURL = "/Applications/" + *desc.localizedName + ".app";
        desc.latency = latency;
        return desktop.launchApplication(desc);
    }

    platform::WindowNumber open(platform::Pid owner, std::optional<std::string> title,
                                platform::Rect frame = platform::Rect(100, 100, 800, 600)) {
        platform::SimDesktop::WindowSpec desc;
        desc.owner = owner;
        desc.title = std::move(title);
        desc.frame = frame;
        return desktop.openWindow(desc);
    }

    // The window numbers of a capture, front to back.
    std::vector<platform::WindowNumber> listed(std::uint32_t options, platform::WindowNumber relativeTo = 0) {
        std::vector<platform::WindowNumber> numbers;
        const auto capture = server.copyWindowInfo(options, relativeTo);
        for (const auto& info : capture.value()) {
            numbers.push_back(static_cast<platform::WindowNumber>(
                *info.at(std::string(platform::windowlist::kNumber)).getIf<std::int64_t>()));
        }
        return numbers;
    }

    // The blocks the queues ran meanwhile.
    std::size_t run(platform::TimeInterval seconds) { return platform.run(seconds); }

    // The application's "AXWindows", as elements.
    std::vector<platform::AXElement> axWindows(platform::Pid pid) {
        return ax.copyAttributeValue(ax.createApplication(pid), platform::ax::kWindows)
            ->elementList()
            .value();
    }
};

// An observer that records what it receives.
struct ObserverProbe {
    std::vector<std::pair<platform::AXElement, std::string>> received;
    std::unique_ptr<platform::AXObserver> observer;

    ObserverProbe(platform::Accessibility& ax, platform::Pid pid) {
        observer =
            ax.createObserver(pid, [this](const platform::AXElement& element, const std::string& name) {
                  received.emplace_back(element, name);
              }).value();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> list;
        for (const auto& entry : received)
            list.push_back(entry.second);
        return list;
    }
};

} // namespace wrenfold::testing

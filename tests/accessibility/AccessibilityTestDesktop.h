#pragma once

#include "accessibility/AXWindowReader.h"
#include "platform/sim/SimDesktop.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <string>

namespace wrenfold::testing {

// One display of the simulated desktop on virtual time, with a reader over it.
struct AccessibilityTest : ::testing::Test {
    using AXCall = platform::SimDesktop::AXCall;

    TestPlatform platform;
    platform::SimDesktop desktop{platform.clock, platform.scheduler};
    platform::Accessibility& ax = desktop.accessibility();
    platform::DisplayID display = desktop.addDisplay({});
    AXWindowReader reader{ax, platform.clock};

    platform::Pid launch(std::string bundleIdentifier, platform::TimeInterval latency = 0) {
        platform::SimDesktop::ApplicationSpec spec;
        spec.localizedName = bundleIdentifier.substr(bundleIdentifier.rfind('.') + 1);
        spec.bundleIdentifier = std::move(bundleIdentifier);
        spec.bundleURL = "/Applications/" + *spec.localizedName + ".app";
        spec.latency = latency;
        return desktop.launchApplication(spec);
    }

    platform::WindowNumber open(platform::Pid owner, std::optional<std::string> title,
                                platform::Rect frame = platform::Rect(100, 100, 800, 600)) {
        platform::SimDesktop::WindowSpec spec;
        spec.owner = owner;
        spec.title = std::move(title);
        spec.frame = frame;
        return desktop.openWindow(spec);
    }

    // A scripted answer for one attribute read of one element (any element when null).
    platform::SimDesktop::FaultID failRead(std::string attribute, platform::AXError error, int times = -1,
                                           platform::AXElement element = {}) {
        platform::SimDesktop::AXFault fault;
        fault.call = AXCall::copyAttributeValue;
        if (!element.isNull()) fault.element = element;
        fault.name = std::move(attribute);
        fault.error = error;
        fault.times = times;
        return desktop.addFault(fault);
    }
    platform::SimDesktop::FaultID answerRead(std::string attribute, platform::AXValue value,
                                             platform::AXElement element = {}, int times = -1) {
        platform::SimDesktop::AXFault fault;
        fault.call = AXCall::copyAttributeValue;
        if (!element.isNull()) fault.element = element;
        fault.name = std::move(attribute);
        fault.value = std::move(value);
        fault.times = times;
        return desktop.addFault(fault);
    }

    std::size_t reads(platform::Pid pid, std::string_view attribute = {}) const {
        return desktop.messageCount(pid, AXCall::copyAttributeValue, attribute);
    }
};

} // namespace wrenfold::testing

#pragma once

#include "accessibility/AXWindowReader.h"
#include "support/SimDesktopTest.h"

#include <gtest/gtest.h>

#include <string>

namespace wrenfold::testing {

// One display of the simulated desktop on virtual time, with a reader over it.
struct AccessibilityTest : SimDesktopTest {
    using AXCall = platform::SimDesktop::AXCall;

    AXWindowReader reader{ax, platform.clock};

    AccessibilityTest() { placeBundlesInApplications = true; }

    // A scripted answer for one attribute read of one element (any element when null).
    platform::SimDesktop::FaultID failRead(std::string attribute, platform::AXError error, int times = -1,
                                           platform::AXElement element = {}) {
        platform::SimDesktop::AXFault fault;
        fault.call = AXCall::copyAttributeValue;
        if (!element.isNull())
            fault.element = element;
        fault.name = std::move(attribute);
        fault.error = error;
        fault.times = times;
        return desktop.addFault(fault);
    }
    platform::SimDesktop::FaultID answerRead(std::string attribute, platform::AXValue value,
                                             platform::AXElement element = {}, int times = -1) {
        platform::SimDesktop::AXFault fault;
        fault.call = AXCall::copyAttributeValue;
        if (!element.isNull())
            fault.element = element;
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

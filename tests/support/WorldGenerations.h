#pragma once

#include "platform/WindowServer.h"
#include "support/ForwardingAccessibility.h"

namespace wrenfold::testing {

// A desktop that tells when its answers may have moved: the window list's generation moves with every change.
struct WorldGenerations final : ForwardingAccessibility {
    WorldGenerations(platform::Accessibility& inner, const platform::WindowServer& windows)
        : ForwardingAccessibility(inner), server(windows) {}
    std::optional<std::uint64_t> windowsGeneration(platform::Pid) const override {
        return server.windowListGeneration();
    }
    const platform::WindowServer& server;
};

} // namespace wrenfold::testing

#pragma once

#include "accessibility/PermissionService.h"

#include <memory>

namespace wrenfold::testing {

// A trust answer the test flips, counting how often the permission code asks.
struct FakePermissionService {
    struct State {
        bool trusted = false;
        int trustChecks = 0;
        int promptRequests = 0;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
    bool trustAnswersWithoutWaiting = false;

    PermissionService service() const {
        return PermissionService{
            .trustCheck = [s = state] { return ++s->trustChecks, s->trusted; },
            .trustAnswersWithoutWaiting = trustAnswersWithoutWaiting,
            .promptRequest = [s = state] { return ++s->promptRequests, s->trusted; },
            .readOnlyVolumeCheck = [](const std::filesystem::path&) { return std::optional<bool>(false); },
        };
    }
};

} // namespace wrenfold::testing

#pragma once

#include "platform/Environment.h"

namespace wrenfold::platform {

// The process's own environment, read once at start. Unsetting a variable also removes it from the
// process, so applications launched later do not inherit it.
class ProcessEnvironment final : public Environment {
public:
    ProcessEnvironment();

protected:
    void didUnset(std::string_view name) override;
};

} // namespace wrenfold::platform

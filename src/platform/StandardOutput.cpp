#include "platform/StandardOutput.h"

#include <cstdio>

namespace wrenfold::platform {

void makeStandardOutputLineBuffered() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
}

} // namespace wrenfold::platform

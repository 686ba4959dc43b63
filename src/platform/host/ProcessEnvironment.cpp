#include "platform/host/ProcessEnvironment.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

extern char** environ;

namespace wrenfold::platform {

namespace {
Environment::Variables readProcessEnvironment() {
    Environment::Variables variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals) {
            variables.emplace(std::string(*entry, static_cast<std::size_t>(equals - *entry)),
                              std::string(equals + 1));
        }
    }
    return variables;
}
} // namespace

ProcessEnvironment::ProcessEnvironment() : Environment(readProcessEnvironment()) {}

void ProcessEnvironment::didUnset(std::string_view name) {
    ::unsetenv(std::string(name).c_str());
}

} // namespace wrenfold::platform

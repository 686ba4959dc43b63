#pragma once

#include <string>

namespace wrenfold {

// A new random UUID in upper-case 8-4-4-4-12 form, as session and episode identifiers are written.
std::string randomUuidString();

} // namespace wrenfold

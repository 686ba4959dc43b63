#pragma once

#include <string>

namespace wrenfold {

// A double as the "[panel]" and "[glass]" lines print it: the shortest form that reads back, with ".0" on
// whole numbers (0.4, 0.0, 2.2, 64.0).
std::string reportNumber(double value);

} // namespace wrenfold

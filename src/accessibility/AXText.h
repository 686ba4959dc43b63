#pragma once

#include <string>
#include <string_view>

namespace wrenfold::axtext {

// Text read from another application, trimmed of white space and line breaks at both ends.
std::string trimmed(std::string_view text);
// True when nothing but white space and line breaks is left of `text`.
bool isBlank(std::string_view text);
// Trimmed, then lower-cased with full case mapping: how titles are compared without regard to case.
std::string folded(std::string_view text);

} // namespace wrenfold::axtext

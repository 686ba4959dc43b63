#pragma once

namespace wrenfold::platform {

// Makes standard output flush at every line break, with the C library's own buffer, so that the "[…]"
// lines the program prints reach a pipe or a file as they are written, not when the process ends.
void makeStandardOutputLineBuffered();

} // namespace wrenfold::platform

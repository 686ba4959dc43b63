#pragma once

#include <QString>
#include <QtGlobal>

#include <expected>
#include <string>

namespace wrenfold::platform {

// A service whose libraries the program needs only sometimes lives in a module beside the executable, so
// they are mapped only once the service is made. Loads `file` from `directory` and finds its one `entry`;
// the module stays loaded for the rest of the process, as what the entry makes runs the module's code.
std::expected<QFunctionPointer, std::string> loadModuleEntry(const QString& directory, const char* file,
                                                             const char* entry);

} // namespace wrenfold::platform

#include "platform/host/ModuleEntry.h"

#include <QLibrary>

namespace wrenfold::platform {

std::expected<QFunctionPointer, std::string> loadModuleEntry(const QString& directory, const char* file,
                                                             const char* entry) {
    // QLibrary unloads nothing when it goes: the module stays.
    QLibrary module(directory + QLatin1Char('/') + QLatin1String(file));
    const QFunctionPointer found = module.resolve(entry);
    if (found == nullptr)
        return std::unexpected(module.errorString().toStdString());
    return found;
}

} // namespace wrenfold::platform

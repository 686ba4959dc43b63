#include "platform/host/ModuleEntry.h"

#include <QLibrary>

#include <mutex>

namespace wrenfold::platform {

std::expected<QFunctionPointer, std::string> loadModuleEntry(const QString& directory, const char* file,
                                                             const char* entry) {
    // One load at a time: two threads loading the same module together leave one of QLibrary's records of it
    // unowned (a leak at exit), and the system's loader takes them one after the other anyway.
    static std::mutex loading;
    const std::lock_guard lock(loading);
    // QLibrary unloads nothing when it goes: the module stays.
    QLibrary module(directory + QLatin1Char('/') + QLatin1String(file));
    const QFunctionPointer found = module.resolve(entry);
    if (found == nullptr)
        return std::unexpected(module.errorString().toStdString());
    return found;
}

} // namespace wrenfold::platform

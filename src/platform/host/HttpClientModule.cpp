#include "platform/host/HttpClientModule.h"

#include <QLibrary>

namespace wrenfold::platform {

std::expected<std::unique_ptr<HttpClient>, std::string> loadHttpClientModule(const QString& directory) {
    QLibrary module(directory + QLatin1Char('/') + QLatin1String(kHttpClientModuleFile));
    using Create = HttpClient* (*)();
    const auto create = reinterpret_cast<Create>(module.resolve(kHttpClientModuleEntry));
    if (create == nullptr)
        return std::unexpected(module.errorString().toStdString());
    // The module stays loaded: the client's code and every reply's handlers live in it.
    return std::unique_ptr<HttpClient>(create());
}

} // namespace wrenfold::platform

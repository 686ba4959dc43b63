#include "platform/host/HttpClientModule.h"

#include "platform/host/ModuleEntry.h"

namespace wrenfold::platform {

std::expected<std::unique_ptr<HttpClient>, std::string> loadHttpClientModule(const QString& directory) {
    const auto entry = loadModuleEntry(directory, kHttpClientModuleFile, kHttpClientModuleEntry);
    if (!entry)
        return std::unexpected(entry.error());
    using Create = HttpClient* (*)();
    // The client's code and every reply's handlers live in the module, which stays loaded.
    return std::unique_ptr<HttpClient>(reinterpret_cast<Create>(*entry)());
}

} // namespace wrenfold::platform

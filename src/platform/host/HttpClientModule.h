#pragma once

#include "platform/HttpClient.h"

#include <QString>

#include <expected>
#include <memory>
#include <string>

namespace wrenfold::platform {

// The HTTP client lives in a module of its own beside the executable, so Qt Network loads only with it.
inline constexpr const char* kHttpClientModuleFile = "libwrenfold_http.so";
// The module's one entry: a new client the caller owns.
inline constexpr const char* kHttpClientModuleEntry = "wrenfold_http_client_create";

// Loads the module from `directory` (kept loaded for the rest of the process) and makes a client.
std::expected<std::unique_ptr<HttpClient>, std::string> loadHttpClientModule(const QString& directory);

} // namespace wrenfold::platform

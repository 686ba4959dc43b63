#pragma once

#include "platform/Time.h"

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold::platform {

// One HTTP request as its caller builds it; the client adds only the transport headers (length, host, user
// agent).
struct HttpRequest {
    std::string url;
    std::string method = "GET";
    // In the order they are set.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    TimeInterval timeout = 60;
};

// What came back. `status` is none when the reply was not an HTTP response.
struct HttpResponse {
    std::optional<int> status;
    std::string body;
};

// Why no reply came back at all.
enum class HttpTransportError { network, timedOut, hostNotFound, secureConnectionFailed, cancelled, badURL };

std::string_view httpTransportErrorName(HttpTransportError error);

using HttpResult = std::expected<HttpResponse, HttpTransportError>;

// Sends HTTP requests. The completion runs once, on the main thread.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void send(HttpRequest request, std::function<void(HttpResult)> completion) = 0;
};

} // namespace wrenfold::platform

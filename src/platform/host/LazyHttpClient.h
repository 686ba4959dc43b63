#pragma once

#include "platform/HttpClient.h"

#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace wrenfold::platform {

class Scheduler;
class SystemLog;

// An HTTP client made on the first request. The real one brings Qt Network and what that loads (Kerberos,
// the proxy resolver), about 1.7 MiB resident and their relocations at every start, for a request the
// program may never send. Without a client (the module is missing or broken) every request fails as a network
// error, on a later turn of the main loop, and the reason is logged once.
class LazyHttpClient final : public HttpClient {
public:
    using Loader = std::function<std::expected<std::unique_ptr<HttpClient>, std::string>()>;

    LazyHttpClient(Loader load, Scheduler& scheduler, SystemLog& log);
    ~LazyHttpClient() override;
    LazyHttpClient(const LazyHttpClient&) = delete;
    LazyHttpClient& operator=(const LazyHttpClient&) = delete;

    void send(HttpRequest request, std::function<void(HttpResult)> completion) override;

private:
    Loader load_;
    Scheduler& scheduler_;
    SystemLog& log_;
    std::unique_ptr<HttpClient> client_;
    bool unavailable_ = false;
};

} // namespace wrenfold::platform

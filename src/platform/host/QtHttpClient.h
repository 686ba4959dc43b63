#pragma once

#include "platform/HttpClient.h"

#include <memory>

class QNetworkAccessManager;

namespace wrenfold::platform {

// HTTP through Qt's network access manager. Construct and use it on the main thread; replies arrive there.
class QtHttpClient final : public HttpClient {
public:
    QtHttpClient();
    ~QtHttpClient() override;
    QtHttpClient(const QtHttpClient&) = delete;
    QtHttpClient& operator=(const QtHttpClient&) = delete;

    void send(HttpRequest request, std::function<void(HttpResult)> completion) override;

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
};

} // namespace wrenfold::platform

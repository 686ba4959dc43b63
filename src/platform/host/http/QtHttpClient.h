#pragma once

#include "platform/HttpClient.h"

#include <cstddef>
#include <memory>

class QNetworkAccessManager;

namespace wrenfold::platform {

// HTTP through Qt's network access manager. Construct and use it on the main thread; replies arrive there.
// A request is sent once, its time-out bounds the whole exchange, and a reply's body is read as it arrives
// with only its first bytes kept (replies are small answers; a server cannot make the program hold more).
class QtHttpClient final : public HttpClient {
public:
    static constexpr std::size_t kMaximumBodyBytes = 64 * 1024;

    QtHttpClient();
    ~QtHttpClient() override;
    QtHttpClient(const QtHttpClient&) = delete;
    QtHttpClient& operator=(const QtHttpClient&) = delete;

    void send(HttpRequest request, std::function<void(HttpResult)> completion) override;

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
};

} // namespace wrenfold::platform

#include "platform/host/LazyHttpClient.h"

#include "platform/Scheduler.h"
#include "platform/SystemLog.h"

namespace wrenfold::platform {

LazyHttpClient::LazyHttpClient(Loader load, Scheduler& scheduler, SystemLog& log)
    : load_(std::move(load)), scheduler_(scheduler), log_(log) {}

LazyHttpClient::~LazyHttpClient() = default;

void LazyHttpClient::send(HttpRequest request, std::function<void(HttpResult)> completion) {
    if (!client_ && !unavailable_) {
        if (auto loaded = load_(); loaded && *loaded) {
            client_ = std::move(*loaded);
        } else {
            unavailable_ = true;
            Logger(log_, "http")
                .error("[http] no HTTP client ({}); requests fail as network errors",
                       {pub(loaded ? std::string("the module made none") : loaded.error())});
        }
    }
    if (client_) {
        client_->send(std::move(request), std::move(completion));
        return;
    }
    // Never inside the caller's own call, as the real client never answers there either.
    scheduler_.post(
        [completion = std::move(completion)] { completion(std::unexpected(HttpTransportError::network)); });
}

} // namespace wrenfold::platform

#include "platform/host/http/QtHttpClient.h"

// What the executable looks up when the first request is sent (see HttpClientModule.h).
extern "C" __attribute__((visibility("default"))) wrenfold::platform::HttpClient*
wrenfold_http_client_create() {
    return new wrenfold::platform::QtHttpClient();
}

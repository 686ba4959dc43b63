#include "platform/HttpClient.h"

namespace wrenfold::platform {

std::string_view httpTransportErrorName(HttpTransportError error) {
    switch (error) {
    case HttpTransportError::network:
        return "network";
    case HttpTransportError::timedOut:
        return "timedOut";
    case HttpTransportError::hostNotFound:
        return "hostNotFound";
    case HttpTransportError::secureConnectionFailed:
        return "secureConnectionFailed";
    case HttpTransportError::cancelled:
        return "cancelled";
    case HttpTransportError::badURL:
        return "badURL";
    }
    return "network";
}

} // namespace wrenfold::platform

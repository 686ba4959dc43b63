#include "feedback/FeedbackEndpoint.h"

#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <QUrl>

namespace wrenfold {

bool FeedbackEndpoint::isAcceptable(std::string_view address, Policy policy) {
    const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())),
                   QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment() ||
        !url.userInfo().isEmpty() ||
        url.path() != QLatin1String(kPath.data(), static_cast<qsizetype>(kPath.size()))) {
        return false;
    }
    if (url.scheme() == QLatin1String("https")) {
        return true;
    }
    return policy == Policy::allowLoopbackHTTP && url.scheme() == QLatin1String("http") &&
           url.host() == QLatin1String("127.0.0.1");
}

std::string FeedbackEndpoint::resolve(const platform::UserDefaults& defaults, const platform::Logger& logger,
                                      Policy policy) {
    const auto stored = defaults.stringForKey(kDefaultsKey);
    if (!stored) {
        return std::string(kDefaultAddress);
    }
    if (isAcceptable(*stored, policy)) {
        return *stored;
    }
    logger.error(
        "[feedback] ignoring the feedback address {}: it must be an HTTPS address ending in /api/feedback",
        {platform::pub(*stored)});
    return std::string(kDefaultAddress);
}

} // namespace wrenfold

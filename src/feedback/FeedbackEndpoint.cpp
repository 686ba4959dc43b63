#include "feedback/FeedbackEndpoint.h"

#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <QUrl>

namespace wrenfold {

bool FeedbackEndpoint::isAcceptable(std::string_view address) {
    const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())),
                   QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment() ||
        !url.userInfo().isEmpty() ||
        url.path() != QLatin1String(kPath.data(), static_cast<qsizetype>(kPath.size()))) {
        return false;
    }
    // Feedback carries the user's message and contact: never in the clear.
    return url.scheme() == QLatin1String("https");
}

std::string FeedbackEndpoint::resolve(const platform::UserDefaults& defaults,
                                      const platform::Logger& logger) {
    const auto stored = defaults.stringForKey(kDefaultsKey);
    if (!stored) {
        return std::string(kDefaultAddress);
    }
    if (isAcceptable(*stored)) {
        return *stored;
    }
    logger.error(
        "[feedback] ignoring the feedback address {}: it must be an HTTPS address ending in /api/feedback",
        {platform::pub(*stored)});
    return std::string(kDefaultAddress);
}

} // namespace wrenfold

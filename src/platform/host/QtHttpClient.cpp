#include "platform/host/QtHttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <cmath>

namespace wrenfold::platform {

namespace {

HttpTransportError transportError(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // a transfer time-out aborts the reply this way
        return HttpTransportError::timedOut;
    case QNetworkReply::HostNotFoundError:
        return HttpTransportError::hostNotFound;
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::UnknownProxyError:
        return HttpTransportError::secureConnectionFailed;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return HttpTransportError::badURL;
    default:
        return HttpTransportError::network;
    }
}

} // namespace

QtHttpClient::QtHttpClient() : manager_(std::make_unique<QNetworkAccessManager>()) {
    // Redirects are not followed: a feedback post answered by a redirect is not an acceptance.
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QtHttpClient::~QtHttpClient() = default;

void QtHttpClient::send(HttpRequest request, std::function<void(HttpResult)> completion) {
    const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        completion(std::unexpected(HttpTransportError::badURL));
        return;
    }
    QNetworkRequest networkRequest(url);
    for (const auto& [name, value] : request.headers) {
        networkRequest.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    networkRequest.setTransferTimeout(static_cast<int>(std::lround(request.timeout * 1000)));
    QNetworkReply* reply = manager_->sendCustomRequest(
        networkRequest, QByteArray::fromStdString(request.method), QByteArray::fromStdString(request.body));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion = std::move(completion)] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // An HTTP error status still comes with a reply: only a reply without any status is a transport
        // error.
        if (!status.isValid()) {
            if (reply->error() != QNetworkReply::NoError) {
                completion(std::unexpected(transportError(reply->error())));
            } else {
                completion(HttpResponse{std::nullopt, reply->readAll().toStdString()});
            }
            return;
        }
        completion(HttpResponse{status.toInt(), reply->readAll().toStdString()});
    });
}

} // namespace wrenfold::platform

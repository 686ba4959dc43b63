#include "platform/host/http/QtHttpClient.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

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

// A request body Qt reads once, front to back.
class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes) : bytes_(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 size() const override { return bytes_.size(); }
    qint64 bytesAvailable() const override { return bytes_.size() - offset_ + QIODevice::bytesAvailable(); }
    bool reset() override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 count = std::min(maxSize, bytes_.size() - offset_);
        std::memcpy(data, bytes_.constData() + offset_, static_cast<std::size_t>(count));
        offset_ += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 offset_ = 0;
};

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
    // The body is handed over as a stream Qt cannot rewind: on a reply it cannot parse, Qt would otherwise
    // send the same request again on a new connection, several times.
    OneShotBody* body = nullptr;
    if (!request.body.empty()) {
        body = new OneShotBody(QByteArray::fromStdString(request.body));
        networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    }
    QNetworkReply* reply =
        manager_->sendCustomRequest(networkRequest, QByteArray::fromStdString(request.method), body);
    if (body)
        body->setParent(reply);

    struct Exchange {
        std::function<void(HttpResult)> completion;
        std::string body;
        bool answered = false;
    };
    auto exchange = std::make_shared<Exchange>(Exchange{std::move(completion), {}, false});
    // Answers once; whatever the reply still sends is not read.
    const auto answer = [reply, exchange](HttpResult result) {
        if (exchange->answered)
            return;
        exchange->answered = true;
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
        reply->deleteLater();
        exchange->completion(std::move(result));
    };
    const auto status = [reply] {
        const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return code.isValid() ? std::optional<int>(code.toInt()) : std::nullopt;
    };
    // The body is read as it arrives and only its start is kept: a reply is never held whole, however large.
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, exchange, answer, status] {
        const QByteArray chunk = reply->read(static_cast<qint64>(kMaximumBodyBytes - exchange->body.size()));
        exchange->body.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        if (exchange->body.size() >= kMaximumBodyBytes)
            answer(HttpResponse{status(), std::move(exchange->body)});
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, exchange, answer, status] {
        exchange->body.append(
            reply->read(static_cast<qint64>(kMaximumBodyBytes - exchange->body.size())).toStdString());
        // An HTTP error status still comes with a reply: only a reply without any status is a transport
        // error.
        if (const auto code = status())
            answer(HttpResponse{code, std::move(exchange->body)});
        else if (reply->error() != QNetworkReply::NoError)
            answer(std::unexpected(transportError(reply->error())));
        else
            answer(HttpResponse{std::nullopt, std::move(exchange->body)});
    });
    // One deadline for the whole request: a reply that trickles in never earns more time.
    QTimer::singleShot(std::chrono::milliseconds(std::llround(request.timeout * 1000)), reply,
                       [answer] { answer(std::unexpected(HttpTransportError::timedOut)); });
}

} // namespace wrenfold::platform

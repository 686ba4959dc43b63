#include "LocalHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

#include <algorithm>
#include <charconv>

namespace wrenfold::testing {

namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";

// The request is complete once its headers and Content-Length bytes of body have arrived.
bool isComplete(const std::string& data) {
    const auto end = data.find(kHeaderEnd);
    if (end == std::string::npos) {
        return false;
    }
    std::size_t length = 0;
    const std::string head = data.substr(0, end);
    for (std::string_view name : {"Content-Length: ", "content-length: "}) {
        if (const auto at = head.find(name); at != std::string::npos) {
            const char* first = head.data() + at + name.size();
            std::from_chars(first, head.data() + head.size(), length);
        }
    }
    return data.size() >= end + kHeaderEnd.size() + length;
}

} // namespace

LocalHttpServer::LocalHttpServer(Reply reply) : reply_(std::move(reply)) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readFrom(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                if (trickleSocket_ == socket)
                    trickleSocket_ = nullptr;
                socket->deleteLater();
            });
        }
    });
}

LocalHttpServer::~LocalHttpServer() = default;

std::string LocalHttpServer::endpoint() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/api/feedback";
}

std::string LocalHttpServer::head() const {
    return received_.substr(0, received_.find(kHeaderEnd) + kHeaderEnd.size());
}

std::string LocalHttpServer::body() const {
    const auto end = received_.find(kHeaderEnd);
    return end == std::string::npos ? std::string() : received_.substr(end + kHeaderEnd.size());
}

void LocalHttpServer::readFrom(QTcpSocket* socket) {
    const QByteArray bytes = socket->readAll();
    pending_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!isComplete(pending_)) {
        return;
    }
    if (++requests_ == 1) {
        received_ = pending_;
    }
    pending_.clear();
    if (reply_.garbage) {
        socket->write("this is not HTTP\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const std::size_t length = reply_.trickling       ? 1'000'000
                               : reply_.largeBody > 0 ? reply_.largeBody
                                                      : reply_.body.size();
    const std::string head = "HTTP/1.1 " + std::to_string(reply_.status) +
                             " Reply\r\nContent-Length: " + std::to_string(length) +
                             "\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n";
    socket->write(head.data(), static_cast<qint64>(head.size()));
    if (reply_.trickling) {
        trickleSocket_ = socket;
    } else if (reply_.largeBody > 0) {
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket,
                         [this, socket] { writeLargeBody(socket); });
        writeLargeBody(socket);
    } else {
        socket->write(reply_.body.data(), static_cast<qint64>(reply_.body.size()));
        bodySent_ += reply_.body.size();
        socket->disconnectFromHost();
    }
}

void LocalHttpServer::writeLargeBody(QTcpSocket* socket) {
    // Only a little is queued at a time, so what was sent shows how much the client asked for.
    constexpr std::size_t kPiece = 64 * 1024;
    if (socket->bytesToWrite() > 0) {
        return;
    }
    if (bodySent_ >= reply_.largeBody) {
        socket->disconnectFromHost();
        return;
    }
    const std::string piece(std::min(kPiece, reply_.largeBody - bodySent_), 'x');
    bodySent_ += piece.size();
    socket->write(piece.data(), static_cast<qint64>(piece.size()));
}

void LocalHttpServer::trickleByte() {
    if (trickleSocket_) {
        trickleSocket_->write("x", 1);
        ++bodySent_;
    }
}

bool processEventsUntil(const std::function<bool()>& done, const std::function<void()>& eachPass) {
    const QDeadlineTimer bound(20'000);
    while (!done() && !bound.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 100);
        if (eachPass) {
            eachPass();
        }
    }
    return done();
}

} // namespace wrenfold::testing

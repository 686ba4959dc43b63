#include "LocalHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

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
    server_.setMaxPendingConnections(1);
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        QTcpSocket* socket = server_.nextPendingConnection();
        server_.close(); // one request, then no more connections
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readFrom(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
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
    received_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!isComplete(received_)) {
        return;
    }
    if (reply_.garbage) {
        socket->write("this is not HTTP\r\n\r\n");
    } else {
        const std::string response = "HTTP/1.1 " + std::to_string(reply_.status) +
                                     " Reply\r\nContent-Length: " + std::to_string(reply_.body.size()) +
                                     "\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n" +
                                     reply_.body;
        socket->write(response.data(), static_cast<qint64>(response.size()));
    }
    socket->disconnectFromHost();
}

bool processEventsUntil(const std::function<bool()>& done) {
    const QDeadlineTimer bound(20'000);
    while (!done() && !bound.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 100);
    }
    return done();
}

} // namespace wrenfold::testing

#pragma once

#include <QTcpServer>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace wrenfold::testing {

// An HTTP server on 127.0.0.1 and a free port: it keeps the exact bytes of the first request it receives,
// counts every request, and answers each with the scripted reply. It stops with the test.
class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        // Answer with bytes that are not HTTP at all.
        bool garbage = false;
        // A body of this many bytes, written a piece at a time as the client takes them.
        std::size_t largeBody = 0;
        // A body that never ends: one byte each time `trickle()` is called.
        bool trickling = false;
    };
    static Reply answer(int status, std::string body = {}) {
        Reply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }
    static Reply notHTTP() {
        Reply reply;
        reply.garbage = true;
        return reply;
    }
    static Reply large(int status, std::size_t bytes) {
        Reply reply;
        reply.status = status;
        reply.largeBody = bytes;
        return reply;
    }
    static Reply trickle() {
        Reply reply;
        reply.trickling = true;
        return reply;
    }

    explicit LocalHttpServer(Reply reply);
    ~LocalHttpServer();

    // "http://127.0.0.1:<port>/api/feedback"
    std::string endpoint() const;
    // The raw request: request line, headers and body, as they came over the wire.
    const std::string& received() const { return received_; }
    // The headers and the body separately.
    std::string head() const;
    std::string body() const;
    // Complete requests received.
    int requestCount() const { return requests_; }
    // Body bytes written so far.
    std::size_t bodyBytesSent() const { return bodySent_; }
    // Sends one more byte of a trickling body.
    void trickleByte();

private:
    void readFrom(class QTcpSocket* socket);
    void writeLargeBody(class QTcpSocket* socket);

    Reply reply_;
    QTcpServer server_;
    std::string received_;
    std::string pending_;
    int requests_ = 0;
    std::size_t bodySent_ = 0;
    class QTcpSocket* trickleSocket_ = nullptr;
};

// Runs the event loop until `done` holds, calling `eachPass` (when given) on every pass. The loop waits on
// socket events; the bound of a few seconds only turns a broken client into a failure instead of a hang.
bool processEventsUntil(const std::function<bool()>& done, const std::function<void()>& eachPass = {});

} // namespace wrenfold::testing

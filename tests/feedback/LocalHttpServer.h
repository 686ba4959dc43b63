#pragma once

#include <QTcpServer>

#include <functional>
#include <memory>
#include <string>

namespace wrenfold::testing {

// A one-request HTTP server on 127.0.0.1 and a free port: it keeps the exact bytes of the request it
// receives, answers with the scripted reply and closes. It stops with the test.
class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        // Answer with bytes that are not HTTP at all.
        bool garbage = false;
    };
    static Reply answer(int status, std::string body = {}) { return Reply{status, std::move(body), false}; }
    static Reply notHTTP() { return Reply{0, {}, true}; }

    explicit LocalHttpServer(Reply reply);
    ~LocalHttpServer();

    // "http://127.0.0.1:<port>/api/feedback"
    std::string endpoint() const;
    // The raw request: request line, headers and body, as they came over the wire.
    const std::string& received() const { return received_; }
    // The headers and the body separately.
    std::string head() const;
    std::string body() const;

private:
    void readFrom(class QTcpSocket* socket);

    Reply reply_;
    QTcpServer server_;
    std::string received_;
};

// Runs the event loop until `done` holds. The loop waits on socket events; the bound of a few seconds only
// turns a broken client into a failure instead of a hang.
bool processEventsUntil(const std::function<bool()>& done);

} // namespace wrenfold::testing

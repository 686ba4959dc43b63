// The desktop's first reading begins without holding up its caller: only the connecting is waited for, and
// the connection's own questions to the server are asked on the reading's thread.

#include "platform/x11/X11Seed.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

namespace wrenfold::platform::x11 {
namespace {

// An X server that accepts one connection, answers its setup with one screen, and then answers nothing
// until it is closed, as a server does while it is busy with other clients.
class SilentServer {
public:
    SilentServer() : client_(accepted_.get_future()) {
        number_ = 7000 + static_cast<int>(::getpid() % 2000);
        path_ = "/tmp/.X11-unix/X" + std::to_string(number_);
        std::filesystem::create_directories("/tmp/.X11-unix");
        std::filesystem::remove(path_);
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof(address.sun_path) - 1);
        listening_ = ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                     ::listen(listener_, 1) == 0;
        if (listening_)
            thread_ = std::thread([this] { serve(); });
    }
    ~SilentServer() {
        close();
        if (thread_.joinable())
            thread_.join();
        ::close(listener_);
        std::filesystem::remove(path_);
    }

    bool listening() const { return listening_; }
    std::string display() const { return ":" + std::to_string(number_); }
    // Ends the connection: the client then sees its unanswered requests fail.
    void close() {
        if (client_.valid() && client_.wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
            const int fd = client_.get();
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
        }
    }

private:
    void serve() {
        const int fd = ::accept(listener_, nullptr, nullptr);
        // The client's setup: byte order, version, and its authorization's name and data, each padded.
        std::array<std::uint8_t, 12> head{};
        if (fd >= 0 && ::recv(fd, head.data(), head.size(), MSG_WAITALL) == 12) {
            const auto padded = [](unsigned n) { return (n + 3) / 4 * 4; };
            const unsigned rest = padded(head[6] | head[7] << 8) + padded(head[8] | head[9] << 8);
            std::array<std::uint8_t, 1024> skipped{};
            if (rest > 0)
                ::recv(fd, skipped.data(), std::min<std::size_t>(rest, skipped.size()), MSG_WAITALL);
            // Success, 11.0, then 72 bytes: no vendor, no pixmap formats, one screen with no depths.
            std::array<std::uint8_t, 8 + 72> reply{};
            reply[0] = 1;
            reply[2] = 11;
            reply[6] = 72 / 4;
            std::uint8_t* data = reply.data() + 8;
            const auto put32 = [](std::uint8_t* at, std::uint32_t value) { std::memcpy(at, &value, 4); };
            put32(data + 4, 0x00200000); // resource id base
            put32(data + 8, 0x001fffff); // resource id mask
            data[18] = 0xff;             // maximum request length (65535)
            data[19] = 0xff;
            data[20] = 1;   // one screen
            data[26] = 8;   // lowest keycode
            data[27] = 255; // highest keycode
            std::uint8_t* screen = data + 32;
            put32(screen, 0x100); // its root
            screen[20] = 0x80;    // 1920 × 1080
            screen[21] = 0x07;
            screen[22] = 0x38;
            screen[23] = 0x04;
            screen[38] = 24; // root depth
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
        accepted_.set_value(fd);
    }

    int number_ = 0;
    std::string path_;
    int listener_ = -1;
    bool listening_ = false;
    std::promise<int> accepted_;
    std::future<int> client_;
    std::thread thread_;
};

TEST(X11SeedStart, BeginsWithoutWaitingForTheServerAndEndsWhenTheConnectionEnds) {
    SilentServer server;
    ASSERT_TRUE(server.listening());
    const std::string display = server.display();
    auto begun = std::async(std::launch::async, [&] { return X11Seed::begin(display.c_str()); });
    // The server answers no request: a begin that asked its names itself would wait until it closes.
    const bool returned = begun.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    server.close();
    ASSERT_TRUE(returned) << "the start waited for the server's answers";
    auto seed = begun.get();
    ASSERT_TRUE(seed.has_value()) << seed.error();
    // The reading sees the connection end rather than waiting on: no window manager answered.
    auto [connection, reading] = (*seed)->take();
    EXPECT_TRUE(connection != nullptr);
    EXPECT_FALSE(reading.hasWindowManager);
}

} // namespace
} // namespace wrenfold::platform::x11

#include "platform/host/StderrSystemLog.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/VirtualClock.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace wrenfold::platform;

namespace {

TEST(SystemLog, PrivateValuesNeverReachTheOutput) {
    CapturingSystemLog log;
    Logger logger(log, "issue-log");
    logger.error("[issue-log] cannot open {} for {} ({})",
                 {priv("/home/u/secret"), pub("com.example.app"), hashed("/x")});
    const auto lines = log.lines("issue-log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("/home/u/secret"), std::string::npos);
    EXPECT_NE(lines[0].find("<private>"), std::string::npos);
    EXPECT_NE(lines[0].find("com.example.app"), std::string::npos);
    EXPECT_EQ(lines[0].find("(/x)"), std::string::npos);
    EXPECT_EQ(hashed("/x").rendered(), hashed("/x").rendered()) << "hashes correlate equal values";
    EXPECT_NE(hashed("/x").rendered(), hashed("/y").rendered());
    EXPECT_EQ(log.messages()[0].level, LogLevel::error);
}

TEST(SystemLog, HostWritesOneLinePerMessageWithSubsystemAndCategory) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    VirtualClock clock;
    StderrSystemLog log(clock, fds[1]);
    Logger(log, "hotkey").notice("two\nlines {}", {priv("token")});
    ::close(fds[1]);
    char buffer[512] = {};
    const auto n = ::read(fds[0], buffer, sizeof buffer - 1);
    ::close(fds[0]);
    const std::string line(buffer, std::size_t(n));
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    EXPECT_NE(line.find("<default> [com.ostrel.wrenfold.v2:hotkey] two lines <private>"), std::string::npos)
        << line;
    EXPECT_EQ(line.rfind("2026-01-01T00:00:00.000Z", 0), 0u) << line;
}

} // namespace

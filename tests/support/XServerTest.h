#pragma once

#include "support/XServer.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace wrenfold::testing {

// A suite of tests against one private X server with openbox (started once for the suite, ~0.3 s), on real
// time: a test runs the main loop until what it waits for holds, never for a fixed time. A test skips, saying
// why, when the server cannot be had (Xvfb or openbox missing).
class XServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = XServer::start(whyNot).release(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        if (!server)
            GTEST_SKIP() << whyNot;
    }

    // Runs the main loop until `condition` holds, for at most fifteen seconds.
    static bool waitUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        return true;
    }

    static inline XServer* server = nullptr;
    static inline std::string whyNot;
};

} // namespace wrenfold::testing

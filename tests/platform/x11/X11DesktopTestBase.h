#pragma once

#include "platform/host/HostProcesses.h"
#include "platform/host/QtScheduler.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/x11/X11Desktop.h"
#include "support/XServerTest.h"

#include <memory>

namespace wrenfold::platform {

// One private X server with openbox for the whole suite; each test gets its own desktop and client.
class X11DesktopTestBase : public testing::XServerTest {
protected:
    void SetUp() override {
        XServerTest::SetUp();
        if (!server)
            return;
        auto connected = X11Desktop::connect(server->display().c_str(), {scheduler, processes, log, nullptr});
        ASSERT_TRUE(connected) << connected.error();
        desktop = std::move(*connected);
        client = std::make_unique<testing::X11TestClient>(server->display());
    }
    void TearDown() override {
        client.reset();
        // Let the server's news of the client's end reach the desktop before the next test starts.
        if (desktop)
            waitUntil([&] { return desktop->workspace().runningApplications().empty(); });
        desktop.reset();
    }

    QtScheduler scheduler;
    HostProcesses processes;
    CapturingSystemLog log;
    std::unique_ptr<X11Desktop> desktop;
    std::unique_ptr<testing::X11TestClient> client;
};

} // namespace wrenfold::platform

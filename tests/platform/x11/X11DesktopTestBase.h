#pragma once

#include "platform/host/HostProcesses.h"
#include "platform/host/QtScheduler.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Desktop.h"
#include "support/XServerTest.h"

#include <memory>
#include <string>
#include <vector>

namespace wrenfold::platform {

// One private X server with openbox for the whole suite; each test gets its own desktop and client.
class X11DesktopTestBase : public testing::XServerTest {
protected:
    void SetUp() override {
        XServerTest::SetUp();
        if (!server)
            return;
        auto connected =
            X11Desktop::connect(server->display().c_str(), {scheduler, processes, log, nullptr, &processes});
        ASSERT_TRUE(connected) << connected.error();
        desktop = std::move(*connected);
        client = std::make_unique<testing::X11TestClient>(server->display());
    }
    void TearDown() override {
        client.reset();
        // The server's news of the client's end reaches the desktop before the next test starts: an
        // application kept after the server destroyed its windows would be a chip on the taskbar that never
        // goes.
        if (desktop) {
            EXPECT_TRUE(waitUntil([&] { return desktop->workspace().runningApplications().empty(); }))
                << "kept after the client ended:" << keptApplications();
        } else if (server) {
            // A test that let its desktop go waits for the window manager to let the client's windows go: the
            // next test's client may be given the same window ids while the old windows are still listed.
            auto listing = x11::X11Connection::open(server->display().c_str(), 0);
            ASSERT_TRUE(listing) << listing.error();
            EXPECT_TRUE(waitUntil([&] {
                return (*listing)
                    ->stackingFrontToBack()
                    .value_or(std::vector<xcb_window_t>{XCB_NONE})
                    .empty();
            }));
        }
        desktop.reset();
    }

    // Each running application with the windows the window server still lists for it.
    std::string keptApplications() {
        std::string kept;
        for (const auto& application : desktop->workspace().runningApplications()) {
            kept += " pid " + std::to_string(application.pid) + " (" +
                    application.localizedName.value_or("") + ") windows:";
            for (const auto& window : desktop->windowServer()
                                          .copyWindowListOfProcess(application.pid)
                                          .value_or(std::vector<WindowListEntry>{}))
                kept += " " + std::to_string(window.number);
        }
        return kept;
    }

    QtScheduler scheduler;
    HostProcesses processes;
    CapturingSystemLog log;
    std::unique_ptr<X11Desktop> desktop;
    std::unique_ptr<testing::X11TestClient> client;
};

} // namespace wrenfold::platform

#pragma once

#include "platform/SystemLog.h"
#include "platform/WindowLocations.h"

#include <QDBusConnection>

#include <mutex>
#include <optional>

namespace wrenfold::platform {

// Windows' locations as their applications describe them on the AT-SPI accessibility bus: the bus's address
// from `org.a11y.Bus` on the session bus, the application found by its process among the registry's, the
// window by its title (and, between windows of one title, by its extents), and the location as the text of
// the first text field of the window that holds an accepted path (pcmanfm's "Folder location bar", Thunar's
// location entry). Each call waits at most until its deadline, on the caller's thread; calls from several
// threads take turns.
class AtspiWindowLocations final : public WindowLocations {
public:
    AtspiWindowLocations(const QDBusConnection& sessionBus, SystemLog& log);
    ~AtspiWindowLocations() override;
    AtspiWindowLocations(const AtspiWindowLocations&) = delete;
    AtspiWindowLocations& operator=(const AtspiWindowLocations&) = delete;

    std::optional<std::string> locationOf(const LocatedWindow& window,
                                          const std::function<bool(std::string_view)>& accepts,
                                          TimeInterval deadline) override;

private:
    class Walk;
    // The accessibility bus, connected on first use and again after it went away.
    std::optional<QDBusConnection> accessibilityBus(const Walk& walk);

    std::mutex mutex_;
    QDBusConnection session_;
    std::optional<QDBusConnection> bus_;
    Logger logger_;
    bool saidUnreachable_ = false;
};

} // namespace wrenfold::platform

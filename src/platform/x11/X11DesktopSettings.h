#pragma once

#include "platform/DesktopSettings.h"
#include "platform/Lifetime.h"
#include "platform/x11/X11SessionEvents.h"

#include <xcb/xcb.h>

#include <expected>
#include <memory>
#include <optional>
#include <string>

namespace wrenfold::platform {

class Scheduler;
class SystemLog;

// The settings the XSETTINGS manager of the screen publishes, heard on the session's shared watching
// connection (X11SessionEvents), its reading thread reading them again. The manager's
// property is read at the start, again when it changes, and the manager is followed when another takes its
// place, goes, or comes later (a session whose settings daemon starts after the taskbar). A property the
// manager wrote wrong is refused as a whole, said once in the log, and the settings read before are kept.
class X11DesktopSettings final : public DesktopSettings {
public:
    static std::expected<std::unique_ptr<X11DesktopSettings>, std::string>
    open(const char* display, Scheduler& scheduler, SystemLog& log);
    ~X11DesktopSettings() override;

    const DesktopSettingValues& values() const override { return values_; }
    WorkspaceObservation
    observeChanges(std::function<void(const std::vector<std::string>&)> handler) override;

    // The manager's serial of the settings now held; nothing without a manager.
    std::optional<std::uint32_t> serial() const { return serial_; }

private:
    // What one reading of the manager gave: its settings, none (no manager), or a refusal.
    struct Reading;

    X11DesktopSettings(std::shared_ptr<x11::X11SessionEvents> session, Scheduler& scheduler, SystemLog& log);
    // While the connection is quiet: hears of the manager from now on, and applies what it holds.
    void setUp();
    // On the reading thread (or while it is quiet): follows the selection's owner now and reads its property.
    Reading read();
    // On the reading thread: reads again where `batch` says the manager or its settings changed, for the
    // main thread to apply.
    void handle(x11::X11SessionEvents::Batch batch);
    void apply(Reading reading);

    std::shared_ptr<x11::X11SessionEvents> session_;
    Scheduler& scheduler_;
    SystemLog& log_;
    xcb_atom_t selection_ = XCB_NONE;
    xcb_atom_t settingsAtom_ = XCB_NONE;
    xcb_atom_t manager_ = XCB_NONE;
    std::optional<std::uint8_t> selectionNotify_;
    // The manager's window, touched by the event thread only once it runs.
    xcb_window_t owner_ = XCB_NONE;
    DesktopSettingValues values_;
    std::optional<std::uint32_t> serial_;
    std::optional<std::string> lastRefusal_;
    DesktopSettingsObservers observers_;
    Lifetime lifetime_;
    // Last: removed first, before what its batches reach.
    x11::X11SessionEvents::Listening listening_;
};

} // namespace wrenfold::platform

#pragma once

#include "platform/DesktopAppearance.h"

#include <functional>
#include <memory>

typedef struct _GSettings GSettings;
typedef struct _GSettingsBackend GSettingsBackend;
typedef struct _GSettingsSchemaSource GSettingsSchemaSource;

namespace wrenfold::platform {

// The colour scheme as GSettings keeps it for GTK desktops: org.gnome.desktop.interface's color-scheme
// ("prefer-dark", "prefer-light"), else its gtk-theme's name, followed through the settings' change signal on
// the main thread's GLib context (Qt's event loop on this platform).
class GioDesktopAppearance final : public DesktopAppearance {
public:
    // None when `schemas` has no org.gnome.desktop.interface (GSettings aborts the process on an unknown
    // schema, so it is looked up first). `backend` null: the session's own.
    static std::unique_ptr<GioDesktopAppearance> open(GSettingsSchemaSource* schemas,
                                                      GSettingsBackend* backend);
    ~GioDesktopAppearance() override;
    GioDesktopAppearance(const GioDesktopAppearance&) = delete;
    GioDesktopAppearance& operator=(const GioDesktopAppearance&) = delete;

    DesktopColorScheme colorScheme() const override;
    void onChange(std::function<void()> changed) override { changed_ = std::move(changed); }

private:
    GioDesktopAppearance(GSettings* settings, bool hasColorScheme, bool hasTheme);
    void settingsChanged();

    GSettings* settings_;
    bool hasColorScheme_;
    bool hasTheme_;
    unsigned long handler_ = 0;
    DesktopColorScheme last_;
    std::function<void()> changed_;
};

} // namespace wrenfold::platform

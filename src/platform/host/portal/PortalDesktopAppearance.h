#pragma once

#include "platform/DesktopAppearance.h"

#include <QObject>

#include <functional>
#include <memory>

class QDBusConnection;
class QDBusVariant;

namespace wrenfold::platform {

// The desktop's colour scheme as the freedesktop settings portal tells it on the session bus
// (org.freedesktop.appearance color-scheme: 1 dark, 2 light, 0 no preference), read at start and followed
// through the portal's SettingChanged signal.
class PortalDesktopAppearance final : public QObject, public DesktopAppearance {
    Q_OBJECT
public:
    // None without a session bus or a portal that answers the setting.
    static std::unique_ptr<PortalDesktopAppearance> connect();
    // The same on `bus`.
    static std::unique_ptr<PortalDesktopAppearance> connect(QDBusConnection bus);

    DesktopColorScheme colorScheme() const override { return scheme_; }
    void onChange(std::function<void()> changed) override { changed_ = std::move(changed); }

    // The scheme of the portal's color-scheme value; no preference for anything else.
    static DesktopColorScheme schemeOfValue(const QVariant& value);

private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    explicit PortalDesktopAppearance(DesktopColorScheme scheme) : scheme_(scheme) {}

    DesktopColorScheme scheme_;
    std::function<void()> changed_;
};

} // namespace wrenfold::platform

#pragma once

#include "platform/DesktopAppearance.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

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
    // The portal's colour scheme on `bus`, waited for on the calling thread (any thread); none without a bus
    // or a portal that answers in time.
    static std::optional<DesktopColorScheme> read(QDBusConnection bus);
    // Follows the portal's changes on `bus` from `scheme`, its answer to `read`. On the main thread.
    static std::unique_ptr<PortalDesktopAppearance> follow(QDBusConnection bus, DesktopColorScheme scheme);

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

// The desktop's light or dark as the start asks it: the portal's colour scheme on `bus`, and what `other`
// opens (GSettings' appearance, say) while the portal answers; the portal is followed from its answer on.
struct DesktopAppearanceAnswers {
    std::unique_ptr<PortalDesktopAppearance> portal; // none without a portal that answered in time
    std::unique_ptr<DesktopAppearance> other;
};
DesktopAppearanceAnswers
askDesktopAppearance(QDBusConnection bus, const std::function<std::unique_ptr<DesktopAppearance>()>& other);

} // namespace wrenfold::platform

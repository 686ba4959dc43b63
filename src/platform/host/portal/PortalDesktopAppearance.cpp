#include "platform/host/portal/PortalDesktopAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDBusVariant>

namespace wrenfold::platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
// A portal that does not answer within this time is taken as absent; the start does not wait longer.
constexpr int kReadTimeoutMs = 500;

// The portal's Read wraps the value in one variant more than the value itself.
QVariant unwrapped(QVariant value) {
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

QDBusMessage readMessage() {
    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kGroup << kKey;
    return read;
}

std::optional<DesktopColorScheme> schemeOfAnswer(const QDBusMessage& answer) {
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return std::nullopt;
    return PortalDesktopAppearance::schemeOfValue(answer.arguments().front());
}

} // namespace

DesktopColorScheme PortalDesktopAppearance::schemeOfValue(const QVariant& value) {
    const QVariant plain = unwrapped(value);
    bool ok = false;
    const uint number = plain.toUInt(&ok);
    if (!ok)
        return DesktopColorScheme::noPreference;
    switch (number) {
    case 1:
        return DesktopColorScheme::dark;
    case 2:
        return DesktopColorScheme::light;
    default:
        return DesktopColorScheme::noPreference;
    }
}

std::unique_ptr<PortalDesktopAppearance> PortalDesktopAppearance::connect() {
    return connect(QDBusConnection::sessionBus());
}

std::unique_ptr<PortalDesktopAppearance> PortalDesktopAppearance::connect(QDBusConnection bus) {
    const auto scheme = read(bus);
    return scheme ? follow(std::move(bus), *scheme) : nullptr;
}

std::optional<DesktopColorScheme> PortalDesktopAppearance::read(QDBusConnection bus) {
    if (!bus.isConnected())
        return std::nullopt;
    return schemeOfAnswer(bus.call(readMessage(), QDBus::Block, kReadTimeoutMs));
}

std::unique_ptr<PortalDesktopAppearance> PortalDesktopAppearance::follow(QDBusConnection bus,
                                                                         DesktopColorScheme scheme) {
    std::unique_ptr<PortalDesktopAppearance> made(new PortalDesktopAppearance(scheme));
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), made.get(),
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    return made;
}

DesktopAppearanceAnswers
askDesktopAppearance(QDBusConnection bus, const std::function<std::unique_ptr<DesktopAppearance>()>& other) {
    // The question goes out first; the other opens while the portal answers.
    std::optional<QDBusPendingCall> pending;
    if (bus.isConnected())
        pending = bus.asyncCall(readMessage(), kReadTimeoutMs);
    DesktopAppearanceAnswers answers{nullptr, other ? other() : nullptr};
    if (pending) {
        pending->waitForFinished();
        if (const auto scheme = schemeOfAnswer(pending->reply()))
            answers.portal = PortalDesktopAppearance::follow(std::move(bus), *scheme);
    }
    return answers;
}

void PortalDesktopAppearance::settingChanged(const QString& group, const QString& key,
                                             const QDBusVariant& value) {
    if (group != kGroup || key != kKey)
        return;
    tellIfTurned(scheme_, schemeOfValue(value.variant()), changed_);
}

} // namespace wrenfold::platform

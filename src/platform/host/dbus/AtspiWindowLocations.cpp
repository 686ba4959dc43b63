#include "platform/host/dbus/AtspiWindowLocations.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

namespace wrenfold::platform {

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kConnectionName = QStringLiteral("wrenfold-accessibility-bus");

// AT-SPI's role numbers (AtspiRole) that matter here.
namespace atspiRole {
constexpr std::uint32_t dialog = 16;
constexpr std::uint32_t directoryPane = 17;
constexpr std::uint32_t frame = 23;
constexpr std::uint32_t layeredPane = 30;
constexpr std::uint32_t list = 31;
constexpr std::uint32_t menu = 33;
constexpr std::uint32_t menuBar = 34;
constexpr std::uint32_t table = 55;
constexpr std::uint32_t text = 61;
constexpr std::uint32_t tree = 64;
constexpr std::uint32_t treeTable = 65;
constexpr std::uint32_t window = 69;
constexpr std::uint32_t entry = 79;
} // namespace atspiRole

// A window's parts are searched this far, so a window of thousands of files never holds the search up.
constexpr std::size_t kMostPartsRead = 600;

struct Reference {
    QString service;
    QString path;
};

std::vector<Reference> referencesOf(const QVariant& value) {
    std::vector<Reference> found;
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return found;
    const auto argument = qvariant_cast<QDBusArgument>(value);
    if (argument.currentSignature() != QLatin1String("a(so)"))
        return found;
    argument.beginArray();
    while (!argument.atEnd()) {
        Reference reference;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> reference.service >> path;
        argument.endStructure();
        reference.path = path.path();
        found.push_back(std::move(reference));
    }
    argument.endArray();
    return found;
}

// Parts whose children are the window's contents (files, menus), never its location field.
bool holdsContents(std::uint32_t role) {
    using namespace atspiRole;
    for (const std::uint32_t contents :
         {directoryPane, layeredPane, list, menu, menuBar, table, tree, treeTable}) {
        if (role == contents)
            return true;
    }
    return false;
}

} // namespace

// One search, its deadline and its calls on the accessibility bus.
class AtspiWindowLocations::Walk {
public:
    explicit Walk(TimeInterval deadline)
        : until_(std::chrono::steady_clock::now() +
                 std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                     std::chrono::duration<double>(std::max(0.0, deadline)))) {}

    bool expired() const { return std::chrono::steady_clock::now() >= until_; }

    // The call's answer, or none on an error or once the deadline passed.
    std::optional<QList<QVariant>> call(const QDBusConnection& bus, const QString& service,
                                        const QString& path, const QString& interface, const QString& method,
                                        const QList<QVariant>& arguments = {}) const {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until_ - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage answer =
            bus.call(message, QDBus::Block, static_cast<int>(std::min<long long>(left.count(), 60'000)));
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
            return std::nullopt;
        return answer.arguments();
    }

    std::vector<Reference> children(const QDBusConnection& bus, const Reference& of) const {
        const auto answer = call(bus, of.service, of.path, kAccessible, QStringLiteral("GetChildren"));
        return answer ? referencesOf(answer->front()) : std::vector<Reference>{};
    }
    std::optional<std::uint32_t> role(const QDBusConnection& bus, const Reference& of) const {
        const auto answer = call(bus, of.service, of.path, kAccessible, QStringLiteral("GetRole"));
        bool ok = false;
        const uint value = answer ? answer->front().toUInt(&ok) : 0;
        return ok ? std::optional<std::uint32_t>(value) : std::nullopt;
    }
    std::optional<QString> name(const QDBusConnection& bus, const Reference& of) const {
        const auto answer = call(bus, of.service, of.path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("Get"), {kAccessible, QStringLiteral("Name")});
        if (!answer)
            return std::nullopt;
        return qvariant_cast<QDBusVariant>(answer->front()).variant().toString();
    }
    std::optional<QString> text(const QDBusConnection& bus, const Reference& of) const {
        const auto answer = call(bus, of.service, of.path, QStringLiteral("org.a11y.atspi.Text"),
                                 QStringLiteral("GetText"), {QVariant(qint32(0)), QVariant(qint32(-1))});
        return answer ? std::optional(answer->front().toString()) : std::nullopt;
    }
    // The part's frame on the screen.
    std::optional<Rect> extents(const QDBusConnection& bus, const Reference& of) const {
        const auto answer = call(bus, of.service, of.path, QStringLiteral("org.a11y.atspi.Component"),
                                 QStringLiteral("GetExtents"), {QVariant(quint32(0))});
        if (!answer || answer->front().userType() != qMetaTypeId<QDBusArgument>())
            return std::nullopt;
        const auto argument = qvariant_cast<QDBusArgument>(answer->front());
        if (argument.currentSignature() != QLatin1String("(iiii)"))
            return std::nullopt;
        qint32 x = 0, y = 0, width = 0, height = 0;
        argument.beginStructure();
        argument >> x >> y >> width >> height;
        argument.endStructure();
        return Rect(x, y, width, height);
    }
    std::optional<std::uint32_t> pidOf(const QDBusConnection& bus, const QString& service) const {
        const auto answer = call(
            bus, QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"), {service});
        bool ok = false;
        const uint value = answer ? answer->front().toUInt(&ok) : 0;
        return ok ? std::optional<std::uint32_t>(value) : std::nullopt;
    }

private:
    std::chrono::steady_clock::time_point until_;
};

AtspiWindowLocations::AtspiWindowLocations(const QDBusConnection& sessionBus, SystemLog& log)
    : session_(sessionBus), logger_(log, "atspi") {}

AtspiWindowLocations::~AtspiWindowLocations() {
    if (bus_)
        QDBusConnection::disconnectFromBus(kConnectionName);
}

std::optional<QDBusConnection> AtspiWindowLocations::accessibilityBus(const Walk& walk) {
    if (bus_ && bus_->isConnected())
        return bus_;
    if (bus_) {
        QDBusConnection::disconnectFromBus(kConnectionName);
        bus_.reset();
    }
    const auto unreachable = [&](const char* why) -> std::optional<QDBusConnection> {
        if (!std::exchange(saidUnreachable_, true))
            logger_.info("[atspi] no accessibility bus ({}); windows' folders come from their titles",
                         {pub(std::string(why))});
        return std::nullopt;
    };
    if (!session_.isConnected())
        return unreachable("no session bus");
    const auto address = walk.call(session_, QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                   QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    if (!address || address->front().toString().isEmpty())
        return unreachable("org.a11y.Bus does not answer");
    QDBusConnection bus = QDBusConnection::connectToBus(address->front().toString(), kConnectionName);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(kConnectionName);
        return unreachable("its address does not connect");
    }
    saidUnreachable_ = false;
    bus_ = bus;
    return bus_;
}

std::optional<std::string>
AtspiWindowLocations::locationOf(const LocatedWindow& window,
                                 const std::function<bool(std::string_view)>& accepts,
                                 TimeInterval deadline) {
    std::lock_guard lock(mutex_);
    const Walk walk(deadline);
    const auto bus = accessibilityBus(walk);
    if (!bus || window.title.empty())
        return std::nullopt;
    const QString title = QString::fromStdString(window.title);

    // The application of the window's process; then its top-level windows of that title.
    std::vector<Reference> windows;
    for (const auto& application : walk.children(*bus, {kRegistry, kRootPath})) {
        if (walk.pidOf(*bus, application.service) != static_cast<std::uint32_t>(window.pid))
            continue;
        for (const auto& topLevel : walk.children(*bus, application)) {
            const auto role = walk.role(*bus, topLevel);
            if ((role == atspiRole::frame || role == atspiRole::dialog || role == atspiRole::window) &&
                walk.name(*bus, topLevel) == title)
                windows.push_back(topLevel);
        }
    }
    if (windows.empty())
        return std::nullopt;
    // Several windows of one title: the one whose extents lie nearest the window's frame.
    if (windows.size() > 1) {
        double nearest = std::numeric_limits<double>::infinity();
        Reference chosen = windows.front();
        for (const auto& candidate : windows) {
            const auto extents = walk.extents(*bus, candidate);
            if (!extents)
                continue;
            const double distance = std::abs(extents->minX() - window.frame.minX()) +
                                    std::abs(extents->minY() - window.frame.minY()) +
                                    std::abs(extents->width() - window.frame.width()) +
                                    std::abs(extents->height() - window.frame.height());
            if (distance < nearest) {
                nearest = distance;
                chosen = candidate;
            }
        }
        windows = {chosen};
    }

    // Breadth first, so the toolbar's location field comes before anything deep in the window's contents.
    std::deque<Reference> pending{windows.front()};
    for (std::size_t read = 0; !pending.empty() && read < kMostPartsRead && !walk.expired(); ++read) {
        const Reference part = std::move(pending.front());
        pending.pop_front();
        const auto role = walk.role(*bus, part);
        if (!role)
            continue;
        if (*role == atspiRole::text || *role == atspiRole::entry) {
            auto shown = walk.text(*bus, part).value_or(QString()).trimmed();
            if (shown.startsWith(QLatin1String("file://")))
                shown = QUrl(shown).toLocalFile();
            if (!shown.isEmpty() && accepts(shown.toStdString()))
                return shown.toStdString();
            continue;
        }
        if (holdsContents(*role))
            continue;
        for (auto& child : walk.children(*bus, part))
            pending.push_back(std::move(child));
    }
    return std::nullopt;
}

} // namespace wrenfold::platform

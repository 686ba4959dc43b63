#include "platform/host/HostScreens.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace wrenfold::platform {
namespace {

Rect flipped(const QRect& r, double primaryHeight) {
    return Rect(r.x(), primaryHeight - (r.y() + r.height()), r.width(), r.height());
}

std::string firstNonEmpty(const QString& a, const QString& b) {
    return (a.isEmpty() ? b : a).toStdString();
}

} // namespace

std::vector<Screen> HostScreens::screens() const {
    std::vector<Screen> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return screens;
    const double primaryHeight = primary->geometry().y() + primary->geometry().height();
    auto all = QGuiApplication::screens();
    // The primary screen first, as the system lists its screens.
    all.removeOne(const_cast<QScreen*>(primary));
    all.prepend(const_cast<QScreen*>(primary));
    for (const QScreen* screen : all) {
        const std::string uuid = firstNonEmpty(screen->serialNumber(), screen->name());
        screens.push_back(Screen{
            .uuid = uuid.empty() ? std::nullopt : std::optional(uuid),
            .name = firstNonEmpty(screen->model(), screen->name()),
            .frame = flipped(screen->geometry(), primaryHeight),
            .visibleFrame = flipped(screen->availableGeometry(), primaryHeight),
        });
    }
    return screens;
}

std::optional<std::size_t> HostScreens::mainScreenIndex() const {
    if (!QGuiApplication::primaryScreen())
        return std::nullopt;
    return 0;
}

WorkspaceObservation HostScreens::observeChanges(std::function<void()> handler) {
    auto context = std::make_shared<QObject>();
    auto* app = qGuiApp;
    const auto shared = std::make_shared<std::function<void()>>(std::move(handler));
    const auto watch = [context, shared](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, context.get(), [shared] { (*shared)(); });
        QObject::connect(screen, &QScreen::availableGeometryChanged, context.get(),
                         [shared] { (*shared)(); });
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    QObject::connect(app, &QGuiApplication::screenAdded, context.get(), [watch, shared](QScreen* screen) {
        watch(screen);
        (*shared)();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, context.get(), [shared] { (*shared)(); });
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, context.get(), [shared] { (*shared)(); });
    // Dropping the context object disconnects every signal at once.
    return WorkspaceObservation([context]() mutable { context.reset(); });
}

} // namespace wrenfold::platform

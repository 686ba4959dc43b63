#include "platform/host/HostScreens.h"

#include "platform/Displays.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace wrenfold::platform {
namespace {

Rect flipped(const QRect& r, double primaryHeight) {
    return Rect(r.x(), primaryHeight - (r.y() + r.height()), r.width(), r.height());
}

std::vector<Screen> readScreens() {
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
        const DisplayFacts facts{screen->name().toStdString(), screen->serialNumber().toStdString(),
                                 screen->model().toStdString()};
        screens.push_back(Screen{
            .uuid = displayIdentity(facts),
            .name = displayShownName(facts),
            .frame = flipped(screen->geometry(), primaryHeight),
            .visibleFrame = flipped(screen->availableGeometry(), primaryHeight),
        });
    }
    return screens;
}

// Calls `changed` while `context` lives, after a screen was added, removed or moved, or the primary one
// changed.
void connectChanges(QObject& context, std::function<void()> changed) {
    const auto shared = std::make_shared<std::function<void()>>(std::move(changed));
    const auto watch = [&context, shared](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &context, [shared] { (*shared)(); });
        QObject::connect(screen, &QScreen::availableGeometryChanged, &context, [shared] { (*shared)(); });
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    auto* app = qGuiApp;
    QObject::connect(app, &QGuiApplication::screenAdded, &context, [watch, shared](QScreen* screen) {
        watch(screen);
        (*shared)();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, &context, [shared] { (*shared)(); });
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, &context, [shared] { (*shared)(); });
}

} // namespace

HostScreens::HostScreens() : context_(std::make_unique<QObject>()) {
    // Connected before any observer's, so an observer told of a change reads the new screens.
    connectChanges(*context_, [this] { kept_.reset(); });
}

HostScreens::~HostScreens() = default;

std::vector<Screen> HostScreens::screens() const {
    if (!kept_)
        kept_ = readScreens();
    return *kept_;
}

std::optional<std::size_t> HostScreens::mainScreenIndex() const {
    if (!QGuiApplication::primaryScreen())
        return std::nullopt;
    return 0;
}

WorkspaceObservation HostScreens::observeChanges(std::function<void()> handler) {
    auto context = std::make_shared<QObject>();
    connectChanges(*context, std::move(handler));
    // Dropping the context object disconnects every signal at once.
    return WorkspaceObservation([context]() mutable { context.reset(); });
}

} // namespace wrenfold::platform

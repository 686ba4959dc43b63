#include "platform/host/QtAppActivation.h"

#include <QGuiApplication>

namespace wrenfold::platform {

WorkspaceObservation QtAppActivation::observeDidBecomeActive(std::function<void()> handler) {
    auto* application = qGuiApp;
    if (!application)
        return {};
    const auto connection =
        QObject::connect(application, &QGuiApplication::applicationStateChanged, application,
                         [handler = std::move(handler)](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive)
                                 handler();
                         });
    return WorkspaceObservation([connection] { QObject::disconnect(connection); });
}

} // namespace wrenfold::platform

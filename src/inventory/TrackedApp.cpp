#include "inventory/TrackedApp.h"

#include "accessibility/AppWindowObserver.h"

namespace wrenfold {

TrackedApp::TrackedApp(AppEntry appEntry) : entry(std::move(appEntry)) {}
TrackedApp::TrackedApp(TrackedApp&&) noexcept = default;
TrackedApp& TrackedApp::operator=(TrackedApp&&) noexcept = default;

TrackedApp::~TrackedApp() = default;

bool TrackedApp::hasActiveObserver() const {
    return observer && observer->isStarted();
}

} // namespace wrenfold

#pragma once

#include <QObject>

#include <functional>

namespace wrenfold {

// Tells when any menu of the process starts and stops tracking (a QMenu is shown or hidden), as the
// orchestrator needs to keep the taskbar from hiding under an open menu. Installed on the application.
class MenuTrackingObserver final : public QObject {
public:
    MenuTrackingObserver(std::function<void()> began, std::function<void()> ended, QObject* parent = nullptr);
    ~MenuTrackingObserver() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> began_;
    std::function<void()> ended_;
};

} // namespace wrenfold

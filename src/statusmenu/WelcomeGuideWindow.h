#pragma once

#include "statusmenu/WelcomeGuideView.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace wrenfold {

// The welcome guide's window: titled and closable, 520 points wide, its guide in a vertical scroll view and
// as tall as the guide or the screen allows. Closing it by its close button counts as "Not Now"; quitting
// does not.
class WelcomeGuideWindow final : public QWidget {
public:
    WelcomeGuideWindow(const QString& title, std::function<void(WelcomeGuideSelection)> onApply,
                       std::function<void()> onDismiss, std::optional<double> visibleScreenHeight);

    WelcomeGuideView& guide() { return *guide_; }
    // Closes without reporting a dismissal (the caller already acted).
    void closeQuietly();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WelcomeGuideView* guide_;
    std::function<void()> onDismiss_;
    bool quiet_ = false;
};

} // namespace wrenfold

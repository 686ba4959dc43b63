#pragma once

#include "app/PermissionOnboardingContent.h"

#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace wrenfold {

class PermissionRecoveryCoordinator;

// The only window while the Accessibility permission is missing: it shows the coordinator's presentation,
// redraws when it changes, and forwards its buttons to the coordinator. It has no close button.
class PermissionOnboardingWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kContentWidth = 520;
    static constexpr int kInitialHeight = 260;
    static constexpr int kMinimumHeight = 200;
    static constexpr int kMaximumHeight = 820;
    static constexpr int kScreenMargin = 80;

    PermissionOnboardingWindow(PermissionRecoveryCoordinator& coordinator, int systemMajorVersion);

    // Resizes the window to its content within the screen's limits, keeping its centre where it was.
    void fitToContent();
    // The height the window's content gets for a content of `fittingHeight`, on a screen whose visible frame
    // is `visibleScreenHeight` high (none: no screen at all).
    static int contentHeight(double fittingHeight, std::optional<double> visibleScreenHeight);

    const PermissionOnboardingContent& content() const { return content_; }

private:
    void refresh();
    void press(PermissionOnboardingContent::Button button);

    PermissionRecoveryCoordinator& coordinator_;
    int systemMajorVersion_;
    PermissionOnboardingContent content_;
    QScrollArea* scrollArea_ = nullptr;
    QWidget* view_ = nullptr;
};

} // namespace wrenfold

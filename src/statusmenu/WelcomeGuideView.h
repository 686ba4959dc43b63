#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;
class QGraphicsOpacityEffect;

namespace wrenfold {

// What the welcome guide offers to do to the native Vuze; all three start on.
struct WelcomeGuideSelection {
    bool hidesVuze = true;
    bool usesScaleMinimizeEffect = true;
    bool minimizesIntoAppIcon = true;
    bool operator==(const WelcomeGuideSelection&) const = default;
    bool isEmpty() const { return !hidesVuze && !usesScaleMinimizeEffect && !minimizesIntoAppIcon; }
};

// The guide's content: the recommended Vuze settings as three toggles, "Not Now" and "Apply Recommended
// Settings" (disabled while nothing is chosen). 520 points wide.
class WelcomeGuideView final : public QWidget {
public:
    static constexpr int kWidth = 520;

    WelcomeGuideView(std::function<void(WelcomeGuideSelection)> onApply, std::function<void()> onDismiss,
                     QWidget* parent = nullptr);

    WelcomeGuideSelection selection() const { return selection_; }
    void setSelection(const WelcomeGuideSelection& selection);
    // The "Want the Vuze back?" paragraph: dimmed to 0.4 while the Vuze is not hidden.
    double backParagraphOpacity() const;
    QPushButton& applyButton() { return *applyButton_; }
    QPushButton& dismissButton() { return *dismissButton_; }

private:
    void refresh();

    std::function<void(WelcomeGuideSelection)> onApply_;
    std::function<void()> onDismiss_;
    WelcomeGuideSelection selection_;
    QCheckBox* hides_;
    QCheckBox* scale_;
    QCheckBox* intoIcon_;
    QGraphicsOpacityEffect* backOpacity_;
    QPushButton* applyButton_;
    QPushButton* dismissButton_;
};

// The welcome window's content height: the guide's fitting height capped by the screen's visible height less
// 80 points (820 without a screen), but at least 200; the scroll view takes up the rest.
int welcomeWindowContentHeight(int fittingHeight, std::optional<double> visibleScreenHeight);

} // namespace wrenfold

#pragma once

#include "feedback/DebugConsoleContent.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace wrenfold {

class AppRuntime;
class DebugRuntimeState;

// The developer's window over the runtime's live window list: counts, permission and observation state, and
// one card per strip item with its status, intent feedback and action buttons. It follows every change the
// runtime or its debug state publishes, and sends intents through the runtime.
class DebugConsoleWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 900;
    static constexpr int kHeight = 600;
    // The icon of an application at a pixel size, drawn for a light or a dark window.
    using IconProvider = std::function<QImage(const std::string& iconKey, int pixels, bool dark)>;

    DebugConsoleWindow(AppRuntime& runtime, DebugRuntimeState& debugState, IconProvider icons,
                       QWidget* parent = nullptr);

    const DebugConsoleContent& content() const { return content_; }
    // Where each card and its buttons were painted, for clicks (and tests).
    struct CardFrame {
        std::string itemID;
        QRectF card;
        std::vector<std::pair<UserIntentAction, QRectF>> buttons;
    };
    const std::vector<CardFrame>& cardFrames() const { return cardFrames_; }
    // Sends the action a click at `point` means: a button's action, else toggle on a card.
    void clickAt(QPointF point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void refresh();
    void perform(UserIntentAction action, const std::string& itemID);

    AppRuntime& runtime_;
    DebugRuntimeState& debugState_;
    IconProvider icons_;
    DebugConsoleContent content_;
    std::vector<CardFrame> cardFrames_;
    double scrollOffset_ = 0;
};

} // namespace wrenfold

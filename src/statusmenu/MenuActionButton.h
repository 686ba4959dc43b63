#pragma once

#include <QWidget>

#include <functional>

namespace wrenfold {

// The status menu's Apply button: a check mark and its title in the accent colour on a rounded tint that
// deepens on hover and press. A click counts only when released inside.
class MenuActionButton final : public QWidget {
public:
    static constexpr int kHeight = 25;

    explicit MenuActionButton(const QString& title, QWidget* parent = nullptr);

    QString title() const { return title_; }
    bool isHovering() const { return isHovering_; }
    bool isPressed() const { return isPressed_; }
    // Title, check mark and padding.
    QSize sizeHint() const override;
    // The tint's alpha now: 0.42 pressed, 0.30 hovered, 0.16 otherwise.
    double fillAlpha() const;
    void resetInteraction();

    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setHovering(bool value);
    void setPressed(bool value);

    QString title_;
    bool isHovering_ = false;
    bool isPressed_ = false;
};

} // namespace wrenfold

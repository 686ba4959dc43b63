#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace wrenfold {

// A group of settings rows on a rounded card (radius 12, the text colour at 4 %), rows 14 points in from its
// sides and parted by faint dividers: the settings window's grouped form.
class SettingsFormCard final : public QWidget {
public:
    explicit SettingsFormCard(QWidget* parent = nullptr);

    // A row of a title, at least 12 points of space and a control; 11 points above and below.
    QWidget* addRow(const QString& title, QWidget* control);
    // The same with a leading part of its own (a title with a help button).
    QWidget* addRow(QWidget* leading, QWidget* control);
    // A row holding `content` alone.
    void addWidgetRow(QWidget* content);

    // A title taking the width, then a switch.
    static QWidget* makeSwitchRow(const QString& title, QWidget* toggle);
    // The shared text styles.
    static QLabel* makeLabel(const QString& text, double points, bool secondary, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addDividerIfNeeded();

    QVBoxLayout* layout_;
};

} // namespace wrenfold

#include "platform/ui/OffscreenRenderer.h"
#include "statusmenu/EndpointDotView.h"
#include "statusmenu/MenuActionButton.h"
#include "statusmenu/MenuTrackingSlider.h"
#include "statusmenu/NativeVuzeApplyRowView.h"
#include "statusmenu/PreferenceSliderMenuItemView.h"
#include "statusmenu/TaskbarSizeMenuItemView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace wrenfold {
namespace {

TEST(PreferenceSliderMenuItemViewTest, ADelayShowsItsStepTextDotsAndAccessibilityLabel) {
    PreferenceSliderMenuItemView row(QStringLiteral("Vuze"));
    struct Case {
        double delay;
        int step;
        std::string text;
        bool labelShown;
    };
    const std::vector<Case> cases{
        {0.04, 1, "0.1s", true},          {3.5, 30, "3.0s", true},
        {-0.5, 1, "0.1s", true},          {998.9, 30, "3.0s", true},
        {-1, 0, "Always Visible", false}, {999, 31, "Never Wake", false},
        {0.2, 2, "0.2s", true},           {std::nan(""), 0, "Always Visible", false},
    };
    for (const auto& c : cases) {
        row.setDelay(c.delay);
        EXPECT_EQ(row.slider().value(), c.step) << c.delay;
        EXPECT_EQ(row.displayString().toStdString(), c.text) << c.delay;
        EXPECT_EQ(row.delayLabel().isVisibleTo(&row), c.labelShown) << c.delay;
        EXPECT_EQ(row.leftEndpointDot().isOn(), c.step == 0) << c.delay;
        EXPECT_EQ(row.rightEndpointDot().isOn(), c.step == 31) << c.delay;
    }
    row.setDelay(0.2);
    EXPECT_EQ(row.delay(), 0.2);
    row.setDelay(0.5);
    EXPECT_EQ(row.accessibleName().toStdString(), "Vuze，0.5s");
    // At the reached end the label takes the accent colour.
    row.setDelay(-1);
    EXPECT_EQ(row.leftEndpointLabel().palette().color(QPalette::WindowText).rgb(),
              row.palette().color(QPalette::Highlight).rgb());
    EXPECT_NE(row.rightEndpointLabel().palette().color(QPalette::WindowText).rgb(),
              row.palette().color(QPalette::Highlight).rgb());
}

TEST(PreferenceSliderMenuItemViewTest, PartsSitWhereTheMenuRowPutsThemAndUserStepsAreReported) {
    PreferenceSliderMenuItemView row(QStringLiteral("Vuze"));
    EXPECT_EQ(row.size(), QSize(300, 58));
    // 300 wide: the slider spans 190 points from x 62, 10 points above the bottom.
    EXPECT_EQ(row.slider().geometry(), QRect(62, 28, 190, 20));
    EXPECT_EQ(row.leftEndpointLabel().geometry(), QRect(28, 16, 34, 14));
    EXPECT_EQ(row.rightEndpointDot().geometry(), QRect(264, 34, 8, 8));
    EXPECT_EQ(row.rightEndpointLabel().geometry(), QRect(252, 16, 34, 14));
    // A wider menu widens the row.
    row.show();
    row.resize(400, 58);
    EXPECT_EQ(row.slider().width(), 290);

    std::vector<int> steps;
    row.onStepChange = [&](int step) { steps.push_back(step); };
    row.setDelay(1.0);
    EXPECT_TRUE(steps.empty());
    row.slider().setValue(14);
    EXPECT_EQ(steps, std::vector<int>{14});
    EXPECT_EQ(row.displayString().toStdString(), "1.4s");
}

TEST(TaskbarSizeMenuItemViewTest, HeightsAreWholeClampedAndNeverNotANumber) {
    for (const auto& [value, height] : std::vector<std::pair<double, int>>{
             {53.5, 54}, {32.4, 32}, {std::nan(""), 54}, {INFINITY, 54}, {500, 120}, {-3, 32}})
        EXPECT_EQ(TaskbarSizeMenuItemView::heightForValue(value), height) << value;
    TaskbarSizeMenuItemView row(QStringLiteral("Taskbar Size"));
    std::vector<int> reported;
    row.onHeightChange = [&](int height) { reported.push_back(height); };
    row.setHeight(std::nan(""));
    EXPECT_EQ(row.slider().value(), 54);
    EXPECT_EQ(row.slider().displayString().toStdString(), "54");
    EXPECT_TRUE(reported.empty());
    row.slider().setValue(80);
    EXPECT_EQ(reported, std::vector<int>{80});
    EXPECT_EQ(row.slider().displayString().toStdString(), "80");
    // Labels at least 34 wide from x 28; the slider between them.
    const int labelWidth = row.smallLabel().width();
    EXPECT_GE(labelWidth, 34);
    EXPECT_EQ(row.slider().geometry(), QRect(28 + labelWidth, 6, 300 - 42 - 2 * labelWidth, 20));
}

// The rows' grey labels ("Small", "Large", a delay's value) are the text colour of the look they sit in at
// 55 %: made in the light look, they turn light when the look turns dark, and back.
TEST(StatusMenuRowsLookTest, GreyLabelsFollowTheLookTheyAreShownIn) {
    const QPalette saved = QApplication::palette();
    TaskbarSizeMenuItemView size(QStringLiteral("Taskbar Size"));
    PreferenceSliderMenuItemView delay(QStringLiteral("Vuze"));
    delay.setDelay(1.0);
    auto* value = delay.findChildren<QLabel*>().front(); // the delay's value, the first label made
    ASSERT_FALSE(value->text().isEmpty());
    const auto lightness = [](const QLabel& label) {
        return label.palette().color(QPalette::WindowText).lightness();
    };
    for (const bool dark : {true, false, true}) {
        QPalette look = saved;
        look.setColor(QPalette::Window, dark ? QColor(40, 40, 40) : QColor(236, 236, 236));
        look.setColor(QPalette::WindowText, dark ? QColor(Qt::white) : QColor(Qt::black));
        QApplication::setPalette(look);
        QCoreApplication::processEvents(); // the change reaches the widgets through posted events
        for (const QLabel* label : {&size.smallLabel(), value}) {
            if (dark)
                EXPECT_GT(lightness(*label), 200) << label->text().toStdString();
            else
                EXPECT_LT(lightness(*label), 60) << label->text().toStdString();
        }
    }
    QApplication::setPalette(saved);
    QCoreApplication::processEvents();
}

void sendMouse(QWidget& widget, QEvent::Type type, QPointF position) {
    QMouseEvent event(type, position, widget.mapToGlobal(position), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

TEST(NativeVuzeApplyRowViewTest, TheButtonSitsRightAndClicksOnlyWhenReleasedInside) {
    NativeVuzeApplyRowView row;
    auto& button = row.applyButton();
    const int buttonWidth = button.sizeHint().width();
    EXPECT_EQ(button.geometry(), QRect(300 - 14 - buttonWidth, 9, buttonWidth, 25));
    EXPECT_EQ(row.hintLabel().geometry(), QRect(28, 14, 300 - 14 - buttonWidth - 36, 14));

    int applies = 0;
    row.onApply = [&] { ++applies; };
    EXPECT_DOUBLE_EQ(button.fillAlpha(), 0.16);
    sendMouse(button, QEvent::MouseButtonPress, {5, 5});
    EXPECT_DOUBLE_EQ(button.fillAlpha(), 0.42);
    sendMouse(button, QEvent::MouseMove, {-20, 5});
    EXPECT_FALSE(button.isPressed());
    sendMouse(button, QEvent::MouseButtonRelease, {-20, 5});
    EXPECT_EQ(applies, 0);
    sendMouse(button, QEvent::MouseButtonPress, {5, 5});
    sendMouse(button, QEvent::MouseMove, {-20, 5});
    sendMouse(button, QEvent::MouseMove, {6, 6});
    sendMouse(button, QEvent::MouseButtonRelease, {6, 6});
    EXPECT_EQ(applies, 1);
    EXPECT_TRUE(button.isHovering());
    EXPECT_DOUBLE_EQ(button.fillAlpha(), 0.30);
}

// The three kinds of row together, to $WRENFOLD_RENDER_DIR when set.
TEST(StatusMenuRowsRenderTest, RowsDrawTheirParts) {
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* delay = new PreferenceSliderMenuItemView(QStringLiteral("Vuze"));
    delay->setDelay(-1);
    auto* size = new TaskbarSizeMenuItemView(QStringLiteral("Size"));
    size->setHeight(70);
    auto* apply = new NativeVuzeApplyRowView;
    for (QWidget* row :
         {static_cast<QWidget*>(delay), static_cast<QWidget*>(size), static_cast<QWidget*>(apply)})
        layout->addWidget(row);
    column.resize(300, 58 + 32 + 42);
    column.show();
    const QImage image = platform::ui::OffscreenRenderer::render(column);
    EXPECT_EQ(image.size(), QSize(300, 132));
    // The left dot is filled with the accent colour.
    const QColor dot = image.pixelColor(delay->leftEndpointDot().geometry().center());
    EXPECT_EQ(dot.rgb(), column.palette().color(QPalette::Highlight).rgb());
    if (const char* directory = std::getenv("WRENFOLD_RENDER_DIR")) {
        const QString path = QString::fromUtf8(directory) + QStringLiteral("/status-menu-rows.png");
        EXPECT_TRUE(platform::ui::OffscreenRenderer::writePng(image, path).has_value());
    }
}

} // namespace
} // namespace wrenfold

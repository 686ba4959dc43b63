#include "statusmenu/StatusMenuView.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace wrenfold {
namespace {

// How many of the icon's pixels, drawn on `background`, stand out from it clearly.
int pixelsStandingOut(const QIcon& icon, QColor background) {
    QImage image(22, 22, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    painter.end();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += std::abs(qGray(image.pixel(x, y)) - qGray(background.rgb())) > 120;
    return count;
}

TEST(StatusItemIcon, ShowsOnLightAndDarkTrays) {
    for (const bool update : {false, true}) {
        const QIcon icon = statusItemIcon(update);
        for (const QColor background :
             {QColor(Qt::white), QColor(Qt::black), QColor(40, 40, 40), QColor(230, 230, 230)})
            EXPECT_GT(pixelsStandingOut(icon, background), 40) << background.name().toStdString() << update;
    }
}

} // namespace
} // namespace wrenfold

// The toolkit's own cost at rest, for bench/x11_taskbars.py: a Qt widgets program with one dock panel along
// the bottom of the screen and the taskbar's repeating timers at rest (the frontmost poll, window lift's idle
// scan, the periodic pass, the permission watchdog and the full-screen re-check) scheduled as the taskbar
// schedules them, each doing nothing. What the taskbar spends at rest beyond this program is its own work.

#include "platform/host/QtScheduler.h"
#include "platform/host/X11PanelWindowRoles.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace {

class Panel final : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(32, 32, 38));
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    auto roles = wrenfold::platform::X11PanelWindowRoles::forApplication();
    if (!roles) {
        std::fputs("wrenfold_qt_floor needs an X server\n", stderr);
        return 1;
    }
    constexpr int kHeight = 64;
    const auto screen = QApplication::primaryScreen()->geometry();
    const QRect band(screen.x(), screen.bottom() + 1 - kHeight, screen.width(), kHeight);
    Panel panel;
    panel.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    panel.setGeometry(band);
    const auto window = static_cast<wrenfold::platform::WindowNumber>(panel.winId());
    roles->assign(window, wrenfold::platform::PanelWindowRole::dock);
    roles->reserveBottomBand(window,
                             wrenfold::platform::Rect(band.x(), band.y(), band.width(), band.height()));
    panel.show();

    wrenfold::platform::QtScheduler scheduler;
    std::vector<wrenfold::platform::TimerHandle> timers;
    for (const double interval : {0.5, 1.0, 5.0, 5.0, 5.0})
        timers.push_back(scheduler.every(interval, [] {}));
    return QApplication::exec();
}

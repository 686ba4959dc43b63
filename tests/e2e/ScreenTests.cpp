#include "WrenfoldProcess.h"
#include "support/XvfbOpenboxSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The demo desktop's primary display, which the X server's screen matches.
constexpr int kScreenWidth = 1512;
constexpr int kScreenHeight = 982;
// The taskbar's standard height and its gap above the bottom edge.
constexpr int kBand = 54;
constexpr int kBottomGap = 8;

// How the display is run: with or without a compositing manager, and with or without a window manager that
// takes the panels into frames of its own (openbox gives a translucent window a translucent frame, whose
// other parts are opaque).
struct ScreenSetup {
    bool composited;
    bool managed;
    const char* name;
};

void PrintTo(const ScreenSetup& setup, std::ostream* out) {
    *out << setup.name;
}

// An X server of its own for the test, on a free display. With a compositing manager the panels' transparent
// margins show what lies below them; without one they must be cut away, so the empty screen is white there
// and black margins would show.
struct VirtualScreen {
    explicit VirtualScreen(ScreenSetup shown) : kind(shown) {}

    ScreenSetup kind;
    QProcess server;
    std::unique_ptr<wrenfold::testing::XvfbOpenboxSession> session;
    QProcess compositor;
    QString display;

    bool start() {
        if (!(kind.managed ? startManaged() : startBare()))
            return false;
        return !kind.composited || startCompositor();
    }
    // Xvfb picks a free display itself and writes its number once it takes clients: two tests starting at
    // once (this suite's runs do) never race for the same one.
    bool startBare() {
        QStringList arguments{QStringLiteral("-displayfd"),
                              QStringLiteral("1"),
                              QStringLiteral("-screen"),
                              QStringLiteral("0"),
                              QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight),
                              QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")};
        if (!kind.composited)
            arguments << QStringLiteral("-wr");
        server.start(QStringLiteral("Xvfb"), arguments);
        if (!server.waitForStarted(10000))
            return false;
        QByteArray number;
        QElapsedTimer waited;
        waited.start();
        while (!number.contains('\n') && waited.elapsed() < 10000 && server.state() == QProcess::Running) {
            server.waitForReadyRead(100);
            number += server.readAllStandardOutput();
        }
        if (!number.contains('\n')) {
            server.kill();
            server.waitForFinished();
            return false;
        }
        display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        return true;
    }
    // With openbox managing the screen; the root is made white, as Xvfb's "-wr" would.
    bool startManaged() {
        session = std::make_unique<wrenfold::testing::XvfbOpenboxSession>(
            std::vector<std::string>{std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight)});
        if (!session->ready())
            return false;
        display = session->display();
        xcb_connection_t* connection = session->connection();
        const std::uint32_t white = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->white_pixel;
        xcb_change_window_attributes(connection, session->root(), XCB_CW_BACK_PIXEL, &white);
        xcb_clear_area(connection, 0, session->root(), 0, 0, 0, 0);
        xcb_flush(connection);
        return true;
    }
    // A compositor that starts while the server is still settling can quit at once, so it is started again
    // until it stays.
    bool startCompositor() {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        compositor.setProcessEnvironment(env);
        // It reports every window it cannot handle; an unread pipe would fill and stop it.
        compositor.setStandardOutputFile(QProcess::nullDevice());
        compositor.setStandardErrorFile(QProcess::nullDevice());
        for (int attempt = 0; attempt < 20; ++attempt) {
            compositor.start(QStringLiteral("xcompmgr"), {});
            if (!compositor.waitForStarted(10000))
                return false;
            if (!compositor.waitForFinished(500))
                return true;
        }
        return false;
    }
    ~VirtualScreen() {
        for (QProcess* process : {&compositor, &server}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            process->waitForFinished(5000);
        }
    }
};

// Drawn by the taskbar: clearly different from the empty screen's colour (the middle of its top row).
bool lit(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    const QRgb empty = image.pixel(image.width() / 2, 0);
    return std::abs(qRed(pixel) - qRed(empty)) + std::abs(qGreen(pixel) - qGreen(empty)) +
               std::abs(qBlue(pixel) - qBlue(empty)) >
           60;
}

// The first and last lit pixel of a row.
std::optional<std::pair<int, int>> litSpan(const QImage& image, int y) {
    std::optional<std::pair<int, int>> span;
    for (int x = 0; x < image.width(); ++x) {
        if (!lit(image, x, y))
            continue;
        if (!span)
            span = std::pair{x, x};
        span->second = x;
    }
    return span;
}

// The first pixel lit in the rows from `top` down that lies outside `drawn`, where the strip and capsule
// stand; none when the margins around them show only the empty screen.
std::optional<QPoint> strayPixel(const QImage& image, int top, const QRect& drawn) {
    for (int y = top; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!drawn.contains(x, y) && lit(image, x, y))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

struct Screen : ::testing::TestWithParam<ScreenSetup> {};

TEST_P(Screen, TheStripBandAndCapsuleSitAtTheBottomOfTheDisplay) {
    VirtualScreen screen{GetParam()};
    ASSERT_TRUE(screen.start()) << "Xvfb, openbox or xcompmgr could not start";
    wrenfold::testing::WrenfoldProcess app;
    // The X client libraries keep allocations until exit that are not the program's.
    ASSERT_TRUE(app.start({QStringLiteral("--demo")},
                          {{QStringLiteral("DISPLAY"), screen.display},
                           {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                           {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}}));

    // Grab until the strip has come up and settled in its place: the band's middle row lit, centred.
    const QString shot = QString::fromStdString((app.home.path() / "screen.png").string());
    const int bandTop = kScreenHeight - kBottomGap - kBand;
    const int bandMiddle = bandTop + kBand / 2;
    QImage image;
    std::optional<std::pair<int, int>> span;
    std::optional<std::pair<int, int>> previous;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        QProcess grab;
        grab.setProcessEnvironment(app.process.processEnvironment());
        grab.start(QStringLiteral(WRENFOLD_SCREEN_GRAB), {shot});
        if (grab.waitForFinished(30000) && grab.exitCode() == 0 && image.load(shot)) {
            span = litSpan(image, bandMiddle);
            // Settled: the same centred span in two grabs running, not a frame caught mid-move.
            if (span && span == previous && span->second - span->first > 200 &&
                std::abs((span->first + span->second) / 2 - kScreenWidth / 2) <= 2)
                break;
            previous = span;
        }
        app.drain();
        QThread::msleep(250);
    }
    // The window manager took the strip into a frame of its own: the margins are seen through that frame.
    if (screen.session) {
        const auto strips = screen.session->windowsNamed("Wrenfold strip");
        ASSERT_FALSE(strips.empty());
        EXPECT_NE(screen.session->frameOf(strips.front()), strips.front());
    }
    app.signal(SIGTERM);
    app.finish();
    ASSERT_TRUE(span.has_value()) << "nothing drawn on the band's middle row";
    ASSERT_EQ(image.size(), QSize(kScreenWidth, kScreenHeight));

    // The strip and the capsule are centred together; the capsule is the band's height, square, at the right.
    EXPECT_NEAR((span->first + span->second) / 2.0, kScreenWidth / 2.0, 2)
        << span->first << ".." << span->second;
    const int capsuleLeft = span->second + 1 - kBand;
    EXPECT_TRUE(lit(image, capsuleLeft - 12, bandMiddle));
    // The band is 54 pt high, 8 pt above the bottom edge.
    const int x = (span->first + capsuleLeft) / 2;
    EXPECT_TRUE(lit(image, x, bandTop + 2));
    EXPECT_TRUE(lit(image, x, bandTop + kBand - 3));
    // Around the band, where the panels' windows reach beyond it, and in the 8 pt gap between strip and
    // capsule, the desktop shows through: nothing of the taskbar is drawn there.
    const QRect band(span->first, bandTop, span->second + 1 - span->first, kBand);
    const auto stray = strayPixel(image, bandTop - 40, band);
    EXPECT_FALSE(stray.has_value()) << "drawn outside the band at " << stray->x() << "," << stray->y();
    for (int gapX = capsuleLeft - 6; gapX < capsuleLeft - 2; ++gapX) {
        for (int y = bandTop; y < bandTop + kBand; ++y)
            ASSERT_FALSE(lit(image, gapX, y)) << "the gap between strip and capsule at " << gapX << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutACompositorOrWindowManager, Screen,
                         ::testing::Values(ScreenSetup{true, false, "Composited"},
                                           ScreenSetup{false, false, "NotComposited"},
                                           ScreenSetup{true, true, "CompositedUnderOpenbox"},
                                           ScreenSetup{false, true, "NotCompositedUnderOpenbox"}),
                         [](const ::testing::TestParamInfo<ScreenSetup>& param) { return param.param.name; });

} // namespace

#include "WrenfoldProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The demo desktop's primary display, which the X server's screen matches.
constexpr int kScreenWidth = 1512;
constexpr int kScreenHeight = 982;
// The taskbar's standard height and its gap above the bottom edge.
constexpr int kBand = 54;
constexpr int kBottomGap = 8;

// An X server of its own for the test, on the first free display from :140. With a compositing manager the
// panels' transparent margins show what lies below them; without one they must be cut away, so the empty
// screen is white there and black margins would show.
struct VirtualScreen {
    bool composited = true;
    QProcess server;
    QProcess compositor;
    QString display;

    bool start() {
        // Xvfb picks a free display itself and writes its number once it takes clients: two tests starting at
        // once (this suite's two runs do) never race for the same one.
        QStringList arguments{QStringLiteral("-displayfd"),
                              QStringLiteral("1"),
                              QStringLiteral("-screen"),
                              QStringLiteral("0"),
                              QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight),
                              QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")};
        if (!composited)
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
        return !composited || startCompositor();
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

struct Screen : ::testing::TestWithParam<bool> {};

TEST_P(Screen, TheStripBandAndCapsuleSitAtTheBottomOfTheDisplay) {
    VirtualScreen screen;
    screen.composited = GetParam();
    ASSERT_TRUE(screen.start()) << "Xvfb could not start";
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
    app.signal(SIGTERM);
    app.finish();
    ASSERT_TRUE(span.has_value()) << "nothing drawn on the band's middle row";
    ASSERT_EQ(image.size(), QSize(kScreenWidth, kScreenHeight));

    // The strip and the capsule are centred together; the capsule is the band's height, square, at the right.
    EXPECT_NEAR((span->first + span->second) / 2.0, kScreenWidth / 2.0, 2)
        << span->first << ".." << span->second;
    const int capsuleLeft = span->second + 1 - kBand;
    EXPECT_FALSE(lit(image, capsuleLeft - 4, bandMiddle)) << "the 8 pt gap between strip and capsule";
    EXPECT_TRUE(lit(image, capsuleLeft - 12, bandMiddle));
    // The band is 54 pt high, 8 pt above the bottom edge; nothing of the taskbar is drawn above it.
    const int x = (span->first + capsuleLeft) / 2;
    EXPECT_TRUE(lit(image, x, bandTop + 2));
    EXPECT_TRUE(lit(image, x, bandTop + kBand - 3));
    EXPECT_FALSE(lit(image, x, bandTop - 12));
    EXPECT_FALSE(litSpan(image, bandTop - 30).has_value());
    EXPECT_FALSE(lit(image, x, kScreenHeight - 2));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutACompositor, Screen, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Composited" : "NotComposited";
                         });

} // namespace

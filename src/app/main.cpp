#include "app/Application.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QThreadPool>

#include "platform/host/HostAllocatorPages.h"
#include "platform/x11/X11Seed.h"

#include <cstddef>
#include <cstdio>
#include <string_view>

#ifdef WRENFOLD_JEMALLOC
// Freed pages stay with the allocator: the inventory's 5 s pass and 0.5 s frontmost poll rebuild their
// window lists in about the same memory, so pages given back in between fault in again on every pass (on
// 5,000 windows at rest: 3.4 % of a core kept, 9.5 % with a 10 s decay purged on a background thread). What
// a burst of work freed goes back once instead, when the window list has been quiet for 20 s
// (`FreePageRelease`, through the platform's `AllocatorPages`): the passes then fault in their own working
// set once and keep it. One automatic arena rather than jemalloc's 32 (four per core) for the main thread
// and the few others (the X11 reader, Qt's), while the queue workers, which make and drop those
// whole-window-list captures, all use one arena of their own (`AllocatorPages::useWorkerArena`, made at run
// time): a thread otherwise gets the least used automatic arena, and each arena keeps its own share of the
// captures' free pages (on 5,000 windows: peak 227 MiB with 32 arenas, 174 with four; the workers' arena,
// measured together with a smaller simulated scenario, 168 to 154 MiB). Each arena also holds metadata and
// partly used pages of its own, which a small desktop's few threads do not fill: two rather than four took
// about 0.6 MiB off the demo desktop's resident figure, and one automatic arena beside the workers' takes
// about 0.5 MiB more off an X11 desktop of 50 windows, the CPU of a change on 1,000 windows unchanged. One
// arena for all threads, workers included, made the X11 reader, queue and main threads contend for it,
// doubling the CPU of each window change. The threads' own caches of freed objects stay on (without them the
// 5,000-window desktop's peak grew from 147 to 155 MiB, and the tracker took twice the time over a change on
// 1,000), but each keeps at most 32 objects of a small size class and 4 of a large one instead of up to 200
// and 20: some twenty threads each kept their own, about 2.6 MB on the demo desktop, and the smaller caches
// take about 1 MiB more off its figure with no CPU at rest the 5,000-window desktop shows (bench/README.md).
// A queue worker hands its cache back whenever its queue runs dry (`ThreadDispatchQueues`), so the workers
// that mostly wait hold none. Only the threads that allocate on every change, and the start's readers, have
// such a cache (`HostAllocatorPages::useThreadCache`): the toolkit's and GLib's threads, which allocate now
// and then, each filled one of 30 to 140 KB and kept it while they waited. Objects above 4 KB are not cached
// per thread at all: a thread's few slots for each of the classes from 4 to 32 KB (icons, label images,
// lists) held up to half a megabyte for the rare allocation of that size, which the arena serves at about the
// same cost.
extern "C" {
const char* malloc_conf = "narenas:1,dirty_decay_ms:-1,muzzy_decay_ms:-1,tcache:false,"
                          "tcache_nslots_small_max:32,tcache_nslots_large:4,tcache_max:4096";
}
#endif

namespace {
constexpr const char* kNeedsX11 =
    "wrenfold: needs an X11 session with a window manager that follows EWMH (%s); "
    "--demo runs the simulated demo\n";

// Whether the command line asks for a simulated desktop (or only for help), read before the
// toolkit starts.
bool runsWithoutX11Session(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--demo" || argument.starts_with("--scenario") || argument == "-h" ||
            argument == "--help")
            return true;
    }
    return false;
}
} // namespace

int main(int argc, char** argv) {
    wrenfold::platform::HostAllocatorPages::useThreadCache();
    // The version needs no display.
    for (int i = 1; i < argc; ++i) {
        if (const std::string_view argument = argv[i]; argument == "--version" || argument == "-v") {
            std::printf("Wrenfold %s\n", WRENFOLD_VERSION);
            return 0;
        }
    }
    wrenfold::Application::holdQuitSignals();
    // The toolkit aborts without a display, so the X11 session's absence is told first, in one line. The
    // connection that finds the display begins the desktop's first reading, on a thread of its own, so the
    // X server answers it while the toolkit loads and starts rather than after.
    std::unique_ptr<wrenfold::platform::x11::X11Seed> seed;
    if (!runsWithoutX11Session(argc, argv)) {
        auto begun = wrenfold::platform::x11::X11Seed::begin(nullptr);
        if (!begun) {
            std::fprintf(stderr, kNeedsX11, begun.error().c_str());
            return 1;
        }
        seed = std::move(*begun);
    }
    QApplication qtApp(argc, argv);
    // The toolkit's connection is made: the windows' own reads go ahead where they are few, and the first
    // strip shows them. A desktop of many windows has the panels mapped first (the application then lets the
    // reads go on): its thousands of requests would otherwise be the X server's work before the panels'.
    constexpr std::size_t kWindowsReadBeforeThePanels = 100;
    if (seed)
        seed->proceedIfFew(kWindowsReadBeforeThePanels);
    QApplication::setApplicationName(QStringLiteral("Wrenfold"));
    QApplication::setOrganizationDomain(QStringLiteral("ostrel.com"));
    QApplication::setApplicationVersion(QStringLiteral(WRENFOLD_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    // The raster engine splits a large fill over Qt's shared thread pool, which would grow to one thread per
    // core, each keeping its stack and its allocator cache once its work is done (about 0.8 MiB over the six
    // that the demo desktop's panels woke on 8 cores). Two threads keep a fill parallel; nothing of ours uses
    // the pool.
    QThreadPool::globalInstance()->setMaxThreadCount(2);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A desktop taskbar for an X11 session, or for a simulated desktop."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption demoOption(QStringLiteral("demo"),
                                        QStringLiteral("Runs on the built-in simulated demo desktop."));
    const QCommandLineOption scenarioOption(
        QStringLiteral("scenario"), QStringLiteral("Runs on the simulated desktop described by <file>."),
        QStringLiteral("file"));
    // The developer's view of the runtime: nothing in the taskbar's own menus leads to it.
    const QCommandLineOption debugConsoleOption(QStringLiteral("debug-console"),
                                                QStringLiteral("Opens the debug console once started."));
    parser.addOption(demoOption);
    parser.addOption(scenarioOption);
    parser.addOption(debugConsoleOption);
    parser.process(qtApp);

    wrenfold::Application app;
    // Before any start-up work; signals held since the first line of `main` arrive now.
    app.installSignalHandlers();
    const QString scenarioFile = parser.value(scenarioOption);
    if (!parser.isSet(demoOption) && !parser.isSet(scenarioOption)) {
        if (auto started = app.startX11Desktop(std::move(seed)); !started) {
            std::fprintf(stderr, kNeedsX11, started.error().c_str());
            return 1;
        }
        if (parser.isSet(debugConsoleOption))
            app.showDebugConsole();
        return app.run();
    }
    if (auto started = app.startDesktop(scenarioFile); !started) {
        const QString which = scenarioFile.isEmpty() ? QStringLiteral("the built-in demo scenario")
                                                     : QStringLiteral("the scenario ") + scenarioFile;
        std::fprintf(stderr, "wrenfold: cannot use %s: %s\n", which.toLocal8Bit().constData(),
                     started.error().c_str());
        return 1;
    }
    if (parser.isSet(debugConsoleOption))
        app.showDebugConsole();
    return app.run();
}

// What every test process runs with, whether ctest starts it or a developer does: set before main, so the
// toolkit and every program a test starts see it too.

#include <cstdlib>

namespace {

const bool kEnvironmentSet = [] {
    // The tests draw without a display of the machine's.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // No session bus. Without an address the D-Bus library launches one from a forked child, and a child
    // forked from a threaded, sanitized process can hang for good on a lock another thread held: the
    // toolkit's accessibility bridge then never returns from showing the first panel. An address that cannot
    // connect fails at once, as on a machine without a bus, and keeps the tests off a developer's own bus.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/wrenfold-tests-session-bus", 1);
    return true;
}();

} // namespace

// The sanitizers read these before main; options in the environment still add to them.
extern "C" const char* __ubsan_default_options();
extern "C" const char* __tsan_default_options();

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

extern "C" const char* __tsan_default_options() {
    return "suppressions=" WRENFOLD_TSAN_SUPPRESSIONS;
}

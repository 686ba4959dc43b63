#!/usr/bin/env python3
"""Wrenfold and a peer X11 taskbar side by side on one real X server.

For each window count N it starts a private Xvfb with openbox, opens N windows owned by N/5 test-client
processes (each its own WM_CLASS), then runs each taskbar in turn on that same server through the same script
of changes (retitles, windows opened and closed, activations) and measures it from /proc and from the server:
time to its first drawn panel, CPU for the script, CPU at rest, peak and settled resident memory with the
process's own share of it beside (its anonymous and private dirty pages and its proportional set size, from
/proc/PID/smaps_rollup: resident memory counts the shared libraries' clean pages, which the kernel takes back by
itself when memory is short), and for
Wrenfold the latency from a retitle to the repaint of its chip (its "[titlepaint]" trace). CPU at rest is given
in the 10 ms ticks of /proc/PID/stat, to the nanosecond as the sum of the threads' run times (schedstat), and
as the median and worst second of that sum (the median what each period's wakes cost, the worst once-off work
such as the allocator giving back its pages after a quiet spell), beside the wakes a second (context switches
summed over the threads) and, under the table, each thread's share. "floor" among the taskbars adds the
toolkit's floor (bench/floor): a Qt panel with the taskbar's timers at rest that do nothing, so what Wrenfold
spends at rest beyond it is its own work. Prints one markdown table and writes it to a file. See
bench/README.md.
"""

import argparse
import datetime
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from rest import per_thread, run_ms_each_second, run_seconds_between, thread_run_times, thread_wakes

ROOT = Path(__file__).resolve().parent.parent
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
DEADLINE = 120.0  # seconds any one answer or event may take before the run is given up


class Failure(Exception):
    pass


class LineReader:
    """Lines from a pipe, each awaited with a deadline."""

    def __init__(self, fd):
        self.fd = fd
        self.buffered = b""

    def line(self, timeout=DEADLINE):
        end = time.monotonic() + timeout
        while b"\n" not in self.buffered:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                return None
            chunk = os.read(self.fd, 65536)
            if not chunk:
                return None
            self.buffered += chunk
        line, self.buffered = self.buffered.split(b"\n", 1)
        return line.decode()


class Client:
    """One process of our X test client, driven line by line (see tests/support/x11client)."""

    def __init__(self, program, env):
        self.process = subprocess.Popen([program], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        self.reader = LineReader(self.process.stdout.fileno())
        if self.reader.line() != "ready":
            raise Failure("the X test client did not start")

    def send(self, command, timeout=DEADLINE):
        self.process.stdin.write((command + "\n").encode())
        self.process.stdin.flush()
        answer = self.reader.line(timeout)
        if answer is None:
            raise Failure(f"no answer to {command!r}")
        return answer

    def open(self, class_name, title):
        answer = self.send(f"open {class_name} {title}")
        if not answer.startswith("window "):
            raise Failure(f"could not open a window: {answer}")
        return int(answer.split()[1])

    def quit(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.write(b"quit\n")
                self.process.stdin.close()
            except BrokenPipeError:
                pass
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def end(process, timeout=10):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class XSession:
    """A private Xvfb with openbox in its own default configuration, and, unless told otherwise, a session bus
    with the accessibility bus already started on it, as a desktop session's login starts them: without a
    session bus D-Bus and GIO each try to start one (a fork and a failed exec of `dbus-launch`), work no real
    session does, and the accessibility bus a session's autostart brings up would otherwise be started by the
    first taskbar run on the server that asks for it."""

    def __init__(self, screen, scratch, session_bus=True):
        self.bus = None
        self.bus_address = None
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-noreset", "-screen", "0", screen + "x24"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = LineReader(read).line(30)
        os.close(read)
        if not number:
            end(self.server)
            raise Failure("Xvfb did not start")
        self.display = ":" + number.strip()
        if session_bus:
            try:
                self.start_session_bus()
            except (Failure, OSError, subprocess.SubprocessError):
                if self.bus:
                    end(self.bus)
                end(self.server)
                raise
        config = scratch / "openbox-config"
        config.mkdir()
        self.window_manager = subprocess.Popen(
            ["openbox", "--sm-disable"], env=dict(os.environ, DISPLAY=self.display, XDG_CONFIG_HOME=str(config)),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def start_session_bus(self):
        read, write = os.pipe()
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--print-address={write}"],
                                    pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        address = LineReader(read).line(30)
        os.close(read)
        if not address:
            raise Failure("the session bus did not start")
        self.bus_address = address.strip()
        # Asking for the accessibility bus's address starts its launcher, as at-spi-dbus-bus.desktop does at
        # a login; it ends with the session bus.
        subprocess.run(["dbus-send", "--session", "--print-reply", "--reply-timeout=30000", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.env(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=35)

    def env(self, **extra):
        bus = {"DBUS_SESSION_BUS_ADDRESS": self.bus_address} if self.bus_address else {}
        return dict({k: v for k, v in os.environ.items() if k != "DBUS_SESSION_BUS_ADDRESS"}, DISPLAY=self.display,
                    **bus, **extra)

    def settle(self):
        """Until the window manager and the server are idle: openbox places and focuses a thousand new windows
        for seconds after it lists them, and a taskbar started meanwhile waits behind that for its panel."""
        for process in (self.window_manager, self.server):
            if not wait_until_quiet(process.pid, 60):
                raise Failure("the X session did not settle within 60 s")

    def close(self):
        end(self.window_manager)
        if self.bus:
            end(self.bus)
            # The daemon, ended, leaves its socket in the temporary folder ("unix:path=/tmp/dbus-…,guid=…").
            if self.bus_address and self.bus_address.startswith("unix:path="):
                Path(self.bus_address[len("unix:path="):].split(",")[0]).unlink(missing_ok=True)
        end(self.server)


class Desktop:
    """N windows in N/5 applications, and the script of changes run through them."""

    def __init__(self, session, client_program, count):
        env = session.env()
        self.control = Client(client_program, env)
        self.count = count
        if self.control.send("waitwm 30000", 35) != "wm":
            raise Failure("openbox did not start")
        self.runs = 0
        self.apps = []
        by_app = []
        per_app = 5
        for a in range((count + per_app - 1) // per_app):
            client = Client(client_program, env)
            self.apps.append(client)
            by_app.append([client.open(f"BenchApp{a:04d}", f"App {a} document {w}")
                           for w in range(min(per_app, count - a * per_app))])
        # Interleaved by application, so consecutive changes touch different ones.
        self.windows = [(a, windows[w]) for w in range(per_app) for a, windows in enumerate(by_app)
                        if w < len(windows)]
        answer = self.control.send(f"waitclients {count} 120000", 125)
        if answer != f"clients {count}":
            raise Failure(f"openbox manages {answer}, not {count} windows")

    def run_script(self, args):
        """The changes, paced alike for every taskbar; the moment of each retitle, by window."""
        # Titles of their own per run: a taskbar after another sees real changes too.
        self.runs += 1
        retitles = []
        start = time.monotonic()
        step = 0

        def pace(interval):
            nonlocal step
            step += 1
            delay = start + step * interval - time.monotonic()
            if delay > 0:
                time.sleep(delay)

        for i in range(args.retitles):
            app, window = self.windows[i % len(self.windows)]
            sent = time.monotonic()
            self.apps[app].send(f"title {window} Edited document {i} in run {self.runs}")
            retitles.append((window, sent))
            pace(args.retitle_interval)
        start, step = time.monotonic(), 0
        for i in range(args.open_close):
            app = self.apps[i % len(self.apps)]
            window = app.open(f"BenchApp{i % len(self.apps):04d}", f"Opened for a moment {i}")
            pace(args.change_interval)
            app.send(f"close {window}")
            pace(args.change_interval)
        start, step = time.monotonic(), 0
        for i in range(args.activations):
            _, window = self.windows[(i * 7) % len(self.windows)]
            self.control.send(f"activate {window}")
            pace(args.change_interval)
        return retitles

    def close(self):
        for client in self.apps + [self.control]:
            client.quit()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        # The command name may hold spaces; the fields after it are fixed.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def memory_kib(pid):
    values = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmHWM", "VmRSS"):
                values[key] = int(value.split()[0])
    return values["VmHWM"], values["VmRSS"]


def own_memory_kib(pid):
    """The process's own memory: anonymous, private dirty and its proportional share (Pss) of what it maps."""
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            key, _, value = line.partition(":")
            if key in ("Anonymous", "Private_Dirty", "Pss"):
                values[key] = int(value.split()[0])
    return values


def wait_until_quiet(pid, limit, window=1.0, threshold=0.02):
    """Until the process used under `threshold` CPU seconds in `window` seconds, or `limit` seconds passed.
    CPU quiet cannot be awaited as an event, so it is sampled."""
    end_at = time.monotonic() + limit
    before = cpu_seconds(pid)
    while time.monotonic() < end_at:
        time.sleep(window)
        now = cpu_seconds(pid)
        if now - before < threshold:
            return True
        before = now
    return False


class Taskbar:
    def __init__(self, name, command, env, trace, wrapper=()):
        self.name = name
        self.command = command
        self.wrapper = list(wrapper)  # a program the taskbar runs under, such as heaptrack
        self.env = env
        self.trace = trace  # whether its output holds "[titlepaint]" lines


def descendant_named(pid, name):
    """A process below `pid` with that command name (a wrapper such as heaptrack runs the taskbar below it)."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    text = stat.read()
            except OSError:
                continue
            comm = text[text.index("(") + 1:text.rindex(")")]
            parents[int(entry)] = (int(text.rsplit(")", 1)[1].split()[1]), comm)
    for candidate, (parent, comm) in parents.items():
        if comm != name[:15]:  # the kernel keeps 15 characters of a command name
            continue
        while parent > 1 and parent in parents:
            if parent == pid:
                return candidate
            parent = parents[parent][0]
    return None


def measure(taskbar, desktop, session, client_program, args, scratch, run):
    home = scratch / f"home-{taskbar.name.replace(' ', '-')}-{run}"
    runtime = home / "runtime"
    runtime.mkdir(parents=True)
    runtime.chmod(0o700)
    env = session.env(HOME=str(home), XDG_CONFIG_HOME=str(home / "config"), XDG_DATA_HOME=str(home / "data"),
                      XDG_STATE_HOME=str(home / "state"), XDG_CACHE_HOME=str(home / "cache"),
                      XDG_RUNTIME_DIR=str(runtime), **taskbar.env)
    session.settle()
    watcher = Client(client_program, session.env())
    watcher.send("watchdocks")
    output_path = scratch / f"{taskbar.name.replace(' ', '-')}-{run}.out"
    with open(output_path, "wb") as output:
        started = time.monotonic()
        process = subprocess.Popen(taskbar.wrapper + taskbar.command, env=env, stdout=output,
                                   stderr=subprocess.STDOUT)
    pid = process.pid
    try:
        line = watcher.reader.line(60)
        if not line or not line.startswith("dock "):
            raise Failure(f"{taskbar.name} showed no panel within 60 s")
        first_panel = float(line.split()[2]) - started
        if taskbar.wrapper:
            pid = descendant_named(process.pid, Path(taskbar.command[0]).name) or pid
        wait_until_quiet(pid, 60)
        before = cpu_seconds(pid)
        start_cpu = before  # everything up to the first quiet second: the start and its deferred work
        retitles = desktop.run_script(args)
        wait_until_quiet(pid, 30)
        script_cpu = cpu_seconds(pid) - before
        time.sleep(args.settle)  # work the taskbar defers after a change falls here, outside both figures
        rest_start = cpu_seconds(pid)
        runs_before, wakes_before = thread_run_times(pid), thread_wakes(pid)
        seconds = run_ms_each_second(pid, args.rest)  # the measurement itself: nothing changes meanwhile
        runs_after, wakes_after = thread_run_times(pid), thread_wakes(pid)
        rest_cpu = cpu_seconds(pid) - rest_start
        if process.poll() is not None:
            tail = output_path.read_text(errors="replace").splitlines()[-5:]
            raise Failure(f"{taskbar.name} ended ({process.returncode}) before its rest was measured: "
                          + " / ".join(tail))
        peak, settled = memory_kib(pid)
        own = own_memory_kib(pid)
        if args.smaps:
            keep_smaps(pid, Path(args.smaps) / f"{taskbar.name.replace(' ', '-')}-{desktop.count}-{run}.smaps")
    finally:
        if pid != process.pid:
            os.kill(pid, signal.SIGTERM)  # the taskbar itself; its wrapper then finishes its report
            try:
                process.wait(120)
            except subprocess.TimeoutExpired:
                pass
        end(process)
        watcher.quit()
    latencies, painted = None, None
    if taskbar.trace:
        latencies, painted = retitle_latencies(output_path, retitles)
    return {
        "first_panel": first_panel,
        "start_cpu": start_cpu,
        "peak": peak,
        "settled": settled,
        "anonymous": own["Anonymous"],
        "private_dirty": own["Private_Dirty"],
        "pss": own["Pss"],
        "script_cpu": script_cpu,
        "changes": args.retitles + 2 * args.open_close + args.activations,
        "rest_cpu": rest_cpu,
        "rest_exact_ms": run_seconds_between(runs_before, runs_after) * 1000,
        "rest_seconds": seconds,
        "rest_wakes": sum(switches - wakes_before.get(tid, (name, 0))[1]
                          for tid, (name, switches) in wakes_after.items()) / args.rest,
        "rest_threads": per_thread((runs_before, runs_after), (wakes_before, wakes_after), args.rest),
        "latencies": latencies,
        "painted": painted,
    }


def keep_smaps(pid, path):
    """The process's mappings with their resident figures, for reading where its memory goes."""
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(f"/proc/{pid}/smaps") as smaps:
        path.write_text(smaps.read())


def retitle_latencies(output_path, retitles):
    """From each retitle to the first paint of its window's chip with a new title after it (and before the
    window's next retitle). Chips scrolled out of view are not painted, so not every retitle is seen."""
    paints = {}
    for line in output_path.read_text(errors="replace").splitlines():
        if line.startswith("[titlepaint] "):
            fields = dict(field.split("=", 1) for field in line.split()[1:])
            paints.setdefault(int(fields["window"]), []).append(float(fields["t"]))
    next_retitle = {}
    bounds = []
    for window, sent in reversed(retitles):
        bounds.append((window, sent, next_retitle.get(window, float("inf"))))
        next_retitle[window] = sent
    latencies = []
    for window, sent, until in bounds:
        seen = [t for t in paints.get(window, []) if sent <= t < until]
        if seen:
            latencies.append(min(seen) - sent)
    return latencies, len(latencies)


def mib(kib):
    return f"{kib / 1024:.1f}"


def table(rows, args):
    lines = [
        "| Taskbar | N | First panel (s) | Start CPU (s) | Peak RSS (MiB) | Settled RSS (MiB) "
        "| Anonymous / private dirty / PSS (MiB) | Script CPU (s) | CPU per change (ms) "
        f"| CPU at rest over {args.rest:g} s (s) | CPU at rest (ms, exact) | a second at rest, median / worst (ms) "
        "| wakes/s at rest "
        "| Retitle to repaint, median / worst (ms) |",
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|",
    ]
    threads = []
    for name, count, r in rows:
        if r is None:
            lines.append(f"| {name} | {count} | failed | | | | | | | | | | | |")
            continue
        latency = "n/a"
        if r["latencies"] is not None:
            if r["latencies"]:
                latency = (f"{statistics.median(r['latencies']) * 1000:.1f} / {max(r['latencies']) * 1000:.1f} "
                           f"({r['painted']} of {args.retitles} repainted)")
            else:
                latency = f"none of {args.retitles} repainted"
        lines.append(f"| {name} | {count} | {r['first_panel']:.3f} | {r['start_cpu']:.2f} | {mib(r['peak'])} | {mib(r['settled'])} "
                     f"| {mib(r['anonymous'])} / {mib(r['private_dirty'])} / {mib(r['pss'])} "
                     f"| {r['script_cpu']:.2f} | {r['script_cpu'] / r['changes'] * 1000:.2f} | {r['rest_cpu']:.2f} "
                     f"| {r['rest_exact_ms']:.2f} | {statistics.median(r['rest_seconds']):.2f} / "
                     f"{max(r['rest_seconds']):.2f} | {r['rest_wakes']:.2f} | {latency} |")
        threads.append(f"- {name}, N = {count}: {r['rest_threads']}")
    # Each thread name's run time (ms/s) and wakes (/s) at rest, the busiest first.
    return "\n".join(lines + [""] + threads)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sizes", default="50,200,1000", help="window counts N, comma separated")
    parser.add_argument("--rest", type=float, default=30, help="seconds of rest measured after the script")
    parser.add_argument("--settle", type=float, default=0,
                        help="seconds left unmeasured between the script's end and the rest period")
    parser.add_argument("--retitles", type=int, default=1000)
    parser.add_argument("--open-close", type=int, default=100, help="windows opened and closed again")
    parser.add_argument("--activations", type=int, default=100)
    parser.add_argument("--retitle-interval", type=float, default=0.005, help="seconds between retitles")
    parser.add_argument("--change-interval", type=float, default=0.02,
                        help="seconds between the other changes")
    parser.add_argument("--screen", default="1920x1080")
    parser.add_argument("--wrenfold", default=str(ROOT / "build/release/src/app/wrenfold"))
    parser.add_argument("--wrenfold-before", metavar="PROGRAM",
                        help="a second Wrenfold program (say, a copy built before a change) run as "
                        "\"Wrenfold before\" beside the first, in the same sitting")
    parser.add_argument("--rounds", type=int, default=1,
                        help="runs of every taskbar per N, the taskbars alternating within each round")
    parser.add_argument("--client", default=str(ROOT / "build/release/x11client/wrenfold_x11_test_client"))
    parser.add_argument("--peer", default="tint2", help="the peer taskbar's program")
    parser.add_argument("--floor", default=str(ROOT / "build/release/bench/floor/wrenfold_qt_floor"),
                        help="the toolkit's floor: a Qt panel with the taskbar's timers at rest, doing nothing else")
    parser.add_argument("--taskbars", default="wrenfold,peer",
                        help="which to run, comma separated: wrenfold, peer, floor")
    parser.add_argument("--heaptrack", metavar="FILE",
                        help="run Wrenfold under heaptrack, recording to FILE (its figures then include the "
                        "profiler's cost)")
    parser.add_argument("--smaps", metavar="DIR",
                        help="keep each run's /proc/PID/smaps at the end of its rest period in DIR")
    parser.add_argument("--no-session-bus", action="store_true",
                        help="run the taskbars without a session bus (and so without the accessibility bus), "
                        "as the runs in bench/README.md before this option did")
    parser.add_argument("--output", default="x11-taskbars.md", help="where the table is written")
    args = parser.parse_args()

    chosen = args.taskbars.split(",")
    built = [args.client] + [program for name, program in (("wrenfold", args.wrenfold), ("floor", args.floor))
                             if name in chosen] + ([args.wrenfold_before] if args.wrenfold_before else [])
    for program in built:
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: cmake --preset release && cmake --build --preset release "
                     "--target wrenfold wrenfold_x11_test_client wrenfold_qt_floor -j4")
    for program in ("Xvfb", "openbox", args.peer) + (() if args.no_session_bus else ("dbus-daemon", "dbus-send")):
        if not shutil.which(program):
            sys.exit(f"{program} is missing: scripts/setup installs it")

    taskbars = []
    if "wrenfold" in chosen:
        wrapper = ["heaptrack", "-o", args.heaptrack] if args.heaptrack else []
        taskbars.append(Taskbar("Wrenfold", [args.wrenfold], {"WRENFOLD_TITLE_PAINT_TRACE": "1"}, trace=True,
                                wrapper=wrapper))
    if args.wrenfold_before:
        taskbars.insert(0, Taskbar("Wrenfold before", [args.wrenfold_before], {"WRENFOLD_TITLE_PAINT_TRACE": "1"},
                                   trace=True, wrapper=wrapper))
    if "peer" in chosen:
        taskbars.append(Taskbar(Path(args.peer).name, [args.peer], {}, trace=False))
    if "floor" in chosen:
        taskbars.append(Taskbar("Qt floor", [args.floor], {}, trace=False))
    rows = []
    for count in (int(n) for n in args.sizes.split(",")):
        with tempfile.TemporaryDirectory(prefix="wrenfold-x11-bench-") as scratch_name:
            scratch = Path(scratch_name)
            session = XSession(args.screen, scratch, session_bus=not args.no_session_bus)
            desktop = None
            try:
                desktop = Desktop(session, args.client, count)
                for run, taskbar in ((r, t) for r in range(args.rounds) for t in taskbars):
                    print(f"N={count}: {taskbar.name} ...", file=sys.stderr, flush=True)
                    try:
                        rows.append((taskbar.name, count,
                                     measure(taskbar, desktop, session, args.client, args, scratch, run)))
                    except Failure as failure:
                        print(f"N={count}: {taskbar.name}: {failure}", file=sys.stderr)
                        rows.append((taskbar.name, count, None))
            finally:
                if desktop:
                    desktop.close()
                session.close()

    cores = os.cpu_count()
    stamp = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    text = (f"X11 taskbars side by side, {stamp}, {cores} cores, load average {os.getloadavg()[0]:.1f} at the end; "
            f"{args.retitles} retitles, {args.open_close} windows opened and closed, {args.activations} "
            f"activations per run\n\n{table(rows, args)}\n")
    print(text)
    Path(args.output).write_text(text)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    main()

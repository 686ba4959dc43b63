#!/usr/bin/env python3
"""Wrenfold and a peer X11 taskbar at scale: thousands of real windows of one client, on one real X server.

For each window count N and each taskbar in turn, on a fresh private Xvfb with openbox and the taskbar
already running on the empty desktop: a window of one application opens first (its chip leads the strip), then
one client opens N windows at once (openbox manages every one), then the first application opens a second
window (its chip lands beside the first, in view), the client's first window is retitled, the second window
closes, then both clients end, all their windows destroyed at once, and one more window is opened after.
Measured:
  map stall     the worst main-loop stall while the N windows map (until openbox manages them all and the
                taskbar is quiet), how many stalls passed 50 ms, and the main thread's CPU time meanwhile;
  new chip      from a window's map to the first paint of its chip (Wrenfold's "[titlepaint]" trace), with
                the N windows open, and again after they all closed;
  retitle       from a retitle of the client's first window to the repaint of its chip;
  close stall   the worst main-loop stall while the N windows close at once.
A main-loop stall is a run of the taskbar's main thread without a pause, sampled from its schedstat every
millisecond (so within a millisecond or two, for any taskbar, without its help). The peer has no paint
trace: its chip figures are "n/a". Prints one markdown table and writes it to a file. See bench/README.md.
"""

import argparse
import datetime
import itertools
import os
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

from x11_taskbars import ROOT, Client, Failure, XSession, end, wait_until_quiet


class StallProbe:
    """The main thread's runs without a pause, from /proc/PID/task/PID/schedstat sampled every millisecond."""

    def __init__(self, pid):
        self.path = f"/proc/{pid}/task/{pid}/schedstat"
        self.stalls = []
        self.lock = threading.Lock()
        self.running = True
        self.taken = self.run_ns()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run_ns(self):
        with open(self.path) as stat:
            return int(stat.read().split()[0])

    def run(self):
        streak = 0.0
        last_wall, last_run = time.monotonic(), self.run_ns()
        while self.running:
            time.sleep(0.001)
            try:
                run = self.run_ns()
            except OSError:
                return
            wall = time.monotonic()
            # Busy for (nearly) the whole sample: the stall goes on; else it ends here.
            if (run - last_run) / 1e9 >= 0.8 * (wall - last_wall):
                streak += wall - last_wall
            elif streak > 0:
                with self.lock:
                    self.stalls.append(streak)
                streak = 0.0
            last_wall, last_run = wall, run

    def take(self):
        """The stalls since the last take, and the main thread's CPU seconds over the same time."""
        with self.lock:
            stalls, self.stalls = self.stalls, []
        try:
            run = self.run_ns()
        except OSError:
            run = self.taken
        cpu, self.taken = (run - self.taken) / 1e9, run
        return stalls, cpu

    def stop(self):
        self.running = False
        self.thread.join()


def paints_of(output, window):
    times = []
    for line in output.read_text(errors="replace").splitlines():
        if line.startswith("[titlepaint] "):
            fields = dict(field.split("=", 1) for field in line.split()[1:])
            if int(fields["window"]) == window:
                times.append(float(fields["t"]))
    return times


def first_paint_after(output, window, since, wait):
    """Seconds from `since` to the first paint of the window's chip after it, waiting up to `wait` s."""
    deadline = time.monotonic() + wait
    while time.monotonic() < deadline:
        seen = [t for t in paints_of(output, window) if t >= since]
        if seen:
            return min(seen) - since
        time.sleep(0.01)
    return None


def stall_figures(taken):
    stalls, cpu = taken
    return (max(stalls) * 1000 if stalls else 0.0), sum(1 for s in stalls if s > 0.05), cpu


def measure(name, command, traced, count, args, scratch):
    (scratch / f"{name}-{count}").mkdir()
    session = XSession(args.screen, scratch / f"{name}-{count}", session_bus=False)
    home = scratch / f"home-{name}-{count}"
    (home / "runtime").mkdir(parents=True)
    (home / "runtime").chmod(0o700)
    env = session.env(HOME=str(home), XDG_CONFIG_HOME=str(home / "config"), XDG_DATA_HOME=str(home / "data"),
                      XDG_STATE_HOME=str(home / "state"), XDG_CACHE_HOME=str(home / "cache"),
                      XDG_RUNTIME_DIR=str(home / "runtime"), **({"WRENFOLD_TITLE_PAINT_TRACE": "1"} if traced else {}))
    output = scratch / f"{name}-{count}.out"
    control = client = lead = process = probe = None
    first_window = 0
    result = {}
    try:
        control = Client(args.client, session.env())
        if control.send("waitwm 30000", 35) != "wm":
            raise Failure("openbox did not start")
        with open(output, "wb") as out:
            process = subprocess.Popen(command, env=env, stdout=out, stderr=subprocess.STDOUT)
        time.sleep(args.start)
        wait_until_quiet(process.pid, 60)
        # A window of another application first: its chip leads the strip, and a second window of it is placed
        # beside it, in view, however many chips follow.
        lead = Client(args.client, session.env())
        lead.open("ScaleLead", "Lead")
        wait_until_quiet(process.pid, 60)
        probe = StallProbe(process.pid)
        client = Client(args.client, session.env())
        # Asked a few hundred at a time, the answers read in between, so neither pipe fills.
        for first in range(0, count, 200):
            chunk = range(first, min(count, first + 200))
            for i in chunk:
                client.process.stdin.write(f"open ScaleApp Window {i}\n".encode())
            client.process.stdin.flush()
            for i in chunk:
                answer = client.reader.line()
                if answer is None or not answer.startswith("window "):
                    raise Failure("the client did not open its windows")
                first_window = int(answer.split()[1]) if i == 0 else first_window
        # openbox takes each new window in a time that grows with the windows it has: 5,000 take it minutes.
        if control.send(f"waitclients {count} {args.manage * 1000:.0f}", args.manage + 5) != f"clients {count}":
            raise Failure(f"openbox did not manage {count} windows")
        if not wait_until_quiet(process.pid, 120):
            print(f"N={count}: {name} still busy 120 s after openbox took the windows", file=sys.stderr)
        result["map"] = stall_figures(probe.take())

        opened = time.monotonic()
        window = lead.open("ScaleLead", "One more")
        result["chip"] = first_paint_after(output, window, opened, args.wait) if traced else None
        # The first window's chip, just after the lead's two: a chip scrolled out of view is not painted.
        retitled = time.monotonic()
        client.send(f"title {first_window} Window 0, retitled")
        result["retitle"] = first_paint_after(output, first_window, retitled, args.wait) if traced else None
        lead.send(f"close {window}")
        wait_until_quiet(process.pid, 60)
        probe.take()

        for each in (client, lead):
            each.quit()
        client = lead = None
        time.sleep(1)  # the server ends the client's windows once it sees its connection close
        wait_until_quiet(process.pid, 120)
        result["close"] = stall_figures(probe.take())
        after = Client(args.client, session.env())
        opened = time.monotonic()
        window = after.open("ScaleAfter", "After the close")
        result["after"] = first_paint_after(output, window, opened, args.wait) if traced else None
        after.quit()
    finally:
        if probe:
            probe.stop()
        if process:
            end(process)
        for each in (client, lead, control):
            if each:
                each.quit()
        session.close()
    return result


def ms(seconds):
    return "n/a" if seconds is None else f"{seconds * 1000:.0f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sizes", default="2000,5000", help="window counts N, comma separated")
    parser.add_argument("--screen", default="1920x1080")
    parser.add_argument("--start", type=float, default=5, help="seconds the taskbar is given to start")
    parser.add_argument("--manage", type=float, default=1800, help="seconds openbox is given to take the windows")
    parser.add_argument("--wait", type=float, default=30, help="seconds a chip's paint is waited for")
    parser.add_argument("--wrenfold", default=str(ROOT / "build/release/src/app/wrenfold"))
    parser.add_argument("--client", default=str(ROOT / "build/release/x11client/wrenfold_x11_test_client"))
    parser.add_argument("--wrenfold-before", help="another build of Wrenfold, run in turn with the first")
    parser.add_argument("--peer", default="tint2")
    parser.add_argument("--rounds", type=int, default=1, help="runs of every taskbar, taken in turn")
    parser.add_argument("--output", default="x11-scale.md")
    args = parser.parse_args()

    for program in (args.wrenfold, args.client):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: cmake --preset release && cmake --build --preset release "
                     "--target wrenfold wrenfold_x11_test_client")
    taskbars = [("Wrenfold", [args.wrenfold], True), (Path(args.peer).name, [args.peer], False)]
    if args.wrenfold_before:
        taskbars.insert(0, ("Wrenfold before", [args.wrenfold_before], True))
    loads = []
    lines = ["| Taskbar | N | Map: worst stall (ms), stalls > 50 ms, main thread CPU (s) | New chip (ms) "
             "| Retitle to repaint (ms) | Close at once: worst stall (ms), stalls > 50 ms | New chip after the close (ms) |",
             "|---|---:|---|---:|---:|---|---:|"]
    with tempfile.TemporaryDirectory(prefix="wrenfold-x11-scale-") as scratch_name:
        for count, run, (name, command, traced) in itertools.product(
                (int(n) for n in args.sizes.split(",")), range(args.rounds), taskbars):
            print(f"N={count}: {name} ...", file=sys.stderr, flush=True)
            loads.append(os.getloadavg()[0])
            try:
                r = measure(f"{name.replace(' ', '-')}-{run}", command, traced, count, args, Path(scratch_name))
            except Failure as failure:
                print(f"N={count}: {name}: {failure}", file=sys.stderr)
                lines.append(f"| {name} | {count} | failed | | | | |")
                continue
            lines.append(f"| {name} | {count} | {r['map'][0]:.0f}, {r['map'][1]}, {r['map'][2]:.1f} | {ms(r['chip'])} "
                         f"| {ms(r['retitle'])} | {r['close'][0]:.0f}, {r['close'][1]} | {ms(r['after'])} |")
            print(lines[-1], file=sys.stderr, flush=True)
    stamp = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    text = (f"X11 taskbars at scale, {stamp}, {os.cpu_count()} cores, load average {min(loads):.1f} to "
            f"{max(loads):.1f}\n\n" + "\n".join(lines) + "\n")
    print(text)
    Path(args.output).write_text(text)


if __name__ == "__main__":
    main()

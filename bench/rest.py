#!/usr/bin/env python3
"""Measures what the taskbar costs at rest: CPU, resident memory, start-up and the worst main-loop stall.

usage: bench/rest.py [--binary PATH] [--only demo,prompt,load,x11,cycles] [--rest-wait S] [--rest-measure S]
                     [--malloc-conf CONF] [--start-only RUNS] [--mappings N]

Runs the optimised program under Xvfb, each run with a private home:
- demo: the built-in demo desktop (`--demo`);
- prompt: the demo desktop with every application answering Accessibility at once (its scripted latency
  set to zero, in a copy of the scenario), so start-up is the program's own;
- load: a generated 5,000-window desktop (`scripts/generate-scenario`, `--scenario`);
- x11: an idle X11 session (openbox and a few xterms, the program on the real desktop);
- cycles: the demo desktop with 10,000 windows opened and closed one after another.
and prints one line per desktop:
  cpu-at-rest   share of one core (the threads' run times, to the nanosecond) over --rest-measure seconds,
                once nothing changed for --rest-wait seconds after the scenario's timeline ended (the X11 session: after start-up);
  rss           resident memory: peak (VmHWM), settled (at the end of the timeline, the load's end), after
                (a minute after the load ended, or at the end of the rest measurement);
  first-strip   from starting the process to the first screen grab whose bottom band shows the strip with its
                chips (150 colours more than the empty screen, 40 on the X11 session's few chips; only the
                band is read, a grab about every 10 ms, so within about that; the demo's scripted Accessibility latency
                included, the prompt desktop's is zero);
  worst-stall   the largest "stall" of the hover trace (`VUZE_HOVER_TRACE=1`) over the timeline, from a
                second run, then the first stall (the start-up's) and how many after it were 50 ms or more
                second run (the stall probe's 8 ms ticks would otherwise count as CPU at rest);
and under it the threads at rest: each thread name's run time (ms/s) and context switches (/s, nearly all
wake-ups at rest) over the rest measurement.
With --mappings N, each line is followed by the N largest holders of its "after" figure: resident memory
per mapping from /proc/PID/smaps, summed per file, anonymous memory as one figure.
The cycles line gives the resident memory after the first 1,000 cycles, after all 10,000 and once settled.
With --start-only RUNS only first-strip is measured, RUNS times per desktop one run after another, and the
line gives the median and the range.
"""

import argparse
import ctypes
import ctypes.util
import json
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import statistics
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# --malloc-conf: tries allocator settings on top of those built into the program.
MALLOC_CONF = None


def thread_run_times(pid: int) -> dict:
    # Nanoseconds each live thread has run (schedstat's first field): exact where the tick counts of
    # /proc/PID/stat are a hundredth of a second, too coarse for a few milliseconds a second.
    times = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            times[task.name] = int((task / "schedstat").read_text().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # the thread ended meanwhile
    return times


def thread_wakes(pid: int) -> dict:
    # Each live thread's name and context switches (voluntary and not): at rest nearly every one is a wake-up.
    threads = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            name = (task / "comm").read_text().strip()
            switches = sum(int(row.split()[1]) for row in (task / "status").read_text().splitlines()
                           if row.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
            threads[task.name] = (name, switches)
        except (OSError, IndexError, ValueError):
            pass
    return threads


def per_thread(runs: tuple, wakes: tuple, seconds: float) -> str:
    # Run time (ms/s) and wake-ups (/s) over the rest measurement, summed per thread name (a queue's workers
    # share their queue's name), the busiest first.
    (run_before, run_after), (wakes_before, wakes_after) = runs, wakes
    named = {}
    for tid, (name, switches) in wakes_after.items():
        ran = (run_after.get(tid, 0) - run_before.get(tid, 0)) / 1e6
        woke = switches - wakes_before.get(tid, (name, 0))[1]
        total = named.setdefault(name, [0.0, 0, 0])
        total[0] += ran
        total[1] += woke
        total[2] += 1
    rows = sorted(named.items(), key=lambda item: -item[1][0])
    return "  ".join(f"{name}{f' x{n}' if n > 1 else ''} {ran / seconds:.2f} ms/s {woke / seconds:.1f}/s"
                     for name, (ran, woke, n) in rows if ran > 0 or woke > 0)


def run_seconds_between(before: dict, after: dict) -> float:
    # Threads started in between count whole; threads that ended in between are lost, which at rest (the
    # only use) means a queue worker retired, a few microseconds.
    return sum(ns - before.get(tid, 0) for tid, ns in after.items()) / 1e9


def run_ms_each_second(pid: int, seconds: float) -> list:
    # The threads' run time (ms) in each second of a rest period, the last one shorter if `seconds` is not
    # whole. A median second is what the periodic wakes cost; the worst one holds once-off work, such as the
    # allocator giving back its pages after a quiet spell, which a total over the period adds in.
    each = []
    last = thread_run_times(pid)
    end = time.monotonic() + seconds
    while (left := end - time.monotonic()) > 0:
        time.sleep(min(1.0, left))
        now = thread_run_times(pid)
        each.append(run_seconds_between(last, now) * 1000)
        last = now
    return each


def memory(pid: int) -> dict:
    values = {}
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        key, _, rest = line.partition(":")
        if key in ("VmRSS", "VmHWM"):
            values[key] = int(rest.split()[0]) / 1024.0
    return values


def mappings(pid: int, count: int) -> str:
    # Resident memory per mapping, summed per file; anonymous mappings (heap, arenas, thread stacks) together.
    held = {}
    name = None
    for row in Path(f"/proc/{pid}/smaps").read_text().splitlines():
        fields = row.split()
        if fields and "-" in fields[0] and not fields[0].endswith(":"):
            name = fields[5] if len(fields) > 5 and not fields[5].startswith("[heap") else "anonymous"
        elif fields and fields[0] == "Rss:":
            held[name] = held.get(name, 0) + int(fields[1])
    rows = sorted(held.items(), key=lambda item: -item[1])[:count]
    return "  ".join(f"{Path(path).name} {kib / 1024:.1f}" for path, kib in rows)


def start_xvfb(size: str) -> tuple:
    # -displayfd: the server picks a free display itself, so several copies of this script never race for one.
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{size}x24", "-nolisten", "tcp"],
        pass_fds=(write,),
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    os.close(write)
    number = b""
    deadline = time.monotonic() + 10
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read], [], [], 0.1)
        if ready:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
    os.close(read)
    if not number.strip():
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, int(number)


class BandGrabber:
    """Reads the bottom rows of the root window straight from the server: a whole-screen dump through a
    child process took tens of ms, the start-up figure's resolution."""

    Z_PIXMAP = 2
    ALL_PLANES = 0xFFFFFFFF

    def __init__(self, display: str, height: int, rows: int):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.connection = self.x11.XOpenDisplay(display.encode())
        if not self.connection:
            raise RuntimeError(f"cannot open display {display}")
        self.root = self.x11.XDefaultRootWindow(self.connection)
        self.width = self.x11.XDisplayWidth(self.connection, 0)
        self.top, self.rows = height - rows, rows

    def grab(self) -> bytes:
        image = self.x11.XGetImage(self.connection, self.root, 0, self.top, self.width, self.rows,
                                   self.ALL_PLANES, self.Z_PIXMAP)
        if not image:
            return b""
        # XImage: width, height, xoffset, format (4 ints), then the data pointer; bytes_per_line follows
        # byte_order, bitmap_unit, bitmap_bit_order, bitmap_pad, depth (5 ints after the pointer).
        fields = ctypes.cast(image, ctypes.POINTER(ctypes.c_int))
        data = ctypes.cast(image + 16, ctypes.POINTER(ctypes.c_void_p))[0]
        bytes_per_line = ctypes.cast(image + 24 + 5 * 4, ctypes.POINTER(ctypes.c_int))[0]
        band = b""
        # A depth-24 screen keeps four bytes a pixel.
        if fields[0] == self.width and bytes_per_line == self.width * 4:
            band = ctypes.string_at(data, bytes_per_line * self.rows)
        self.x11.XDestroyImage(image)
        return band

    def close(self) -> None:
        self.x11.XCloseDisplay(self.connection)


class Session:
    """An Xvfb display, optionally with openbox and a few xterms, torn down on exit."""

    def __init__(self, size: str, with_window_manager: bool):
        server, self.number = start_xvfb(size)
        self.display = f":{self.number}"
        self.children = [server]
        self.width, self.height = (int(v) for v in size.split("x"))
        self.grabber = None
        if with_window_manager:
            env = dict(os.environ, DISPLAY=self.display)
            quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "env": env}
            self.children.append(subprocess.Popen(["openbox", "--sm-disable"], **quiet))
            time.sleep(1.0)
            for geometry in ("80x24+40+40", "80x24+700+80", "80x24+300+400"):
                self.children.append(subprocess.Popen(["xterm", "-geometry", geometry], **quiet))
            time.sleep(1.0)

    def band_colours(self) -> int:
        """Distinct colours in the bottom 90 rows of the screen, sampled every third pixel."""
        if self.grabber is None:
            self.grabber = BandGrabber(self.display, self.height, 90)
        band = self.grabber.grab()
        return len({band[i : i + 3] for i in range(0, len(band), 12)})

    def close(self) -> None:
        if self.grabber is not None:
            self.grabber.close()
        for child in reversed(self.children):
            child.terminate()
        for child in self.children:
            try:
                child.wait(5)
            except subprocess.TimeoutExpired:
                child.kill()


def private_home() -> tuple[Path, dict]:
    home = Path(tempfile.mkdtemp(prefix="wrenfold-rest-"))
    env = dict(os.environ, HOME=str(home), QT_QPA_PLATFORM="xcb")
    for base in ("XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
        env.pop(base, None)
    for name in list(env):
        if name.startswith("VUZE_"):
            env.pop(name)
    if MALLOC_CONF is not None:
        env["MALLOC_CONF"] = MALLOC_CONF
    return home, env


def timeline_end(scenario: Path) -> float:
    events = json.loads(scenario.read_text()).get("timeline", [])
    return max((float(event["at"]) for event in events), default=0.0)


def screen_size(scenario: Path) -> str:
    frame = json.loads(scenario.read_text())["displays"][0]["frame"]
    return f"{round(frame[2])}x{round(frame[3])}"


def stop(process: subprocess.Popen) -> None:
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def quiet_run(binary: Path, arguments: list, size: str, end: float, options, x11: bool) -> dict:
    """CPU, memory and start-up, without any trace switched on."""
    session = Session(size, with_window_manager=x11)
    home, env = private_home()
    env["DISPLAY"] = session.display
    result = {}
    try:
        baseline = session.band_colours()
        started = time.monotonic()
        process = subprocess.Popen([str(binary), *arguments], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        while time.monotonic() - started < 20 and process.poll() is None:
            if session.band_colours() >= baseline + (40 if x11 else 150):
                result["first_strip_ms"] = (time.monotonic() - started) * 1000.0
                break
        if process.poll() is not None:
            raise RuntimeError(f"{binary} exited with {process.returncode}")
        time.sleep(max(0.0, started + end - time.monotonic()))
        result["settled"] = memory(process.pid)["VmRSS"]
        rest_from = started + end + options.rest_wait
        time.sleep(max(0.0, rest_from - time.monotonic()))
        wakes_before = thread_wakes(process.pid)
        run_before, wall_before = thread_run_times(process.pid), time.monotonic()
        time.sleep(options.rest_measure)
        run_after, wall_after = thread_run_times(process.pid), time.monotonic()
        wakes_after = thread_wakes(process.pid)
        result["cpu"] = 100.0 * run_seconds_between(run_before, run_after) / (wall_after - wall_before)
        result["threads"] = per_thread((run_before, run_after), (wakes_before, wakes_after),
                                       wall_after - wall_before)
        time.sleep(max(0.0, started + end + 60.0 - time.monotonic()))
        final = memory(process.pid)
        result["after"], result["peak"] = final["VmRSS"], final["VmHWM"]
        if options.mappings:
            result["mappings"] = mappings(process.pid, options.mappings)
        stop(process)
    finally:
        session.close()
        shutil.rmtree(home, ignore_errors=True)
    return result


def traced_run(binary: Path, arguments: list, size: str, end: float) -> tuple:
    """The main-loop stalls over the timeline, from the hover trace: the worst, the first (the start-up's) and
    how many after the first were 50 ms or more."""
    session = Session(size, with_window_manager=False)
    home, env = private_home()
    env.update(DISPLAY=session.display, VUZE_HOVER_TRACE="1")
    try:
        process = subprocess.Popen([str(binary), *arguments], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(end + 3.0)
        stop(process)
        trace = home / ".local/state/wrenfold/com.ostrel.wrenfold.v2/hover-trace.jsonl"
        stalls = []
        if trace.exists():
            for line in trace.read_text().splitlines():
                record = json.loads(line)
                if record.get("kind") == "stall":
                    stalls.append(float(record.get("lateMs", 0.0)))
        if not stalls:
            return 0.0, 0.0, 0
        return max(stalls), stalls[0], sum(1 for late in stalls[1:] if late >= 50.0)
    finally:
        session.close()
        shutil.rmtree(home, ignore_errors=True)


def prompt_scenario(folder: Path) -> Path:
    """The demo desktop with every application's scripted Accessibility latency set to zero."""
    scenario = json.loads((ROOT / "resources/scenarios/demo.json").read_text())
    for application in scenario["applications"]:
        if "latency" in application:
            application["latency"] = 0
    path = folder / "prompt.json"
    path.write_text(json.dumps(scenario))
    return path


def first_strip_ms(binary: Path, arguments: list, size: str, x11: bool) -> float | None:
    """From starting the process to the first grab showing the strip, the process stopped right after."""
    session = Session(size, with_window_manager=x11)
    home, env = private_home()
    env["DISPLAY"] = session.display
    try:
        baseline = session.band_colours()
        started = time.monotonic()
        process = subprocess.Popen([str(binary), *arguments], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        shown = None
        while time.monotonic() - started < 20 and process.poll() is None:
            if session.band_colours() >= baseline + (40 if x11 else 150):
                shown = (time.monotonic() - started) * 1000.0
                break
        if process.poll() is not None:
            raise RuntimeError(f"{binary} exited with {process.returncode}")
        stop(process)
        return shown
    finally:
        session.close()
        shutil.rmtree(home, ignore_errors=True)


def start_line(name: str, binary: Path, arguments: list, size: str, x11: bool, runs: int) -> str:
    figures = [first_strip_ms(binary, arguments, size, x11) for _ in range(runs)]
    shown = sorted(f for f in figures if f is not None)
    if not shown:
        return f"{name:6} first-strip -  (no strip in {runs} runs)"
    missed = f", no strip in {runs - len(shown)}" if len(shown) < runs else ""
    return (
        f"{name:6} first-strip median {statistics.median(shown):.0f} ms  range {shown[0]:.0f} to "
        f"{shown[-1]:.0f} ms over {len(shown)} runs{missed}"
    )


def cycles_scenario(folder: Path, cycles: int, spacing: float) -> Path:
    """The demo desktop without its timeline, then `cycles` windows each opened and closed again."""
    scenario = json.loads((ROOT / "resources/scenarios/demo.json").read_text())
    bundle = scenario["applications"][0]["bundleIdentifier"]
    timeline = []
    for cycle in range(cycles):
        at = 2.0 + cycle * spacing
        window = {"id": f"cycle{cycle}", "title": f"Cycle {cycle}", "frame": [300, 200, 700, 500]}
        timeline.append({"at": round(at, 4), "do": "openWindow", "app": bundle, "window": window})
        timeline.append({"at": round(at + spacing / 2, 4), "do": "closeWindow", "window": f"cycle{cycle}"})
    scenario["timeline"] = timeline
    path = folder / "cycles.json"
    path.write_text(json.dumps(scenario))
    return path


def cycles_run(binary: Path, cycles: int = 10000, spacing: float = 0.01) -> str:
    with tempfile.TemporaryDirectory() as folder:
        scenario = cycles_scenario(Path(folder), cycles, spacing)
        session = Session(screen_size(scenario), with_window_manager=False)
        home, env = private_home()
        env["DISPLAY"] = session.display
        try:
            started = time.monotonic()
            process = subprocess.Popen([str(binary), "--scenario", str(scenario)], env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(max(0.0, started + 2.0 + cycles * spacing / 10 - time.monotonic()))
            tenth = memory(process.pid)["VmRSS"]
            time.sleep(max(0.0, started + 2.0 + cycles * spacing + 1.0 - time.monotonic()))
            end = memory(process.pid)["VmRSS"]
            time.sleep(30.0)
            settled = memory(process.pid)
            stop(process)
        finally:
            session.close()
            shutil.rmtree(home, ignore_errors=True)
    return (
        f"cycles rss after {cycles // 10} {tenth:.0f} MiB after {cycles} {end:.0f} MiB settled "
        f"{settled['VmRSS']:.0f} MiB peak {settled['VmHWM']:.0f} MiB"
    )


def line(name: str, figures: dict, stall) -> str:
    first = figures.get("first_strip_ms")
    return (
        f"{name:6} cpu-at-rest {figures['cpu']:.2f} %  rss peak {figures['peak']:.1f} MiB settled "
        f"{figures['settled']:.1f} MiB after {figures['after']:.1f} MiB  first-strip "
        f"{'-' if first is None else f'{first:.0f} ms'}  worst-stall "
        f"{'-' if stall is None else f'{stall[0]:.1f} ms (start-up {stall[1]:.1f} ms, {stall[2]} of 50 ms or more after it)'}"
        + (f"\n       threads at rest: {figures['threads']}" if figures.get("threads") else "")
        + (f"\n       after, MiB: {figures['mappings']}" if figures.get("mappings") else "")
    )


def start_only(binary: Path, wanted: list, runs: int) -> None:
    # One run at a time: start-up is what a busy machine shows most.
    with tempfile.TemporaryDirectory() as folder:
        demo = ROOT / "resources/scenarios/demo.json"
        if "demo" in wanted:
            print(start_line("demo", binary, ["--demo"], screen_size(demo), False, runs), flush=True)
        if "prompt" in wanted:
            prompt = prompt_scenario(Path(folder))
            print(start_line("prompt", binary, ["--scenario", str(prompt)], screen_size(prompt), False, runs),
                  flush=True)
        if "load" in wanted:
            scenario = Path(folder) / "load.json"
            subprocess.run([sys.executable, str(ROOT / "scripts/generate-scenario"), str(scenario)], check=True)
            print(start_line("load", binary, ["--scenario", str(scenario)], screen_size(scenario), False, runs),
                  flush=True)
        if "x11" in wanted:
            print(start_line("x11", binary, [], "1600x1000", True, runs), flush=True)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", type=Path, default=ROOT / "build/release/src/app/wrenfold")
    parser.add_argument("--only", default="demo,load,x11")
    parser.add_argument("--rest-wait", type=float, default=30.0)
    parser.add_argument("--rest-measure", type=float, default=20.0)
    parser.add_argument("--malloc-conf", help="MALLOC_CONF for the runs (jemalloc settings to try)")
    parser.add_argument("--mappings", type=int, metavar="N",
                        help="list the N largest mappings of each run's resident memory at its after figure")
    parser.add_argument("--start-only", type=int, metavar="RUNS",
                        help="measure only first-strip, RUNS times per desktop, one run after another")
    options = parser.parse_args()
    global MALLOC_CONF
    MALLOC_CONF = options.malloc_conf
    wanted = options.only.split(",")
    binary = options.binary
    if options.start_only:
        start_only(binary, wanted, options.start_only)
        return

    # Every run has a display of its own, so they all run at once; CPU is counted per process.
    with tempfile.TemporaryDirectory() as folder, ThreadPoolExecutor(max_workers=8) as pool:
        lines = []
        if "demo" in wanted:
            demo = ROOT / "resources/scenarios/demo.json"
            end, size = timeline_end(demo), screen_size(demo)
            quiet = pool.submit(quiet_run, binary, ["--demo"], size, end, options, False)
            traced = pool.submit(traced_run, binary, ["--demo"], size, end)
            lines.append(lambda: line("demo", quiet.result(), traced.result()))
        if "prompt" in wanted:
            prompt = prompt_scenario(Path(folder))
            end, size = timeline_end(prompt), screen_size(prompt)
            arguments = ["--scenario", str(prompt)]
            prompt_quiet = pool.submit(quiet_run, binary, arguments, size, end, options, False)
            prompt_traced = pool.submit(traced_run, binary, arguments, size, end)
            lines.append(lambda: line("prompt", prompt_quiet.result(), prompt_traced.result()))
        if "load" in wanted:
            scenario = Path(folder) / "load.json"
            subprocess.run([sys.executable, str(ROOT / "scripts/generate-scenario"), str(scenario)], check=True)
            end, size = timeline_end(scenario), screen_size(scenario)
            arguments = ["--scenario", str(scenario)]
            load_quiet = pool.submit(quiet_run, binary, arguments, size, end, options, False)
            load_traced = pool.submit(traced_run, binary, arguments, size, end)
            lines.append(lambda: line("load", load_quiet.result(), load_traced.result()))
        if "x11" in wanted:
            # Settled a few seconds after start: an idle session has no timeline.
            x11 = pool.submit(quiet_run, binary, [], "1600x1000", 5.0, options, True)
            lines.append(lambda: line("x11", x11.result(), None))
        if "cycles" in wanted:
            cycles = pool.submit(cycles_run, binary)
            lines.append(lambda: cycles.result())
        for text in lines:
            print(text(), flush=True)


if __name__ == "__main__":
    main()

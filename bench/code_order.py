#!/usr/bin/env python3
"""Writes the link order of the executable's code from a profile of the runs that stay resident.

usage: bench/code_order.py [--binary PATH] [--client PATH] [--output PATH] [--seconds S]

The kernel maps a file's code 64 KB around each page fault, so functions that run scattered over the text
keep most of it resident. This runs the optimised program under callgrind on the demo desktop (start-up, its
timeline and rest), on an idle X11 session (openbox and a few xterms) and on an X11 desktop of 20 windows
taking the changes of bench/x11_taskbars.py (retitles, windows opened and closed, activations, then rest),
collects every function of the executable that ran, and writes their names to the ordering file the release link applies
(`--symbol-ordering-file`), so the code that start-up and rest touch sits together at the start of the text:
first the functions the changing X11 desktop ran at rest (profiled apart, once the free pages went back after
its script), then the others both kinds of desktop ran, then those only the demo ran, then those only the X11
sessions ran, each group hottest first. Either desktop then touches two runs of the text, not one run holding
the other's code too, and a wake at rest touches a few dozen pages of it: the first fetch from each code page
a wake touches costs about 0.4 us on a virtual machine, several times what the same page costs as data.

The tests check that the file still names the executable's functions (tests/e2e/CodeOrderTests.cpp): a
renamed or removed function is only left out of the order, and the order is taken again once many are.
"""

import argparse
import re
import shutil
import subprocess
import sys
import tempfile
import time
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import rest  # noqa: E402  (the benchmark's X sessions and private homes)
import x11_taskbars  # noqa: E402  (the X11 desktop of windows and its script of changes)

ROOT = Path(__file__).resolve().parent.parent
ORDER_FILE = ROOT / "bench/code-order.txt"
HEADER = """\
# The executable's functions that ran on the demo desktop, an idle X11 session and an X11 desktop taking
# changes: those the changing desktop ran at rest, then the others both kinds of desktop ran, then the demo's
# own, then the X11 sessions' own, each group hottest first. The release link places them first in the text.
# Written by bench/code_order.py; regenerate it there.
"""
# Closes the functions run at rest (tests/e2e/CodeOrderTests.cpp looks for it).
REST_END = "# The functions above ran at rest; those below at start-up and on changes.\n"
# Never run: placed right after the functions run at rest, it tells the program where their code ends, so that
# their pages stay mapped when it gives its own pages back (src/platform/host/ProgramPages.cpp).
REST_CODE_END = "wrenfold_rest_code_end"
SYMBOL = re.compile(r"[A-Za-z_][\w.$]*$")
# The quiet check's way back once it gave the program's pages back (FreePageRelease and the scheduler's timer
# that ran it, whose handle's shared flag goes with it): it runs at rest, right after its own pages went, and
# would map them again at once. The profile of the rest starts after the check, so these join the functions
# run at rest by name.
CHECK_RETURN = re.compile(r"FreePageRelease(14checkWhenQuiet|12noteActivityEvEUlvE_)|PageReleaseBatch(7release|"
                          r"13releaseLocked)Ev|HostAllocatorPages14returnAllPagesEv|QtScheduler5after.*UlvE_|"
                          r"QtScheduler7Context5eventE|_Sp_counted_ptr_inplaceISt6atomicIbE.*(_M_dispose|"
                          r"_M_destroy)Ev")


def profile(binary: Path, arguments: list, size: str, seconds: float, x11: bool, out: Path) -> None:
    session = rest.Session(size, with_window_manager=x11)
    home, env = rest.private_home()
    env["DISPLAY"] = session.display
    try:
        process = subprocess.Popen(
            ["valgrind", "--tool=callgrind", "--demangle=no", f"--callgrind-out-file={out}",
             str(binary), *arguments],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(seconds)
        if process.poll() is not None:
            raise RuntimeError(f"{binary} exited with {process.returncode} under callgrind")
        # Terminated, the program quits its event loop and callgrind writes the profile.
        rest.stop(process)
    finally:
        session.close()
        shutil.rmtree(home, ignore_errors=True)


class ChangeScript:
    """A short run of bench/x11_taskbars.py's script, paced for a program slowed down by callgrind."""
    retitles = 100
    open_close = 10
    activations = 10
    retitle_interval = 0.05
    change_interval = 0.2


# From the script's end until the free pages went back (FreePageRelease's 20 s quiet period, and a margin).
SETTLE_SECONDS = 30.0


def profile_changes(binary: Path, client: Path, seconds: float, out: Path) -> Path:
    """The X11 code a desktop's changes run: windows retitled, opened, closed and activated, which an idle
    session never reaches (without it that code lies scattered over the text and the 64 KB fault-around keeps
    most of the text resident on a desktop that changes). The rest after them, once the deferred work is done,
    is dumped apart: the profile of the rest alone, whose path is returned (the rest of the run is in `out` and
    the dump before the rest)."""
    with tempfile.TemporaryDirectory() as scratch_name:
        scratch = Path(scratch_name)
        session = x11_taskbars.XSession("1920x1080", scratch)
        desktop = None
        home, env = rest.private_home()
        env["DISPLAY"] = session.display
        process = None
        try:
            desktop = x11_taskbars.Desktop(session, str(client), 20)
            session.settle()
            process = subprocess.Popen(
                ["valgrind", "--tool=callgrind", "--demangle=no", f"--callgrind-out-file={out}", str(binary)],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            x11_taskbars.wait_until_quiet(process.pid, 180)
            desktop.run_script(ChangeScript)
            x11_taskbars.wait_until_quiet(process.pid, 180)
            time.sleep(SETTLE_SECONDS)
            # Each dump starts the counts again: the first holds the start, the script and its deferred work,
            # the second the rest alone.
            control(process.pid, "--dump=changes")
            time.sleep(seconds)
            control(process.pid, "--dump=rest")
            if process.poll() is not None:
                raise RuntimeError(f"{binary} exited with {process.returncode} under callgrind")
        finally:
            if process:
                rest.stop(process)
            if desktop:
                desktop.close()
            session.close()
            shutil.rmtree(home, ignore_errors=True)
    return Path(f"{out}.2")


def control(pid: int, command: str) -> None:
    subprocess.run(["callgrind_control", command, str(pid)], check=True, capture_output=True)


def self_costs(profile_file: Path, binary: Path) -> dict:
    """Instructions each of the binary's functions ran itself, by symbol name."""
    names = {"ob": {}, "fn": {}}
    costs = defaultdict(int)
    current_object = current_function = None
    after_call = False
    binary_path = str(binary.resolve())

    def name(kind: str, value: str) -> str:
        # Compressed names: "(12) name" defines id 12, "(12)" refers to it.
        match = re.match(r"\((\d+)\)(?: (.*))?$", value)
        if not match:
            return value
        if match.group(2) is not None:
            names[kind][match.group(1)] = match.group(2)
        return names[kind].get(match.group(1), "")

    with profile_file.open() as lines:
        for line in lines:
            if line.startswith("ob="):
                current_object = name("ob", line[3:].rstrip("\n"))
            elif line.startswith("fn="):
                # "'2" marks a level of recursion that callgrind counts apart; a name without a symbol is an
                # address.
                current_function = name("fn", line[3:].rstrip("\n")).split("'")[0]
                if not SYMBOL.match(current_function):
                    current_function = None
            elif line.startswith("cob="):
                name("ob", line[4:].rstrip("\n"))
            elif line.startswith("cfn="):
                name("fn", line[4:].rstrip("\n"))
            elif line.startswith("calls="):
                after_call = True
            elif line[:1].isdigit() or line[:1] in "+-*":
                if after_call:
                    after_call = False  # the call's inclusive cost, not the caller's own
                    continue
                if current_object == binary_path and current_function:
                    fields = line.split()
                    costs[current_function] += int(fields[1]) if len(fields) > 1 else 0
    return costs


def write_order(binary: Path, client: Path, output: Path, seconds: float) -> None:
    demo = ROOT / "resources/scenarios/demo.json"
    with tempfile.TemporaryDirectory() as folder, ThreadPoolExecutor(max_workers=3) as pool:
        runs = {
            "demo": (["--demo"], rest.screen_size(demo), rest.timeline_end(demo) + seconds, False),
            "x11": ([], "1600x1000", seconds, True),
        }
        futures = [pool.submit(profile, binary, arguments, size, length, x11, Path(folder) / name)
                   for name, (arguments, size, length, x11) in runs.items()]
        changes = Path(folder) / "x11-changes"
        at_rest = pool.submit(profile_changes, binary, client, seconds, changes)
        for future in futures:
            future.result()
        at_rest = at_rest.result()
        costs = {name: self_costs(Path(folder) / name, binary) for name in runs}
        rest_costs = self_costs(at_rest, binary)
        # The idle session's code and the changing desktop's are one kind of desktop's.
        for part in (changes, Path(f"{changes}.1"), at_rest):
            for function, cost in self_costs(part, binary).items():
                costs["x11"][function] += cost
    total = defaultdict(int)
    for run_costs in costs.values():
        for function, cost in run_costs.items():
            total[function] += cost

    def group(function: str) -> int:
        if function in rest_costs or CHECK_RETURN.search(function):
            return 0
        in_demo, in_x11 = function in costs["demo"], function in costs["x11"]
        return 1 if in_demo and in_x11 else 2 if in_demo else 3

    def heat(function: str) -> int:
        return rest_costs[function] if function in rest_costs else total[function]

    ordered = sorted(total, key=lambda function: (group(function), -heat(function), function))
    at_rest = [function for function in ordered if group(function) == 0 and function != REST_CODE_END]
    others = ordered[len(at_rest):]
    others = [function for function in others if function != REST_CODE_END]
    output.write_text(HEADER + "".join(f"{function}\n" for function in at_rest) + f"{REST_CODE_END}\n" + REST_END +
                      "".join(f"{function}\n" for function in others))
    print(f"{len(ordered)} functions written to {output}, {len(rest_costs)} of them run at rest first")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", type=Path, default=ROOT / "build/release/src/app/wrenfold")
    parser.add_argument("--client", type=Path, default=ROOT / "build/release/x11client/wrenfold_x11_test_client")
    parser.add_argument("--output", type=Path, default=ORDER_FILE)
    parser.add_argument("--seconds", type=float, default=60.0,
                        help="how long each run lasts after the demo's timeline (callgrind is slow)")
    options = parser.parse_args()
    write_order(options.binary, options.client, options.output, options.seconds)


if __name__ == "__main__":
    main()

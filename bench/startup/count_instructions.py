#!/usr/bin/python3
"""Instructions a GUI program executes to a shown, painted window, counted by
callgrind: the same on every run, whatever else loads the machine.

For each program: run it under `valgrind --tool=callgrind` in a private Xvfb,
wait for the X server to report its first top-level window mapped, give it
--settle seconds to paint, have callgrind dump its count (callgrind_control)
and kill the program: the total of executed instructions (Ir) to that moment,
the same point for every program, without its way out.

With --to-map the count stops where the program asks the X server to map its
window (callgrind dumps on entering QXcbWindow::show), the point at which
measure.py takes the CPU time "to map".

Usage: count_instructions.py [--settle S] [--to-map] [--keep DIR] NAME=COMMAND ...
Needs valgrind, python3-xlib and Xvfb, and the tests folder on PYTHONPATH (the
package support).
"""
import argparse
import os
import shlex
import subprocess
import sys
import tempfile
import time

from map_watch import program_env, wait_for_map, watch_maps
from support import processes
from support.xvfb import start_xvfb


def count(command, disp_name, settle, out_file, to_map):
    conn = watch_maps(disp_name)
    env = program_env(disp_name)
    dump = ["--dump-before=QXcbWindow::show*"] if to_map else []
    proc = subprocess.Popen(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out_file}",
                             *dump, *shlex.split(command)], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mapped = wait_for_map(conn, time.perf_counter() + 300, 0.01)
    conn.close()
    if not mapped:
        processes.kill(proc)
        raise RuntimeError(f"no window mapped: {command}")
    time.sleep(settle)
    # The count up to this moment, whatever the program would do on its way
    # out: callgrind dumps it on request (to out_file.1), then the program is
    # killed.
    if not to_map:
        subprocess.run(["callgrind_control", "--dump", str(proc.pid)], check=True,
                       stdout=subprocess.DEVNULL, timeout=120)
    dumped = out_file + ".1"
    deadline = time.monotonic() + 60
    total = None
    while total is None and time.monotonic() < deadline:
        try:
            with open(dumped) as out:
                for line in out:
                    if line.startswith(("summary:", "totals:")):
                        total = int(line.split()[1])
        except FileNotFoundError:
            pass
        time.sleep(0.2)
    processes.kill(proc)
    if total is None:
        raise RuntimeError(f"no total in {dumped}")
    return total


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--settle", type=float, default=3.0)
    parser.add_argument("--to-map", action="store_true")
    parser.add_argument("--keep", help="directory for callgrind's output files")
    parser.add_argument("programs", nargs="+", metavar="NAME=COMMAND")
    args = parser.parse_args()
    programs = [p.split("=", 1) for p in args.programs]
    out_dir = args.keep or tempfile.mkdtemp(prefix="callgrind-")
    os.makedirs(out_dir, exist_ok=True)
    xvfb, disp_name = start_xvfb(screen="1280x1024x24", extra_args=("-noreset",))
    try:
        totals = {name: count(command, disp_name, args.settle,
                              os.path.join(out_dir, f"callgrind.{name}"), args.to_map)
                  for name, command in programs}
    finally:
        processes.stop(xvfb)
    base = totals[programs[0][0]]
    for name, _ in programs:
        print(f"{name:<12} {totals[name] / 1e6:8.2f} M instructions {totals[name] / base:6.3f}")
    print(f"(callgrind output in {out_dir})")


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Start-up time, resident memory and idle CPU of a GUI program under Xvfb.

For each program, in alternation, `--runs` times: start it, wait for the X
server to report its first top-level window mapped (MapNotify on the root),
note the time since exec, then the resident set size (VmRSS) once the window
has settled, then end the program. With --idle, also the CPU time the program
uses over that many seconds while open and untouched.

Usage: measure.py [--runs N] [--idle SECONDS] NAME=COMMAND [NAME=COMMAND ...]
Needs python3-xlib and Xvfb, and the tests folder on PYTHONPATH (the package
support). Prints medians and the ratio of each program to the first one.
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import time

from map_watch import program_env, wait_for_map, watch_maps
from support import processes
from support.xvfb import start_xvfb


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_ms_fine(pid):
    """CPU time of all the program's threads in ms, at nanosecond resolution
    (the scheduler's own count); None where the kernel does not keep it."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
    except (FileNotFoundError, ValueError, IndexError):
        return None
    return total / 1e6


def cpu_ms(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime + stime
    return ticks * 1000.0 / os.sysconf("SC_CLK_TCK")


def one_run(command, disp_name, idle_seconds):
    conn = watch_maps(disp_name)
    env = program_env(disp_name)
    start = time.perf_counter()
    proc = subprocess.Popen(shlex.split(command), env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not wait_for_map(conn, start + 30, 0.0005):
        processes.kill(proc)
        raise RuntimeError(f"no window mapped: {command}")
    mapped = time.perf_counter() - start
    # The CPU time the program has used so far: less disturbed than the wall
    # time by other work on a shared machine.
    mapped_cpu = cpu_ms_fine(proc.pid)
    if mapped_cpu is None:
        mapped_cpu = cpu_ms(proc.pid)
    time.sleep(1.0)  # let the first paint and lazy loading finish
    rss = rss_kib(proc.pid)
    idle = None
    if idle_seconds:
        before = cpu_ms(proc.pid)
        time.sleep(idle_seconds)
        idle = cpu_ms(proc.pid) - before
    processes.stop(proc)
    conn.close()
    return mapped * 1000.0, mapped_cpu, rss, idle


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--idle", type=float, default=0.0)
    parser.add_argument("programs", nargs="+", metavar="NAME=COMMAND")
    args = parser.parse_args()
    programs = [p.split("=", 1) for p in args.programs]

    # -noreset: between runs no client is connected, and a server that resets
    # then drops the next run's connection while it sets up.
    xvfb, disp_name = start_xvfb(screen="1280x1024x24", extra_args=("-noreset",))
    results = {name: {"ms": [], "cpu": [], "rss": [], "idle": []} for name, _ in programs}
    try:
        for _ in range(args.runs):
            for name, command in programs:
                ms, cpu, rss, idle = one_run(command, disp_name, args.idle)
                results[name]["ms"].append(ms)
                results[name]["cpu"].append(cpu)
                results[name]["rss"].append(rss)
                if idle is not None:
                    results[name]["idle"].append(idle)
    finally:
        processes.stop(xvfb)

    base = programs[0][0]
    base_ms = statistics.median(results[base]["ms"])
    base_cpu = statistics.median(results[base]["cpu"])
    base_rss = statistics.median(results[base]["rss"])
    print(f"{'program':<12} {'start-up ms':>12} {'ratio':>6} {'CPU ms':>8} {'ratio':>6}"
          f" {'RSS KiB':>9} {'ratio':>6}"
          + (f" {'idle CPU ms':>12}" if args.idle else ""))
    for name, _ in programs:
        ms = statistics.median(results[name]["ms"])
        cpu = statistics.median(results[name]["cpu"])
        rss = statistics.median(results[name]["rss"])
        line = (f"{name:<12} {ms:12.1f} {ms / base_ms:6.2f} {cpu:8.1f} {cpu / base_cpu:6.2f}"
                f" {rss:9.0f} {rss / base_rss:6.2f}")
        if args.idle:
            line += f" {statistics.median(results[name]['idle']):12.1f}"
        print(line)
    print(f"(medians of {args.runs} runs each, alternating)")


if __name__ == "__main__":
    sys.exit(main())

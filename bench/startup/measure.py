#!/usr/bin/python3
"""Start-up time, resident memory and idle CPU of a GUI program under Xvfb.

For each program, in alternation, `--runs` times: start it, wait for the X
server to report its first top-level window mapped (MapNotify on the root),
note the time since exec, then the resident set size (VmRSS) once the window
has settled, then end the program. With --idle, also the CPU time the program
uses over that many seconds while open and untouched; with --focus the window
has X's input focus meanwhile (as after a window manager's activation), so
that the focused field's caret blinks, and with --type TEXT the text was
typed into it first.

Usage: measure.py [--runs N] [--warmup N] [--idle SECONDS] NAME=COMMAND ...
Needs python3-xlib, python3-psutil and Xvfb, and the tests folder on PYTHONPATH (the package
support). Prints medians and the ratio of each program to the first one, and
the CPU time to the map of each run against the first program's run just
before it (the pair's ratio): the median of those ratios, their quartiles and
how far the median moves when the pairs are resampled.
"""
import argparse
import os
import random
import shlex
import statistics
import subprocess
import sys
import time

from map_watch import program_env, wait_for_map, watch_maps
from support import processes
from support.xvfb import start_xvfb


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
    return processes.cpu_seconds(pid) * 1000.0


def servers_cpu_ms(names, xvfb_pid):
    """CPU time of the servers that work for the program: this run's X server
    when "Xvfb" is among names, and the processes of the other names that run
    in this Wine prefix (WINEPREFIX as ours): not those of other sessions."""
    total = (cpu_ms_fine(xvfb_pid) or 0.0) if "Xvfb" in names else 0.0
    mark = f"WINEPREFIX={os.environ.get('WINEPREFIX', '')}".encode()
    for pid in os.listdir("/proc"):
        try:
            if not pid.isdigit() or int(pid) == xvfb_pid:
                continue
            with open(f"/proc/{pid}/comm") as comm:
                if comm.read().strip() not in names:
                    continue
            with open(f"/proc/{pid}/environ", "rb") as environ:
                if mark not in environ.read().split(b"\0"):
                    continue
        except OSError:
            continue
        total += cpu_ms_fine(int(pid)) or 0.0
    return total


def focus_and_type(disp_name, window, text):
    """Gives the window X's input focus, as a window manager would on its
    activation, then types text into it (with xdotool)."""
    env = program_env(disp_name)
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=env, check=True,
                   timeout=30)
    if text:
        subprocess.run(["xdotool", "type", "--delay", "5", text], env=env, check=True,
                       timeout=120)


def one_run(command, disp_name, idle_seconds, focus=False, text="", servers=(), xvfb_pid=0):
    conn = watch_maps(disp_name)
    env = program_env(disp_name)
    servers_before = servers_cpu_ms(servers, xvfb_pid)
    start = time.perf_counter()
    proc = subprocess.Popen(shlex.split(command), env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = wait_for_map(conn, start + 30, 0.0005)
    if not window:
        processes.kill(proc)
        raise RuntimeError(f"no window mapped: {command}")
    mapped = time.perf_counter() - start
    # The CPU time the program has used so far: less disturbed than the wall
    # time by other work on a shared machine.
    mapped_cpu = cpu_ms_fine(proc.pid)
    if mapped_cpu is None:
        mapped_cpu = cpu_ms(proc.pid)
    servers_cpu = servers_cpu_ms(servers, xvfb_pid) - servers_before
    time.sleep(1.0)  # let the first paint and lazy loading finish
    rss = processes.resident_kib(proc.pid)
    idle = None
    if focus:
        focus_and_type(disp_name, window, text)
        time.sleep(1.0)
    if idle_seconds:
        # The scheduler's nanosecond count where the kernel keeps it: a blinking
        # caret costs less than one clock tick per second.
        clock = cpu_ms_fine if cpu_ms_fine(proc.pid) is not None else cpu_ms
        before = clock(proc.pid)
        time.sleep(idle_seconds)
        idle = clock(proc.pid) - before
    processes.stop(proc)
    conn.close()
    return mapped * 1000.0, mapped_cpu, rss, idle, servers_cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--idle", type=float, default=0.0)
    parser.add_argument("--focus", action="store_true",
                        help="give the window the input focus before the idle time")
    parser.add_argument("--type", default="", metavar="TEXT",
                        help="with --focus: type TEXT into the focused window first")
    parser.add_argument("--servers", default="", metavar="NAME,...",
                        help="also the CPU time that processes of these command names "
                             "(servers working for the program) use from exec to the map")
    parser.add_argument("--warmup", type=int, default=0,
                        help="runs of each program before the measured ones, not counted")
    parser.add_argument("programs", nargs="+", metavar="NAME=COMMAND")
    args = parser.parse_args()
    programs = [p.split("=", 1) for p in args.programs]
    servers = tuple(name for name in args.servers.split(",") if name)

    # -noreset: between runs no client is connected, and a server that resets
    # then drops the next run's connection while it sets up.
    xvfb, disp_name = start_xvfb(screen="1280x1024x24", extra_args=("-noreset",))
    results = {name: {"ms": [], "cpu": [], "rss": [], "idle": [], "servers": []}
               for name, _ in programs}
    try:
        for _ in range(args.warmup):
            for _, command in programs:
                one_run(command, disp_name, 0, servers=servers, xvfb_pid=xvfb.pid)
        for _ in range(args.runs):
            for name, command in programs:
                ms, cpu, rss, idle, servers_cpu = one_run(command, disp_name, args.idle,
                                                          args.focus, args.type, servers,
                                                          xvfb.pid)
                results[name]["servers"].append(servers_cpu)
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
          + (f" {'idle CPU ms':>12}" if args.idle else "")
          + (f" {'servers ms':>10} {'ratio':>6} {'sum ms':>8} {'ratio':>6}" if servers else ""))
    base_servers = statistics.median(results[base]["servers"])
    base_sum = statistics.median([c + v for c, v in zip(results[base]["cpu"],
                                                         results[base]["servers"])])
    for name, _ in programs:
        ms = statistics.median(results[name]["ms"])
        cpu = statistics.median(results[name]["cpu"])
        rss = statistics.median(results[name]["rss"])
        line = (f"{name:<12} {ms:12.1f} {ms / base_ms:6.2f} {cpu:8.1f} {cpu / base_cpu:6.2f}"
                f" {rss:9.0f} {rss / base_rss:6.2f}")
        if args.idle:
            line += f" {statistics.median(results[name]['idle']):12.1f}"
        if servers:
            served = statistics.median(results[name]["servers"])
            both = statistics.median([c + v for c, v in zip(results[name]["cpu"],
                                                            results[name]["servers"])])
            line += (f" {served:10.1f} {served / max(base_servers, 1e-9):6.2f}"
                     f" {both:8.1f} {both / base_sum:6.2f}")
        print(line)
    print(f"(medians of {args.runs} runs each, alternating)")
    # Each run of a program against the run of the first one just before it:
    # a load that changes over minutes touches both runs of a pair alike.
    for name, _ in programs[1:]:
        pairs = sorted(c / b for c, b in zip(results[name]["cpu"], results[base]["cpu"]))
        quartiles = statistics.quantiles(pairs, n=4) if len(pairs) > 1 else pairs * 3
        # How far the median of such pairs moves: medians of 2,000 resamples.
        draw = random.Random(1)
        medians = sorted(statistics.median(draw.choices(pairs, k=len(pairs)))
                         for _ in range(2000))
        print(f"{name}: CPU to map against {base} in the same pair of runs: median ratio"
              f" {statistics.median(pairs):.3f}, quartiles {quartiles[0]:.3f} .."
              f" {quartiles[2]:.3f}, 90% of resampled medians {medians[100]:.3f} .."
              f" {medians[1899]:.3f}")


if __name__ == "__main__":
    sys.exit(main())

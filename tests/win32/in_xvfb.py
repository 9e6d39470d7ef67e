#!/usr/bin/env python3
"""Runs a Windows test program under Wine on a private X display:

    in_xvfb.py --wine-run LAUNCHER --prefix PREFIX -- PROGRAM [ARGS...]

For tests that build the program's windows in their own process: Wine
creates no window without a display. The Wine session is ended afterwards,
with the display it was started on. The exit code is the program's. The
tests folder must be on PYTHONPATH (the package support; ctest sets it).
"""
import argparse
import os
import subprocess
import sys

from support import processes, tools
from support.xvfb import start_xvfb


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine-run", required=True, help="the build's Wine launcher")
    parser.add_argument("--prefix", required=True, help="the Wine prefix of these runs")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    tools.require(("Xvfb", "wine", "wineserver"), install="scripts/deps/win32.txt")
    xvfb, display = start_xvfb(timeout=30)
    env = dict(os.environ, DISPLAY=display, WINEPREFIX=args.prefix)
    for name in ("WAYLAND_DISPLAY", "LC_ALL"):
        env.pop(name, None)
    try:
        return subprocess.run([args.wine_run, *command], env=env, timeout=300,
                              check=False).returncode
    finally:
        subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60, check=False)
        processes.stop(xvfb)


if __name__ == "__main__":
    sys.exit(main())

"""A private X server for tests, figures and scripts/run.sh: Xvfb on a display
it picks itself (-displayfd), so that servers side by side never collide.
This is the one way the project starts Xvfb (its screen, density and
listening rule are SCREEN and XVFB_OPTIONS).

Besides start_xvfb for the harnesses, it runs as a command for the scripts
and the page's tests (standard library only; the tests folder on PYTHONPATH,
or run by its path):

  xvfb.py serve   starts Xvfb, writes its display (":N") and a line end to
                  stdout, and keeps it until it is told to end (SIGTERM,
                  SIGINT, SIGHUP) or its parent process ends; then stops it.
"""
import os
import select
import signal
import subprocess
import sys
import time

if __package__ in (None, ""):  # run by its path
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from support import processes  # noqa: E402
from support.waiting import TestFailure  # noqa: E402

SCREEN = "1024x768x24"
XVFB_OPTIONS = ("-dpi", "96", "-nolisten", "tcp")


def start_xvfb(screen=SCREEN, extra_args=(), timeout=30):
    """Starts Xvfb at 96 dpi on the first free display.

    Returns (process, display name such as ":3"). Raises TestFailure when the
    server does not report its display within `timeout` seconds.
    """
    read_fd, write_fd = os.pipe()
    try:
        process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, *XVFB_OPTIONS,
             *extra_args],
            pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
    except FileNotFoundError:
        os.close(read_fd)
        raise TestFailure("Xvfb is not installed") from None
    finally:
        os.close(write_fd)
    number = b""
    deadline = time.monotonic() + timeout
    try:
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                raise TestFailure(f"Xvfb did not report its display within {timeout} s")
            chunk = os.read(read_fd, 16)
            if not chunk:
                raise TestFailure(f"Xvfb did not start (exit code {process.wait()})")
            number += chunk
    except BaseException:
        processes.kill(process)
        raise
    finally:
        os.close(read_fd)
    return process, ":" + number.decode().strip()


def serve():
    """The serve command (see above). Exit code 0 once told to end, 1 when
    Xvfb does not start or ends by itself."""
    parent = os.getppid()

    def end(_signal, _frame):
        raise SystemExit(0)
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, end)
    try:
        process, display = start_xvfb()
    except TestFailure as failure:
        print(f"xvfb: {failure}", file=sys.stderr, flush=True)
        return 1
    try:
        print(display, flush=True)
        # Nothing to wait on for the parent's end but its pid changing.
        while os.getppid() == parent:
            try:
                process.wait(timeout=0.5)
            except subprocess.TimeoutExpired:
                continue
            print(f"xvfb: Xvfb on {display} ended by itself ({process.returncode})",
                  file=sys.stderr, flush=True)
            return 1
        return 0
    finally:
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        processes.stop(process)


if __name__ == "__main__":
    if sys.argv[1:] != ["serve"]:
        sys.exit("usage: xvfb.py serve")
    sys.exit(serve())

"""A private X server for tests and figures: Xvfb on a display it picks itself
(-displayfd), so that servers side by side never collide."""
import os
import select
import subprocess
import time

from support import processes
from support.waiting import TestFailure


def start_xvfb(screen="1024x768x24", extra_args=(), timeout=30):
    """Starts Xvfb at 96 dpi on the first free display.

    Returns (process, display name such as ":3"). Raises TestFailure when the
    server does not report its display within `timeout` seconds.
    """
    read_fd, write_fd = os.pipe()
    try:
        process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-dpi", "96",
             "-nolisten", "tcp", *extra_args],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
                raise TestFailure("Xvfb did not report its display")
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

"""A private X server for tests and figures: Xvfb on a display it picks itself.

Standard library only, so that every harness (the Qt end-to-end tests, the
Windows program's tests under Wine, the start-up figures) can share it.
"""
import os
import select
import subprocess
import time


def start_xvfb(screen="1024x768x24", extra_args=(), timeout=30):
    """Starts Xvfb at 96 dpi on the first free display.

    Returns (process, display name such as ":3"). Raises RuntimeError when the
    server does not report its display within `timeout` seconds.
    """
    read_fd, write_fd = os.pipe()
    process = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-dpi", "96",
         "-nolisten", "tcp", *extra_args],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    deadline = time.monotonic() + timeout
    try:
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                raise RuntimeError("Xvfb did not report its display")
            chunk = os.read(read_fd, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
    except RuntimeError:
        process.kill()
        process.wait()
        raise
    finally:
        os.close(read_fd)
    return process, ":" + number.decode().strip()

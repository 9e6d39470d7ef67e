"""Openbox as the window manager of a private display, configured by
openbox-rc.xml beside this file: it frames each window with its title bar and
border, focuses on click, closes on Alt+F4, and answers the EWMH requests that
a task bar sends (activate, minimise)."""
import os
import re
import subprocess

from support import processes
from support.waiting import TestFailure, wait_for

CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "openbox-rc.xml")


def _check_window(env, *where):
    """The window that _NET_SUPPORTING_WM_CHECK names on where (xprop's
    window choice), or None."""
    text = subprocess.run(["xprop", *where, "_NET_SUPPORTING_WM_CHECK"], env=env,
                          capture_output=True, text=True, timeout=10, check=False).stdout
    found = re.search(r"window id # (0x[0-9a-f]+)", text)
    return found.group(1) if found else None


def start_openbox(env, home):
    """Starts Openbox on env's DISPLAY with home as its own config and cache
    directory (no user setting, autostart or session of the machine reaches
    it, and it writes nothing there; one per display, as sessions may run side
    by side). Waits until it manages the screen. Returns (process, log path)."""
    os.makedirs(home, exist_ok=True)
    log_path = os.path.join(home, "openbox.log")
    with open(log_path, "wb") as log:
        process = processes.start(["openbox", "--sm-disable", "--config-file", CONFIG],
                                  dict(env, XDG_CONFIG_HOME=home, XDG_CACHE_HOME=home), log)

    def managing():
        if process.poll() is not None:
            raise TestFailure(f"openbox ended at start with {process.returncode}")
        # The check window names itself once the manager is fully up.
        check = _check_window(env, "-root")
        return check is not None and _check_window(env, "-id", check) == check
    try:
        wait_for("the window manager to manage the screen", managing, 20, 0.1)
    except BaseException:
        processes.stop(process)
        raise
    return process, log_path

"""Watching an X display for a program's first top-level window, shared by
the start-up benchmarks: the display connection that sees every map on the
root, the program's environment for that display, and the wait for the map.
"""
import os
import time

from Xlib import X, display


def watch_maps(disp_name):
    """A connection to disp_name that receives MapNotify for every window
    mapped on the root, set up before the program starts."""
    conn = display.Display(disp_name)
    conn.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    conn.sync()
    return conn


def program_env(disp_name):
    """The environment for a program on disp_name, on Qt's xcb platform."""
    env = dict(os.environ, DISPLAY=disp_name)
    env.pop("QT_QPA_PLATFORM", None)
    return env


def wait_for_map(conn, deadline, poll_seconds):
    """The id of the first top-level window (not override-redirect) mapped, as
    soon as it is; None once time.perf_counter() passes deadline."""
    while time.perf_counter() < deadline:
        if conn.pending_events() == 0:
            time.sleep(poll_seconds)
            continue
        event = conn.next_event()
        if event.type == X.MapNotify and not event.override:
            return event.window.id
    return None

"""Openbox as the window manager of a private display, configured by
openbox-rc.xml beside this file: it frames each window with its title bar and
border, focuses on click, closes on Alt+F4, and answers the EWMH requests that
a task bar sends (activate, minimise).

Talks to the display through python3-xlib for the keyboard's readiness (see
settle_keyboard)."""
import os
import re
import subprocess

from Xlib import X, XK, Xatom, display, error
from Xlib.protocol import event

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
        settle_keyboard(env)
    except BaseException:
        processes.stop(process)
        raise
    return process, log_path


def _answered(connection, root):
    """Asks Openbox for the frame extents of a window of this connection's
    (an EWMH request it answers by setting _NET_FRAME_EXTENTS) and waits for
    the answer. Openbox handles its events in order: once it answers, it has
    handled every event the X server queued for it before this request."""
    window = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    extents = connection.intern_atom("_NET_FRAME_EXTENTS")
    request = event.ClientMessage(window=window,
                                  client_type=connection.intern_atom("_NET_REQUEST_FRAME_EXTENTS"),
                                  data=(32, [0] * 5))
    root.send_event(request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    connection.flush()
    try:
        wait_for("Openbox to answer a request for frame extents (it handles the events"
                 " before it in turn)",
                 lambda: window.get_full_property(extents, Xatom.CARDINAL) is not None, 20, 0.02)
    finally:
        window.destroy()
        connection.sync()


def _alt_f4_taken(connection, root):
    """Whether another client holds the passive grab of Alt+F4 on the root
    window (Openbox's close binding): grabbing it then fails with BadAccess."""
    key = connection.keysym_to_keycode(XK.string_to_keysym("F4"))
    refused = error.CatchError(error.BadAccess)
    root.grab_key(key, X.Mod1Mask, False, X.GrabModeAsync, X.GrabModeAsync, onerror=refused)
    connection.sync()
    if refused.get_error() is not None:
        return True
    root.ungrab_key(key, X.Mod1Mask)
    connection.sync()
    return False


def settle_keyboard(env):
    """Makes the display's keyboard ready for key bindings. The session's first
    synthetic key (xdotool's virtual keyboard taking over from the core one)
    changes the keyboard map, and Openbox then reloads its key bindings,
    letting go of their grabs and taking them again: an Alt+F4 sent as that
    first key can slip past the grab and reach the program as an ordinary key.
    So a harmless key (Shift) goes first; the keyboard map change it brings
    is seen, Openbox is seen to have handled it (it answers a request sent
    after it), and its grab of Alt+F4 is seen back in place."""
    connection = display.Display(env["DISPLAY"])
    try:
        root = connection.screen().root
        connection.sync()
        subprocess.run(["xdotool", "key", "shift"], env=env, check=True, timeout=20)
        # xdotool has ended: the X server has handled its key, and the map
        # change it brought is queued for every client ahead of the reply to
        # this round trip.
        connection.sync()
        events = [connection.next_event().type for _ in range(connection.pending_events())]
        if X.MappingNotify not in events:
            print("no keyboard map change at the first synthetic key", flush=True)
        _answered(connection, root)
        wait_for("Openbox's grab of its Alt+F4 binding",
                 lambda: _alt_f4_taken(connection, root), 20, 0.05)
    finally:
        connection.close()

"""A Wayland session under GNOME's mutter instead of weston: the same program
side (start, protocol log, exit code; see wayland_session.py), mutter's
remote desktop interface for the keys.

Mutter runs headless with one virtual monitor, on a session bus of its own
(a private dbus-daemon) and in a private XDG_RUNTIME_DIR. Keys go in through
org.gnome.Mutter.RemoteDesktop: a session created and started on that bus
takes keysyms (NotifyKeyboardKeysym) as a keyboard of the seat would. Mutter
ends such a session when the bus connection that made it goes, so this
process holds the connection (Python's GObject bindings, gi) for the whole
session. A close request is mutter's own Alt+F4.

The pointer: the interface places it absolutely only on a screen cast
stream, so it is moved relatively (mutter applies no acceleration to it):
into the top left corner, then to the wanted point. Where a window is, mutter
without gnome-shell tells nobody; the pointer finds out: swept along the
screen's diagonal, the step on which it enters the window's surface, and the
surface coordinates that the program is told (wl_pointer.enter), give the
surface's place on the screen.

Not here: screenshots (mutter alone offers them only as a PipeWire screen
cast).
"""
import os
import re
import subprocess
import time

from support import processes
from support.waiting import TestFailure, wait_for
from wayland_session import WaylandSession

TOOLS = ("mutter", "dbus-daemon")
MODULES = ("gi",)

REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop"
SESSION = REMOTE_DESKTOP + ".Session"

# X keysyms of the keys the tests press; a character stands for its own.
KEYSYMS = {
    "Tab": 0xFF09, "Return": 0xFF0D, "Escape": 0xFF1B, "BackSpace": 0xFF08,
    "shift": 0xFFE1, "ctrl": 0xFFE3, "alt": 0xFFE9, "super": 0xFFEB, "F4": 0xFFC1,
}


class MutterSession(WaylandSession):
    def _start_compositor(self, remote, width, height):
        del remote  # mutter has its own seat
        # Imported here: only a mutter session needs the bindings.
        from gi.repository import Gio, GLib  # pylint: disable=import-outside-toplevel
        self._glib = GLib
        self.size = (width, height)
        self.bus_daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = self.bus_daemon.stdout.readline().strip()
        if not address:
            raise TestFailure("the private session bus did not start")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, DBUS_SESSION_BUS_ADDRESS=address)
        for name in ("WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY"):
            env.pop(name, None)
        self.weston_log = os.path.join(self.out_dir, f"mutter-{self.socket}.log")
        with open(self.weston_log, "wb") as log:
            self.weston = processes.start(
                ["mutter", "--wayland", "--headless", "--no-x11", "--wayland-display",
                 self.socket, "--virtual-monitor", f"{width}x{height}"], env, log)
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        socket = os.path.join(self.runtime, self.socket)

        def create_session():
            if self.weston.poll() is not None:
                raise TestFailure(f"mutter ended at start with {self.weston.returncode}:\n"
                                  + self.weston_output()[-3000:])
            if not os.path.exists(socket):
                return None
            try:
                return self._call("/org/gnome/Mutter/RemoteDesktop", REMOTE_DESKTOP,
                                  "CreateSession", reply="(o)")[0]
            except GLib.Error:
                return None  # mutter has not yet taken its name on the bus
        self.remote_session = wait_for("mutter's remote desktop", create_session, 30, 0.2)
        self._call(self.remote_session, SESSION, "Start")
        # The session's keyboard joins the seat with its first key; until
        # then mutter gives no window the keyboard.
        self.keys("shift")

    def _call(self, path, interface, method, args=None, reply=None):
        GLib = self._glib
        result = self.bus.call_sync(REMOTE_DESKTOP, path, interface, method, args,
                                    GLib.VariantType(reply) if reply else None,
                                    0, 5000, None)
        return result.unpack() if result is not None else None

    def _keysym(self, name, pressed):
        keysym = KEYSYMS.get(name, ord(name) if len(name) == 1 else None)
        if keysym is None:
            raise TestFailure(f"no keysym for {name!r}")
        self._call(self.remote_session, SESSION, "NotifyKeyboardKeysym",
                   self._glib.Variant("(ub)", (keysym, pressed)))

    def keys(self, *names):
        """Presses keys such as "Tab", "shift+Tab", "super+h", one after the
        other, each with its modifiers held."""
        for name in names:
            *modifiers, key = name.split("+")
            for modifier in modifiers:
                self._keysym(modifier, True)
            self._keysym(key, True)
            self._keysym(key, False)
            for modifier in reversed(modifiers):
                self._keysym(modifier, False)

    def type(self, text):
        self.keys(*text)

    def _pointer_events(self):
        return re.findall(r"\] wl_pointer@\d+\.(enter|leave|motion)\(\d+, ([^)]*)\)",
                          self.output())

    def pointer_to(self, x, y):
        """Moves the pointer to x, y on the screen (relative moves from the
        top left corner, where the pointer stops)."""
        GLib = self._glib
        for dx, dy in ((-100000.0, -100000.0), (float(x), float(y))):
            self._call(self.remote_session, SESSION, "NotifyPointerMotionRelative",
                       GLib.Variant("(dd)", (dx, dy)))

    def find_surface(self, surface, step=16):
        """The screen position (x, y) of the program's wl_surface (e.g.
        "wl_surface@3"): the pointer is swept down the diagonal from the top
        left corner until the program is told it entered that surface."""
        self.pointer_to(0, 0)
        for at in range(0, min(self.size) + 1, step):
            self.pointer_to(at, at)
            seen = len(self._pointer_events())
            try:
                wait_for("a pointer event", lambda: len(self._pointer_events()) > seen, 0.2, 0.01)
            except TestFailure:
                continue  # on the desktop, or on no window of the program's
            if not any(kind == "enter" and args.startswith(surface + ",")
                       for kind, args in self._pointer_events()[seen:]):
                continue
            # Under load an event may come a step late: the place is taken
            # again from this step alone, once its events have all come.
            seen = len(self._pointer_events())
            self.pointer_to(at, at)
            local = self._settled_position(seen, surface)
            if local is not None:
                return at - round(local[0]), at - round(local[1])
        raise TestFailure(f"the pointer found no {surface} along the screen's diagonal")

    def _settled_position(self, seen, surface):
        """Once the pointer events after the first seen have stopped coming:
        the pointer's surface coordinates if it is on surface, else None."""
        wait_for("the pointer's events", lambda: len(self._pointer_events()) > seen, 5, 0.01)
        while True:
            count = len(self._pointer_events())
            time.sleep(0.3)
            events = self._pointer_events()
            if len(events) == count:
                break
        position, on_surface = None, False
        for kind, args in events[seen:]:
            parts = args.split(", ")
            if kind == "enter":
                on_surface, position = parts[0] == surface, parts[1:]
            elif kind == "leave":
                on_surface = False
            else:
                position = parts
        return tuple(float(v) for v in position) if on_surface else None

    def click(self, x, y):
        """A left click at x, y on the screen."""
        self.pointer_to(x, y)
        for pressed in (True, False):
            self._call(self.remote_session, SESSION, "NotifyPointerButton",
                       self._glib.Variant("(ib)", (0x110, pressed)))  # BTN_LEFT

    def close_request(self):
        """Mutter's Alt+F4: xdg_toplevel.close for the focused window."""
        self.keys("alt+F4")

    def screenshot(self, name):
        raise TestFailure("no screenshot in a mutter session (see wayland_mutter.py)")

    def close(self):
        super().close()
        processes.stop(getattr(self, "bus_daemon", None))
        if getattr(self, "bus_daemon", None) is not None:
            self.bus_daemon.stdout.close()

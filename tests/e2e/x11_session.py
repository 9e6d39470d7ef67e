"""One X session for one end-to-end test: a private Xvfb on a free display,
the program under test, and the means to drive and read it (xdotool, xclip,
python3-xlib, ImageMagick's import). Every wait polls with a deadline.

By default there is no window manager: the program's top-level windows are
children of the root window. A close request is what a window manager sends
when the user presses the close box or Alt+F4: a WM_DELETE_WINDOW client
message of the WM_PROTOCOLS kind, sent here the same way.

With window_manager=True an Openbox (support.openbox) manages the display.
Windows are then found through the manager's client list, and each has a
frame window, a child of the root.
"""
import os
import subprocess

from Xlib import X, Xatom, Xutil, display, protocol

from support import clipboard, processes
from support.openbox import start_openbox
from support.waiting import wait_for
from support.xvfb import start_xvfb


class XSession:
    def __init__(self, out_dir, window_manager=False):
        self.out_dir = out_dir
        self.wm = None
        self.app = None
        self.display = None
        os.makedirs(out_dir, exist_ok=True)
        self.xvfb, self.name = start_xvfb(timeout=20)
        self.env = dict(os.environ, DISPLAY=self.name, QT_QPA_PLATFORM="xcb",
                        LC_ALL="C.UTF-8", LANG="C.UTF-8")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("SESSION_MANAGER", None)
        try:
            self.display = display.Display(self.name)
            self.root = self.display.screen().root
            if window_manager:
                self._start_window_manager()
        except BaseException:
            self.close()
            raise

    # --- the window manager ---------------------------------------------------

    def _start_window_manager(self):
        home = os.path.join(self.out_dir, "openbox" + self.name.replace(":", "-"))
        self.wm, self.wm_log = start_openbox(self.env, home)

    def atom(self, name):
        return self.display.intern_atom(name)

    def cardinals(self, window, name):
        prop = window.get_full_property(self.atom(name), Xatom.CARDINAL)
        return None if prop is None else list(prop.value)

    def atoms(self, window, name):
        prop = window.get_full_property(self.atom(name), Xatom.ATOM)
        return [] if prop is None else [self.display.get_atom_name(a) for a in prop.value]

    def active_window(self):
        prop = self.root.get_full_property(self.atom("_NET_ACTIVE_WINDOW"), Xatom.WINDOW)
        return prop.value[0] if prop is not None and len(prop.value) else 0

    def _root_message(self, window, type_name, data):
        event = protocol.event.ClientMessage(window=window, client_type=self.atom(type_name),
                                             data=(32, (data + [0] * 5)[:5]))
        self.root.send_event(event, event_mask=X.SubstructureRedirectMask |
                             X.SubstructureNotifyMask)
        self.display.flush()

    def activate(self, window, timeout=10.0):
        """Asks the manager to activate the window as a task bar does (source 2,
        a pager), restoring it if minimised; waits until it is active and has
        the input focus."""
        self._root_message(window, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0])
        wait_for("the window to become active",
                 lambda: self.active_window() == window.id
                 and self.display.get_input_focus().focus.id == window.id, timeout)

    def minimise(self, window, timeout=10.0):
        """Sends the ICCCM request to iconify (WM_CHANGE_STATE, IconicState) and
        waits until the manager has hidden the window."""
        iconic = 3
        self._root_message(window, "WM_CHANGE_STATE", [iconic])
        wait_for("the window to be minimised", lambda: self.wm_state(window) == iconic
                 and window.get_attributes().map_state != X.IsViewable, timeout)

    def open_other_window(self, title):
        """Maps a plain window of another client (this test's connection) that
        takes the focus when activated, and waits until the manager shows it."""
        screen = self.display.screen()
        window = self.root.create_window(600, 450, 200, 100, 0, screen.root_depth,
                                         background_pixel=screen.white_pixel)
        window.set_wm_name(title)
        window.change_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"), 8,
                               title.encode())
        window.set_wm_hints(flags=Xutil.InputHint, input=1)
        window.set_wm_class("other", "Other")
        window.map()
        self.display.flush()
        wait_for("the other window to be managed",
                 lambda: any(w.id == window.id for w, _ in self.windows()), 10)
        return window

    def wm_state(self, window):
        state = self.atom("WM_STATE")
        prop = window.get_full_property(state, state)
        return prop.value[0] if prop is not None and len(prop.value) else None

    def frame(self, window):
        """The manager's frame: the ancestor of the window that is a child of
        the root (the window itself without a manager)."""
        while True:
            tree = window.query_tree()
            if tree.parent.id == self.root.id:
                return window
            window = tree.parent

    def outer_geometry(self, window):
        """(x, y, width, height) of the frame window on the screen."""
        frame = self.frame(window)
        geometry = frame.get_geometry()
        return (geometry.x, geometry.y, geometry.width + 2 * geometry.border_width,
                geometry.height + 2 * geometry.border_width)

    def client_geometry(self, window):
        """(x, y, width, height) of the window itself on the screen."""
        geometry = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return (-origin.x, -origin.y, geometry.width, geometry.height)

    # --- the program -----------------------------------------------------

    def start(self, program):
        """Starts the program on the session's display, its output into a log
        of this display's own."""
        self.app_log = os.path.join(self.out_dir, "app" + self.name.replace(":", "-") + ".log")
        with open(self.app_log, "wb") as log:
            self.app = processes.start([program], self.env, log)
        return self.app

    def exit_code(self, timeout=10.0):
        return processes.exit_code(self.app, timeout)

    def diagnostics(self):
        """The program's output and the window manager's log, for a failure."""
        parts = []
        if self.app is not None:
            processes.kill(self.app)
            with open(self.app_log, encoding="utf-8", errors="replace") as log:
                parts.append("program output:\n" + log.read())
        if self.wm is not None:
            with open(self.wm_log, encoding="utf-8", errors="replace") as log:
                parts.append("window manager output:\n" + log.read())
        return "\n".join(parts)

    def close(self):
        processes.kill(self.app)
        processes.stop(self.wm)
        if self.display is not None:
            try:
                self.display.close()
            except Exception:
                pass
        processes.stop(self.xvfb)

    # --- windows -------------------------------------------------------------

    def title(self, window):
        utf8 = self.display.intern_atom("UTF8_STRING")
        prop = window.get_full_property(self.display.intern_atom("_NET_WM_NAME"), utf8)
        if prop is not None:
            value = prop.value
            return value.decode("utf-8") if isinstance(value, bytes) else str(value)
        name = window.get_wm_name()
        return name if isinstance(name, str) else (name or b"").decode("latin-1")

    def top_levels(self):
        if self.wm is None:
            return self.root.query_tree().children
        prop = self.root.get_full_property(self.atom("_NET_CLIENT_LIST"), Xatom.WINDOW)
        ids = [] if prop is None else prop.value
        return [self.display.create_resource_object("window", i) for i in ids]

    def windows(self):
        """The mapped top-level windows: (window, title)."""
        found = []
        for window in self.top_levels():
            try:
                if window.get_attributes().map_state == X.IsViewable:
                    found.append((window, self.title(window)))
            except Exception:
                continue
        return found

    def wait_window(self, title, timeout=15.0):
        def probe():
            for window, name in self.windows():
                if name == title:
                    return window
            return None
        return wait_for(f"a window titled {title!r}", probe, timeout)

    def wait_no_window(self, title, timeout=10.0):
        wait_for(f"the window {title!r} to go",
                 lambda: all(name != title for _, name in self.windows()), timeout)

    def wm_class(self, window):
        return window.get_wm_class()

    def send_close_request(self, window):
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(
            window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.display.flush()

    # --- input and output ----------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=20)

    def focus(self, window):
        if self.wm is not None:
            self.activate(window)
        else:
            self.xdotool("windowfocus", "--sync", str(window.id))

    def keys(self, *keys):
        self.xdotool("key", "--delay", "30", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "30", "--", text)

    def clipboard(self):
        return clipboard.read(self.env)

    def copy(self, keys=("ctrl+c",), timeout=10.0):
        """Sends the copy keys and returns the new clipboard text."""
        # A sentinel first, served for one request (the check that it is
        # there): whatever is read after the keys is the program's copy.
        sentinel = "\x01sentinel\x01"
        clipboard.offer(self.env, sentinel, loops=1)
        self.keys(*keys)
        return wait_for("copied text", lambda: (lambda t: t if t not in (None, sentinel)
                                                 else None)(self.clipboard()), timeout)

    def screenshot(self, name):
        path = os.path.join(self.out_dir, name)
        subprocess.run(["import", "-display", self.name, "-window", "root", path],
                       env=self.env, check=True, timeout=30)
        return path

    def cpu_seconds(self):
        return processes.cpu_seconds(self.app.pid)

    def signal(self, number):
        self.app.send_signal(number)

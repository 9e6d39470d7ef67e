"""One X session for one end-to-end test: a private Xvfb on a free display,
the program under test, and the means to drive and read it (xdotool, xclip,
python3-xlib, ImageMagick's import). Every wait polls with a deadline.

There is no window manager: the program's top-level windows are children of
the root window. A close request is what a window manager sends when the
user presses the close box or Alt+F4: a WM_DELETE_WINDOW client message of
the WM_PROTOCOLS kind, sent here the same way.
"""
import os
import signal
import subprocess
import time

from Xlib import X, Xatom, display, protocol


class TestFailure(AssertionError):
    pass


def wait_for(what, probe, timeout=10.0, interval=0.05):
    """Calls probe until it returns something true; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TestFailure(f"timed out waiting for {what}")
        time.sleep(interval)


class XSession:
    def __init__(self, out_dir):
        self.out_dir = out_dir
        os.makedirs(out_dir, exist_ok=True)
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-dpi", "96",
             "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise TestFailure("Xvfb did not report its display")
            chunk = os.read(read_fd, 16)
            if not chunk:
                raise TestFailure("Xvfb did not start")
            number += chunk
        os.close(read_fd)
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name, QT_QPA_PLATFORM="xcb",
                        LC_ALL="C.UTF-8", LANG="C.UTF-8")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("SESSION_MANAGER", None)
        self.display = display.Display(self.name)
        self.root = self.display.screen().root
        self.app = None

    # --- the program -----------------------------------------------------

    def start(self, program):
        self.app = subprocess.Popen([program], env=self.env, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT)
        return self.app

    def exit_code(self, timeout=10.0):
        try:
            return self.app.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise TestFailure("the program did not end")

    def close(self):
        if self.app is not None and self.app.poll() is None:
            self.app.kill()
            self.app.wait()
        try:
            self.display.close()
        except Exception:
            pass
        self.xvfb.terminate()
        try:
            self.xvfb.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.xvfb.kill()
            self.xvfb.wait()

    # --- windows -------------------------------------------------------------

    def title(self, window):
        utf8 = self.display.intern_atom("UTF8_STRING")
        prop = window.get_full_property(self.display.intern_atom("_NET_WM_NAME"), utf8)
        if prop is not None:
            value = prop.value
            return value.decode("utf-8") if isinstance(value, bytes) else str(value)
        name = window.get_wm_name()
        return name if isinstance(name, str) else (name or b"").decode("latin-1")

    def windows(self):
        """The mapped top-level windows: (window, title)."""
        found = []
        for window in self.root.query_tree().children:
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
        self.xdotool("windowfocus", "--sync", str(window.id))

    def keys(self, *keys):
        self.xdotool("key", "--delay", "30", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "30", "--", text)

    def clipboard(self):
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                                capture_output=True, timeout=10)
        return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None

    def set_clipboard(self, text):
        # xclip stays behind to serve the selection until someone else takes it.
        proc = subprocess.Popen(["xclip", "-i", "-selection", "clipboard", "-loops", "1"],
                                env=self.env, stdin=subprocess.PIPE,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        proc.stdin.write(text.encode())
        proc.stdin.close()
        wait_for("the clipboard sentinel", lambda: self.clipboard() == text, 5)
        self._sentinel = proc

    def copy(self, keys=("ctrl+c",), timeout=10.0):
        """Sends the copy keys and returns the new clipboard text."""
        sentinel = "\x01sentinel\x01"
        self.set_clipboard(sentinel)
        self.keys(*keys)
        text = wait_for("copied text", lambda: (lambda t: t if t not in (None, sentinel)
                                                 else None)(self.clipboard()), timeout)
        if self._sentinel.poll() is None:
            self._sentinel.kill()
        self._sentinel.wait()
        return text

    def screenshot(self, name):
        path = os.path.join(self.out_dir, name)
        subprocess.run(["import", "-display", self.name, "-window", "root", path],
                       env=self.env, check=True, timeout=30)
        return path

    def cpu_seconds(self):
        with open(f"/proc/{self.app.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = os.sysconf("SC_CLK_TCK")
        return (int(fields[11]) + int(fields[12])) / ticks

    def signal(self, number):
        self.app.send_signal(number)

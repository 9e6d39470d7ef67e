"""A Wayland session under sway (wlroots) instead of weston: the same program
side (start, protocol log, exit code; see wayland_session.py), sway's own
tools for the rest.

Sway runs headless with the pixman renderer, in a private XDG_RUNTIME_DIR
that holds its configuration, its Wayland socket and its IPC socket. It
refuses to run as root, so a root caller (CI) runs it as the unprivileged
user USER (scripts/deps/wayland-user.sh creates it); the program under test
and the tools connect to its socket by its full path.

- Keys: wtype, a virtual keyboard per call. Each call adds a keyboard to the
  seat and takes it away when it ends; on a seat without any other keyboard
  that flips the seat's keyboard capability, Qt makes a new wl_keyboard each
  time, and the keys sway sends before that object exists are lost (the
  protocol log shows a key's release without its press). A wtype that only
  sleeps holds a keyboard on the seat for the whole session, so the
  program's wl_keyboard stays and each later call only brings its keymap.
- Pointer: sway's own seat commands (cursor set, press, release).
- Close: swaymsg kill, sway's xdg_toplevel.close for the focused window.
- Windows: sway's tree (positions, sizes, which one has the focus).
- Screenshots: grim.
"""
import glob
import json
import os
import pwd
import subprocess

from support import processes
from support.waiting import TestFailure, wait_for
from wayland_session import BACKGROUND, WaylandSession

USER = "ohm-wayland"
TOOLS = ("sway", "swaymsg", "wtype", "grim", "setpriv")
APP_ID = "org.ohmcalc.ohmcalc"

# Floating, as a desktop user of sway would set a small dialog-like program
# (tiled, sway would stretch the window over the whole output).
SWAY_CONFIG = """xwayland disable
output HEADLESS-1 resolution {width}x{height} scale {scale} background #{bg} solid_color
focus_follows_mouse no
for_window [app_id="^{app_id}$"] floating enable
"""

# wtype's names for the modifiers of "shift+Tab" and the like.
MODIFIERS = {"shift": "shift", "ctrl": "ctrl", "alt": "alt", "super": "logo"}


class SwaySession(WaylandSession):
    def _start_compositor(self, remote, width, height):
        del remote  # sway has its own seat and commands
        config = os.path.join(self.runtime, "sway.config")
        with open(config, "w", encoding="ascii") as f:
            f.write(SWAY_CONFIG.format(width=width, height=height, scale=self.scale,
                                       bg="".join(f"{c:02x}" for c in BACKGROUND),
                                       app_id=APP_ID.replace(".", r"\.")))
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.runtime,
               "XDG_RUNTIME_DIR": self.runtime, "WLR_BACKENDS": "headless",
               "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}
        command = ["sway", "-c", config]
        if os.getuid() == 0:
            try:
                user = pwd.getpwnam(USER)
            except KeyError:
                raise TestFailure(f"sway refuses root and there is no user {USER}"
                                  " (scripts/setup.sh wayland creates it)") from None
            for path in (self.runtime, config):
                os.chown(path, user.pw_uid, user.pw_gid)
            command = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                       "--clear-groups", *command]
        self.weston_log = os.path.join(self.out_dir, f"sway-{self.socket}.log")
        with open(self.weston_log, "wb") as log:
            self.weston = processes.start(command, env, log)

        def up():
            if self.weston.poll() is not None:
                raise TestFailure(f"sway ended at start with {self.weston.returncode}:\n"
                                  + self.weston_output()[-3000:])
            sockets = [p for p in glob.glob(os.path.join(self.runtime, "wayland-*"))
                       if not p.endswith(".lock")]
            ipc = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
            return sockets and ipc and (sockets[0], ipc[0])
        self.display, self.ipc = wait_for("sway to listen", up, 20)
        wait_for("sway to answer", lambda: self._swaymsg("-t", "get_version", check=False), 10)
        self.tool_env = dict(os.environ, XDG_RUNTIME_DIR=self.program_runtime(),
                             WAYLAND_DISPLAY=self.display, SWAYSOCK=self.ipc)
        self.tool_env.pop("DISPLAY", None)
        self.keyboard = processes.start(["wtype", "-s", "86400000"], self.tool_env)

    def program_runtime(self):
        # Sway's folder is its user's; a program run by root keeps a folder
        # of root's (Qt warns of one it does not own), and finds sway's
        # socket by its full path.
        folder = os.path.join(self.runtime, "programs")
        os.makedirs(folder, mode=0o700, exist_ok=True)
        return folder

    def _swaymsg(self, *args, check=True):
        result = subprocess.run(["swaymsg", "-s", self.ipc, *args], capture_output=True,
                                text=True, timeout=10, check=False)
        if result.returncode != 0:
            if check:
                raise TestFailure(f"swaymsg {' '.join(args)}: {result.stderr or result.stdout}")
            return None
        return result.stdout

    def command(self, text):
        """A sway command (e.g. "[con_id=4] move position 20 40")."""
        replies = json.loads(self._swaymsg(text))
        if not all(reply.get("success") for reply in replies):
            raise TestFailure(f"sway refused {text!r}: {replies}")

    def windows(self):
        """The program's windows in sway's stacking order, bottom first: each
        a dict of title, id, focused and its client area on the screen
        (x, y, width, height; sway's title bar and border left out)."""
        found = []

        def walk(node):
            if node.get("app_id") == APP_ID:
                outer, inner = node["rect"], node["window_rect"]
                found.append({"title": node["name"], "id": node["id"], "focused": node["focused"],
                              "client": (outer["x"] + inner["x"], outer["y"] + inner["y"],
                                         inner["width"], inner["height"])})
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(json.loads(self._swaymsg("-t", "get_tree")))
        return found

    def keys(self, *names):
        """Presses keys such as "Tab", "shift+Tab", "Return", one after the
        other (xkb names), each with its modifiers held, in one wtype."""
        args = []
        for name in names:
            *modifiers, key = name.split("+")
            for modifier in modifiers:
                args += ["-M", MODIFIERS[modifier]]
            args += ["-k", key]
            for modifier in reversed(modifiers):
                args += ["-m", MODIFIERS[modifier]]
        self._wtype(*args)

    def type(self, text):
        self._wtype(text)

    def _wtype(self, *args):
        subprocess.run(["wtype", *args], env=self.tool_env, check=True, timeout=10,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def click(self, x, y):
        for command in (f"cursor set {int(x)} {int(y)}", "cursor press button1",
                        "cursor release button1"):
            self.command(f"seat - {command}")

    def close_request(self):
        self.command("kill")

    def screenshot(self, name):
        path = os.path.join(self.out_dir, name)
        subprocess.run(["grim", path], env=self.tool_env, check=True, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        return path

    def close(self):
        processes.kill(getattr(self, "keyboard", None))
        super().close()

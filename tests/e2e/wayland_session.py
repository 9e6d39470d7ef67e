#!/usr/bin/python3
"""One Wayland session for one test: a private weston and the programs under
test on Qt's wayland platform (the screenshots are read with python3-pil, in
support.images).

Weston runs on its headless backend with the pixman renderer, so that it
draws into memory and a screenshot shows what a screen would. Everything of
the session lives in a private XDG_RUNTIME_DIR: the compositor's socket (a
name of the session's own), its configuration, its log and the FIFO of the
remote control. The configuration gives the desktop shell a plain background
and no panel, so that a window stands out clearly in a screenshot.

With the remote control (weston_remote_wayland.so, a module of the
compositor) the session has a seat with a keyboard: weston activates the
window that opens, the test types into it, and a close request is weston's
xdg_toplevel.close for the focused window. Without it, weston has no seat at
all, so nothing is ever activated.

Weston's --debug flag lets weston-screenshooter use the screenshooter
protocol; the program is started with WAYLAND_DEBUG=1 so that its protocol
requests (set_title, set_app_id, ...) can be read back from its output.

Command-line use, for test programs that need only a compositor:
  wayland_session.py run [--remote MODULE] [--scale N] [--out DIR] -- PROGRAM ARGS...
runs PROGRAM in a fresh session and returns its exit code. The tests folder
must be on PYTHONPATH (the package support; ctest sets it).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

from support import processes, tools
from support.waiting import TestFailure, wait_for

INSTALL = "scripts/deps/wayland.txt"
TOOLS = ("weston",)
SCREENSHOT_TOOLS = ("weston-screenshooter",)
SCREENSHOT_MODULES = ("PIL",)

BACKGROUND = (0x30, 0x50, 0x70)  # the desktop colour of weston.ini below

WESTON_INI = """[core]
idle-time=0
[shell]
background-color=0xff{:02x}{:02x}{:02x}
panel-position=none
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
""".format(*BACKGROUND)

# Linux input event codes (linux/input-event-codes.h) of the keys the tests use.
KEY_CODES = {
    "Escape": 1, "Tab": 15, "Return": 28, "space": 57, "BackSpace": 14,
    "Left": 105, "Right": 106, "Up": 103, "Down": 108,
    "shift": 42, "ctrl": 29, "alt": 56, "F4": 62,
    "1": 2, "2": 3, "3": 4, "4": 5, "5": 6, "6": 7, "7": 8, "8": 9, "9": 10, "0": 11,
    "-": 12, ".": 52, ",": 51,
    "a": 30, "b": 48, "c": 46, "d": 32, "e": 18, "f": 33, "n": 49,
}


class WaylandSession:
    def __init__(self, out_dir, remote=None, scale=1, width=1024, height=768):
        self.out_dir = os.path.abspath(out_dir)
        os.makedirs(self.out_dir, exist_ok=True)
        self.scale = scale
        self.app = None
        self.app_log = None
        self.weston = None
        self.runtime = tempfile.mkdtemp(prefix="ohm-wayland-")  # mode 0700
        self.socket = f"ohm-test-{os.getpid()}"
        self.weston_log = os.path.join(self.out_dir, f"weston-{self.socket}.log")
        self.display = self.socket  # WAYLAND_DISPLAY: a name in the runtime folder, or a path
        self.fifo = os.path.join(self.runtime, "remote") if remote else None
        try:
            self._start_compositor(remote, width, height)
        except BaseException:
            self.close()
            raise
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.program_runtime(),
                        WAYLAND_DISPLAY=self.display,
                        QT_QPA_PLATFORM="wayland", LC_ALL="C.UTF-8", LANG="C.UTF-8")
        for name in ("DISPLAY", "SESSION_MANAGER", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                     "QT_WAYLAND_FORCE_DPI", "QT_WAYLAND_DECORATION", "WAYLAND_DEBUG"):
            self.env.pop(name, None)

    # --- the compositor -------------------------------------------------------
    # Weston here; a session under another compositor (wayland_sway.py,
    # wayland_mutter.py) overrides this part and the input, close and
    # screenshot methods below, and shares the program's side.

    def _start_compositor(self, remote, width, height):
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w", encoding="ascii") as f:
            f.write(WESTON_INI)
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        for name in ("WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY"):
            env.pop(name, None)
        command = ["weston", "--backend=headless-backend.so", "--use-pixman",
                   f"--socket={self.socket}", f"--config={config}", "--debug",
                   f"--width={width}", f"--height={height}", f"--scale={self.scale}",
                   f"--log={self.weston_log}"]
        if remote:
            os.mkfifo(self.fifo, 0o600)
            env["OHM_WESTON_REMOTE_FIFO"] = self.fifo
            command.append(f"--modules={os.path.abspath(remote)}")
        self.weston = processes.start(command, env)
        socket = os.path.join(self.runtime, self.socket)

        def up():
            if self.weston.poll() is not None:
                raise TestFailure(f"weston ended at start with {self.weston.returncode}:\n"
                                  + self.weston_output())
            if not os.path.exists(socket):
                return False
            return not remote or "remote: listening" in self.weston_output()
        wait_for("weston to listen", up, 20)

    def program_runtime(self):
        """The XDG_RUNTIME_DIR of the programs under test."""
        return self.runtime

    def weston_output(self):
        try:
            with open(self.weston_log, encoding="utf-8", errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    # --- the program ----------------------------------------------------------

    def start(self, program, *args, protocol_log=True):
        """Starts the program on the session's compositor; with protocol_log
        its Wayland requests and events go to its output (WAYLAND_DEBUG)."""
        env = dict(self.env)
        if protocol_log:
            env["WAYLAND_DEBUG"] = "1"
        self.app_log = os.path.join(self.out_dir, f"app-{self.socket}.log")
        with open(self.app_log, "wb") as log:
            self.app = processes.start([program, *args], env, log)
        return self.app

    def output(self):
        with open(self.app_log, encoding="utf-8", errors="replace") as log:
            return log.read()

    def requests(self, interface_request):
        """The arguments of each logged request "interface.request(...)" that
        the program sent, as raw argument texts, in order."""
        interface, _, request = interface_request.partition(".")
        pattern = re.compile(r"-> " + re.escape(interface) + r"@\d+\." + re.escape(request)
                             + r"\((.*)\)\s*$", re.M)
        return pattern.findall(self.output())

    def events(self, interface_event):
        interface, _, event = interface_event.partition(".")
        pattern = re.compile(r"^\[[ \d.]+\] " + re.escape(interface) + r"@\d+\."
                             + re.escape(event) + r"\((.*)\)\s*$", re.M)
        return pattern.findall(self.output())

    def wait_request(self, interface_request, count=1, timeout=20.0):
        return wait_for(f"{count} x {interface_request}",
                        lambda: self._alive() and len(self.requests(interface_request)) >= count
                        and self.requests(interface_request), timeout)

    def _alive(self):
        if self.app.poll() is not None:
            raise TestFailure(f"the program ended early with {self.app.returncode}")
        return True

    def exit_code(self, timeout=15.0):
        return processes.exit_code(
            self.app, timeout, lambda: "where its threads wait:\n" + self._threads())

    def diagnostics(self):
        """The program's output and weston's log, their ends, for a failure."""
        processes.kill(self.app)
        program = "program output (tail):\n" + self.output()[-4000:] if self.app_log else ""
        return program + "\ncompositor log (tail):\n" + self.weston_output()[-3000:]

    def _threads(self):
        """Each thread of the running program, its name and the kernel function
        it sleeps in (a futex, a poll, a pipe write), as /proc tells."""
        task = f"/proc/{self.app.pid}/task"
        lines = []
        try:
            tids = sorted(os.listdir(task), key=int)
        except OSError:
            return "  (not readable)"
        for tid in tids:
            fields = []
            for name in ("comm", "wchan"):
                try:
                    with open(os.path.join(task, tid, name), encoding="ascii",
                              errors="replace") as f:
                        fields.append(f.read().strip())
                except OSError:
                    fields.append("?")
            lines.append(f"  {tid} {fields[0]}: {fields[1]}")
        return "\n".join(lines)

    # --- input through the remote control -------------------------------------

    def _command(self, *lines):
        if not self.fifo:
            raise TestFailure("this session has no remote control")
        done_before = self.weston_output().count("remote: ")
        with open(self.fifo, "w", encoding="ascii") as fifo:
            fifo.write("".join(line + "\n" for line in lines))
        wait_for("weston to carry out the commands",
                 lambda: self.weston_output().count("remote: ") >= done_before + len(lines), 10)

    def keys(self, *names):
        """Presses keys such as "Tab", "shift+Tab", "ctrl+c", "Return", one
        after the other, each with its modifiers held."""
        lines = []
        for name in names:
            *modifiers, key = name.split("+")
            lines += [f"down {KEY_CODES[m]}" for m in modifiers]
            lines.append(f"key {KEY_CODES[key]}")
            lines += [f"up {KEY_CODES[m]}" for m in reversed(modifiers)]
        self._command(*lines)

    def type(self, text):
        self.keys(*text)

    def click(self, x, y):
        """A left click at x, y in the compositor's logical coordinates, on a
        window of the program. The seat's pointer is added on the first click
        and moved there; the click follows once the pointer has entered the
        program's window (wl_pointer.enter in its protocol log): only then
        does weston hold the program's pointer, so that the buttons reach it.
        The program's request for the pointer shows in its log as it is sent,
        before weston has it."""
        if "remote: pointer done" not in self.weston_output():
            self._command("pointer", f"move {int(x)} {int(y)}")
            wait_for("the pointer to enter the program's window",
                     lambda: self._alive() and self.events("wl_pointer.enter"), 10)
        self._command(f"click {int(x)} {int(y)}")

    def close_request(self):
        """Weston's xdg_toplevel.close for the window with the keyboard focus."""
        self._command("close")
        if "remote: close sent" not in self.weston_output():
            raise TestFailure("weston found no focused window to close")

    # --- screenshots ----------------------------------------------------------

    def screenshot(self, name):
        """The whole output as weston draws it (weston-screenshooter), saved
        as out_dir/name."""
        # The screenshooter writes into its working directory, under a name
        # of its own: a directory of this session's alone, so that sessions
        # side by side never see each other's pictures.
        shots = os.path.join(self.runtime, "shots")
        os.makedirs(shots, exist_ok=True)
        env = dict(self.env)
        env.pop("QT_QPA_PLATFORM", None)
        subprocess.run(["weston-screenshooter"], cwd=shots, env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        made = [f for f in os.listdir(shots) if f.startswith("wayland-screenshot")]
        if len(made) != 1:
            raise TestFailure(f"weston-screenshooter made {made}")
        path = os.path.join(self.out_dir, name)
        shutil.move(os.path.join(shots, made[0]), path)
        return path

    def close(self):
        processes.kill(self.app)
        processes.stop(self.weston)
        shutil.rmtree(self.runtime, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["run"])
    parser.add_argument("--remote", help="the remote control module: a seat with a keyboard")
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--out", default=tempfile.gettempdir())
    argv = sys.argv[1:]
    if "--" not in argv or argv.index("--") == len(argv) - 1:
        parser.error("no program to run after --")
    split = argv.index("--")
    args = parser.parse_args(argv[:split])
    command = argv[split + 1:]
    tools.require(TOOLS, install=INSTALL)
    session = WaylandSession(args.out, remote=args.remote, scale=args.scale)
    try:
        # The caller's settings pass through (a forced density, say); only the
        # display is the session's.
        env = dict(os.environ, XDG_RUNTIME_DIR=session.runtime, WAYLAND_DISPLAY=session.socket,
                   QT_QPA_PLATFORM="wayland")
        env.pop("DISPLAY", None)
        program = subprocess.Popen(command, env=env)
        try:
            code = program.wait()
        finally:
            processes.kill(program)
        if code != 0:
            print(f"weston log ({session.weston_log}):\n{session.weston_output()[-3000:]}")
        return code
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())

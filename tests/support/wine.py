"""One Wine session for the Windows harnesses (the program's end-to-end test,
the installer's test): a private Xvfb, optionally Openbox on it, and a Wine
prefix of the program's own bitness with one Wine server for the whole
session; the means to run Windows programs to their end, to start them, to
find their X windows, to type into them, to read the clipboard and to take
screenshots.

The prefix's architecture follows the program's: a 32-bit program gets a
32-bit prefix (WINEARCH=win32), as on the 32-bit Windows it was made for; a
64-bit one a 64-bit prefix. The program's PE header says which.
"""
import os
import shutil
import struct
import subprocess
import tempfile
import time

from support import clipboard, processes
from support.waiting import TestFailure, wait_for
from support.xvfb import start_xvfb

# IMAGE_FILE_HEADER.Machine of the programs Wine runs, and the prefix each needs.
MACHINES = {0x014C: "win32", 0x8664: "win64"}
# No Mono or Gecko: nothing here needs them, and their installers would ask.
DLL_OVERRIDES = "mscoree,mshtml="
# The characters that POSIX extended regular expressions (xdotool search)
# give a meaning; every other character of a title stands for itself.
_REGEX_SPECIAL = set(".^$*+?()[]{}|\\")


def winearch(program):
    """The WINEARCH that a Windows program needs: "win32" or "win64"."""
    with open(program, "rb") as f:
        header = f.read(4096)
    if header[:2] != b"MZ" or len(header) < 0x40:
        raise TestFailure(f"{program} is not a Windows program (no MZ header)")
    pe, = struct.unpack_from("<I", header, 0x3C)
    if header[pe:pe + 4] != b"PE\0\0":
        raise TestFailure(f"{program} has no PE header")
    machine, = struct.unpack_from("<H", header, pe + 4)
    if machine not in MACHINES:
        raise TestFailure(f"{program} is for machine 0x{machine:04x}, which Wine here cannot run")
    return MACHINES[machine]


def prefix_arch(prefix):
    """The architecture a Wine prefix was made for ("win32", "win64"), or
    None when there is no prefix yet."""
    try:
        with open(os.path.join(prefix, "system.reg"), encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("#arch="):
                    return line.strip()[len("#arch="):]
    except FileNotFoundError:
        return None
    return None


def title_pattern(title):
    """xdotool's pattern for a window with exactly this title."""
    return "^" + "".join("\\" + c if c in _REGEX_SPECIAL else c for c in title) + "$"


class WineSession:
    """The display and the Wine session of one harness case.

    prefix: the Wine prefix (made when it is absent or of the wrong
    architecture; fresh=True makes it anew in every case); out: the folder of
    screenshots and logs; program: the Windows program whose bitness the
    prefix follows; window_manager: Openbox manages the display; dpi: the
    screen density Wine reads at start-up; lang: the session's locale (LANG;
    by default the caller's).
    """

    def __init__(self, prefix, out, program, window_manager=False, fresh=False, dpi=None,
                 lang=None, dll_overrides=DLL_OVERRIDES):
        self.prefix = os.path.abspath(prefix)
        self.out = out
        self.window_manager = window_manager
        self.arch = winearch(program)
        self.app = None
        self.started = []
        self.wm = None
        self.env = None
        os.makedirs(out, exist_ok=True)
        self.xvfb, self.display = start_xvfb(timeout=30)
        self.env = dict(os.environ, DISPLAY=self.display, WINEPREFIX=self.prefix,
                        WINEDEBUG="-all", WINEDLLOVERRIDES=dll_overrides, WINEARCH=self.arch)
        if lang:
            self.env["LANG"] = lang
        for name in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "LC_ALL"):
            self.env.pop(name, None)
        try:
            self._make_prefix(fresh)
            self._prepare(dpi)
        except BaseException:
            self.close()
            raise

    def _make_prefix(self, fresh):
        made_for = prefix_arch(self.prefix)
        if fresh or (made_for is not None and made_for != self.arch):
            if made_for is not None and not fresh:
                print(f"the Wine prefix was made for {made_for}: made anew for {self.arch}",
                      flush=True)
            shutil.rmtree(self.prefix, ignore_errors=True)
            made_for = None
        if made_for is None:
            started = time.monotonic()
            boot = self.run("wineboot", "-i")
            if boot.returncode != 0:
                raise TestFailure(f"wineboot could not make the {self.arch} prefix "
                                  f"({boot.returncode}): {boot.stdout[-2000:]}")
            subprocess.run(["wineserver", "-w"], env=self.env, timeout=300, check=True)
            print(f"Wine prefix ({self.arch}) made in {time.monotonic() - started:.1f} s",
                  flush=True)
        # One Wine server for the whole session: each program started meets it
        # running, rather than paying Wine's start-up again.
        subprocess.run(["wineserver", "-p"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60, check=True)

    def _prepare(self, dpi):
        if self.window_manager:
            from support.openbox import start_openbox  # (python3-xlib: checked by the harness)
            # As on a desktop: the manager activates windows (WM_TAKE_FOCUS).
            self.reg("delete", r"HKCU\Software\Wine\X11 Driver", "/v", "UseTakeFocus", "/f")
            self.wm, self.wm_log = start_openbox(self.env, os.path.join(self.out, "openbox"))
        else:
            # There is no window manager to send WM_TAKE_FOCUS: Wine is told to
            # take X's input focus (xdotool windowfocus) as the activation instead.
            self.reg("add", r"HKCU\Software\Wine\X11 Driver", "/v", "UseTakeFocus", "/d", "N",
                     "/f")
        if dpi is not None:
            # The screen density: the value that this Wine reads at start-up.
            self.reg("add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                     "REG_DWORD", "/d", str(dpi), "/f")

    # --- running Windows programs ----------------------------------------

    def run(self, *command, lang=None, timeout=300):
        """Runs a command to its end; its output (stdout and stderr) goes
        through a file, as the Wine services it may start keep what they
        inherit open long after it has ended. Wine's console programs write the
        locale's code page: read as UTF-8, only their ASCII is sure."""
        env = dict(self.env, LANG=lang) if lang else self.env
        with tempfile.TemporaryFile() as output:
            code = subprocess.run(command, env=env, stdout=output, stderr=subprocess.STDOUT,
                                  stdin=subprocess.DEVNULL, timeout=timeout,
                                  check=False).returncode
            output.seek(0)
            text = output.read().decode("utf-8", "replace")
        return subprocess.CompletedProcess(command, code, text)

    def wine(self, *words, lang=None, timeout=300):
        """Runs a Windows program (or Wine's own, such as reg) to its end."""
        return self.run("wine", *words, lang=lang, timeout=timeout)

    def reg(self, *words):
        """Wine's reg; a failure is a TestFailure, except deleting a value that
        is not there, which is no fault."""
        result = self.wine("reg", *words)
        if result.returncode != 0 and words[0] != "delete":
            raise TestFailure(f"wine reg {' '.join(words)} failed with {result.returncode}:\n"
                              + result.stdout[-2000:])
        return result

    def start(self, program, *words, lang=None, log=None):
        """Starts a Windows program and leaves it running: it becomes the
        session's program (app) and is killed, if still running, at close."""
        env = dict(self.env, LANG=lang) if lang else self.env
        self.app = processes.start(["wine", program, *words], env, log)
        self.started.append(self.app)
        return self.app

    def wait_exit(self, timeout=60, process=None):
        """The exit code of the session's program (or of process)."""
        return processes.exit_code(process or self.app, timeout)

    # --- the display -------------------------------------------------------

    def xdotool(self, *words):
        """xdotool's output on the session's display."""
        return subprocess.run(["xdotool", *words], env=self.env, capture_output=True, text=True,
                              timeout=30, check=False).stdout

    def xprop(self, *words):
        return subprocess.run(["xprop", *words], env=self.env, capture_output=True, text=True,
                              timeout=30, check=False).stdout

    def x_windows(self, title):
        """The mapped X windows titled exactly title (xdotool's search ignores
        case: the name is compared as well), with a non-empty size."""
        found = []
        for xid in self.xdotool("search", "--onlyvisible", "--name", title_pattern(title)).split():
            if self.xdotool("getwindowname", xid).rstrip("\n") != title:
                continue
            geometry = self.xdotool("getwindowgeometry", xid)
            if "Geometry: 0x" not in geometry and "x0\n" not in geometry:
                found.append(xid)
        return found

    def x_window(self, title, timeout=30.0):
        """The first mapped X window titled exactly title, once there is one."""
        return wait_for(f"the X window {title!r}", lambda: self.x_windows(title)[:1],
                        timeout, 0.2)[0]

    def keys(self, title, *keys):
        """Types keys into the window titled title ("type:TEXT" types a text).
        Without a window manager X's input focus is put there first; under one,
        the keys go wherever the manager and the program have put the focus,
        as a user's keys do."""
        if not self.window_manager:
            self.xdotool("windowfocus", "--sync", self.x_window(title))
        for key in keys:
            if key.startswith("type:"):
                self.xdotool("type", "--delay", "40", key[5:])
            else:
                self.xdotool("key", "--delay", "40", key)

    def clipboard(self):
        return clipboard.read(self.env)

    def screenshot(self, name, window="root", crop=None, drawn=False):
        """Saves the picture of window (an X window id, or the whole screen) as
        name in out, cut to crop (x, y, width, height) when given. With drawn,
        waits until it shows more than four colours: a window that Wine has
        mapped but not yet painted is one plain colour or two."""
        path = os.path.join(self.out, name)
        command = ["import", "-window", window]
        if crop:
            x, y, width, height = crop
            command += ["-crop", f"{width}x{height}+{x}+{y}", "+repage"]

        def take():
            result = subprocess.run(command + [path], env=self.env, capture_output=True,
                                    timeout=30, check=False)
            if result.returncode != 0:
                raise TestFailure(f"import could not take {name}: "
                                  + result.stderr.decode("utf-8", "replace")[-500:])
            if not drawn:
                return True
            from support import images  # (python3-pil: checked by the harness)
            return images.colours_above(path, 4)
        wait_for(f"{name} to show a drawn window (more than four colours)", take, timeout=30)
        return path

    # --- the end -----------------------------------------------------------

    def diagnostics(self):
        """The window manager's log, where there is one, for a failure."""
        if self.wm is None:
            return ""
        with open(self.wm_log, encoding="utf-8", errors="replace") as log:
            return "window manager output:\n" + log.read()

    def close(self):
        for process in self.started:
            processes.kill(process)
        if self.env is not None:
            subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=60, check=False)
        processes.stop(self.wm)
        processes.stop(self.xvfb)

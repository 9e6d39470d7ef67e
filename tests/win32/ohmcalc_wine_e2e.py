#!/usr/bin/env python3
"""End-to-end test of ohmcalc.exe under Wine in a private Xvfb.

The program is driven from the keyboard with xdotool, as a user would; what
it shows is read back with window_probe.exe (a small Windows program that
lists the windows of the Wine session with their texts, states and the
focus), through the clipboard that Wine shares with X, and in a screenshot.

Every wait polls with a deadline; nothing relies on fixed sleeps.
"""
import argparse
import os
import shutil
import subprocess
import sys

# The private X server and the waiting are shared with the other end-to-end harnesses.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import polling  # noqa: E402
from xvfb import start_xvfb  # noqa: E402

CAPTION = "Рассчёт.Эм.Чего-то там"
EDIT1, EDIT2, EDIT3, BUTTON1 = 103, 104, 105, 106


class Failure(AssertionError):
    pass


def wait_for(what, probe, timeout=30.0, interval=0.2):
    return polling.wait_for(what, probe, timeout, interval, Failure)


def check(condition, message):
    if not condition:
        raise Failure(message)
    print(f"ok: {message}", flush=True)


class Snapshot:
    """One listing of window_probe.exe."""

    def __init__(self, text):
        self.windows = []
        self.focus = {}
        for line in text.splitlines():
            kind, _, rest = line.partition(" ")
            if kind == "window":
                self.windows.append(self._fields(rest, {"children": []}))
            elif kind == "child" and self.windows:
                self.windows[-1]["children"].append(self._fields(rest, {}))
            elif kind == "focus":
                entry = self._fields(rest, {})
                self.focus[entry["active"]] = entry["handle"]

    @staticmethod
    def _fields(rest, entry):
        # "<handle> key=value ... title=<rest of line>" (text/title come last)
        handle, _, rest = rest.partition(" ")
        entry["handle"] = handle
        for last in ("title=", "text="):
            head, sep, tail = rest.partition(last)
            if sep:
                entry[last[:-1]] = tail
                rest = head
        for pair in rest.split():
            key, _, value = pair.partition("=")
            entry[key] = value
        return entry

    def find(self, class_name, visible=True):
        return [w for w in self.windows
                if w["class"] == class_name and (not visible or w["visible"] == "1")]

    def main(self):
        found = self.find("TForm1")
        return found[0] if found else None

    def field(self, ident):
        main = self.main()
        for child in main["children"] if main else []:
            if child["id"] == str(ident):
                return child
        return None

    def focused_id(self):
        main = self.main()
        if not main:
            return None
        for handle in self.focus.values():
            for child in main["children"]:
                if child["handle"] == handle:
                    return int(child["id"])
        return None


class WineSession:
    def __init__(self, args):
        self.args = args
        self.out = args.out
        os.makedirs(self.out, exist_ok=True)
        for old in os.listdir(self.out):
            if old.endswith(".png"):
                os.remove(os.path.join(self.out, old))
        self.xvfb, self.display = start_xvfb(timeout=30)
        self.env = dict(os.environ, DISPLAY=self.display, WINEPREFIX=args.prefix,
                        WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64")
        for name in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "LC_ALL"):
            self.env.pop(name, None)
        self.app = None
        if not os.path.exists(os.path.join(args.prefix, "system.reg")):
            print("creating the Wine prefix (once)", flush=True)
            subprocess.run(["wineboot", "-i"], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=300, check=False)
            subprocess.run(["wineserver", "-w"], env=self.env, timeout=120, check=False)
        # There is no window manager to send WM_TAKE_FOCUS: Wine is told to
        # take X's input focus (xdotool windowfocus) as the activation instead.
        subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v",
                        "UseTakeFocus", "/d", "N", "/f"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120, check=False)

    def close(self):
        if self.app and self.app.poll() is None:
            self.app.kill()
        subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60, check=False)
        self.xvfb.terminate()
        try:
            self.xvfb.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.xvfb.kill()

    def start(self, lang):
        env = dict(self.env, LANG=lang)
        self.app = subprocess.Popen(["wine", self.args.exe], env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        return wait_for("the main window", lambda: self.probe().main(), timeout=120)

    def probe(self):
        result = subprocess.run(["wine", self.args.probe], env=self.env, capture_output=True,
                                timeout=60, check=False)
        return Snapshot(result.stdout.decode("utf-8", "replace"))

    def xdotool(self, *words):
        return subprocess.run(["xdotool", *words], env=self.env, capture_output=True, text=True,
                              timeout=30, check=False).stdout

    def x_window(self, title):
        """The mapped X window with this exact title and a non-empty size."""
        def find():
            pattern = "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in title)
            for xid in self.xdotool("search", "--onlyvisible", "--name",
                                    "^" + pattern + "$").split():
                geometry = self.xdotool("getwindowgeometry", xid)
                if "Geometry: 0x" not in geometry and "x0\n" not in geometry:
                    return xid
            return None
        return wait_for(f"the X window '{title}'", find)

    def keys(self, title, *keys):
        xid = self.x_window(title)
        self.xdotool("windowfocus", "--sync", xid)
        for key in keys:
            if key.startswith("type:"):
                self.xdotool("type", "--delay", "40", key[5:])
            else:
                self.xdotool("key", "--delay", "40", key)

    def clipboard(self):
        return subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                              capture_output=True, text=True, timeout=10, check=False).stdout

    def screenshot(self, name):
        path = os.path.join(self.out, name)
        subprocess.run(["import", "-window", "root", path], env=self.env, timeout=30, check=False)
        return path

    def wait_exit(self, timeout=60):
        try:
            return self.app.wait(timeout=timeout)
        except subprocess.TimeoutExpired as error:
            raise Failure("the program did not end") from error


def box(snapshot, caption):
    for window in snapshot.find("#32770"):
        if window["title"] == caption:
            return window
    return None


def box_text(window):
    texts = [c["text"] for c in window["children"] if c["class"] == "Static" and c["text"]]
    return texts[-1] if texts else None


def dismiss_box(session, caption):
    session.keys(caption, "Return")
    wait_for(f"the box '{caption}' to close", lambda: not box(session.probe(), caption))


def run_russian(session, title):
    first = session.start("ru_RU.UTF-8")
    snap = session.probe()
    apps = snap.find("TApplication", visible=False)
    check(len(apps) == 1 and apps[0]["title"] == title,
          f"the application window is titled {title!r}")
    check(first["title"] == CAPTION, "the main window's caption is the Cyrillic one (code page 1251)")
    check(first["owner"] == apps[0]["handle"], "the main window is owned by the application window")
    check([snap.field(i)["text"] for i in (EDIT1, EDIT2, EDIT3)] == ["0", "0", "0"],
          "all three fields read 0")
    wait_for("the first focus", lambda: session.probe().focused_id() == EDIT1)
    check(session.probe().field(EDIT1)["sel"] == "0,1", "Edit1 has the focus with its 0 selected")
    session.screenshot("win32-start.png")

    # The typical event: 10 and 40 give 20.
    session.keys(CAPTION, "type:10", "Tab", "Tab", "type:40", "Tab", "Return")
    wait_for("the voltage 20", lambda: session.probe().field(EDIT2)["text"] == "20")
    check(True, "resistance 10 and power 40 give the voltage 20")
    session.keys(CAPTION, "shift+Tab", "shift+Tab", "ctrl+c")
    wait_for("the clipboard", lambda: session.clipboard() == "20")
    check(True, "the voltage field copied to the clipboard reads 20")

    # A text that is not a number: the standard error box.
    session.keys(CAPTION, "Tab", "type:abc", "Tab", "Return")
    shown = wait_for("the error box", lambda: box(session.probe(), title))
    check(box_text(shown) == "'abc' is not a valid floating point value.",
          f"the box says 'abc' is not a valid floating point value. (captioned {title!r})")
    check(session.probe().main()["enabled"] == "0", "the main window is disabled while it shows")
    session.screenshot("win32-error-box.png")
    dismiss_box(session, title)
    after = session.probe()
    check(after.main()["enabled"] == "1", "the main window is enabled again after the box")
    check(after.field(EDIT2)["text"] == "20", "the voltage field kept its text")
    wait_for("the focus back on Button1", lambda: session.probe().focused_id() == BUTTON1)
    check(True, "the focus is back on the clicked button")

    # Resistance -10 and power 40: the math library's report, then NAN.
    session.keys(CAPTION, "shift+Tab", "type:40", "shift+Tab", "shift+Tab", "minus", "type:10",
                 "Tab", "Tab", "Tab", "Return")
    report = wait_for("the report box", lambda: box(session.probe(), "ohmcalc.exe"))
    check(box_text(report) == "sqrt: DOMAIN error",
          "the report says sqrt: DOMAIN error, captioned ohmcalc.exe")
    dismiss_box(session, "ohmcalc.exe")
    wait_for("NAN", lambda: session.probe().field(EDIT2)["text"] == "NAN")
    check(True, "the voltage field shows NAN after the report")
    session.screenshot("win32-nan.png")

    # A close request (Alt+F4) ends the program with exit code 0.
    session.keys(CAPTION, "alt+F4")
    code = session.wait_exit()
    check(code == 0, f"Alt+F4 ends the program with exit code 0 (got {code})")


def run_western(session):
    first = session.start("C.UTF-8")
    expected = "".join(c if ord(c) < 128 else "?" for c in CAPTION)
    check(first["title"] == expected,
          f"code page 1252: the caption shows the default character ({first['title']!r})")
    buttons = [c["text"] for c in first["children"] if c["class"] == "Button"]
    check(buttons and all(set(t) <= set("? ") for t in buttons),
          "code page 1252: the button captions show default characters")
    session.keys(expected, "alt+F4")
    code = session.wait_exit()
    check(code == 0, f"the program ends with exit code 0 (got {code})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "xclip", "wine", "import"):
        if not shutil.which(tool):
            print(f"SKIP: {tool} is not installed")
            return 77
    title = os.path.splitext(os.path.basename(args.exe))[0]
    title = title[:1] + title[1:].lower()
    session = WineSession(args)
    try:
        run_russian(session, title)
        run_western(session)
    except Failure as failure:
        session.screenshot("win32-failure.png")
        print(f"FAIL: {failure}", flush=True)
        return 1
    finally:
        session.close()
    print("all end-to-end checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

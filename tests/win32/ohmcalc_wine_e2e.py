#!/usr/bin/env python3
"""End-to-end test of ohmcalc.exe under Wine in a private Xvfb.

The program is driven from the keyboard with xdotool, as a user would; what
it shows is read back with window_probe.exe (a small Windows program that
lists the windows of the Wine session with their texts, geometry, states and
the focus), through the clipboard that Wine shares with X, and in screenshots.

Parts (--part): "basic" without a window manager at 96 dpi (the typical
event, the error boxes, the field's keys, the Western code page, error boxes
for long texts, a start that fails); "density" at 96, 120 and 144 dpi (font,
layout, scroll bars); "wm" under Openbox (activation after the error boxes,
minimise and restore, two copies of which the front one is closed).

Every wait polls with a deadline; nothing relies on fixed sleeps. The tests
folder must be on PYTHONPATH (the package support; ctest sets it).
"""
import argparse
import os
import subprocess
import sys
import time

from support import clipboard, tools, waiting
from support.program import MAIN_TITLE as CAPTION
from support.runner import run_case
from support.waiting import TestFailure, check, wait_for
from support.wine import WineSession
# The application titles of ohmcalc.exe and ohmcalc-start-fault.exe.
TITLE = "ohmcalc"
FAULT_TITLE = "ohmcalc-start-fault"
EDIT1, EDIT2, EDIT3, BUTTON1, BUTTON2, BUTTON3 = 103, 104, 105, 106, 107, 108
OUTER_RECT = (192, 107, 405, 163)
NAMES = {EDIT1: "Edit1", EDIT2: "Edit2", EDIT3: "Edit3", BUTTON1: "Button1", BUTTON2: "Button2",
         BUTTON3: "Button3"}
TOOLS = ("Xvfb", "xdotool", "xclip", "xprop", "import", "wine", "wineboot", "wineserver")
MODULES = ("Xlib",)  # Openbox's readiness (support.openbox)
INSTALL = "scripts/deps/win32.txt, openbox in scripts/deps/qt.txt"


def soon(what, probe, timeout=30.0):
    """wait_for at Wine's pace: each probe starts a Windows program."""
    return wait_for(what, probe, timeout, 0.2)


def check_soon(probe, message, timeout=30.0):
    """support's check_soon at Wine's pace."""
    waiting.check_soon(probe, message, timeout, 0.2)


class Snapshot:
    """One listing of window_probe.exe."""

    def __init__(self, text):
        self.windows = []
        self.focus = {}
        self.carets = {}
        for line in text.splitlines():
            kind, _, rest = line.partition(" ")
            if kind == "window":
                self.windows.append(self._fields(rest, {"children": []}))
            elif kind == "child" and self.windows:
                self.windows[-1]["children"].append(self._fields(rest, {}))
            elif kind == "focus":
                entry = self._fields(rest, {})
                self.focus[entry["active"]] = entry["handle"]
                self.carets[entry["handle"]] = int(entry.get("caret", "0"))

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

    def active(self):
        """The handle of the main window when it is its thread's active window."""
        main = self.main()
        return main is not None and main["handle"] in self.focus

    def focused_id(self, main=None):
        """The id of the focused control of the main window (or of main)."""
        main = main or self.main()
        if not main:
            return None
        for handle in self.focus.values():
            for child in main["children"]:
                if child["handle"] == handle:
                    return int(child["id"])
        return None


class ProgramSession(WineSession):
    """The Wine session of one case: the prefix of the build, at the given
    screen density, with Openbox when window_manager is set; window_probe.exe
    reads the windows back."""

    def __init__(self, args, dpi=96, window_manager=False):
        self.args = args
        super().__init__(args.prefix, args.out, args.exe, window_manager=window_manager,
                         dpi=dpi)
        # One program run to its end first: Wine's start-up work after a
        # settings change (its font cache among it) holds back every other
        # program that starts meanwhile.
        started = time.monotonic()
        try:
            self.wine(self.args.probe)
        except BaseException:
            self.close()
            raise
        print(f"Wine ready at {dpi} dpi after {time.monotonic() - started:.1f} s", flush=True)

    def start_program(self, lang="ru_RU.UTF-8", exe=None):
        return self.start(exe or self.args.exe, lang=lang)

    def start_main(self, lang="ru_RU.UTF-8"):
        self.start_program(lang)
        return soon("the main window", lambda: self.probe().main(), timeout=120)

    def probe(self, *words):
        return Snapshot(self.probe_text(*words))

    def probe_text(self, *words):
        """What window_probe.exe prints; empty when it did not end in time. (A
        Wine program that starts at the same moment as another may hang in
        Wine's start-up: it is ended, and the next poll starts a new one.)"""
        try:
            result = subprocess.run(["wine", self.args.probe, *words], env=self.env,
                                    capture_output=True, timeout=20, check=False)
        except subprocess.TimeoutExpired:
            print("window_probe.exe did not end in 20 s: asked again", flush=True)
            return ""
        return result.stdout.decode("utf-8", "replace")


def check_typed(session, probe, message, detail):
    """The check that keys typed under a window manager arrived: probe holds
    within 10 s; a failure tells what arrived (detail()) and where X's input
    focus and the manager's active window are."""
    try:
        soon(message, probe, timeout=10)
    except TestFailure:
        focus = session.xdotool("getwindowfocus").strip()
        active = session.xprop("-root", "_NET_ACTIVE_WINDOW").strip()
        raise TestFailure(f"{message} ({detail()}; X focus {focus!r}, {active})") from None
    print(f"ok: {message}", flush=True)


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
    soon(f"the box '{caption}' to close", lambda: not box(session.probe(), caption))


def field_text(session, ident):
    """The field's text; None while the main window is not listed."""
    field = session.probe().field(ident)
    return field["text"] if field else None


def check_focus_returns(session, control, what):
    """After a box: the main window is active again with the focus on control,
    and a key reaches it (Tab moves the focus on to the next button)."""
    check_soon(lambda: (lambda s: s.active() and s.focused_id() == control)(session.probe()),
               f"after {what} the main window is active again, the focus on {NAMES[control]}")
    session.keys(CAPTION, "Tab")
    check_soon(lambda: session.probe().focused_id() == control + 1,
               f"after {what} Tab moves the focus on, from {NAMES[control]} to "
               f"{NAMES[control + 1]}")
    session.keys(CAPTION, "shift+Tab")
    soon("the focus back", lambda: session.probe().focused_id() == control)


# Keys in a field holding "12345" with the caret at its end, and the selection
# (EM_GETSEL) after them: Up and Down move the caret as Left and Right do,
# Shift extends, Ctrl moves by word.
FIELD_KEYS = [
    (["Up"], "4,4"), (["Up"], "3,3"), (["Down"], "4,4"),
    (["Home", "Down", "Down"], "2,2"), (["shift+Up"], "1,2"), (["shift+Up"], "0,2"),
    (["Home", "shift+Down"], "0,1"), (["shift+Down"], "0,2"),
    (["End", "shift+Down"], "5,5"), (["ctrl+Up"], "0,0"), (["ctrl+Down"], "5,5"),
]

# Texts pasted over the whole field: a single-line field keeps the text
# before the first line break.
PASTES = [("12\n", "12"), ("7\r\n8", "7"), ("\nz", ""), ("3\t4", "3\t4")]


def run_field_keys(session):
    session.keys(CAPTION, "type:12345")
    check_soon(lambda: session.probe().field(EDIT1)["text"] == "12345", "Edit1 holds 12345")
    for keys, selection in FIELD_KEYS:
        session.keys(CAPTION, *keys)
        check_soon(lambda: session.probe().field(EDIT1)["sel"] == selection,
                   f"{' '.join(keys)} in the field gives the selection {selection}")
    for pasted, kept in PASTES:
        clipboard.offer(session.env, pasted)
        session.keys(CAPTION, "Home", "shift+End", "ctrl+v")
        check_soon(lambda: field_text(session, EDIT1) == kept,
                   f"pasting {pasted!r} leaves the field holding {kept!r}")
    session.keys(CAPTION, "Home", "shift+End", "type:0")
    soon("Edit1 back at 0", lambda: field_text(session, EDIT1) == "0")


def run_system_menu_from_button(session):
    """Alt+Space is the system's key on every control: from a focused button
    it opens the window's system menu, and clicks nothing."""
    session.keys(CAPTION, "Tab", "Tab", "Tab")
    wait_for("the focus on Button1", lambda: session.probe().focused_id() == BUTTON1)
    session.keys(CAPTION, "alt+space")
    check_soon(lambda: session.probe().find("#32768"),
               "Alt+Space on a focused button opens the system menu")
    session.keys(CAPTION, "Escape", "Escape")
    check_soon(lambda: not session.probe().find("#32768") and
               session.probe().focused_id() == BUTTON1,
               "Escape closes the system menu and the focus is back on Button1")
    check(field_text(session, EDIT2) == "0", "Alt+Space clicked no button")
    session.keys(CAPTION, "shift+Tab", "shift+Tab", "shift+Tab")
    wait_for("the focus back on Edit1", lambda: session.probe().focused_id() == EDIT1)


def run_russian(session):
    first = session.start_main()
    snap = session.probe()
    apps = snap.find("TApplication", visible=False)
    check(len(apps) == 1 and apps[0]["title"] == TITLE,
          f"the application window is titled {TITLE!r}")
    check(first["title"] == CAPTION, "the main window's caption is the Cyrillic one (code page 1251)")
    check(first["owner"] == apps[0]["handle"], "the main window is owned by the application window")
    check([snap.field(i)["text"] for i in (EDIT1, EDIT2, EDIT3)] == ["0", "0", "0"],
          "all three fields read 0")
    soon("the first focus", lambda: session.probe().focused_id() == EDIT1)
    check(session.probe().field(EDIT1)["sel"] == "0,1", "Edit1 has the focus with its 0 selected")
    session.screenshot("win32-start.png")

    run_field_keys(session)
    run_system_menu_from_button(session)

    # The typical event: 10 and 40 give 20.
    session.keys(CAPTION, "Home", "shift+End", "type:10", "Tab", "Tab", "type:40", "Tab", "Return")
    check_soon(lambda: field_text(session, EDIT2) == "20",
               "resistance 10 and power 40 give the voltage 20")
    session.keys(CAPTION, "shift+Tab", "shift+Tab", "ctrl+c")
    check_soon(lambda: session.clipboard() == "20",
               "the voltage field copied to the clipboard reads 20")

    # A text that is not a number: the standard error box.
    session.keys(CAPTION, "Tab", "type:abc", "Tab", "Return")
    shown = soon("the error box", lambda: box(session.probe(), TITLE))
    check(box_text(shown) == "'abc' is not a valid floating point value.",
          f"the box says 'abc' is not a valid floating point value. (captioned {TITLE!r})")
    check(session.probe().main()["enabled"] == "0", "the main window is disabled while it shows")
    session.screenshot("win32-error-box.png")
    dismiss_box(session, TITLE)
    after = session.probe()
    check(after.main()["enabled"] == "1", "the main window is enabled again after the box")
    check(after.field(EDIT2)["text"] == "20", "the voltage field kept its text")
    check_focus_returns(session, BUTTON1, "the error box")

    # Resistance -10 and power 40: the math library's report, then NAN.
    session.keys(CAPTION, "shift+Tab", "type:40", "shift+Tab", "shift+Tab", "minus", "type:10",
                 "Tab", "Tab", "Tab", "Return")
    report = soon("the report box", lambda: box(session.probe(), "ohmcalc.exe"))
    check(box_text(report) == "sqrt: DOMAIN error",
          "the report says sqrt: DOMAIN error, captioned ohmcalc.exe")
    dismiss_box(session, "ohmcalc.exe")
    check_soon(lambda: field_text(session, EDIT2) == "NAN",
               "the voltage field shows NAN after the report")
    check_focus_returns(session, BUTTON1, "the report box")
    session.screenshot("win32-nan.png")

    # A close request (Alt+F4) ends the program with exit code 0.
    session.keys(CAPTION, "alt+F4")
    code = session.wait_exit()
    check(code == 0, f"Alt+F4 ends the program with exit code 0 (got {code})")


def run_western(session):
    first = session.start_main("C.UTF-8")
    expected = "???????.??.????-?? ???"
    check(first["title"] == expected,
          f"code page 1252: the caption shows the default character ({first['title']!r})")
    buttons = [c["text"] for c in first["children"] if c["class"] == "Button"]
    check(buttons == ["??????? ??????????", "??????? ????????", "??????? ?????????????"],
          f"code page 1252: the button captions show default characters ({buttons!r})")
    session.keys(expected, "alt+F4")
    code = session.wait_exit()
    check(code == 0, f"the program ends with exit code 0 (got {code})")


# Field texts whose error box would be wider than the screen unbroken: 250
# digits and an "x", and 30,000 letters.
RULE = "-" * 27 + "\n"
LONG_TEXTS = [("250 digits and an x", "7" * 250 + "x"), ("30,000 letters", "x" * 30000)]


def run_long_messages(session):
    """A long message is broken into lines, and one longer than the screen
    holds is cut: its box, OK button included, stays on the screen."""
    session.start_main()
    soon("the first focus", lambda: session.probe().focused_id() == EDIT1)
    screen_width, screen_height = (int(v) for v in session.xdotool("getdisplaygeometry").split())
    for what, text in LONG_TEXTS:
        clipboard.offer(session.env, text)
        session.keys(CAPTION, "Home", "shift+End", "ctrl+v")
        # The probe reads at most 1,023 characters of a text.
        soon("the pasted text", lambda: field_text(session, EDIT1) == text[:1023])
        session.keys(CAPTION, "Tab", "Tab", "Tab", "Return")
        shown = soon("the error box", lambda: box(session.probe(), TITLE))
        check(box_text(shown).startswith("'" + text[:20]),
              f"{what}: the box shows the field's text ({box_text(shown)[:30]!r}...)")
        x, y, width, height = (int(v) for v in shown["rect"].split(","))
        check(x >= 0 and x + width <= screen_width,
              f"{what}: the box, {width} px wide at x={x}, is within the screen's {screen_width} px")
        check(y >= 0 and y + height <= screen_height,
              f"{what}: the box, {height} px high at y={y}, is within the screen's {screen_height}"
              " px")
        session.screenshot(f"win32-long-box-{len(text)}.png")
        # Ctrl+C copies the box with the whole message, however much it shows.
        session.keys(TITLE, "ctrl+c")
        message = f"'{text}' is not a valid floating point value."
        button = "".join(c["text"].replace("&", "") + "   " for c in shown["children"]
                         if c["class"] == "Button")  # in the system's language
        copied = f"{RULE}{TITLE}\n{RULE}{message}\n{RULE}{button}\n{RULE}"
        check_soon(lambda: (session.clipboard() or "").replace("\r\n", "\n") == copied,
                   f"{what}: Ctrl+C on the box copies its caption, the whole message and"
                   f" {button!r}")
        dismiss_box(session, TITLE)
        session.keys(CAPTION, "shift+Tab", "shift+Tab", "shift+Tab")
        soon("the focus back on Edit1", lambda: session.probe().focused_id() == EDIT1)
    session.keys(CAPTION, "alt+F4")
    check(session.wait_exit() == 0, "the program ends with exit code 0")


def run_start_fault(session):
    """The main window cannot be completed: its buttons cannot be created."""
    session.start_program(exe=session.args.fault_exe)
    shown = soon("the start-fault box", lambda: box(session.probe(), FAULT_TITLE), timeout=120)
    check(box_text(shown) == "A control of the main window cannot be created.",
          f"a failed start shows its error in a box captioned {FAULT_TITLE!r} ({box_text(shown)!r})")
    left = [w["class"] for w in session.probe().windows if w["class"] == "TForm1"]
    check(left == [], "no main window is left behind by the failed construction, hidden or shown")
    session.screenshot("win32-start-fault.png")
    session.keys(FAULT_TITLE, "Return")
    code = session.wait_exit()
    check(code == 1, f"a failed start ends with exit code 1 once its box is closed (got {code})")


# Per density: the window font's height; the height H of "0" in it, as the
# stand-in font that Wine offers for "MS Sans Serif" measures it; where each
# control stands in the client area then, (left, top, width, height); and
# whether scroll bars show.
#
# The places were worked out by hand from the stored layout, not by the rule
# the program follows. The font is -11 at 96 dpi and grows to -14 and -17 at
# 120 and 144 dpi; Wine's stand-in font measures "0" at 12, 16 and 19 pixels
# in them (not the 13 of the design font, so even 96 dpi moves the controls).
# Each edge of the stored layout is multiplied by H / 13 and rounded to the
# nearest pixel (a half rounds up): at 120 dpi the left edge 104 becomes
# 104 * 16 / 13 = 128, the right edge 104 + 121 = 225 becomes 276.92, so 277,
# and the width 277 - 128 = 149. A field's height is not scaled: it is its
# font's cell, H, plus 8. The program showed the same places when these lines
# were written.
DENSITIES = {
    96: (-11, 12, {EDIT1: (96, 22, 112, 20), EDIT2: (96, 52, 112, 20),
                   EDIT3: (96, 81, 112, 20), BUTTON1: (222, 22, 115, 23),
                   BUTTON2: (222, 52, 115, 23), BUTTON3: (222, 81, 115, 23)}, False),
    120: (-14, 16, {EDIT1: (128, 30, 149, 24), EDIT2: (128, 69, 149, 24),
                    EDIT3: (128, 108, 149, 24), BUTTON1: (295, 30, 154, 30),
                    BUTTON2: (295, 69, 154, 31), BUTTON3: (295, 108, 154, 31)}, True),
    144: (-17, 19, {EDIT1: (152, 35, 177, 27), EDIT2: (152, 82, 177, 27),
                    EDIT3: (152, 129, 177, 27), BUTTON1: (351, 35, 182, 37),
                    BUTTON2: (351, 82, 182, 36), BUTTON3: (351, 129, 182, 36)}, True),
}


def run_density(session, dpi):
    font_height, zero, places, bars = DENSITIES[dpi]
    font = session.probe_text("--font", "MS Sans Serif", str(font_height)).split()
    measured = dict(word.split("=") for word in font[1:])
    check(measured.get("density") == str(dpi), f"Wine runs at {dpi} dpi ({font})")
    check(measured.get("zero") == str(zero),
          f"{dpi} dpi: the font {font_height} measures {zero} for '0', as the places below"
          f" assume ({font})")
    main = session.start_main()
    check(tuple(int(v) for v in main["rect"].split(",")) == OUTER_RECT,
          f"{dpi} dpi: the window keeps its place and outer size {main['rect']}")
    soon("the first focus", lambda: session.probe().focused_id() == EDIT1)
    snap = session.probe()
    caret = snap.carets.get(snap.field(EDIT1)["handle"])
    check(caret == zero, f"{dpi} dpi: the fields' font is {font_height} high (caret {caret})")
    for ident, place in places.items():
        got = snap.field(ident)["rect"]
        check(got == ",".join(map(str, place)), f"{dpi} dpi: {NAMES[ident]} stands at {got}")
    got_bars = (snap.main()["hscroll"], snap.main()["vscroll"])
    want = ("1", "1") if bars else ("0", "0")
    check(got_bars == want, f"{dpi} dpi: scroll bars (horizontal, vertical) {got_bars}")
    session.screenshot(f"windows-{dpi}dpi.png", crop=OUTER_RECT)
    session.keys(CAPTION, "alt+F4")
    check(session.wait_exit() == 0, f"{dpi} dpi: the program ends with exit code 0")


def run_window_manager(session):
    """Under Openbox, with Wine activating windows on the manager's word."""
    session.start_main()
    check_soon(lambda: (lambda s: s.active() and s.focused_id() == EDIT1)(session.probe()),
               "the main window starts active with the focus on Edit1")

    # The standard error box, then the math library's report box: afterwards
    # the main window is active again and keys reach the clicked button.
    session.keys(CAPTION, "type:abc", "Tab", "Tab", "Tab", "Return")
    soon("the error box", lambda: box(session.probe(), TITLE))
    dismiss_box(session, TITLE)
    check_focus_returns(session, BUTTON1, "the error box")
    session.keys(CAPTION, "shift+Tab", "shift+Tab", "shift+Tab", "minus", "type:10", "Tab", "Tab",
                 "type:40", "Tab", "Return")
    soon("the report box", lambda: box(session.probe(), "ohmcalc.exe"))
    dismiss_box(session, "ohmcalc.exe")
    check_soon(lambda: field_text(session, EDIT2) == "NAN", "the report box gives NAN")
    check_focus_returns(session, BUTTON1, "the report box")

    # Minimise with the title bar's button (the manager iconifies the main
    # window), then activate the program again from its task-bar entry: the
    # main window comes back with the focus on the field that had it.
    session.keys(CAPTION, "shift+Tab")
    soon("the focus on Edit3", lambda: session.probe().focused_id() == EDIT3)
    session.xdotool("windowminimize", session.x_window(CAPTION))
    check_soon(lambda: (lambda s: s.main() is None and any(
        w["iconic"] == "1" for w in s.find("TApplication")))(session.probe()),
        "minimising the main window minimises the whole program")
    entries = session.xdotool("search", "--name", f"^{TITLE}$").split()
    check(entries, f"the program's task-bar entry is the X window titled {TITLE!r}")
    for entry in entries:
        session.xdotool("windowactivate", entry)
    check_soon(lambda: (lambda s: s.active() and s.focused_id() == EDIT3)(session.probe()),
               "activated again, the main window is back and active with the focus on Edit3")
    # Keys typed now reach Edit3, as the user's keys do, without a click: X's
    # input focus is on a window of the program.
    before = field_text(session, EDIT3)
    session.keys(CAPTION, "End", "type:5")
    check_typed(session, lambda: field_text(session, EDIT3) == before + "5",
                "after the restore the key 5 typed reaches Edit3",
                lambda: f"{before!r} + '5'; got {field_text(session, EDIT3)!r}")
    session.screenshot("win32-wm-restored.png")
    # The user makes sure of the window (the manager activates it), then
    # closes it with Alt+F4.
    session.xdotool("windowactivate", "--sync", session.x_window(CAPTION))
    session.keys(CAPTION, "alt+F4")
    code = session.wait_exit()
    check(code == 0, f"Alt+F4 ends the program with exit code 0 (got {code})")


def main_window(snapshot, handle):
    """The main window with this handle, when it is listed and shown."""
    return next((w for w in snapshot.find("TForm1") if w["handle"] == handle), None)


def focus_in(snapshot, main):
    """The id of the control of this main window that has its thread's focus."""
    return snapshot.focused_id(main) if main else None


def run_two_copies(session):
    """Two copies of the program under Openbox: when the front one is closed
    with Alt+F4, the manager activates the other, which takes the keyboard."""
    first_main = session.start_main()["handle"]
    first = session.app
    check_soon(lambda: focus_in(session.probe(), main_window(session.probe(), first_main))
               == EDIT1, "the first copy starts with the focus on Edit1")
    session.start_program()
    second = session.app
    second_main = soon("the second copy's main window", lambda: next(
        (w["handle"] for w in session.probe().find("TForm1") if w["handle"] != first_main),
        None), timeout=120)
    check_soon(lambda: focus_in(session.probe(), main_window(session.probe(), second_main))
               == EDIT1 and second_main in session.probe().focus,
               "the second copy opens in front with the focus on its Edit1")
    session.keys(CAPTION, "alt+F4")
    code = second.wait(timeout=60)
    check(code == 0, f"Alt+F4 ends the front copy with exit code 0 (got {code})")
    check_soon(lambda: (lambda s: first_main in s.focus and focus_in(
        s, main_window(s, first_main)) == EDIT1)(session.probe()),
        "the copy that is left is active again with the focus on its Edit1")
    # The keys typed now reach it, without a click: X's input focus is there.
    session.keys(CAPTION, "End", "type:7")

    def edit1_text():
        main = main_window(session.probe(), first_main)
        if main is None:
            return None
        return next((c["text"] for c in main["children"] if c["id"] == str(EDIT1)), None)
    check_typed(session, lambda: edit1_text() == "07",
                "after the front copy closed, the key 7 typed reaches the other copy's Edit1",
                lambda: f"'0' + '7'; got {edit1_text()!r}")
    session.screenshot("win32-wm-other-copy.png")
    session.app = first
    session.keys(CAPTION, "alt+F4")
    code = session.wait_exit()
    check(code == 0, f"a second Alt+F4 ends the copy that was left, exit code 0 (got {code})")


def run_wm_part(session):
    run_window_manager(session)
    run_two_copies(session)


def run_basic(session):
    run_russian(session)
    run_western(session)
    run_long_messages(session)
    run_start_fault(session)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--part", choices=("basic", "density", "wm"), default="basic")
    parser.add_argument("--exe", required=True)
    parser.add_argument("--fault-exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    tools.require(TOOLS + (("openbox",) if args.part == "wm" else ()),
                  MODULES if args.part == "wm" else (), install=INSTALL)
    args.out = os.path.join(args.out, args.part)
    os.makedirs(args.out, exist_ok=True)
    for old in os.listdir(args.out):
        if old.endswith(".png"):
            os.remove(os.path.join(args.out, old))
    if args.part == "density":
        return max(run_case(f"density_{dpi}", lambda dpi=dpi: ProgramSession(args, dpi=dpi),
                            lambda session, dpi=dpi: run_density(session, dpi))
                   for dpi in DENSITIES)
    if args.part == "wm":
        return run_case("wm", lambda: ProgramSession(args, window_manager=True), run_wm_part)
    return run_case("basic", lambda: ProgramSession(args), run_basic)


if __name__ == "__main__":
    sys.exit(main())

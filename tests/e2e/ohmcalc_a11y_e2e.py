#!/usr/bin/python3
"""The real ohmcalc as assistive technology sees it, on a private X server and
a private session bus with its own accessibility bus.

Usage: ohmcalc_a11y_e2e.py CASE --app PATH --out DIR

  atspi  the tree and events on the accessibility bus (python3-gi's Atspi):
         the window is a frame named by its title, the three fields and three
         buttons are reachable by their names, and a calculation sends one
         notification that names the changed field and its new text.
         A field's text is one run of text attributes.
  orca   what the Orca screen reader says (its debug log, each spoken text
         logged as it goes to the speech server; speech-dispatcher writes its
         sound to ALSA's null device): the window's title; after Enter on
         "Рассчёт напряжения", "Напряжение: 20" once; and the whole number
         "40" when the focus goes back to the power field.
  page   what Orca says of the web page (--app: the page's HTML file) in
         Debian's Chromium, in a window as a user has it: at load only the
         focused resistance field; after Enter on "Рассчёт напряжения",
         "Напряжение: 20" once. Run by hand, not in CI: Orca 43 handles a
         page's loading by events it takes in turn, while it reads the page
         as it is by the time it takes them, and when the page has placed
         its focus by then it at times sets its focus to the field without
         saying it, or stays in browse mode (the keys then move between
         headings); a few loads in ten on a busy machine.

The script runs itself again inside dbus-run-session, so that nothing of the
machine's own session (bus, screen reader, settings) is touched.
"""
import faulthandler
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from support import processes, tools
from support.orca import Orca, start_accessibility_bus
from support.program import MAIN_TITLE
from support.runner import case_parser, run_case
from support.waiting import TestFailure, expect, expect_never, wait_for
from x11_session import XSession
FIELDS = ("Сопротивление", "Напряжение", "Мощность")
BUTTONS = ("Рассчёт напряжения", "Рассчёт мощности", "Рассчёт сопротивления")
ANNOUNCEMENT = "Напряжение: 20"


def fill_and_calculate_voltage(session):
    # Edit1 has the focus with its text selected: 10 ohm, 40 W, then Enter
    # on Button1.
    session.type("10")
    session.keys("Tab", "Tab")
    session.type("40")
    session.keys("Tab", "Return")


def case_atspi(session, _args, app):
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib

    events = []

    def on_event(event):
        source = event.source
        events.append((event.type, source.get_role_name(), source.get_name(), event.detail1))
    listener = Atspi.EventListener.new(on_event)
    for kind in ("object:state-changed:showing", "object:property-change:accessible-name"):
        listener.register(kind)

    session.start(app)
    session.focus(session.wait_window(MAIN_TITLE))

    def application():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            child = desktop.get_child_at_index(i)
            if child is not None and child.get_name() == "ohmcalc" and child.get_child_count():
                return child
        return None
    program = wait_for("the program on the accessibility bus", application, 15, 0.1)
    window = program.get_child_at_index(0)
    expect("the window's role", window.get_role_name(), "frame")
    expect("the window's name", window.get_name(), MAIN_TITLE)

    def descendants(node):
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            yield child
            yield from descendants(child)
    found = {(node.get_role_name(), node.get_name()) for node in descendants(window)}
    for name in FIELDS:
        if ("text", name) not in found:
            raise TestFailure(f"no text field named {name!r} in {sorted(found)}")
    for name in BUTTONS:
        if ("push button", name) not in found:
            raise TestFailure(f"no push button named {name!r} in {sorted(found)}")

    fill_and_calculate_voltage(session)
    # The copy of Edit2 is handled after the calculation: once it is in, so
    # are the calculation's events, on their way to this process.
    expect("Edit2", session.copy(keys=("shift+Tab", "shift+Tab", "ctrl+c")), "20")
    context = GLib.MainContext.default()
    deadline = time.monotonic() + 2.0
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)
    shown = [e for e in events if e[0] == "object:state-changed:showing" and e[3] == 1]
    expect("notifications shown", shown,
           [("object:state-changed:showing", "notification", ANNOUNCEMENT, 1)])

    # The field's text is one run of text attributes, whatever the offset
    # asked: a reader that speaks run by run says the whole number.
    voltage = next(node for node in descendants(window)
                   if node.get_role_name() == "text" and node.get_name() == FIELDS[1])
    expect("Edit2's text", Atspi.Text.get_text(voltage, 0, -1), "20")
    for offset in (0, 1, 2):
        _, start, end = Atspi.Text.get_attribute_run(voltage, offset, False)
        expect(f"the attribute run at offset {offset}", (start, end), (0, 2))


def case_orca(session, args, app):
    orca = Orca(session.env, args.out)
    try:
        run_orca_case(session, app, orca.spoken)
    finally:
        orca.stop()


def say_voltage_with_orca(session, spoken, said_as):
    """From the first field focused: 10 ohm, 40 W, Enter on "Рассчёт
    напряжения"; Orca says the result once, as said_as."""
    # One key at a time, each once Orca has echoed the one before, so that
    # what it says follows the keys in step even on a busy machine.
    for key in ("1", "0", "Tab", "Tab", "4", "0", "Tab", "Return"):
        before = len(spoken())
        session.keys(key)
        wait_for(f"Orca to echo {key}", lambda: len(spoken()) > before, 20, 0.1)

    def sayings():
        return [text for text in spoken() if ANNOUNCEMENT in text]
    wait_for("Orca to say the result", sayings, 20, 0.2)
    expect("what was said of the result", sayings()[0], said_as)
    # A second saying would follow at once.
    expect_never("the result said again", lambda: sayings()[1:], 1.5)


def run_orca_case(session, app, spoken):
    session.start(app)
    window = session.wait_window(MAIN_TITLE)
    session.focus(window)

    def window_presented():
        return any(MAIN_TITLE in text for text in spoken())
    try:
        wait_for("Orca to present the window", window_presented, 10, 0.2)
    except TestFailure:
        # Orca ignores a program whose window it saw activated before the
        # program was known to the accessibility registry; a user switching
        # away and back is presented the window. Only this precondition is
        # given a second chance: nothing that is checked below.
        print("Orca missed the window's first activation; switching away and back",
              file=sys.stderr)
        session.xdotool("windowminimize", "--sync", str(window.id))
        session.focus(window)
        wait_for("Orca to present the window", window_presented, 20, 0.2)
    wait_for("Orca to present the first field",
             lambda: any(FIELDS[0] in text for text in spoken()), 20, 0.2)
    say_voltage_with_orca(session, spoken, f"notification {ANNOUNCEMENT}.")
    # Back to Edit3, which selects its text. Orca says its number either as
    # it presents the focused field ("Мощность text.", "40 selected.") or,
    # when the selection's event comes first, as the new selection ("40",
    # "selected"); either way whole.
    before = len(spoken())
    session.keys("shift+Tab")
    wait_for("Orca to read the power field's number",
             lambda: {"40 selected.", "40"} & set(spoken()[before:]), 20, 0.2)
    # And never, in the rest of the field's presentation, by its last run of one
    # character.
    expect_never("Orca read the field by its last run",
                 lambda: {"4 selected.", "4"} & set(spoken()[before:]), 1.0)
    # The same calculation once more from its button: its result, which the
    # field holds already, is said again, as every calculation's is.
    def said():
        return len([text for text in spoken() if ANNOUNCEMENT in text])
    before = said()
    session.keys("Tab")
    session.keys("Return")
    wait_for("Orca to say the repeated result", lambda: said() > before, 20, 0.2)


def start_chromium(session, page, out_dir):
    """Debian's Chromium showing the page in a window of its own, as a
    Russian user's browser does: Russian as its language, so nothing offers
    to translate the page; a fresh profile."""
    profile = os.path.join(out_dir, "chromium-profile")
    shutil.rmtree(profile, ignore_errors=True)
    # The profile's languages, not only the window's: a browser whose
    # languages miss the page's offers to translate it (an alert Orca reads).
    os.makedirs(os.path.join(profile, "Default"))
    with open(os.path.join(profile, "Default", "Preferences"), "w", encoding="utf-8") as prefs:
        json.dump({"intl": {"accept_languages": "ru,en"}, "translate": {"enabled": False}}, prefs)
    log_path = os.path.join(out_dir, "chromium.log")
    with open(log_path, "wb") as log:
        return processes.start(
            ["chromium", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--no-default-browser-check", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--password-store=basic",
             "--force-renderer-accessibility", "--lang=ru", "--disable-features=Translate",
             f"--user-data-dir={profile}", "--window-size=800,600",
             "file://" + os.path.abspath(page)],
            dict(session.env, LANG="ru_RU.UTF-8", LANGUAGE="ru"), log)


def case_page(session, args, page):
    orca = Orca(session.env, args.out)
    browser = None
    try:
        browser = start_chromium(session, page, args.out)
        run_page_case(session, orca.spoken)
    finally:
        orca.stop()
        processes.stop(browser)


def run_page_case(session, spoken):
    # The page opens with the resistance field focused: that field is what
    # Orca presents, and no other field before or after it.
    wait_for("Orca to present the focused field",
             lambda: any(text.startswith(FIELDS[0]) for text in spoken()), 60, 0.2)

    def other_fields():
        return [text for text in spoken() if any(name in text for name in FIELDS[1:])]
    expect("other fields presented at load", other_fields(), [])
    expect_never("another field presented at load", other_fields, 2.0)
    say_voltage_with_orca(session, spoken, ANNOUNCEMENT)


CASES = {"atspi": case_atspi, "orca": case_orca, "page": case_page}


class AccessibleSession(XSession):
    """An X session with the private session bus's accessibility bus, which
    ends with it."""

    def __init__(self, out_dir, window_manager):
        super().__init__(out_dir, window_manager=window_manager)
        self.bus = None
        self.bus_dir = tempfile.mkdtemp(prefix="ohm-a11y-")
        try:
            self.bus = start_accessibility_bus(self.env, self.bus_dir)
            self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        except BaseException:
            super().close()
            shutil.rmtree(self.bus_dir, ignore_errors=True)
            raise

    def close(self):
        try:
            super().close()
        finally:
            if self.bus is not None:
                processes.stop(self.bus)
            shutil.rmtree(self.bus_dir, ignore_errors=True)


def main():
    parser = case_parser(CASES)
    args = parser.parse_args()
    tools.require(("dbus-run-session", "Xvfb", "xdotool", "gsettings")
                  + (("orca", "openbox", "xprop") if args.case != "atspi" else ())
                  + (("chromium",) if args.case == "page" else ()),
                  modules=("gi",), install="scripts/deps/qt.txt")
    if os.environ.get("OHM_PRIVATE_SESSION_BUS") != "1":
        # Again, inside a session bus of its own.
        env = dict(os.environ, OHM_PRIVATE_SESSION_BUS="1")
        return subprocess.run(["dbus-run-session", "--", sys.executable, *sys.argv],
                              env=env, check=False).returncode
    # Should anything hang, every thread's stack is printed shortly before
    # ctest's limit (180 s) ends the test, so the failure says where it stood.
    faulthandler.dump_traceback_later(165, exit=False)
    return run_case(args.case,
                    lambda: AccessibleSession(args.out, window_manager=args.case != "atspi"),
                    lambda session: CASES[args.case](session, args, args.app))


if __name__ == "__main__":
    sys.exit(main())

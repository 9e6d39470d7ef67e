#!/usr/bin/python3
"""End-to-end tests of the real ohmcalc binary in a private X server.

Usage: ohmcalc_e2e.py CASE --app PATH [--fault-app PATH] --out DIR

Each case starts its own Xvfb and the program, drives it with xdotool, reads
fields and boxes back through the clipboard (Ctrl+C in a field copies its
selection; Ctrl+C in a message box copies its caption and text), checks the
exit code, and ends its Xvfb. The wm_ cases run under a window manager
(Openbox) and check what only a framed, managed window shows: the outer
geometry, the title and icon, minimise and restore, the focus on a later
activation, and the modality of the error box. The close case ends the
program each way its window is asked to close: a close request, and Alt+F4
under Openbox.

The tests folder must be on PYTHONPATH (the package support; ctest sets it).
"""
import os
import signal
import subprocess
import sys
import time

from support import clipboard, tools
from support.program import MAIN_TITLE
from support.runner import case_parser, run_case
from support.waiting import TestFailure, expect, expect_never, wait_for

INSTALL = "scripts/deps/qt.txt and run.txt"
# Checked here, before the modules that import python3-xlib.
tools.require(modules=("Xlib",), install=INSTALL)
from Xlib import X  # noqa: E402

from x11_session import XSession  # noqa: E402

TOOLS = ("Xvfb", "xdotool", "xclip", "import")
# Openbox, and xprop to see that it manages the screen.
WINDOW_MANAGER = ("openbox", "xprop")

APP_TITLE = "ohmcalc"
CONVERT_MESSAGE = "'abc' is not a valid floating point value."


def start(session, program):
    session.start(program)
    window = session.wait_window(MAIN_TITLE)
    session.focus(window)
    return window


def read_field(session, keys_to_field, keys_back):
    """Moves the focus to a field (which selects its text), copies, moves back."""
    text = session.copy(keys=(*keys_to_field, "ctrl+c"))
    if keys_back:
        session.keys(*keys_back)
    return text


def fill_and_calculate_voltage(session, resistance, power):
    # At start, and after Tab from Button3, the focus is in Edit1 with its text
    # selected; typing replaces it. Edit1 -> Edit2 -> Edit3 -> Button1.
    session.type(resistance)
    session.keys("Tab", "Tab")
    session.type(power)
    session.keys("Tab", "Return")  # Button1, the voltage


def read_box(session, title):
    box = session.wait_window(title)
    session.focus(box)
    text = session.copy()
    return box, text


def case_convert_error(session, args):
    """A text that is not a number: the error box, the fields kept, and then
    the typical event (10 and 40 give the voltage 20) once it is mended."""
    main = start(session, args.app)
    fill_and_calculate_voltage(session, "10", "abc")
    box, text = read_box(session, APP_TITLE)
    if CONVERT_MESSAGE not in text:
        raise TestFailure(f"box text {text!r} lacks {CONVERT_MESSAGE!r}")
    if f"{APP_TITLE}\n" not in text.replace("\r", ""):
        raise TestFailure(f"box caption not in {text!r}")
    if "OK" not in text:
        raise TestFailure(f"no OK button in {text!r}")
    shot = session.screenshot("convert_error_box.png")
    print(f"screenshot: {shot}")
    session.keys("Return")
    session.wait_no_window(APP_TITLE)
    # The window is active again with the focus on Button1; the fields kept
    # their texts.
    wait_for("the main window to take input again",
             lambda: session.display.get_input_focus().focus.id == main.id, 5)
    expect("power field after the box", read_field(session, ("shift+Tab",), ("Tab",)), "abc")
    expect("voltage field after the box",
           read_field(session, ("shift+Tab", "shift+Tab"), ("Tab", "Tab")), "0")
    expect("resistance field after the box",
           read_field(session, ("shift+Tab", "shift+Tab", "shift+Tab"), ("Tab", "Tab", "Tab")),
           "10")
    # The next calculation works: fix the power field, click Button1 again:
    # the typical event. From Button1, Shift+Tab twice reaches Edit2.
    session.keys("shift+Tab")
    session.type("40")
    session.keys("Tab", "Return")
    expect("voltage after the fix", read_field(session, ("shift+Tab", "shift+Tab"), ()), "20")


def case_math_report(session, args):
    start(session, args.app)
    fill_and_calculate_voltage(session, "-10", "40")
    _, text = read_box(session, "ohmcalc")
    if "sqrt: DOMAIN error" not in text:
        raise TestFailure(f"math report text {text!r}")
    session.keys("Return")
    session.wait_no_window("ohmcalc")
    expect_never("a window besides the main one after the report",
                 lambda: [name for _, name in session.windows() if name != MAIN_TITLE])
    expect("voltage", read_field(session, ("shift+Tab", "shift+Tab"), ()), "NAN")


def case_first_focus(session, args):
    """Without a window manager nobody activates the window: the program does
    it itself, so Edit1 has the focus with its "0" selected and typing
    replaces it."""
    session.start(args.app)
    main = session.wait_window(MAIN_TITLE)
    # Without a focused window X reports PointerRoot or None (numbers).
    wait_for("the main window to take the keyboard",
             lambda: getattr(session.display.get_input_focus().focus, "id", None) == main.id, 10)
    session.type("6")
    expect("Edit1 after typing 6", read_field(session, ("Tab", "shift+Tab"), ()), "6")


def case_paste_line(session, args):
    """A number copied with its line end, as a terminal copies it, pastes as
    the number alone: the calculation works and no box appears."""
    start(session, args.app)
    # xclip serves the text until the program's own copy below takes over.
    clipboard.offer(session.env, "10\n")
    session.keys("ctrl+v", "Tab", "Tab")
    session.type("40")
    session.keys("Tab", "Return")
    expect("voltage", read_field(session, ("shift+Tab", "shift+Tab"), ()), "20")
    expect("resistance", read_field(session, ("shift+Tab",), ()), "10")
    expect("windows", [name for _, name in session.windows()], [MAIN_TITLE])


def case_smoke(session, args):
    """The installed program: it opens, computes the typical voltage, and a
    close request ends it with code 0."""
    main = start(session, args.app)
    fill_and_calculate_voltage(session, "10", "40")
    expect("voltage", read_field(session, ("shift+Tab", "shift+Tab"), ()), "20")
    session.send_close_request(main)
    expect("exit code after a close request", session.exit_code(), 0)


def case_idle(session, args):
    """Idle, the program uses (next to) no CPU; SIGTERM then ends it with 0."""
    start(session, args.app)
    time.sleep(0.5)  # let start-up work finish
    before = session.cpu_seconds()
    time.sleep(3.0)
    used = session.cpu_seconds() - before
    print(f"CPU time over 3 s idle: {used:.3f} s")
    if used > 0.05:
        raise TestFailure(f"the idle program used {used:.3f} s of CPU in 3 s")
    session.signal(signal.SIGTERM)
    expect("exit code", session.exit_code(), 0)


def case_failed_start(session, args):
    session.start(args.fault_app)
    _, text = read_box(session, "ohmcalc-start-fault")
    if "The main window could not be created." not in text:
        raise TestFailure(f"start-fault box text {text!r}")
    others = [name for _, name in session.windows() if name != "ohmcalc-start-fault"]
    expect("windows beside the box", others, [])
    session.keys("Return")
    expect("exit code after a failed start", session.exit_code(), 1)


def free_display_name():
    """A display number that no X server serves (no socket, no lock file)."""
    for number in range(250, 600):
        if not (os.path.exists(f"/tmp/.X11-unix/X{number}")
                or os.path.exists(f"/tmp/.X{number}-lock")):
            return f":{number}"
    raise TestFailure("no free display number")


def case_no_display(_session, args):
    """Without a display to open (none named, or one with no server behind
    it), the program says so on stderr and ends with 1, not with Qt's abort."""
    base = {key: value for key, value in os.environ.items()
            if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    base.update(LC_ALL="C.UTF-8", LANG="C.UTF-8")
    unused = free_display_name()
    for what, extra, named in (("no DISPLAY", {}, "DISPLAY not set"),
                               (f"DISPLAY={unused}", {"DISPLAY": unused},
                                f'DISPLAY="{unused}"')):
        run = subprocess.run([args.app], env=dict(base, **extra), stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=30, check=False)
        stderr = run.stderr.decode("utf-8", "replace")
        expect(f"exit code with {what}", run.returncode, 1)
        wanted = f"found no display to open its window on ({named}, WAYLAND_DISPLAY not set)"
        if wanted not in stderr or "Reinstalling" in stderr:
            raise TestFailure(f"stderr with {what}: {stderr!r}")


# Cases that run the program without the test's X server.
WITHOUT_X_SERVER = {"no_display"}


# --- under a window manager ---------------------------------------------------

# The stored place and outer size of the main window, frame included.
OUTER_GEOMETRY = (192, 107, 405, 163)


def control_centre(session, window, left, top, width, height):
    """The screen point at the centre of a control placed in the client area."""
    x, y, _, _ = session.client_geometry(window)
    return x + left + width // 2, y + top + height // 2


def click_at(session, point):
    session.xdotool("mousemove", "--sync", str(point[0]), str(point[1]), "click", "1")


EDIT1 = (104, 24, 121, 21)
EDIT2 = (104, 56, 121, 21)
EDIT3 = (104, 88, 121, 21)
BUTTON1 = (240, 24, 125, 25)
BUTTON2 = (240, 56, 125, 25)
BUTTON3 = (240, 88, 125, 25)


def field_border(session, window, field):
    """The pixels of a field's top border: a focused field in the active window
    draws it in the highlight colour."""
    left, top, width, _ = field
    return window.get_image(left + 4, top, width - 8, 2, X.ZPixmap, 0xFFFFFFFF).data


def wait_focus_look(session, window, field, shown, timeout=10.0):
    """Waits until the program has drawn the field as focused (shown) or not,
    judged against Edit1, which never has the focus here: the sign that the
    program itself, not only the X server, has taken the (de)activation."""
    what = "the focus frame on the field" if shown else "the focus frame to go"
    wait_for(what, lambda: (field_border(session, window, field)
                            != field_border(session, window, EDIT1)) == shown, timeout)


def wait_outer_geometry(session, window, wanted, timeout=5.0):
    seen = []

    def probe():
        seen.append(session.outer_geometry(window))
        return seen[-1] == wanted
    try:
        wait_for("the frame geometry", probe, timeout)
    except TestFailure:
        raise TestFailure(f"frame geometry: got {seen[-1]}, wanted {wanted}") from None


def case_wm_box_offers_close_only(session, args):
    main = start(session, args.app)
    session.keys("Tab", "Tab")
    session.type("abc")
    session.keys("Tab", "Return")
    box = session.wait_window(APP_TITLE)
    wait_for("the box to be active", lambda: session.active_window() == box.id, 10)
    # What the box asks of the manager (Motif hints: flags, functions,
    # decorations): moving and closing, a title, no minimise or maximise.
    hints = box.get_full_property(session.atom("_MOTIF_WM_HINTS"), X.AnyPropertyType)
    flags, functions, decorations = (list(hints.value) + [0, 0, 0])[:3] if hints else (0, 0, 0)
    print(f"Motif hints of the box: flags {flags:#x}, functions {functions:#x},"
          f" decorations {decorations:#x}")
    expect("functions and decorations hinted", flags & 3, 3)
    expect("minimise and maximise among the functions", functions & (1 | 8 | 16), 0)
    expect("close among the functions", functions & 32, 32)
    expect("minimise and maximise buttons among the decorations", decorations & (1 | 32 | 64), 0)
    expect("title among the decorations", decorations & 8, 8)
    # What the manager grants in turn.
    allowed = wait_for("_NET_WM_ALLOWED_ACTIONS",
                       lambda: session.atoms(box, "_NET_WM_ALLOWED_ACTIONS"), 5)
    print(f"allowed actions of the box: {allowed}")
    offered = [a for a in allowed if a.startswith("_NET_WM_ACTION_MAXIMIZE")]
    expect("maximise granted to the box", offered, [])
    if "_NET_WM_ACTION_CLOSE" not in allowed:
        raise TestFailure(f"the box offers no close: {allowed}")
    shot = session.screenshot("wm_error_box.png")
    print(f"screenshot: {shot}")
    # A minimise request from a task bar or a key binding: the manager may
    # carry it out, and the box comes straight back, the active window.
    session._root_message(box, "WM_CHANGE_STATE", [3])  # IconicState
    on_screen = (lambda: session.wm_state(box) == 1
                 and box.get_attributes().map_state == X.IsViewable
                 and session.active_window() == box.id)
    states = []
    deadline = time.monotonic() + 1.0  # long enough for the manager to act
    while time.monotonic() < deadline:
        states.append(session.wm_state(box))
        time.sleep(0.05)
    print(f"WM_STATE of the box after the minimise request: {sorted(set(states))}")
    wait_for("the box back on screen and active", on_screen, 5)
    # The box still answers.
    text = session.copy()
    if CONVERT_MESSAGE not in text:
        raise TestFailure(f"box text {text!r}")
    session.keys("Return")
    session.wait_no_window(APP_TITLE)
    wait_for("the main window to be active again",
             lambda: session.active_window() == main.id, 10)


def case_wm_frame_geometry(session, args):
    main = start(session, args.app)
    extents = wait_for("_NET_FRAME_EXTENTS",
                       lambda: session.cardinals(main, "_NET_FRAME_EXTENTS"), 5)
    left, right, top, bottom = extents
    print(f"frame extents (left, right, top, bottom): {extents}")
    if top <= max(left, right, bottom):
        raise TestFailure(f"no title bar in the frame extents {extents}")
    wait_outer_geometry(session, main, OUTER_GEOMETRY)
    x, y, width, height = OUTER_GEOMETRY
    # The client area is what the frame leaves of the outer size.
    expect("client geometry", session.client_geometry(main),
           (x + left, y + top, width - left - right, height - top - bottom))
    shot = session.screenshot("wm_window.png")
    print(f"screenshot: {shot}")


def case_wm_title_icon(session, args):
    main = start(session, args.app)
    name = main.get_full_property(session.atom("_NET_WM_NAME"), session.atom("UTF8_STRING"))
    expect("_NET_WM_NAME", name.value.decode("utf-8") if name is not None else None, MAIN_TITLE)
    # The manager shows the title unchanged (it would set a visible name
    # where it altered it).
    visible = main.get_full_property(session.atom("_NET_WM_VISIBLE_NAME"),
                                     session.atom("UTF8_STRING"))
    if visible is not None:
        expect("_NET_WM_VISIBLE_NAME", visible.value.decode("utf-8"), MAIN_TITLE)
    data = session.cardinals(main, "_NET_WM_ICON")
    if not data:
        raise TestFailure("the window has no _NET_WM_ICON")
    images = {}
    at = 0
    while at + 2 <= len(data):
        width, height = data[at], data[at + 1]
        pixels = data[at + 2:at + 2 + width * height]
        if width <= 0 or height <= 0 or len(pixels) != width * height:
            raise TestFailure(f"malformed _NET_WM_ICON entry {width}x{height} at {at}")
        images[(width, height)] = pixels
        at += 2 + width * height
    expect("end of _NET_WM_ICON", at, len(data))
    print(f"icon sizes: {sorted(images)}")
    if (32, 32) not in images:
        raise TestFailure(f"no 32x32 image among the icon sizes {sorted(images)}")
    opaque = {p for p in images[(32, 32)] if (p >> 24) & 0xFF}
    if len(opaque) < 2:
        raise TestFailure("the 32x32 icon is empty or of one colour")


def case_wm_minimise_restore(session, args):
    main = start(session, args.app)
    # Edit1 has the focus with its "0" selected; each Tab selects the next.
    session.type("10")
    session.keys("Tab")
    session.type("20")
    session.keys("Tab")
    session.type("30")
    wait_focus_look(session, main, EDIT3, True)
    session.minimise(main)
    if "_NET_WM_STATE_HIDDEN" not in session.atoms(main, "_NET_WM_STATE"):
        raise TestFailure(f"minimised, yet _NET_WM_STATE is {session.atoms(main, '_NET_WM_STATE')}")
    if any(name == MAIN_TITLE for _, name in session.windows()):
        raise TestFailure("the minimised window is still on the screen")
    session.activate(main)  # a click on the task-bar entry
    expect("WM_STATE after the restore", session.wm_state(main), 1)  # NormalState
    if "_NET_WM_STATE_HIDDEN" in session.atoms(main, "_NET_WM_STATE"):
        raise TestFailure("restored, yet still hidden")
    wait_outer_geometry(session, main, OUTER_GEOMETRY)
    wait_focus_look(session, main, EDIT3, True)
    # The focus is back in Edit3; reach each field by keys, which selects it.
    expect("Edit1 after the restore", session.copy(keys=("shift+Tab", "shift+Tab", "ctrl+c")),
           "10")
    expect("Edit2 after the restore", session.copy(keys=("Tab", "ctrl+c")), "20")
    expect("Edit3 after the restore", session.copy(keys=("Tab", "ctrl+c")), "30")


def case_wm_reactivation_focus(session, args):
    main = start(session, args.app)
    session.keys("Tab")  # Edit2, its "0" selected
    session.type("1234")
    session.keys("Left", "Left")  # the caret between 2 and 3, nothing selected
    wait_focus_look(session, main, EDIT2, True)
    other = session.open_other_window("other")
    # Away and back as a task bar does it. The program takes a deactivation
    # with a short delay (a focus change that comes straight back is no
    # change): each switch waits until the program has drawn it.
    session.activate(other)
    wait_focus_look(session, main, EDIT2, False)
    session.activate(main)
    wait_focus_look(session, main, EDIT2, True)
    session.type("9")
    # Away and back by a click on the main window's title bar.
    session.activate(other)
    wait_focus_look(session, main, EDIT2, False)
    x, y, width, _ = session.outer_geometry(main)
    top = session.cardinals(main, "_NET_FRAME_EXTENTS")[2]
    click_at(session, (x + width // 2, y + top // 2))
    wait_for("the main window to be active after the title bar click",
             lambda: session.active_window() == main.id
             and session.display.get_input_focus().focus.id == main.id, 10)
    wait_focus_look(session, main, EDIT2, True)
    session.type("8")
    # Each character went in at the caret: nothing was selected anew.
    expect("Edit2", session.copy(keys=("shift+Tab", "Tab", "ctrl+c")), "129834")
    expect("Edit1", session.copy(keys=("shift+Tab", "ctrl+c")), "0")


def case_wm_modal_box(session, args):
    main = start(session, args.app)
    session.type("10")
    session.keys("Tab", "Tab")
    session.type("abc")  # Edit1 10, Edit2 0, Edit3 abc
    click_at(session, control_centre(session, main, *BUTTON1))
    box = session.wait_window(APP_TITLE)
    wait_for("the box to be active", lambda: session.active_window() == box.id, 10)
    targets = [control_centre(session, main, *b) for b in (BUTTON2, BUTTON3)]
    bx, by, bw, bh = session.outer_geometry(box)
    for tx, ty in targets:
        if bx <= tx < bx + bw and by <= ty < by + bh:
            raise TestFailure(f"the box at {(bx, by, bw, bh)} covers the button at {(tx, ty)}")
    # Button2 would write 0 into Edit3; Button3 would open a second box.
    for target in targets:
        click_at(session, target)
    # The copy in the box is handled after the clicks: when it arrives, any
    # effect of the clicks has happened.
    text = session.copy()
    if CONVERT_MESSAGE not in text:
        raise TestFailure(f"box text {text!r}")
    expect("active window with the box open", session.active_window(), box.id)
    expect("boxes open", sum(1 for _, name in session.windows() if name == APP_TITLE), 1)
    session.keys("Return")
    session.wait_no_window(APP_TITLE)
    wait_for("the main window to be active again",
             lambda: session.active_window() == main.id
             and session.display.get_input_focus().focus.id == main.id, 10)
    # The focus is on Button1: Shift+Tab from it reaches Edit3.
    expect("Edit3", session.copy(keys=("shift+Tab", "ctrl+c")), "abc")
    expect("Edit2", session.copy(keys=("shift+Tab", "ctrl+c")), "0")
    expect("Edit1", session.copy(keys=("shift+Tab", "ctrl+c")), "10")


# The ways of asking the program's window to close, each in a session of its
# own: (what, under a window manager, how). Each ends the program with 0.
CLOSE_WAYS = (
    ("a close request (WM_DELETE_WINDOW, as a window manager sends it)", False,
     lambda session, main: session.send_close_request(main)),
    ("Alt+F4 under Openbox", True, lambda session, main: session.keys("alt+F4")),
)


def run_close(args):
    """Every way of CLOSE_WAYS; the exit code is the worst of them."""
    def body(session, what, close):
        main = start(session, args.app)
        expect("WM_CLASS", session.wm_class(main), ("ohmcalc", "ohmcalc"))
        if session.wm is not None:
            expect("active window before the close", session.active_window(), main.id)
        close(session, main)
        expect(f"exit code after {what}", session.exit_code(), 0)
        session.wait_no_window(MAIN_TITLE)
    return max(run_case(f"close by {what}",
                        lambda managed=managed: XSession(args.out, window_manager=managed),
                        lambda session, what=what, close=close: body(session, what, close))
               for what, managed, close in CLOSE_WAYS)


CASES = {
    "convert_error": case_convert_error,
    "math_report": case_math_report,
    "first_focus": case_first_focus,
    "paste_line": case_paste_line,
    "smoke": case_smoke,
    "close": run_close,
    "idle": case_idle,
    "failed_start": case_failed_start,
    "wm_box_offers_close_only": case_wm_box_offers_close_only,
    "wm_frame_geometry": case_wm_frame_geometry,
    "wm_title_icon": case_wm_title_icon,
    "wm_minimise_restore": case_wm_minimise_restore,
    "wm_reactivation_focus": case_wm_reactivation_focus,
    "wm_modal_box": case_wm_modal_box,
    "no_display": case_no_display,
}


def main():
    parser = case_parser(CASES)
    parser.add_argument("--fault-app")
    args = parser.parse_args()
    if args.case in WITHOUT_X_SERVER:
        return run_case(args.case, lambda: None, lambda _: CASES[args.case](None, args))
    managed = args.case.startswith("wm_") or args.case == "close"
    tools.require(TOOLS + (WINDOW_MANAGER if managed else ()), install=INSTALL)
    if args.case == "close":
        return run_close(args)
    return run_case(args.case, lambda: XSession(args.out, window_manager=managed),
                    lambda session: CASES[args.case](session, args))


if __name__ == "__main__":
    sys.exit(main())

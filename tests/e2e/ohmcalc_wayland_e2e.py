#!/usr/bin/python3
"""End-to-end tests of the real ohmcalc on Wayland: Qt's wayland platform under
a headless weston (pixman renderer), sway or mutter.

Usage: ohmcalc_wayland_e2e.py CASE --app PATH [--compositor weston|sway|mutter]
                              [--remote MODULE] --out DIR

Each case runs under the compositors that can show what it checks (see
CASES): weston, sway (wayland_sway.py) and GNOME's mutter (wayland_mutter.py).
Sway draws the title bars itself (xdg-decoration) and keeps no minimised
window; mutter, without gnome-shell, offers a test no screenshot and tells
nobody where its windows are, so its cases read the protocol log and find
the windows with the pointer.

Each case starts its own compositor (weston with the remote control module:
a seat with a keyboard, and weston's close request for the focused window;
see wayland_session.py) and the program with its Wayland protocol log. What
the program asks of the compositor is read from that log (title, app id,
buffer scale, which window the keyboard is in); what it draws is read from
screenshots; the exit code after the compositor's close request must be 0.

No clipboard is read: a computed field is compared, pixel by pixel, with a
field into which the same text was typed.

The tests folder must be on PYTHONPATH (the package support; ctest sets it).
"""
import re
import sys
import time

from support import tools
from support.runner import case_parser, run_case
from support.waiting import TestFailure, expect, wait_for
import wayland_mutter
import wayland_sway
from support.images import Picture as Image
from support.program import MAIN_TITLE
from wayland_session import INSTALL, SCREENSHOT_MODULES, SCREENSHOT_TOOLS, TOOLS, WaylandSession

APP_ID = "org.ohmcalc.ohmcalc"
APP_TITLE = "ohmcalc"
OUTER_SIZE = (405, 163)  # the stored outer size, title bar and frame included
WHITE = (255, 255, 255)


def start(session, app):
    """Starts the program; waits until its window is mapped and activated and
    has the keyboard."""
    session.start(app)
    titles = session.wait_request("xdg_toplevel.set_title")
    expect("title", titles[0], f'"{MAIN_TITLE}"')
    expect("app id", session.wait_request("xdg_toplevel.set_app_id")[0], f'"{APP_ID}"')
    # Weston activates the window it maps: the seat's keyboard enters it.
    wait_for("the window to be activated (the keyboard entering it)",
             lambda: session._alive() and session.events("wl_keyboard.enter"), 20)


def wait_drawn(session, name, wanted_size):
    """Screenshots until the window shows at the wanted outer size (the
    first frames may still be on their way); returns (path, image, bounds)."""
    result = {}

    def probe():
        path = session.screenshot(name)
        image = Image(path)
        bounds = image.bounds()
        result.update(path=path, image=image, bounds=bounds)
        return bounds[2:] == wanted_size
    try:
        wait_for(f"the window drawn at {wanted_size}", probe, 10, 0.3)
    except TestFailure:
        raise TestFailure(f"window drawn at {result.get('bounds')}, wanted size {wanted_size}"
                          f" ({result.get('path')})") from None
    return result["path"], result["image"], result["bounds"]


def window_drawn(session, name, scale=1):
    """A screenshot with the main window: (path, image, the window's
    rectangle in the picture's pixels). Under weston the window's outer
    rectangle, its own title bar included; under sway its client area, as
    sway's tree tells (in logical pixels, scale times fewer)."""
    if not isinstance(session, wayland_sway.SwaySession):
        return wait_drawn(session, name, (OUTER_SIZE[0] * scale, OUTER_SIZE[1] * scale))
    result = {}

    def drawn():
        # Sway's tree may tell the window's place before its frame is shown
        # there: drawn once its three fields show.
        client = main_window(session)["client"]
        path = session.screenshot(name)
        image = Image(path)
        bounds = tuple(v * scale for v in client)
        result.update(path=path, image=image, bounds=bounds)
        return client[2:] == OUTER_SIZE and len(white_fields(image, bounds, scale)) == 3
    try:
        wait_for("the window drawn at its size", drawn, 10, 0.3)
    except TestFailure:
        raise TestFailure(f"window not drawn at {OUTER_SIZE} with its fields (client area"
                          f" {result.get('bounds')}, {result.get('path')})") from None
    return result["path"], result["image"], result["bounds"]


def main_window(session):
    return wait_for("the main window in sway's tree",
                    lambda: next((w for w in session.windows() if w["title"] == MAIN_TITLE),
                                 None), 10)


def white_fields(image, bounds, scale):
    """The white interiors of the text fields inside bounds, top to bottom, as
    (left, top, width, height): rows with a long run of white ending at the
    same column, stacked."""
    left, top, width, height = bounds
    rows = []
    for y in range(top, top + height):
        x = left
        while x < left + width:
            if image.pixel(x, y) != WHITE:
                x += 1
                continue
            start = x
            while x < left + width and image.pixel(x, y) == WHITE:
                x += 1
            if x - start >= 60 * scale:
                rows.append((y, start, x))
    fields = []
    for y, start, end in rows:
        if fields and fields[-1]["end"] == end and fields[-1]["bottom"] == y:
            field = fields[-1]
            field["bottom"] = y + 1
            field["left"] = min(field["left"], start)
        else:
            fields.append({"left": start, "end": end, "top": y, "bottom": y + 1})
    return [(f["left"], f["top"], f["end"] - f["left"], f["bottom"] - f["top"])
            for f in fields if f["bottom"] - f["top"] >= 10 * scale]


def case_map_and_close(session, args):
    """The window maps with its title and app id, is drawn at the stored
    outer size, and weston's close request ends the program with code 0."""
    start(session, args.app)
    path, image, bounds = wait_drawn(session, "map_and_close.png", OUTER_SIZE)
    print(f"screenshot: {path}")
    fields = white_fields(image, bounds, 1)
    expect("number of fields drawn", len(fields), 3)
    session.close_request()
    wait_for("the program to be told to close", lambda: session.events("xdg_toplevel.close"), 10)
    expect("exit code after the close request", session.exit_code(), 0)


def case_close_box(session, args):
    """A click on the close box of the title bar (the program's own, drawn by
    Qt, as weston draws none) ends the program with code 0."""
    start(session, args.app)
    _, _, (left, top, width, _) = wait_drawn(session, "close_box.png", OUTER_SIZE)
    # The close box is the rightmost of the title bar's three boxes.
    session.click(left + width - 18, top + 15)
    expect("exit code after a click on the close box", session.exit_code(), 0)


def case_typical(session, args):
    """Typed keys reach the fields and Enter on Button1 computes the voltage:
    10 ohm and 40 W give 20 V, drawn exactly as a typed "20"."""
    start(session, args.app)
    # The focus starts in Edit1 with its text selected; typing replaces it.
    session.type("10")
    session.keys("Tab", "Tab")
    session.type("40")
    session.keys("Tab", "Return")  # Button1: the voltage into Edit2
    # Back to Edit1 (selecting its text), type the expected value, and go on
    # to Button1, so that no field shows the focus.
    session.keys("shift+Tab", "shift+Tab", "shift+Tab")
    session.type("20")
    session.keys("Tab", "Tab", "Tab")
    # The keys are in; the picture follows with the program's next frames.
    seen = {}

    def shows_result():
        path, image, bounds = window_drawn(session, "typical.png")
        fields = white_fields(image, bounds, 1)
        seen.update(path=path, fields=fields)
        if len(fields) != 3 or fields[0][2:] != fields[1][2:]:
            return False
        typed, computed, power = (image.crop(*f) for f in fields)
        return computed == typed and power != typed
    try:
        wait_for("the voltage field to show the typed 20", shows_result, 10, 0.3)
    except TestFailure:
        raise TestFailure(f"the voltage field does not show 20 (fields {seen.get('fields')},"
                          f" {seen.get('path')})") from None
    print(f"screenshot: {seen['path']}")
    session.close_request()
    expect("exit code", session.exit_code(), 0)


def case_convert_error(session, args):
    """A power that is not a number opens the error box (a second toplevel,
    titled with the application title); Enter closes it; the program goes on
    and ends with 0 on a close request."""
    start(session, args.app)
    open_box_by_keys(session)
    # Once the box is drawn, more than the main window shows.
    def box_drawn():
        shot = session.screenshot("convert_error_box.png")
        return Image(shot).bounds()[2:] != OUTER_SIZE and shot
    path = wait_for("the box to be drawn beside the window", box_drawn, 10, 0.3)
    print(f"screenshot: {path}")
    session.keys("Return")
    wait_for("the box to go", lambda: session.requests("xdg_toplevel.destroy"), 10)
    wait_for("the main window to have the keyboard again",
             lambda: len(session.events("wl_keyboard.enter")) >= 3, 10)
    session.close_request()
    expect("exit code", session.exit_code(), 0)


def expect_box_tied_to_main(session, count=1):
    """The box's toplevel names the main window's as its parent: the
    compositor then opens it over the window and keeps it above."""
    toplevels = re.findall(r"-> xdg_surface@\d+\.get_toplevel\(new id (xdg_toplevel@\d+)\)",
                           session.output())
    parents = session.requests("xdg_toplevel.set_parent")
    expect("set_parent requests", parents, [toplevels[0]] * count)


def open_error_box(session):
    """Types a power that is no number and calculates; returns the screenshot
    from before the box, once the box is drawn."""
    session.type("10")
    session.keys("Tab", "Tab")
    session.type("abc")
    # On Button1 no field has the focus, so weston's on-screen keyboard is
    # gone from the picture.
    session.keys("Tab")
    _, before, _ = wait_drawn(session, "before_box.png", OUTER_SIZE)
    session.keys("Return")
    session.wait_request("xdg_toplevel.set_title", count=2)
    wait_for("the box to be drawn",
             lambda: Image(session.screenshot("box.png")).bounds()[2:] != OUTER_SIZE, 10, 0.3)
    return before


def box_rectangle(session, before, main_bounds):
    """The box's outer rectangle on screen: its size from its window geometry
    request, its right and bottom edges from the pixels that changed when it
    opened (the main window's title bar, which turns inactive, left out)."""
    after = Image(session.screenshot("box.png"))
    width, height = (int(v) for v in session.requests("xdg_surface.set_window_geometry")[-1]
                     .split(", ")[2:])
    left, top = main_bounds[:2]
    changed = [(x, y) for y in range(after.height) for x in range(after.width)
               if not (top <= y < top + 32) and after.pixel(x, y) != before.pixel(x, y)]
    if not changed:
        raise TestFailure("no pixel changed when the box opened")
    right = max(x for x, _ in changed) + 1
    bottom = max(y for _, y in changed) + 1
    return right - width, bottom - height, width, height


def case_box_minimise(session, args):
    """The minimise button of the box's title bar (drawn by Qt, which offers
    it whatever the hints say) cannot leave the program blocked with nothing
    on screen: the box comes straight back as a new toplevel, still tied to
    the main window, and takes Enter; the program goes on."""
    start(session, args.app)
    _, _, main_bounds = wait_drawn(session, "box_minimise.png", OUTER_SIZE)
    before = open_error_box(session)
    expect_box_tied_to_main(session)
    left, top, width, _ = box_rectangle(session, before, main_bounds)
    # The title bar's buttons from the right: close, maximise, minimise.
    session.click(left + width - 63, top + 15)
    wait_for("the box to be minimised", lambda: session.requests("xdg_toplevel.set_minimized"), 10)
    wait_for("the box to be shown again", lambda: len(session.requests("xdg_toplevel.set_title")) >= 3,
             10)
    expect_box_tied_to_main(session, count=2)
    wait_for("the box back on screen",
             lambda: Image(session.screenshot("box_back.png")).bounds()[2:] != OUTER_SIZE, 10, 0.3)
    print(f"screenshot: {session.screenshot('box_back.png')}")
    wait_for("the box to have the keyboard again",
             lambda: len(session.events("wl_keyboard.enter")) >= 3, 10)
    entered = len(session.events("wl_keyboard.enter"))
    session.keys("Return")
    wait_for("the box to go", lambda: len(session.requests("xdg_toplevel.destroy")) >= 2, 10)
    # Weston's close request goes to the window with the keyboard.
    wait_for("the main window to have the keyboard again",
             lambda: len(session.events("wl_keyboard.enter")) > entered, 10)
    session.close_request()
    expect("exit code", session.exit_code(), 0)


def case_scale2(session, args):
    """At output scale 2 the window is laid out for the logical density (96)
    and drawn at twice the pixels: buffer scale 2, 810 x 326 pixels (under
    weston the outer size, under sway the client area)."""
    start(session, args.app)
    wait_for("buffer scale 2", lambda: "2" in session.requests("wl_surface.set_buffer_scale"), 10)
    path, image, bounds = window_drawn(session, "scale2.png", 2)
    print(f"screenshot: {path}")
    fields = white_fields(image, bounds, 2)
    expect("number of fields drawn", len(fields), 3)
    # A field is 121 logical pixels wide, its border 1 or 2 on each side: the
    # interior at scale 2 is twice that of scale 1, not the same.
    if not 2 * 115 <= fields[0][2] <= 2 * 121:
        raise TestFailure(f"field interior {fields[0]} is not drawn at twice the size")
    session.close_request()
    expect("exit code", session.exit_code(), 0)


def toplevels(session):
    """The program's toplevels in the order made: (xdg_surface, wl_surface)."""
    log = session.output()
    return [(xdg, surface) for xdg, surface in re.findall(
        r"-> xdg_wm_base@\d+\.get_xdg_surface\(new id (xdg_surface@\d+), (wl_surface@\d+)\)",
        log) if re.search(re.escape(xdg) + r"\.get_toplevel\(", log)]


def window_size(session, xdg_surface):
    """The last window geometry's size that the program asked for."""
    sizes = re.findall(re.escape(xdg_surface) + r"\.set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)",
                       session.output())
    return tuple(int(v) for v in sizes[-1])


def keyboard_holder(session):
    """Which of the program's toplevels the keyboard is in, by the last
    wl_keyboard.enter: "main" (the first toplevel), "box" (a later one), or
    None after a leave."""
    focus = re.findall(r"\] wl_keyboard@\d+\.(enter|leave)\(\d+, (wl_surface@\d+|nil)",
                       session.output())
    if not focus or focus[-1][0] == "leave":
        return None
    # Only the main window's surface lives as long as the program; a box's
    # surface id may be given to a later box.
    return "main" if focus[-1][1] == toplevels(session)[0][1] else "box"


def open_box_by_keys(session):
    """Types a power that is no number and calculates on Button1; waits for
    the error box to map with the keyboard."""
    session.type("10")
    session.keys("Tab", "Tab")
    session.type("abc")
    session.keys("Tab", "Return")
    titles = session.wait_request("xdg_toplevel.set_title", count=2)
    expect("box title", titles[1], f'"{APP_TITLE}"')
    expect_box_tied_to_main(session)
    # Settled: the program has taken the keyboard's arrival in (the log shows
    # it as it comes), as a user would see the box active before acting.
    wait_for("the box to have the keyboard", lambda: keyboard_settled(session, 0.3) == "box", 10)


def close_box_by_escape(session, boxes):
    """Escape answers the box (the boxes-th one): it goes, and the main
    window has the keyboard again."""
    session.keys("Escape")
    wait_for("the box to go", lambda: len(session.requests("xdg_toplevel.destroy")) >= boxes, 10)
    wait_for("the main window to have the keyboard again",
             lambda: keyboard_holder(session) == "main", 10)


def case_sway_map_and_close(session, args):
    """Under sway the window floats with sway's own title bar (server-side
    decoration negotiated): its client area is the stored 405 x 163; sway's
    close request ends the program with code 0."""
    start(session, args.app)
    wait_for("sway to draw the title bar (server-side decoration)",
             lambda: "2" in session.events("zxdg_toplevel_decoration_v1.configure"), 10)
    path, _, _ = window_drawn(session, "sway_map_and_close.png")
    print(f"screenshot: {path}")
    session.close_request()
    expect("exit code after sway's close request", session.exit_code(), 0)


def case_sway_box_over_window(session, args):
    """The error box opens over its window (its centre inside the main
    window), and a click on the blocked main window, which sway answers by
    raising that window and giving it the keyboard, leaves the box on top
    with the keyboard: Escape closes it."""
    start(session, args.app)
    main = main_window(session)
    open_box_by_keys(session)
    box = wait_for("the box in sway's tree",
                   lambda: next((w for w in session.windows() if w["title"] == APP_TITLE), None))
    x, y, width, height = main["client"]
    bx, by, bwidth, bheight = box["client"]
    centre = (bx + bwidth // 2, by + bheight // 2)
    if not (x <= centre[0] < x + width and y <= centre[1] < y + height):
        raise TestFailure(f"box {box['client']} opens away from its window {main['client']}")
    print(f"screenshot: {session.screenshot('sway_box.png')}")
    # A point of the main window that the box does not cover: its bottom left.
    session.click(x + 10, y + height - 10)
    wait_for("the box back on top with the focus",
             lambda: [w["title"] for w in session.windows()][-1:] == [APP_TITLE]
             and any(w["focused"] and w["title"] == APP_TITLE for w in session.windows())
             and keyboard_holder(session) == "box", 10)
    close_box_by_escape(session, len(session.requests("xdg_toplevel.destroy")) + 1)
    session.close_request()
    expect("exit code", session.exit_code(), 0)


def case_mutter_map_and_close(session, args):
    """Under mutter, which offers no xdg-decoration, Qt draws the title bar:
    the window's geometry, title bar included, is the stored 405 x 163; the
    keyboard enters it; Alt+F4 ends the program with code 0."""
    start(session, args.app)
    if session.requests("zxdg_decoration_manager_v1.get_toplevel_decoration"):
        raise TestFailure("mutter offered server-side decoration")
    wait_for("the window's geometry 405 x 163",
             lambda: any(g.endswith(", 405, 163")
                         for g in session.requests("xdg_surface.set_window_geometry")), 10)
    session.close_request()
    wait_for("the program to be told to close", lambda: session.events("xdg_toplevel.close"), 10)
    expect("exit code after Alt+F4", session.exit_code(), 0)


def case_mutter_box_minimise(session, args):
    """The box, transient for its window, takes the keyboard; minimised by
    mutter's own key (Super+H: no request of the program's and no state it
    is told), the keyboard falls to the blocked main window, and the box
    comes straight back, tied to the window, with the keyboard: Escape
    closes it and the program goes on."""
    start(session, args.app)
    open_box_by_keys(session)
    session.keys("super+h")
    wait_for("the box to be shown again",
             lambda: len(session.requests("xdg_toplevel.set_title")) >= 3, 10)
    expect_box_tied_to_main(session, count=2)
    wait_for("the box to have the keyboard again", lambda: keyboard_holder(session) == "box", 10)
    close_box_by_escape(session, 2)
    session.close_request()
    expect("exit code", session.exit_code(), 0)


def case_mutter_box_keeps_keyboard(session, args):
    """After a click on the blocked main window, which mutter answers by
    raising that window and giving it the keyboard, the keys still reach the
    box: Escape closes it. (Where the box opens is mutter's choice: beside the
    window, as for any window that is no dialog to it; the positions, found
    by the pointer, are printed.)"""
    start(session, args.app)
    main_xdg, main_surface = toplevels(session)[0]
    x, y = session.find_surface(main_surface)
    width, height = window_size(session, main_xdg)
    open_box_by_keys(session)
    box_xdg, box_surface = toplevels(session)[-1]
    print(f"main window at {x}, {y} ({width} x {height}); box at"
          f" {session.find_surface(box_surface)} ({window_size(session, box_xdg)})")
    buttons = len(session.events("wl_pointer.button"))
    # A point of the main window that the box does not cover: its bottom left.
    session.click(x + 10, y + height - 10)
    wait_for("the click to reach the program",
             lambda: len(session.events("wl_pointer.button")) >= buttons + 2, 10)
    # What the click set off (the window raised, the box shown afresh) has
    # run its course once the keyboard has stayed in one place for a while.
    wait_for("the keyboard to stay in the box", lambda: keyboard_settled(session) == "box", 10)
    close_box_by_escape(session, len(session.requests("xdg_toplevel.destroy")) + 1)
    session.close_request()
    expect("exit code", session.exit_code(), 0)


def keyboard_settled(session, quiet=0.5):
    """keyboard_holder once no keyboard focus event has come for quiet
    seconds (None while they still come)."""
    before = len(session.events("wl_keyboard.enter")) + len(session.events("wl_keyboard.leave"))
    time.sleep(quiet)
    after = len(session.events("wl_keyboard.enter")) + len(session.events("wl_keyboard.leave"))
    return keyboard_holder(session) if after == before else None


SESSIONS = {
    "weston": WaylandSession,
    "sway": wayland_sway.SwaySession,
    "mutter": wayland_mutter.MutterSession,
}
COMPOSITOR_TOOLS = {
    "weston": (TOOLS + SCREENSHOT_TOOLS, SCREENSHOT_MODULES),
    "sway": (wayland_sway.TOOLS, SCREENSHOT_MODULES),
    "mutter": (wayland_mutter.TOOLS, wayland_mutter.MODULES),
}

# Each case: its function, the output scale and the compositors it runs
# under. Not under sway: Qt's own title bar (sway draws it) and minimise
# (sway keeps no minimised window). Not under mutter: what needs a screenshot
# (see wayland_mutter.py).
CASES = {
    "map_and_close": (case_map_and_close, 1, ("weston",)),
    "close_box": (case_close_box, 1, ("weston",)),
    "typical": (case_typical, 1, ("weston", "sway")),
    "convert_error": (case_convert_error, 1, ("weston",)),
    "scale2": (case_scale2, 2, ("weston", "sway")),
    "box_minimise": (case_box_minimise, 1, ("weston",)),
    "sway_map_and_close": (case_sway_map_and_close, 1, ("sway",)),
    "sway_box_over_window": (case_sway_box_over_window, 1, ("sway",)),
    "mutter_map_and_close": (case_mutter_map_and_close, 1, ("mutter",)),
    "mutter_box_minimise": (case_mutter_box_minimise, 1, ("mutter",)),
    "mutter_box_keeps_keyboard": (case_mutter_box_keeps_keyboard, 1, ("mutter",)),
}


def main():
    parser = case_parser(CASES)
    parser.add_argument("--compositor", choices=sorted(SESSIONS), default="weston")
    parser.add_argument("--remote", help="weston's remote control module")
    args = parser.parse_args()
    run, scale, compositors = CASES[args.case]
    if args.compositor not in compositors:
        parser.error(f"{args.case} runs under {', '.join(compositors)} only")
    programs, modules = COMPOSITOR_TOOLS[args.compositor]
    tools.require(programs, modules, install=INSTALL)
    session_type = SESSIONS[args.compositor]
    name = args.case if args.case.startswith(args.compositor) else f"{args.compositor}_{args.case}"
    return run_case(name,
                    lambda: session_type(args.out, remote=args.remote, scale=scale),
                    lambda session: run(session, args))


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""End-to-end tests of the real ohmcalc binary in a private X server.

Usage: ohmcalc_e2e.py CASE --app PATH [--fault-app PATH] --out DIR

Each case starts its own Xvfb and the program, drives it with xdotool, reads
fields and boxes back through the clipboard (Ctrl+C in a field copies its
selection; Ctrl+C in a message box copies its caption and text), checks the
exit code, and ends its Xvfb.
"""
import argparse
import signal
import subprocess
import sys
import time

from x11_session import TestFailure, XSession, wait_for

MAIN_TITLE = "Рассчёт.Эм.Чего-то там"
APP_TITLE = "ohmcalc"
CONVERT_MESSAGE = "'abc' is not a valid floating point value."


def expect(what, got, wanted):
    if got != wanted:
        raise TestFailure(f"{what}: got {got!r}, wanted {wanted!r}")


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


def case_typical(session, args):
    start(session, args.app)
    fill_and_calculate_voltage(session, "10", "40")
    # From Button1, Shift+Tab twice reaches Edit2.
    expect("voltage", read_field(session, ("shift+Tab", "shift+Tab"), ()), "20")


def case_convert_error(session, args):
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
    # The next calculation works: fix the power field, click Button1 again.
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
    time.sleep(0.3)  # a second box would have appeared by now
    others = [name for _, name in session.windows() if name != MAIN_TITLE]
    expect("windows after the report", others, [])
    expect("voltage", read_field(session, ("shift+Tab", "shift+Tab"), ()), "NAN")


def case_smoke(session, args):
    """The installed program: it opens, computes the typical voltage, and a
    close request ends it with code 0."""
    main = start(session, args.app)
    fill_and_calculate_voltage(session, "10", "40")
    expect("voltage", read_field(session, ("shift+Tab", "shift+Tab"), ()), "20")
    session.send_close_request(main)
    expect("exit code after a close request", session.exit_code(), 0)


def case_close_request(session, args):
    main = start(session, args.app)
    expect("WM_CLASS", session.wm_class(main), ("ohmcalc", "ohmcalc"))
    session.send_close_request(main)
    expect("exit code after a close request", session.exit_code(), 0)


def case_sigterm(session, args):
    start(session, args.app)
    session.signal(signal.SIGTERM)
    expect("exit code after SIGTERM", session.exit_code(), 0)


def case_idle(session, args):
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


CASES = {
    "typical": case_typical,
    "convert_error": case_convert_error,
    "math_report": case_math_report,
    "smoke": case_smoke,
    "close_request": case_close_request,
    "sigterm": case_sigterm,
    "idle": case_idle,
    "failed_start": case_failed_start,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--app", required=True)
    parser.add_argument("--fault-app")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    session = XSession(args.out)
    try:
        CASES[args.case](session, args)
    except (TestFailure, subprocess.SubprocessError) as failure:
        try:
            print(f"screenshot at failure: {session.screenshot(args.case + '_failure.png')}")
        except Exception:
            pass
        if session.app is not None and session.app.poll() is None:
            session.app.kill()
        if session.app is not None:
            output = session.app.communicate()[0]
            print(output.decode("utf-8", "replace"))
        print(f"FAIL {args.case}: {failure}")
        return 1
    finally:
        session.close()
    print(f"PASS {args.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

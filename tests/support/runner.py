"""Runs one case of a harness and reports its outcome the same way in every
harness: "PASS name", or a screenshot of the display, what the session
gathered on the way (program output, logs) and "FAIL name: the first failure".
"""
import argparse
import subprocess

from support.waiting import TestFailure


def run_case(name, open_session, body):
    """Opens a session (open_session()), runs body(session) in it and closes
    the session whatever happens. A session has screenshot(file name),
    diagnostics() (text) and close(). Returns the exit code, 0 or 1."""
    session = None
    try:
        session = open_session()
        body(session)
    except (TestFailure, subprocess.SubprocessError) as failure:
        if session is not None:
            try:
                print(f"screenshot at failure: {session.screenshot(name + '_failure.png')}")
            except Exception as error:  # the failure matters, not the picture
                print(f"no screenshot at failure: {error}")
            print(session.diagnostics(), flush=True)
        print(f"FAIL {name}: {failure}", flush=True)
        return 1
    finally:
        if session is not None:
            session.close()
    print(f"PASS {name}", flush=True)
    return 0


def case_parser(cases):
    """The command line of a harness that runs one named case of the program
    at --app, writing its pictures and logs below --out; each harness adds
    its own options."""
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(cases))
    parser.add_argument("--app", required=True)
    parser.add_argument("--out", required=True)
    return parser

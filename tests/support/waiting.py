"""Waiting and checking in the harnesses: poll with a deadline, never a bare
sleep; a failed check raises TestFailure, which the runner reports."""
import time


class TestFailure(AssertionError):
    pass


def wait_for(what, probe, timeout=10.0, interval=0.05):
    """Calls probe until it returns something true and returns that; raises
    TestFailure naming what it waited for after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TestFailure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def check(condition, message):
    """A report line that states what was checked: "ok: message" when the
    condition holds, otherwise a TestFailure with the message."""
    if not condition:
        raise TestFailure(message)
    print(f"ok: {message}", flush=True)


def check_soon(probe, message, timeout=10.0, interval=0.05):
    """The check of something that comes about: polls probe until it holds,
    then reports message as passed; fails with it (and how long it waited)
    when the deadline passes first."""
    try:
        wait_for(message, probe, timeout, interval)
    except TestFailure:
        raise TestFailure(f"{message} (not so within {timeout:g} s)") from None
    print(f"ok: {message}", flush=True)


def expect_never(what, probe, duration=1.0, interval=0.05):
    """Polls probe for duration seconds and fails as soon as it returns
    something true: the check for what must not happen."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        seen = probe()
        if seen:
            raise TestFailure(f"{what}: {seen!r}")
        time.sleep(interval)


def expect(what, got, wanted):
    if got != wanted:
        raise TestFailure(f"{what}: got {got!r}, wanted {wanted!r}")

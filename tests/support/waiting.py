"""Waiting and checking in the harnesses: poll with a deadline, never a bare
sleep; a failed check raises TestFailure, which the runner reports."""
import time


class TestFailure(AssertionError):
    pass


def wait_for(what, probe, timeout=10.0, interval=0.05):
    """Calls probe until it returns something true and returns that; raises
    TestFailure after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TestFailure(f"timed out waiting for {what}")
        time.sleep(interval)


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

"""Waiting in the end-to-end harnesses: poll with a deadline, never a bare sleep."""
import time


def wait_for(what, probe, timeout, interval, failure):
    """Calls probe until it returns something true and returns that; raises
    failure(message) after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise failure(f"timed out waiting for {what}")
        time.sleep(interval)

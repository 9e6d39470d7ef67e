"""Starting and ending the processes of a session. Every way of ending one
waits for it, so that no process outlives its session and none is left a
zombie holding a display, a socket or a log open."""
import subprocess

from support.waiting import TestFailure


def start(command, env, log=None, what=None):
    """Starts command with its output into the open file log (or discarded);
    a program that is not installed is a TestFailure naming it."""
    output = log if log is not None else subprocess.DEVNULL
    try:
        return subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=output,
                                stderr=subprocess.STDOUT)
    except FileNotFoundError:
        raise TestFailure(f"{what or command[0]} is not installed") from None


def kill(process):
    """Kills the process if it still runs and waits for it."""
    if process is not None and process.poll() is None:
        process.kill()
    if process is not None:
        process.wait()


def stop(process, grace=10.0):
    """Asks the process to end (SIGTERM), gives it grace seconds, then kills
    it; waits for it in every case."""
    if process is None:
        return
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=grace)
            return
        except subprocess.TimeoutExpired:
            pass
    kill(process)


def cpu_seconds(pid):
    """The CPU time (user and system) that the process has used so far, in
    seconds (python3-psutil)."""
    import psutil  # (imported here: starting Xvfb needs nothing beyond Python)
    times = psutil.Process(pid).cpu_times()
    return times.user + times.system


def resident_kib(pid):
    """The process's resident set size in KiB (python3-psutil)."""
    import psutil
    return psutil.Process(pid).memory_info().rss // 1024


def exit_code(process, timeout, describe=None):
    """The process's exit code once it ends; a TestFailure when it does not
    end within timeout seconds (with describe()'s account of it, if given)."""
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        detail = f"; {describe()}" if describe else ""
        raise TestFailure(f"the program did not end within {timeout:g} s{detail}") from None

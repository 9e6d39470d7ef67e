"""The Orca screen reader in a test: its accessibility bus, a home of its
own, and what it says, read from its debug log (each spoken text is logged as
a "SPEECH OUTPUT" line as it goes to the speech server; speech-dispatcher
writes the sound to ALSA's null device, as the machine may have no sound
card).

Orca refuses to start while another Orca of the same user runs anywhere on
the machine ("Another screen reader process is already running"), so the
tests that use it never run at the same time: ctest's RESOURCE_LOCK orca
within one run, and a lock file of the user's, held while Orca runs, across
runs (two builds' suites on one machine)."""
import fcntl
import os
import re
import shutil
import subprocess
import tempfile

from support import processes
from support.waiting import TestFailure, wait_for

SPEECH_LINE = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{")


def _session_call(env, destination, path, method, *arguments):
    """What a method on the session bus answers (gdbus's text), or None."""
    result = subprocess.run(["gdbus", "call", "--session", "--dest", destination,
                             "--object-path", path, "--method", method, *arguments], env=env,
                            capture_output=True, text=True, timeout=10, check=False)
    return result.stdout if result.returncode == 0 else None


def _bus_address(env):
    """The accessibility bus's address as its launcher gives it on the session
    bus, or None while the launcher has not taken its name yet. (Asked before
    then, the session bus would start a launcher of its own for the name,
    with the bus's environment rather than the session's.)"""
    owned = _session_call(env, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus.NameHasOwner", "org.a11y.Bus")
    if owned is None or "true" not in owned:
        return None
    answer = _session_call(env, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
    found = re.search(r"'([^']+)'", answer or "")
    return found.group(1) if found else None


def start_accessibility_bus(env, runtime_dir):
    """The accessibility bus of the session whose environment is env (a
    private session bus), and the setting that tells toolkits to use it.

    Its socket goes into runtime_dir (the launcher's XDG_RUNTIME_DIR), a
    folder of the session's own. The launcher names the socket after the
    display, in $XDG_RUNTIME_DIR/at-spi (~/.cache/at-spi without one): in a
    folder shared with the other sessions of the machine, a session that ends
    after another has taken its display number removes the newer session's
    socket, and the programs started then never reach the bus."""
    launcher = "/usr/libexec/at-spi-bus-launcher"
    if not os.path.exists(launcher):
        raise TestFailure("at-spi2-core is not installed (scripts/deps/qt.txt)")
    bus = subprocess.Popen([launcher, "--launch-immediately"],
                           env=dict(env, XDG_RUNTIME_DIR=runtime_dir),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        address = wait_for("the accessibility bus launcher to give the bus's address",
                           lambda: _bus_address(env), 20, 0.1)
        if os.path.realpath(runtime_dir) not in address:
            raise TestFailure(f"the accessibility bus is at {address}, outside the session's"
                              f" own folder {runtime_dir}")
        print(f"accessibility bus: {address}", flush=True)
    except BaseException:
        processes.stop(bus)
        raise
    subprocess.run(["gsettings", "set", "org.gnome.desktop.interface", "toolkit-accessibility",
                    "true"], env=env, check=False, stderr=subprocess.DEVNULL)
    return bus


def _home(out_dir):
    """A home of the test's own for Orca and speech-dispatcher."""
    home = os.path.join(out_dir, "orca-home")
    shutil.rmtree(home, ignore_errors=True)
    config = os.path.join(home, ".config", "speech-dispatcher")
    shutil.copytree("/etc/speech-dispatcher", config)
    with open(os.path.join(config, "speechd.conf"), "a", encoding="utf-8") as conf:
        conf.write('\nAudioOutputMethod "alsa"\nAudioALSADevice "null"\n')
    # Orca opens its debug file with a block buffer: what it has just said
    # stays in memory until some 8 KB more have been logged, which never
    # comes when the program falls silent after speaking. Its startup
    # customizations (run before it speaks) make the file line-buffered.
    prefs = os.path.join(home, ".local", "share", "orca")
    os.makedirs(prefs)
    # And Orca takes itself for hung (and kills itself) when its start, the
    # speech server's included, takes more than 10 s, as it can on a busy
    # machine; a minute is what a test waits for it.
    with open(os.path.join(prefs, "orca-customizations.py"), "w", encoding="utf-8") as custom:
        custom.write("from orca import debug, settings\n"
                     "if debug.debugFile is not None:\n"
                     "    debug.debugFile.reconfigure(line_buffering=True)\n"
                     "settings.timeoutTime = 60\n")
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700)
    return {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"), "XDG_RUNTIME_DIR": runtime}


def _hold_the_users_orca_lock(timeout=150):
    """Waits until no other test of this user runs Orca, then holds the lock
    until the returned file is closed (or the process ends)."""
    path = os.path.join(tempfile.gettempdir(), f"ohmcalc-orca-{os.getuid()}.lock")
    lock = open(path, "a", encoding="utf-8")  # pylint: disable=consider-using-with

    def taken():
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return True
        except BlockingIOError:
            return False
    wait_for("another test's Orca of this user to end (the lock " + path + ")", taken,
             timeout, 0.2)
    return lock


class Orca:
    """A running Orca. env is updated with its home, so that the programs
    started with it afterwards share its settings and runtime folder."""

    def __init__(self, env, out_dir):
        if shutil.which("orca") is None:
            raise TestFailure("orca is not installed (scripts/deps/qt.txt)")
        self._lock = _hold_the_users_orca_lock()
        env.update(_home(out_dir))
        self.log_path = os.path.join(out_dir, "orca-debug.log")
        if os.path.exists(self.log_path):
            os.remove(self.log_path)
        self.output_path = os.path.join(out_dir, "orca-output.log")
        with open(self.output_path, "wb") as output:
            self.process = processes.start(["orca", "--debug-file=" + self.log_path], env,
                                           output)
        self.wait_ready()

    def wait_ready(self):
        """Orca is ready when it has said its first words ("Screen reader
        on"), its own sign that it listens to the accessibility bus."""
        def probe():
            if self.process.poll() is not None:
                raise TestFailure(f"Orca ended with {self.process.returncode}: "
                                  f"{self.last_words()}")
            return self.spoken()
        wait_for("Orca to start speaking", probe, 60, 0.2)

    def last_words(self):
        """Its output and the end of its debug log, for a failure."""
        parts = []
        for path in (self.output_path, self.log_path):
            if os.path.exists(path):
                with open(path, encoding="utf-8", errors="replace") as text:
                    parts.append("".join(text.readlines()[-15:]).strip())
        return "\n".join(parts)

    def spoken(self):
        """Every text Orca has said so far, in order."""
        if not os.path.exists(self.log_path):
            return []
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return [match.group(1) for match in SPEECH_LINE.finditer(log.read())]

    def stop(self):
        print("Orca said:\n  " + "\n  ".join(self.spoken()), flush=True)
        processes.stop(self.process)
        self._lock.close()

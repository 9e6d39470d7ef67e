"""The parts of the harness package whose fault would hide others: a missing
tool must fail in CI, a wait must end at its deadline, ending a process must
wait for it even when it ignores the request, and a Wine prefix must be of
its program's bitness."""
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import unittest

from support import processes, tools, wine
from support.waiting import TestFailure, wait_for

MISSING = "ohm-no-such-program"


def require_in_child(ci):
    """The exit code and output of tools.require for a missing program, in a
    child process (require ends the process it runs in)."""
    env = dict(os.environ)
    env.pop("CI", None)
    if ci is not None:
        env["CI"] = ci
    code = f"from support import tools; tools.require([{MISSING!r}], install='a list')"
    result = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True,
                            text=True, timeout=60, check=False)
    return result.returncode, result.stdout


class RequireTest(unittest.TestCase):
    def test_missing_program_skips_off_ci_saying_what(self):
        for ci in (None, "false", ""):
            code, output = require_in_child(ci)
            self.assertEqual(code, tools.SKIP, ci)
            self.assertIn(f"SKIP: {MISSING} not installed (the packages are listed in a list)",
                          output)

    def test_missing_program_fails_in_ci(self):
        code, output = require_in_child("true")
        self.assertEqual(code, 1)
        self.assertIn(f"FAIL: {MISSING} not installed", output)

    def test_present_programs_and_modules_pass(self):
        tools.require([os.path.basename(sys.executable)], ["unittest"])


class WaitForTest(unittest.TestCase):
    def test_returns_the_first_true_value(self):
        values = iter([0, None, "", "found", "later"])
        self.assertEqual(wait_for("a value", lambda: next(values), 5, 0), "found")

    def test_fails_at_the_deadline_naming_what_it_waited_for(self):
        started = time.monotonic()
        with self.assertRaisesRegex(TestFailure, "timed out after 0.2 s waiting for the moon"):
            wait_for("the moon", lambda: False, 0.2, 0.01)
        self.assertLess(time.monotonic() - started, 5)


class StopTest(unittest.TestCase):
    def test_a_process_that_ignores_sigterm_is_killed_and_waited_for(self):
        stubborn = subprocess.Popen(
            [sys.executable, "-c", "import signal, sys, time;"
             " signal.signal(signal.SIGTERM, signal.SIG_IGN); print(flush=True);"
             " time.sleep(60)"], stdout=subprocess.PIPE)
        stubborn.stdout.readline()  # its handler is in place
        processes.stop(stubborn, grace=0.2)
        self.assertEqual(stubborn.returncode, -9)
        stubborn.stdout.close()

    def test_ending_an_ended_or_absent_process_is_harmless(self):
        done = subprocess.Popen([sys.executable, "-c", "pass"])
        done.wait()
        processes.stop(done)
        processes.kill(done)
        processes.stop(None)
        processes.kill(None)
        self.assertEqual(done.returncode, 0)


def windows_program(folder, machine, pe_offset=0x80):
    """A file with the MZ and PE headers of a Windows program for machine."""
    path = os.path.join(folder, f"program-{machine:04x}.exe")
    header = bytearray(pe_offset + 24)
    header[:2] = b"MZ"
    struct.pack_into("<I", header, 0x3C, pe_offset)
    header[pe_offset:pe_offset + 4] = b"PE\0\0"
    struct.pack_into("<H", header, pe_offset + 4, machine)
    with open(path, "wb") as f:
        f.write(header)
    return path


class WineArchTest(unittest.TestCase):
    def test_the_prefix_follows_the_programs_machine(self):
        with tempfile.TemporaryDirectory() as folder:
            self.assertEqual(wine.winearch(windows_program(folder, 0x014C)), "win32")
            self.assertEqual(wine.winearch(windows_program(folder, 0x8664, 0xF8)), "win64")
            with self.assertRaisesRegex(TestFailure, "machine 0xaa64"):
                wine.winearch(windows_program(folder, 0xAA64))
            text = os.path.join(folder, "notes.exe")
            with open(text, "w") as f:
                f.write("not a program")
            with self.assertRaisesRegex(TestFailure, "no MZ header"):
                wine.winearch(text)

    def test_a_title_pattern_matches_that_title_alone(self):
        # (POSIX extended expressions and Python read these escapes alike.)
        title = "Рассчёт.Эм.Чего-то там (1+1) [x]|$^*?{2}\\"
        pattern = wine.title_pattern(title)
        self.assertTrue(re.fullmatch(pattern, title))
        self.assertFalse(re.fullmatch(pattern, title.replace(".", "x", 1)))
        self.assertFalse(re.fullmatch(pattern, "a " + title))


if __name__ == "__main__":
    unittest.main()

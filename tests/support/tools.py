"""The programs and modules a harness needs, checked before it starts.

On a developer's machine a missing one skips the test (exit code SKIP, which
ctest counts as skipped) and says what to install. In continuous integration
(CI=true) it fails the run instead: there a skipped end-to-end test would go
unnoticed, and the run would pass without having tested anything."""
import importlib.util
import os
import shutil
import sys

SKIP = 77


def require(programs=(), modules=(), install=""):
    """Returns when every program is on PATH and every Python module can be
    imported; otherwise prints what is missing and exits (see above)."""
    missing = [p for p in programs if shutil.which(p) is None]
    missing += [f"the Python module {m}" for m in modules if importlib.util.find_spec(m) is None]
    if not missing:
        return
    what = f"{', '.join(missing)} not installed"
    if install:
        what += f" (the packages are listed in {install})"
    if os.environ.get("CI") == "true":
        print(f"FAIL: {what}; in CI a missing tool fails the test", flush=True)
        sys.exit(1)
    print(f"SKIP: {what}", flush=True)
    sys.exit(SKIP)

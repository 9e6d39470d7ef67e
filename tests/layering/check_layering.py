#!/usr/bin/env python3
"""Checks that every #include under src/ runs along the layering.

    core          -> core (platform/platform.h only where the core asks the
                     system for the locale and the program path)
    platform      -> platform
    form          -> form, core, platform
    shell/<kind>  -> its own directory, form, core, platform

No shell includes another shell's headers, and neither the core nor the form
include a toolkit's or window system's headers
(Qt's, windows.h, emscripten's, X11's). Prints each include that runs against the
layering and exits 1; exits 0 when there is none.

--self-test plants a tree with one include of each kind, good and bad, and
checks that exactly the bad ones are reported.
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# Where a layer may include from, by the include's top directory.
BELOW_SHELLS = ("form", "core", "platform")
ALLOWED = {
    "core": ("core",),
    "platform": ("platform",),
    "form": ("form", "core", "platform"),
}
# The core asks the system only in these files.
CORE_ASKS_THE_SYSTEM = {"core/number_text.cpp", "core/math_report.cpp"}
# System headers of window systems and toolkits, kept out of the core and the
# form (the platform layer is where the system is asked: its files include
# what they ask).
TOOLKIT_HEADER = re.compile(r"^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|windows\.h|windowsx\.h|winuser\.h|"
                            r"X11/.*|emscripten.*)$")
TOOLKIT_FREE = ("core", "form")


def layer_of(path):
    """The layer of a path relative to src/ ("shell/qt/app/x.h" -> "shell/qt")."""
    parts = path.split("/")
    if parts[0] == "shell" and len(parts) > 2:
        return "shell/" + parts[1]
    return parts[0]


def allowed_targets(layer):
    if layer in ALLOWED:
        return ALLOWED[layer]
    if layer.startswith("shell/"):
        return (layer,) + BELOW_SHELLS
    return None  # a file outside the layers (none today): not judged


def problems_in(src_root):
    found = []
    for directory, _, files in os.walk(src_root):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                continue
            full = os.path.join(directory, name)
            path = os.path.relpath(full, src_root).replace(os.sep, "/")
            layer = layer_of(path)
            targets = allowed_targets(layer)
            if targets is None:
                continue
            with open(full, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    kind, included = match.groups()
                    where = f"src/{path}:{number}: #include {kind}{included}{'>' if kind == '<' else kind}"
                    if kind == "<":
                        if layer in TOOLKIT_FREE and TOOLKIT_HEADER.match(included):
                            found.append(f"{where}: a toolkit header in {layer}")
                        continue
                    # A quoted include names a path under src/, or one beside the
                    # file; the build's generated files (Qt's moc) are neither.
                    if included.endswith(".moc") or os.path.basename(included).startswith(
                            ("moc_", "ui_", "qrc_")):
                        continue
                    if os.path.exists(os.path.join(src_root, included)):
                        target = included
                    elif os.path.exists(os.path.join(directory, included)):
                        target = os.path.relpath(os.path.join(directory, included),
                                                 src_root).replace(os.sep, "/")
                    else:
                        found.append(f"{where}: names no file under src/")
                        continue
                    target_layer = layer_of(target)
                    if target_layer == "platform" and layer == "core":
                        if path not in CORE_ASKS_THE_SYSTEM:
                            found.append(f"{where}: the core asks the system only in "
                                         + ", ".join(sorted(CORE_ASKS_THE_SYSTEM)))
                        continue
                    if target_layer not in targets:
                        found.append(f"{where}: {layer} may include only "
                                     + ", ".join(targets))
    return found


def self_test():
    plants = {
        # file: (include line, reported?)
        "core/a.cpp": ('#include "core/b.h"', False),
        "core/b.h": ('#include "form/c.h"', True),
        "core/c.cpp": ('#include "platform/platform.h"', True),
        "core/number_text.cpp": ('#include "platform/platform.h"', False),
        "core/d.cpp": ("#include <QString>", True),
        "platform/platform.h": ("#include <string>", False),
        "platform/platform_win32.cpp": ("#include <windows.h>", False),
        "platform/platform_web.cpp": ("#include <emscripten.h>", False),
        "form/q.cpp": ("#include <emscripten/val.h>", True),
        "platform/e.cpp": ('#include "core/b.h"', True),
        "form/c.h": ('#include "core/b.h"', False),
        "form/f.cpp": ('#include "shell/qt/j.h"', True),
        "form/h.cpp": ("#include <windows.h>", True),
        "shell/qt/j.h": ('#include "form/c.h"', False),
        "shell/qt/k.cpp": ('#include "shell/win32/l.h"', True),
        "shell/qt/m.cpp": ("#include <QWidget>", False),
        "shell/win32/l.h": ('#include "l_local.h"', False),
        "shell/win32/l_local.h": ('#include "form/c.h"', False),
        "shell/web/n.cpp": ('#include "shell/qt/j.h"', True),
        "form/o.cpp": ('#include "missing.h"', True),
        "shell/qt/p.cpp": ('#include "p.moc"', False),
    }
    with tempfile.TemporaryDirectory() as root:
        for path, (line, _) in plants.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(line + "\n")
        reported = {p.split(":")[0][len("src/"):] for p in problems_in(root)}
    expected = {path for path, (_, bad) in plants.items() if bad}
    if reported != expected:
        print("layering self-test failed")
        print("  missed:", sorted(expected - reported))
        print("  wrongly reported:", sorted(reported - expected))
        return 1
    print(f"layering self-test: {len(expected)} planted bad includes reported, "
          f"{len(plants) - len(expected)} good ones passed")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print("usage: check_layering.py SRC_DIR | --self-test", file=sys.stderr)
        return 2
    found = problems_in(argv[1])
    for problem in found:
        print(problem)
    if found:
        print(f"layering: {len(found)} include(s) against the layering")
        return 1
    print("layering: every include runs along the layering")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

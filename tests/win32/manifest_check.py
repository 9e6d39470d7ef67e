#!/usr/bin/env python3
"""The application manifest says what today's Windows needs to know, and the
program carries it.

Checks the manifest file: well-formed; run with the rights of whoever starts
it (asInvoker); aware of the screen density as a whole system (the layout is
adapted once, when the window is built: dpiAware true, dpiAwareness system);
every Windows from Vista to 11 named as supported. Then checks that each
executable holds the manifest's bytes as a resource.

Usage: manifest_check.py MANIFEST EXE...
"""
import sys
import xml.etree.ElementTree as ElementTree

SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  # Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # 10 and 11
}


def local(tag):
    return tag.rsplit("}", 1)[-1]


def main():
    manifest, exes = sys.argv[1], sys.argv[2:]
    root = ElementTree.parse(manifest).getroot()
    found = {}
    for element in root.iter():
        found.setdefault(local(element.tag), []).append(element)
    problems = []
    levels = [e.get("level") for e in found.get("requestedExecutionLevel", [])]
    if levels != ["asInvoker"]:
        problems.append(f"requested execution level {levels}, not asInvoker")
    dpi_aware = [(e.text or "").strip() for e in found.get("dpiAware", [])]
    if dpi_aware != ["true"]:
        problems.append(f"dpiAware {dpi_aware}, not true (system aware)")
    awareness = [(e.text or "").strip() for e in found.get("dpiAwareness", [])]
    if awareness != ["system"]:
        problems.append(f"dpiAwareness {awareness}, not system")
    supported = {e.get("Id") for e in found.get("supportedOS", [])}
    if supported != SUPPORTED_OS:
        problems.append(f"supported systems {sorted(supported)}")
    content = open(manifest, "rb").read()
    for exe in exes:
        if content not in open(exe, "rb").read():
            problems.append(f"{exe} does not carry the manifest")
    for problem in problems:
        print(f"FAIL: {problem}")
    if not problems:
        print(f"{manifest}: asInvoker, system aware, {len(supported)} systems; carried by "
              f"{', '.join(exes)}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

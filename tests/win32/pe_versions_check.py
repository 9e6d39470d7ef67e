#!/usr/bin/env python3
"""The Windows executables declare the oldest Windows that can load them.

Reads each executable's header and import table with objdump -p and checks
that the operating-system and subsystem versions in the header are the
declared minimum, Windows Vista (6.0), and that no imported function needs a
later Windows than the header declares: an older system must refuse the
program as made for a newer Windows, never fail on a missing import.

Usage: pe_versions_check.py --objdump OBJDUMP EXE...
"""
import argparse
import re
import subprocess
import sys

DECLARED_MINIMUM = (6, 0)

# Imported functions that came with Windows after 2000/XP, with the version
# that brought them. Anything not listed is older.
FIRST_VERSION = {
    # Windows Server 2003 (5.2)
    "FlsAlloc": (5, 2), "FlsFree": (5, 2), "FlsGetValue": (5, 2), "FlsSetValue": (5, 2),
    "GetThreadId": (5, 2), "GetProcessId": (5, 1),
    # Windows Vista (6.0)
    "GetTickCount64": (6, 0),
    "InitializeSRWLock": (6, 0), "AcquireSRWLockExclusive": (6, 0),
    "AcquireSRWLockShared": (6, 0), "ReleaseSRWLockExclusive": (6, 0),
    "ReleaseSRWLockShared": (6, 0), "InitializeConditionVariable": (6, 0),
    "SleepConditionVariableCS": (6, 0), "SleepConditionVariableSRW": (6, 0),
    "WakeConditionVariable": (6, 0), "WakeAllConditionVariable": (6, 0),
    "InitOnceExecuteOnce": (6, 0), "InitOnceBeginInitialize": (6, 0),
    "InitOnceComplete": (6, 0), "GetFileInformationByHandleEx": (6, 0),
    "SetFileInformationByHandle": (6, 0), "CreateSymbolicLinkW": (6, 0),
    "GetFinalPathNameByHandleW": (6, 0), "GetLocaleInfoEx": (6, 0),
    "LCIDToLocaleName": (6, 0), "LocaleNameToLCID": (6, 0), "CompareStringEx": (6, 0),
    "GetUserDefaultLocaleName": (6, 0), "CancelIoEx": (6, 0),
    "QueryFullProcessImageNameW": (6, 0), "SetProcessDPIAware": (6, 0),
    # Windows 7 (6.1)
    "TryAcquireSRWLockExclusive": (6, 1), "TryAcquireSRWLockShared": (6, 1),
    "GetCurrentProcessorNumberEx": (6, 1), "SetThreadGroupAffinity": (6, 1),
    "ChangeWindowMessageFilterEx": (6, 1),
    # Windows 8 (6.2)
    "GetSystemTimePreciseAsFileTime": (6, 2), "CreateFile2": (6, 2),
    "GetCurrentThreadStackLimits": (6, 2), "WaitOnAddress": (6, 2),
    "WakeByAddressSingle": (6, 2), "WakeByAddressAll": (6, 2),
    # Windows 8.1 (6.3) and 10 (10.0)
    "SetProcessDpiAwareness": (6, 3), "GetDpiForMonitor": (6, 3),
    "SetProcessDpiAwarenessContext": (10, 0), "GetDpiForWindow": (10, 0),
    "GetDpiForSystem": (10, 0), "SetThreadDpiAwarenessContext": (10, 0),
    "GetWindowDpiAwarenessContext": (10, 0), "SystemParametersInfoForDpi": (10, 0),
}


def header_and_imports(objdump, exe):
    text = subprocess.run([objdump, "-p", exe], capture_output=True, text=True,
                          check=True).stdout
    fields = dict(re.findall(r"^(\w+Version)\s+(\d+)\s*$", text, re.M))
    imports = []
    in_imports = False
    for line in text.splitlines():
        if line.startswith("\tDLL Name:"):
            in_imports = True
            continue
        match = re.match(r"^\t[0-9a-f]+\s+\d+\s+(\w+)$", line)
        if in_imports and match:
            imports.append(match.group(1))
        elif in_imports and not line.strip():
            in_imports = False
    return fields, imports


def check(objdump, exe):
    fields, imports = header_and_imports(objdump, exe)
    os_version = (int(fields["MajorOSystemVersion"]), int(fields["MinorOSystemVersion"]))
    subsystem = (int(fields["MajorSubsystemVersion"]), int(fields["MinorSubsystemVersion"]))
    needed = max([FIRST_VERSION.get(name, (4, 0)) for name in imports] + [(4, 0)])
    newest = sorted(n for n in imports if FIRST_VERSION.get(n, (4, 0)) == needed)
    problems = []
    if os_version != DECLARED_MINIMUM:
        problems.append(f"operating-system version {os_version}, not {DECLARED_MINIMUM}")
    if subsystem != DECLARED_MINIMUM:
        problems.append(f"subsystem version {subsystem}, not {DECLARED_MINIMUM}")
    if needed > os_version or needed > subsystem:
        problems.append(f"imports {', '.join(newest)} of Windows {needed[0]}.{needed[1]}")
    print(f"{exe}: declares {os_version[0]}.{os_version[1]} (subsystem "
          f"{subsystem[0]}.{subsystem[1]}); {len(imports)} imports need "
          f"{needed[0]}.{needed[1]} ({', '.join(newest) or 'none listed'})")
    for problem in problems:
        print(f"  FAIL: {problem}")
    return not problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", required=True)
    parser.add_argument("exes", nargs="+")
    args = parser.parse_args()
    results = [check(args.objdump, exe) for exe in args.exes]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())

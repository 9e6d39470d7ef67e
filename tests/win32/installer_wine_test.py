#!/usr/bin/env python3
"""A Windows installer (64-bit or 32-bit) under Wine, in a fresh private Wine prefix and
a private Xvfb, as a user meets it:

  1. its first page, in Russian on a Russian system and in English otherwise
     (a screenshot of each); cancelled there, it has written nothing;
  2. for the current user (/CurrentUser: Wine runs every program elevated):
     an earlier version installed silently, then this one over it; the files,
     the Start-menu shortcut and the installed-programs entry are where they
     belong; the program started from the shortcut computes 10 and 40 to 20;
     the quiet uninstall command leaves nothing behind but the user's own file;
  3. for all users (elevated, as Wine is) into a folder given with /D=, and
     uninstalled again.

The program in the installer is the one of the zip (same bytes), and so are
the user's read-me (what the program does, its keys, where its decimal
separator comes from, in Windows' CR LF lines) and the licence beside it. Exits 1 on
the first failed check; every wait polls with a deadline. The tests folder
must be on PYTHONPATH (the package support).
"""
import argparse
import hashlib
import os
import re
import struct
import subprocess
import sys

import psutil

from support import tools
from support.program import MAIN_TITLE as CAPTION
from support.waiting import TestFailure, check, check_soon
from support.wine import DLL_OVERRIDES, WineSession
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\ohmcalc"
PUBLISHER = "The ohmcalc developers"
INSTALLED = ["LICENSE.txt", "README.txt", "ohmcalc.exe", "uninstall.exe"]
# What the user's read-me must tell (the buttons, the keys, the separator).
README_TELLS = ("Рассчёт напряжения", "Tab", "Enter", "Decimal symbol", "LICENSE.txt")
START_MENU = "Microsoft/Windows/Start Menu/Programs"
# The title of the installer's window in each language of its pages.
TITLES = {"en_US.UTF-8": "ohmcalc Setup", "ru_RU.UTF-8": "Установка ohmcalc"}


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def read_shortcut(path):
    """The target, working folder and icon of a shell link (.lnk): the
    LinkInfo's local base path and the string data that follows it."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"L\0\0\0":
        raise TestFailure(f"{path} is not a shell link")
    flags, = struct.unpack_from("<I", data, 0x14)
    icon_index, = struct.unpack_from("<i", data, 0x38)
    at = 0x4C
    if flags & 0x01:  # HasLinkTargetIDList
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & 0x02:  # HasLinkInfo
        size, _, _, _, base_offset = struct.unpack_from("<5I", data, at)
        target = data[at + base_offset:data.index(b"\0", at + base_offset)].decode("latin-1")
        at += size
    strings = {}
    # Name, relative path, working folder, arguments, icon: each when flagged.
    for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "folder"),
                      (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count, = struct.unpack_from("<H", data, at)
            # (Wine counts the terminating NUL in.)
            strings[name] = data[at + 2:at + 2 + 2 * count].decode("utf-16-le").rstrip("\0")
            at += 2 + 2 * count
    return target, strings.get("folder"), strings.get("icon"), icon_index


class InstallerSession(WineSession):
    """A fresh Wine prefix (of the program's bitness) on a private X display
    without a window manager, in a Russian locale."""

    def __init__(self, prefix, out, program):
        print("creating the Wine prefix", flush=True)
        # No desktop entries for the shortcuts in the real user's home
        # (winemenubuilder).
        super().__init__(prefix, out, program, fresh=True, lang="ru_RU.UTF-8",
                         dll_overrides=DLL_OVERRIDES + ";winemenubuilder.exe=d")
        self.user_dir = os.path.join(self.prefix, "drive_c", "users",
                                     self.env.get("USER", "root"))

    def unix(self, windows_path):
        """The Unix path of a Windows path, through the prefix's drive links resolved."""
        return os.path.realpath(self.wine("winepath", "-u", windows_path).stdout.strip())

    def registry(self, root):
        """The uninstall entry's values under HKCU or HKLM; None when it is absent."""
        result = self.wine("reg", "query", rf"{root}\{UNINSTALL_KEY}")
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.splitlines():
            match = re.match(r"\s+(\S+)\s+(REG_\w+)\s+(.*)$", line)
            if match:
                name, kind, value = match.groups()
                values[name] = int(value, 16) if kind == "REG_DWORD" else value
        return values


def check_first_page(wine, installer):
    """The installer's first page in each language, cancelled there."""
    for lang, title in TITLES.items():
        process = wine.start(installer, lang=lang)
        # The window is looked for by this title alone: found, it bears it.
        xid = wine.x_window(title, timeout=120)
        check(wine.xdotool("getwindowpid", xid).strip() in
              {str(p.pid) for p in psutil.Process(process.pid).children(recursive=True)}
              | {str(process.pid)},
              f"under LANG={lang} the installer's own window is titled {title!r}")
        wine.screenshot(f"installer-{lang[:2]}.png", xid, drawn=True)
        wine.keys(title, "Escape")
        code = wine.wait_exit(60, process)
        check(code == 1, "cancelled on its first page, the installer ends with code 1, aborted"
              f" by the user ({code})")
    check(wine.registry("HKCU") is None and wine.registry("HKLM") is None,
          "the cancelled installer has registered nothing")


def check_installed(wine, root, folder, menu, version, args):
    """The files, the shortcut and the entry of an installation in folder
    (unix path) with its shortcut in the Start-menu folder menu."""
    entry = wine.registry(root)
    check(entry is not None, f"the installed-programs entry is under {root}")
    location = entry.get("InstallLocation", "")
    check(wine.unix(location) == folder, f"InstallLocation {location} is {folder}")
    exe = location + r"\ohmcalc.exe"
    uninstaller = location + r"\uninstall.exe"
    expected = {"DisplayName": "ohmcalc", "DisplayVersion": version, "Publisher": PUBLISHER,
                "DisplayIcon": exe + ",0", "UninstallString": f'"{uninstaller}"',
                "QuietUninstallString": f'"{uninstaller}" /S', "NoModify": 1, "NoRepair": 1}
    for name, value in expected.items():
        check(entry.get(name) == value, f"{root} entry {name}: {entry.get(name)} (expected {value})")
    on_disk = sum(os.path.getsize(os.path.join(folder, n)) for n in os.listdir(folder))
    check(abs(entry.get("EstimatedSize", 0) - on_disk / 1024) <= 4,
          f"EstimatedSize {entry.get('EstimatedSize')} KiB is the folder's {on_disk} bytes")
    other = {"HKCU": "HKLM", "HKLM": "HKCU"}[root]
    check(wine.registry(other) is None, f"nothing is registered under {other}")

    check(sorted(n for n in os.listdir(folder) if n != "notes.txt") == INSTALLED,
          f"the folder holds {', '.join(INSTALLED)}")
    check(sha256(os.path.join(folder, "ohmcalc.exe")) == sha256(args.exe),
          "the installed ohmcalc.exe is the zip's, byte for byte")
    zip_files = os.path.dirname(os.path.abspath(args.exe))
    for name in ("README.txt", "LICENSE.txt"):
        check(sha256(os.path.join(folder, name)) == sha256(os.path.join(zip_files, name)),
              f"the installed {name} is the zip's")
    with open(os.path.join(folder, "README.txt"), "rb") as f:
        readme = f.read()
    check(readme.count(b"\n") > 10 and readme.count(b"\r\n") == readme.count(b"\n"),
          "README.txt has Windows' line ends (CR LF) alone")
    text = readme.decode("utf-8")
    missing = [word for word in README_TELLS if word not in text]
    check(not missing, f"README.txt tells the buttons, keys and decimal separator (missing: {missing})")
    check("Debian" not in text and "cmake" not in text,
          "README.txt is the user's, not the developers' build notes")

    shortcut = os.path.join(menu, "ohmcalc.lnk")
    check(os.path.isfile(shortcut), f"the Start-menu shortcut is {shortcut}")
    target, working, icon, icon_index = read_shortcut(shortcut)
    check(target == exe, f"the shortcut starts {target}")
    check(working == location, f"the shortcut starts it in {working}")
    check((icon, icon_index) == (exe, 0), f"the shortcut's icon is {icon},{icon_index}")
    others = [n for n in os.listdir(menu) if "ohmcalc" in n.lower() and n != "ohmcalc.lnk"]
    check(not others, "the Start menu holds no other shortcut of ohmcalc")
    return entry


def check_program(wine, shortcut, folder):
    """The program started from the Start-menu shortcut computes 10 and 40 to 20."""
    wine.wine("start", "/unix", shortcut, timeout=120)
    xid = wine.x_window(CAPTION)
    program = psutil.Process(int(wine.xdotool("getwindowpid", xid)))
    command = program.cmdline()[0]
    check(wine.unix(command) == os.path.join(folder, "ohmcalc.exe"),
          f"the shortcut started {command}")
    # Resistance 10, power 40, the voltage button; the voltage field is copied.
    wine.keys(CAPTION, "Home", "shift+End", "type:10", "Tab", "Tab", "type:40", "Tab", "Return",
              "shift+Tab", "shift+Tab", "ctrl+c")
    check_soon(lambda: wine.clipboard() == "20",
               "resistance 10 and power 40 give the voltage 20 (copied from its field)", 30)
    wine.screenshot("installed-program.png", xid)
    wine.keys(CAPTION, "alt+F4")
    try:
        program.wait(timeout=60)
    except psutil.TimeoutExpired:
        raise TestFailure("Alt+F4 did not end the program started from the shortcut within"
                          " 60 s") from None


def uninstall(wine, entry, folder, menu):
    command = entry["QuietUninstallString"]
    match = re.fullmatch(r'"([^"]+)" (/S)', command)
    check(match is not None, f"the quiet uninstall command is {command}")
    result = wine.wine(match.group(1), match.group(2))
    check(result.returncode == 0, "the uninstaller started")
    # It goes on in a copy of itself after the one started has ended.
    check_soon(lambda: not os.path.exists(os.path.join(folder, "uninstall.exe")),
               "the uninstaller removes itself", 60)
    check_soon(lambda: wine.registry("HKCU") is None and wine.registry("HKLM") is None,
               "the installed-programs entry is gone", 60)
    check(not os.path.exists(os.path.join(menu, "ohmcalc.lnk")), "the shortcut is gone")
    left = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    return left


def install(wine, installer, *switches):
    result = wine.wine(installer, "/S", *switches)
    check(result.returncode == 0, f"{os.path.basename(installer)} /S {' '.join(switches)} "
          "ends with code 0")


def run(args):
    wine = InstallerSession(args.prefix, args.out, args.exe)
    args.prefix = wine.prefix
    try:
        check_first_page(wine, args.installer)

        # For the current user: an earlier version, then this one over it.
        folder = os.path.join(wine.user_dir, "AppData", "Local", "Programs", "ohmcalc")
        menu = os.path.join(wine.user_dir, "AppData", "Roaming", *START_MENU.split("/"))
        install(wine, args.earlier, "/CurrentUser")
        check(wine.registry("HKCU").get("DisplayVersion") == args.earlier_version,
              f"the earlier version {args.earlier_version} is installed")
        with open(os.path.join(folder, "notes.txt"), "w") as f:
            f.write("the user's own file\n")
        install(wine, args.installer, "/CurrentUser")
        entry = check_installed(wine, "HKCU", folder, menu, args.version, args)
        check_program(wine, os.path.join(menu, "ohmcalc.lnk"), folder)
        left = uninstall(wine, entry, folder, menu)
        check(left == ["notes.txt"], f"of the folder only the user's file is left ({left})")

        # For all users (Wine runs the installer elevated) into a chosen folder.
        folder = os.path.join(args.prefix, "drive_c", "Tools", "ohmcalc")
        menu = os.path.join(args.prefix, "drive_c", "ProgramData", *START_MENU.split("/"))
        install(wine, args.installer, r"/D=C:\Tools\ohmcalc")
        entry = check_installed(wine, "HKLM", folder, menu, args.version, args)
        left = uninstall(wine, entry, folder, menu)
        check(not os.path.exists(folder), f"the folder is gone ({left})")
    finally:
        wine.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--installer", required=True, help="the 64-bit setup.exe")
    parser.add_argument("--version", required=True, help="the version it installs")
    parser.add_argument("--earlier", required=True, help="a setup.exe of an earlier version")
    parser.add_argument("--earlier-version", required=True)
    parser.add_argument("--exe", required=True, help="ohmcalc.exe of the zip")
    parser.add_argument("--prefix", required=True, help="the Wine prefix (made afresh)")
    parser.add_argument("--out", required=True, help="folder of the screenshots")
    args = parser.parse_args()
    tools.require(programs=("wine", "wineboot", "wineserver", "winepath", "Xvfb", "xdotool",
                            "xclip", "import"), modules=("PIL", "psutil"),
                  install="scripts/deps/win32.txt")
    try:
        run(args)
    except (TestFailure, subprocess.SubprocessError) as failure:
        print(f"FAIL: {failure}", flush=True)
        return 1
    print("installer test: passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

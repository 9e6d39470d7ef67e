"""The X clipboard of a private display, through xclip: what a program copied,
and a text offered to it as another program would."""
import subprocess

from support.waiting import wait_for


def read(env):
    """The clipboard's text, or None while nobody holds the clipboard."""
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=env,
                            capture_output=True, timeout=10, check=False)
    return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None


def offer(env, text, loops=0):
    """Puts text on the clipboard and waits until it can be read there. xclip
    reads it, then serves it from a process of its own (loops requests, or
    until another program takes the clipboard when loops is 0)."""
    command = ["xclip", "-i", "-selection", "clipboard"]
    if loops:
        command += ["-loops", str(loops)]
    # The started xclip ends once it has read the text and left a process
    # behind that serves it.
    subprocess.run(command, env=env, input=text.encode(), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=10, check=True)
    wait_for("the offered text on the clipboard", lambda: read(env) == text, 5)

"""What every end-to-end harness needs, whatever it drives (the Qt program on
X11 or Wayland, the Windows program under Wine) and the start-up benchmarks:
the failure type, checks and polling with deadlines (waiting), starting and
ending processes (processes), a private Xvfb (xvfb), Openbox as the window
manager (openbox), the Wine session of the Windows harnesses (wine), reading
screenshots (images), what every harness knows of the program (program), the
tools a harness needs and what their absence means (tools), and the runner
that reports a case's first failure (runner).

The standard library and Debian's python3-pil and python3-psutil (in
scripts/deps): the harnesses run on the system's Python (/usr/bin/python3).
They import it as the package `support`: the tests folder is on PYTHONPATH
(ctest sets it; by hand, PYTHONPATH=tests).
"""

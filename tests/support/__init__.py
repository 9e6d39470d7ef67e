"""What every end-to-end harness needs, whatever it drives (the Qt program on
X11 or Wayland, the Windows program under Wine) and the start-up benchmarks:
the failure type and polling with deadlines (waiting), starting and ending
processes (processes), a private Xvfb (xvfb), Openbox as the window manager
(openbox), the tools a harness needs and what their absence means (tools),
and the runner that reports a case's first failure (runner).

Standard library only. The harnesses import it as the package `support`: the
tests folder is on PYTHONPATH (ctest sets it; by hand, PYTHONPATH=tests).
"""

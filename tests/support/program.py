"""What every harness knows of the program it drives, whichever shell shows it."""

# The main window's title: the same fixed Russian text on every platform.
MAIN_TITLE = "Рассчёт.Эм.Чего-то там"

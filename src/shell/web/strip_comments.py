"""Writes the page's script or style without its comments and indentation.

The comments explain the page to its developers and are a third of what the
page's own script and style weigh compressed; the browser needs none of them.

  python3 strip_comments.py js|css INPUT OUTPUT

Script: a line that is a comment alone (`//` first) goes, and so does every
line's indentation and every empty line, except inside a template literal
spanning lines, which is kept as it is. A comment after code on its line
stays. A backtick is taken to open or close a template literal wherever it
stands outside a comment line, so a script with a backtick inside an ordinary
string or a regular expression must not come here (the page's has none).

Style: every /* */ comment goes, then indentation and empty lines (a style
with "/*" inside a string must not come here; the page's has none).
"""

import re
import sys


def strip_script(text: str) -> str:
    kept = []
    in_template = False
    for line in text.splitlines():
        if in_template:
            kept.append(line)
        else:
            bare = line.strip()
            if not bare or bare.startswith("//"):
                continue
            kept.append(bare)
        if line.count("`") % 2:
            in_template = not in_template
    if in_template:
        raise ValueError("a template literal is left open")
    return "\n".join(kept) + "\n"


def strip_style(text: str) -> str:
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.DOTALL)
    return "\n".join(bare for bare in (line.strip() for line in text.splitlines()) if bare) + "\n"


def main() -> int:
    kind, source, target = sys.argv[1:4]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    stripped = strip_script(text) if kind == "js" else strip_style(text)
    with open(target, "w", encoding="utf-8") as f:
        f.write(stripped)
    return 0


if __name__ == "__main__":
    sys.exit(main())

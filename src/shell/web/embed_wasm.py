"""Writes a WebAssembly module as a JavaScript string literal for the page.

Each byte, XORed with one key, becomes the character of the same code (U+0000
to U+00FF), so the text compresses nearly as well as the binary does (base64
would not), and the page turns it back into bytes with one pass of charCodeAt
and the same XOR. The key is the one that makes the literal shortest: it
moves the module's most frequent bytes (NUL above all) off the codes that
need an escape or two bytes of UTF-8, which gzip then pays for. Escaped: what a
string literal cannot hold as it is (the quote, the backslash, line ends), the
NUL that HTML replaces, and "<", so that nothing in it can end or change the
script element it is inlined into.

    python3 embed_wasm.py MODULE.wasm OUTPUT.js
"""

import collections
import sys

ESCAPES = {
    0x22: '\\"',
    0x5C: "\\\\",
    0x0A: "\\n",
    0x0D: "\\r",
    0x3C: "\\x3c",
    0x00: "\\x00",
}


def literal(data: bytes) -> str:
    return '"' + "".join(ESCAPES.get(byte, chr(byte)) for byte in data) + '"'


def encoded_length(byte: int) -> int:
    return len(ESCAPES.get(byte, chr(byte)).encode("utf-8"))


def best_key(data: bytes) -> int:
    counts = collections.Counter(data)
    return min(
        range(256),
        key=lambda key: sum(n * encoded_length(byte ^ key) for byte, n in counts.items()),
    )


def main() -> None:
    module, output = sys.argv[1:3]
    with open(module, "rb") as source:
        data = source.read()
    with open(output, "w", encoding="utf-8", newline="\n") as target:
        key = best_key(data)
        keyed = bytes(byte ^ key for byte in data)
        target.write(f"var ohmcalcWasmKey = {key}, ohmcalcWasmBytes = {literal(keyed)};\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The cross-CPU differential: one request corpus through several builds of
ohmcalc-batch, whose answers must be the same bytes.

Interface:

    cross_diff.py [--corpus FILE] [--work DIR] [--jobs N] NAME=COMMAND [NAME=COMMAND ...]

Each NAME=COMMAND is one batch runner: NAME a short label (letters, digits,
"-", "_", "."), COMMAND the command line that starts an ohmcalc-batch, split
as a POSIX shell would split it but run without a shell, e.g.

    native=build/dev/tools/ohmcalc-batch
    s390x="qemu-s390x build/linux-s390x/tools/ohmcalc-batch"
    wasm="node build/wasm-node/tools/ohmcalc-batch.js"

The first runner is the reference. Every runner is started once for each
decimal separator, with "--separator ." and then "--separator ," appended
to its command, the corpus on its standard input; its standard output is
kept as DIR/NAME.dot.out and DIR/NAME.comma.out. A runner must exit with
code 0 and answer one line, ended by "\\n" alone, for each request line.

Without --corpus the corpus is made by gen_corpus.py (beside this file) with
its default seed and kept as DIR/corpus.txt.

Prints, for each run, the number of lines and the SHA-256 of the output; for
a run that differs from the reference's, the first differing lines with the
request that caused them. Closes with "cross-cpu: N passed, N failed", one
count per runner and separator after the reference. Exit code: 0 when every
output is byte-identical to the reference's, 1 when one differs or a runner
fails, 2 on bad usage.
"""

import argparse
import concurrent.futures
import hashlib
import os
import re
import shlex
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SEPARATORS = (("dot", "."), ("comma", ","))
SHOWN_DIFFERENCES = 10


def parse_runner(text):
    name, equals, command = text.partition("=")
    if not equals or not re.fullmatch(r"[A-Za-z0-9_.-]+", name) or not command.strip():
        raise argparse.ArgumentTypeError("a runner is NAME=COMMAND, not %r" % text)
    return name, shlex.split(command)


def run(name, command, separator_name, separator, corpus, work):
    out_path = os.path.join(work, "%s.%s.out" % (name, separator_name))
    started = time.monotonic()
    with open(corpus, "rb") as stdin, open(out_path, "wb") as stdout:
        try:
            status = subprocess.run(command + ["--separator", separator], stdin=stdin,
                                    stdout=stdout, stderr=subprocess.PIPE, check=False)
        except OSError as error:
            return out_path, "cannot start: %s" % error, 0.0
    seconds = time.monotonic() - started
    if status.returncode != 0:
        why = "exit code %d" % status.returncode
        if status.stderr:
            why += ": " + status.stderr.decode("utf-8", "replace").strip()[-400:]
        return out_path, why, seconds
    return out_path, None, seconds


def digest(path):
    """The output's bytes, its lines (without their "\n") and its SHA-256."""
    with open(path, "rb") as f:
        data = f.read()
    lines = data.split(b"\n")
    if lines[-1] == b"":
        lines.pop()
    else:
        lines[-1] += b" (no line end)"
    return data, lines, hashlib.sha256(data).hexdigest()


def show(data):
    """A line as text, its control bytes made visible (a CR as \\r, a NUL as
    \\x00): the difference may be in them alone."""
    text = data.decode("latin-1")[:200]
    return "".join(c if c >= " " and c != "\x7f" else repr(c)[1:-1] for c in text)


def main():
    parser = argparse.ArgumentParser(
        description="Runs one ohmcalc-batch corpus through several builds; their answers must match.")
    parser.add_argument("--corpus", help="request corpus (default: made by gen_corpus.py)")
    parser.add_argument("--work", default="cross-diff", help="directory for the corpus and outputs")
    parser.add_argument("--jobs", type=int, default=1, help="runs at once")
    parser.add_argument("runners", nargs="+", type=parse_runner, metavar="NAME=COMMAND")
    args = parser.parse_args()
    names = [name for name, _ in args.runners]
    if len(set(names)) != len(names):
        parser.error("runner names must differ")
    if len(args.runners) < 2:
        parser.error("give a reference and at least one runner to compare with it")

    os.makedirs(args.work, exist_ok=True)
    corpus = args.corpus
    if corpus is None:
        corpus = os.path.join(args.work, "corpus.txt")
        with open(corpus, "wb") as out:
            subprocess.run([sys.executable, os.path.join(HERE, "gen_corpus.py")], stdout=out,
                           check=True)
    with open(corpus, "rb") as f:
        requests = f.read().split(b"\n")
    if requests and requests[-1] == b"":
        requests.pop()
    print("corpus: %s, %d requests" % (corpus, len(requests)))

    jobs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for name, command in args.runners:
            for separator_name, separator in SEPARATORS:
                jobs.append((name, separator_name,
                             pool.submit(run, name, command, separator_name, separator, corpus,
                                         args.work)))
        results = {(name, sep): job.result() for name, sep, job in jobs}

    reference = names[0]
    passed = failed = 0
    for separator_name, separator in SEPARATORS:
        print("--separator %s" % separator)
        ref_path, ref_error, _ = results[(reference, separator_name)]
        if ref_error:
            print("  %-10s FAILED: %s" % (reference, ref_error))
            failed += len(names) - 1
            continue
        ref_data, ref_lines, _ = digest(ref_path)
        for name in names:
            path, error, seconds = results[(name, separator_name)]
            if error:
                print("  %-10s FAILED: %s" % (name, error))
                failed += 1
                continue
            data, lines, checksum = digest(path)
            print("  %-10s %7d lines  sha256 %s  %6.1f s" % (name, len(lines), checksum, seconds))
            if name == reference:
                if len(lines) != len(requests) or not data.endswith(b"\n"):
                    print("  %s: %d answers to %d requests" % (name, len(lines), len(requests)))
                    failed += len(names) - 1
                    break
                continue
            if data == ref_data:
                passed += 1
                continue
            failed += 1
            shown = 0
            for i in range(max(len(lines), len(ref_lines))):
                mine = lines[i] if i < len(lines) else None
                theirs = ref_lines[i] if i < len(ref_lines) else None
                if mine == theirs:
                    continue
                request = requests[i] if i < len(requests) else b"(no request)"
                print("    line %d: request   %s" % (i + 1, show(request)))
                print("    %-18s %s" % (reference + ":", "(none)" if theirs is None else show(theirs)))
                print("    %-18s %s" % (name + ":", "(none)" if mine is None else show(mine)))
                shown += 1
                if shown == SHOWN_DIFFERENCES:
                    break
    print("cross-cpu: %d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

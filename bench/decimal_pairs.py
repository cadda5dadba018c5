#!/usr/bin/env python3
"""Whole processes of the add-in (AddinCall) and of Python's decimal
(decimal_note.py) on the same data file, in turns, the order alternating:

    decimal_pairs.py ADDINCALL [LINES ...] [--rounds N]

For each size and each of dsp and ans: min and median of both, and the median
of the pairwise ratios add-in / Python (at most 1.0 when the add-in is the
faster). The data files and the options the add-in reads are in a private
folder, removed after.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def seconds(command, env):
    start = time.perf_counter()
    subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("addincall")
    parser.add_argument("lines", nargs="*", type=int, default=[5000, 20000])
    parser.add_argument("--rounds", type=int, default=15)
    args = parser.parse_args()
    python = [sys.executable, os.path.join(HERE, "decimal_note.py")]
    with tempfile.TemporaryDirectory(prefix="tabulo-bench-") as folder:
        env = dict(os.environ, XDG_CONFIG_HOME=folder)
        for lines in args.lines:
            file = os.path.join(folder, "note%d.kqd" % lines)
            name = subprocess.run([args.addincall, "write", str(lines), "0", file], env=env, check=True,
                                  capture_output=True, text=True).stdout.strip()
            for call, extra in (("dsp", []), ("ans", [name])):
                pair = ([args.addincall, call, file] + extra, python + [call, file] + extra)
                addin, decimal, ratios = [], [], []
                for round_ in range(args.rounds):
                    if round_ % 2:
                        d, a = seconds(pair[1], env), seconds(pair[0], env)
                    else:
                        a, d = seconds(pair[0], env), seconds(pair[1], env)
                    addin.append(a)
                    decimal.append(d)
                    ratios.append(a / d)
                print("%s %6d lines: add-in min %7.1f ms median %7.1f ms; decimal min %7.1f ms median %7.1f ms;"
                      " median ratio %.3f" % (call, lines, min(addin) * 1e3, statistics.median(addin) * 1e3,
                                              min(decimal) * 1e3, statistics.median(decimal) * 1e3,
                                              statistics.median(ratios)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The add-in beside Python's decimal doing the same arithmetic, each timed
inside its own process, the processes run in turns, the order alternating:

    decimal_pairs.py ADDINCALL [LINES ...] [--rounds N]

The add-in's time is one call of TabuloGetDsp or TabuloGetAns as a
spreadsheet makes it (AddinCall time): reading the data file, evaluating the
note and, for dsp, writing the reference text. Python's time is decimal alone
(decimal_note.py time): the note is read and worked out first while each
decimal operation is noted with its operands; then only those operations are
done again on the noted operands and timed (for dsp the texts of the values
shown among them). Neither process start nor Python's reading and parsing of
the note is counted on either side.

For each size and each of dsp and ans: min and median of both, and the median
of the pairwise ratios add-in / decimal (below 1.0 when the add-in is the
faster). The data files and the options the add-in reads are in a private
folder, removed after.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def seconds(command, env):
    """The seconds the process reports for its own work."""
    return float(subprocess.run(command, env=env, check=True, capture_output=True, text=True).stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("addincall")
    parser.add_argument("lines", nargs="*", type=int, default=[5000, 20000])
    parser.add_argument("--rounds", type=int, default=15)
    args = parser.parse_args()
    python = [sys.executable, os.path.join(HERE, "decimal_note.py"), "time"]
    print("the add-in's call (file reading included) against decimal's operations on operands read beforehand,"
          " each timed inside its process")
    with tempfile.TemporaryDirectory(prefix="tabulo-bench-") as folder:
        env = dict(os.environ, XDG_CONFIG_HOME=folder)
        for lines in args.lines:
            file = os.path.join(folder, "note%d.kqd" % lines)
            name = subprocess.run([args.addincall, "write", str(lines), "0", file], env=env, check=True,
                                  capture_output=True, text=True).stdout.strip()
            for call, extra in (("dsp", []), ("ans", [name])):
                pair = ([args.addincall, "time", call, file] + extra, python + [call, file] + extra)
                addin, decimal, ratios = [], [], []
                for round_ in range(args.rounds):
                    if round_ % 2:
                        d, a = seconds(pair[1], env), seconds(pair[0], env)
                    else:
                        a, d = seconds(pair[0], env), seconds(pair[1], env)
                    addin.append(a)
                    decimal.append(d)
                    ratios.append(a / d)
                print("%s %6d lines: add-in call min %7.2f ms median %7.2f ms; decimal operations min %7.2f ms"
                      " median %7.2f ms; median ratio add-in / decimal %.3f"
                      % (call, lines, min(addin) * 1e3, statistics.median(addin) * 1e3, min(decimal) * 1e3,
                         statistics.median(decimal) * 1e3, statistics.median(ratios)))


if __name__ == "__main__":
    main()

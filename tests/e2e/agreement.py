#!/usr/bin/env python3
"""The window program and vibcalc must show the same texts for the same entries.

usage: agreement.py DRIVER VIBCONV VIBCALC [--seed N] [--cases N] [--minutes N]
                    [--runner CMD] [--keep DIR]

DRIVER (e2e_driver) types seeded random entry texts into the real window of VIBCONV and
writes what its result fields show; the same given words and entry texts then go to
"VIBCALC convert --csv" in one start, and both outputs are compared line by line, byte
for byte. RUNNER (for example tools/wine-run) is put in front of every start. --keep DIR
leaves both outputs there. Exit code 0 only when every case agrees and all were run.
"""
import argparse
import os
import subprocess
import sys
import tempfile


def columns(line):
    return line.split(b",")


def show(line):
    return line.decode("cp1251", "replace")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("driver")
    parser.add_argument("vibconv")
    parser.add_argument("vibcalc")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--cases", type=int, default=1000)
    parser.add_argument("--minutes", type=int, default=20)
    parser.add_argument("--runner", default="")
    parser.add_argument("--keep", default="")
    args = parser.parse_args()
    runner = [args.runner] if args.runner else []

    work = args.keep or tempfile.mkdtemp(prefix="vibconv-agree-")
    os.makedirs(work, exist_ok=True)
    window_csv = os.path.join(os.path.abspath(work), "window.csv")
    vibcalc_csv = os.path.join(os.path.abspath(work), "vibcalc.csv")
    if os.path.exists(window_csv):
        os.remove(window_csv)

    driver = subprocess.run(runner + [args.driver, "agree", args.vibconv, "--seed",
                                      str(args.seed), "--cases", str(args.cases), "--minutes",
                                      str(args.minutes), "--out", window_csv])
    if not os.path.exists(window_csv):
        print(f"agreement: the driver wrote no output (exit code {driver.returncode})")
        return 1
    with open(window_csv, "rb") as f:
        window = f.read().split(b"\n")
    if window and window[-1] == b"":
        window.pop()

    given = b"".join(b",".join(columns(line)[:3]) + b"\n" for line in window)
    calc = subprocess.run(runner + [args.vibcalc, "convert", "--csv"], input=given,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
    with open(vibcalc_csv, "wb") as f:
        f.write(calc.stdout)
    cli = calc.stdout.split(b"\n")
    if cli and cli[-1] == b"":
        cli.pop()

    differences = 0
    for number in range(max(len(window), len(cli))):
        ours = window[number] if number < len(window) else b"<missing>"
        theirs = cli[number] if number < len(cli) else b"<missing>"
        if ours == theirs:
            continue
        differences += 1
        if differences <= 10:
            print(f"case {number}:")
            if number > 0:
                print(f"  before:  {show(window[number - 1])}")
            print(f"  window:  {show(ours)}")
            print(f"  vibcalc: {show(theirs)}")
            names = ["given", "amplitude", "frequency", "displacement", "velocity",
                     "acceleration", "error"]
            a, b = columns(ours), columns(theirs)
            for k in range(max(len(a), len(b))):
                x = a[k] if k < len(a) else b"<none>"
                y = b[k] if k < len(b) else b"<none>"
                if x != y:
                    name = names[k] if k < len(names) else f"column {k + 1}"
                    print(f"    {name}: window {show(x)!r}, vibcalc {show(y)!r}")

    failed = False
    print(f"agreement: {len(window)} case(s) run of {args.cases} asked, {len(cli)} line(s) "
          f"from vibcalc, {differences} difference(s); outputs in {work}")
    if differences:
        failed = True
    if len(window) < args.cases:
        print(f"agreement: only {len(window)} of {args.cases} cases were run")
        failed = True
    if driver.returncode != 0:
        print(f"agreement: the driver ended with exit code {driver.returncode}")
        failed = True
    if calc.returncode != 0:
        print(f"agreement: vibcalc ended with exit code {calc.returncode}: "
              f"{calc.stderr.decode('cp1251', 'replace').strip()[:500]}")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

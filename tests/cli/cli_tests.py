#!/usr/bin/env python3
"""Runs the built vibcalc program as a user would and checks what it prints.

usage: cli_tests.py [--smoke] VIBCALC [RUNNER...]

RUNNER (for example tools/wine-run) is put in front of every start. --smoke runs a few
starts only, for builds where every process start is slow.
"""
import subprocess
import sys
import unittest

ARGS = sys.argv[1:]
SMOKE = "--smoke" in ARGS
ARGS = [a for a in ARGS if a != "--smoke"]
VIBCALC, RUNNER = ARGS[0], ARGS[1:]

# Under wine the console's code page is the ANSI one, 1251, which has no superscript two.
ENCODING = "cp1251" if RUNNER else "utf-8"
SQUARED = "^2" if RUNNER else "\u00b2"


def run(*args, stdin=None):
    p = subprocess.run(RUNNER + [VIBCALC, *args], input=(stdin or "").encode(ENCODING),
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
    out = p.stdout.decode(ENCODING, "replace").replace("\r\n", "\n")
    err = p.stderr.decode(ENCODING, "replace").replace("\r\n", "\n")
    return p.returncode, out, err


def lines(d, v, a):
    return f"displacement: {d} m\nvelocity: {v} m/s\nacceleration: {a} m/s{SQUARED}\n"


# (arguments, exit code, stdout, text expected in stderr)
CONVERT_CASES = [
    (("displacement", "2", "1"), 0, lines("2", "12.566370616", "78.9568352293341"), ""),
    (("d", "2", "50"), 0, lines("2", "628.3185308", "197392.088073335"), ""),
    (("velocity", "2", "1"), 0, lines("0.318309886142228", "2", "12.566370616"), ""),
    (("V", "2", "50"), 0, lines("0.00636619772284456", "2", "628.3185308"), ""),
    (("acceleration", "2", "1"), 0,
     lines("0.0506605918079391", "0.318309886142228", "2"), ""),
    (("acc", "2", "50"), 0, lines("0.0000202642367231756", "0.00636619772284456", "2"), ""),
    (("скорость", "2", "50"), 0, lines("0.00636619772284456", "2", "628.3185308"), ""),
    (("виброускорение", "2", "1"), 0,
     lines("0.0506605918079391", "0.318309886142228", "2"), ""),
    # Entry texts are read the way the window's fields read them.
    (("d", "2E1", "1"), 0, lines("20", "125.66370616", "789.568352293341"), ""),
    (("d", "+.5", "2 e 0"), 0, lines("0.5", "6.283185308", "78.9568352293341"), ""),
    # Frequency 0: the dividing formulas fail where the window shows its boxes.
    (("d", "2", "0"), 0, lines("2", "0", "0"), ""),
    (("velocity", "2", "0"), 1,
     "velocity: 2 m/s\nacceleration: 0 m/s" + SQUARED + "\n",
     "displacement: calculation error at position 10"),
    (("acceleration", "2", "0"), 1, "acceleration: 2 m/s" + SQUARED + "\n",
     "velocity: calculation error at position 12"),
    # Texts a field refuses print nothing.
    (("d", "1,5", "1"), 2, "", "amplitude \"1,5\" is not a number"),
    (("d", " 2", "1"), 2, "", "amplitude"),
    (("d", "2", "-"), 2, "", "frequency \"-\" is not a number"),
    (("d", "2", "1e"), 2, "", "frequency"),
    (("mass", "2", "1"), 2, "", "unknown quantity"),
    (("", "2", "1"), 2, "", "unknown quantity"),
]

# (arguments, exit code, stdout, text expected in stderr)
EVAL_CASES = [
    (("2*(-3)",), 0, "-6\n", ""),
    (("-pi",), 0, "-3.14159265358979\n", ""),
    (("round(2.675, 0.01)",), 0, "2.67\n", ""),
    (("$FF + 0x1f",), 0, "286\n", ""),
    (("%1 + %2", "3", "4"), 0, "7\n", ""),
    (("--degrees", "atan(1, 1)"), 0, "45\n", ""),
    (("atan(1, 1)",), 0, "0.785398163397448\n", ""),
    (("--integer", "2.5"), 0, "2\n", ""),
    (("--integer", "3.5"), 0, "4\n", ""),
    (("--", "-1 ^ 2"), 0, "1\n", ""),
    (("2*-3",), 2, "", "syntax error at position 2\nОшибка синтаксиса в элементе MathParser\n"
                       "Обнаружена в позиции 2"),
    (("%3", "1", "2"), 2, "", "syntax error at position 2"),
    (("",), 2, "", "syntax error at position 0"),
    (("1/0 + 5",), 1, "", "calculation error at position 6\nОшибка вычисления в элементе "
                          "MathParser\nОбнаружена в позиции 6"),
    (("sqrt(-1)",), 1, "", "calculation error at position 8"),
    # Cyrillic letters count one character each, as in the window program.
    (("ж",), 2, "", "syntax error at position 1"),
    (("--bogus", "1"), 2, "", "unknown option --bogus"),
    ((), 2, "", "eval needs a formula"),
]

CSV_INPUT = "d,2,1\nvelocity,2,0\nскорость,2,50\na,1,5,1\nx,2,1\n\nacc,2,50\n"
CSV_OUTPUT = (
    "d,2,1,2,12.566370616,78.9568352293341\n"
    "velocity,2,0,,2,0,error: displacement: calculation error at position 10\n"
    "скорость,2,50,0.00636619772284456,2,628.3185308\n"
    "a,1,5,1,,,,error: expected given,amplitude,frequency\n"
    "x,2,1,,,,error: unknown quantity\n"
    "acc,2,50,0.0000202642367231756,0.00636619772284456,2\n"
)


class Convert(unittest.TestCase):
    def test_cases(self):
        cases = CONVERT_CASES[11:12] if SMOKE else CONVERT_CASES
        for args, code, out, err in cases:
            with self.subTest(args=args):
                got_code, got_out, got_err = run("convert", *args)
                self.assertEqual((got_code, got_out), (code, out), got_err)
                self.assertIn(err, got_err)

    @unittest.skipIf(SMOKE, "slow starts")
    def test_csv_stream(self):
        code, out, err = run("convert", "--csv", stdin=CSV_INPUT)
        self.assertEqual(out, CSV_OUTPUT, err)
        self.assertEqual(code, 1)

    @unittest.skipIf(SMOKE, "slow starts")
    def test_csv_all_good_lines_exit_zero(self):
        code, out, _ = run("convert", "--csv", stdin="d,2,1\r\nv,2,50")
        self.assertEqual(code, 0)
        self.assertEqual(out, "d,2,1,2,12.566370616,78.9568352293341\n"
                              "v,2,50,0.00636619772284456,2,628.3185308\n")


class Eval(unittest.TestCase):
    def test_cases(self):
        cases = EVAL_CASES[14:15] if SMOKE else EVAL_CASES
        for args, code, out, err in cases:
            with self.subTest(args=args):
                got_code, got_out, got_err = run("eval", *args)
                self.assertEqual((got_code, got_out), (code, out), got_err)
                self.assertIn(err, got_err)


@unittest.skipIf(SMOKE, "slow starts")
class Usage(unittest.TestCase):
    def test_help_in_both_languages(self):
        code, out, _ = run("--help")
        self.assertEqual(code, 0)
        self.assertIn("Usage:", out)
        self.assertIn("Использование:", out)

    def test_version(self):
        code, out, _ = run("--version")
        self.assertEqual((code, out), (0, "vibcalc 1.1.0\n"))

    def test_bad_usage(self):
        for args in [(), ("frobnicate",), ("convert", "d", "2"), ("convert", "--csv", "x")]:
            with self.subTest(args=args):
                self.assertEqual(run(*args)[0], 2)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])

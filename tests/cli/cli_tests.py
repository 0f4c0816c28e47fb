#!/usr/bin/env python3
"""Runs the built vibcalc program as a user would and checks what it prints.

usage: cli_tests.py [--smoke] VIBCALC [RUNNER...]

RUNNER (tools/wine-run, or an emulator such as qemu-aarch64) is put in front of every start.
--smoke runs a few starts only, for builds where every process start is slow.
"""
import os
import re
import resource
import subprocess
import sys
import threading
import unittest

ARGS = sys.argv[1:]
SMOKE = "--smoke" in ARGS
ARGS = [a for a in ARGS if a != "--smoke"]
VIBCALC, RUNNER = ARGS[0], ARGS[1:]

WINE = bool(RUNNER) and "wine" in os.path.basename(RUNNER[0])
# Under wine the console's code page is the ANSI one: 1251, which has no superscript two, or
# 1252 where the program runs under C.UTF-8 (VIBCONV_WINE_LANG, see tools/wine-run).
WESTERN = os.environ.get("VIBCONV_WINE_LANG", "").startswith("C")
ENCODING = ("cp1252" if WESTERN else "cp1251") if WINE else "utf-8"
SQUARED = "^2" if WINE and not WESTERN else "\u00b2"


# The language a start answers in follows the locale: natively LC_ALL, LC_MESSAGES, LANG; under
# wine the user-interface language of the session, Russian unless it runs under C.UTF-8.
RUSSIAN_SESSION = WINE and not WESTERN


def environment(**locale):
    """The test's environment with the locale variables replaced by `locale` (C.UTF-8 if none)."""
    env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_MESSAGES", "LANG")}
    env.update(locale or {"LANG": "C.UTF-8"})
    return env


def command(*args, lang="en"):
    """The start of vibcalc; lang "en" makes a Russian wine session answer in English too, None
    leaves the language to the locale."""
    chosen = ["--lang", lang] if lang and (lang != "en" or RUSSIAN_SESSION) else []
    return RUNNER + [VIBCALC, *chosen, *args]


def wine_lost_the_start(p):
    """The program never fails without saying why, and a crash under wine prints its backtrace.
    A failure with nothing on either stream is wine's own, seen now and then on a loaded
    machine: the start is made again, and said so."""
    if not WINE or p.returncode == 0 or p.stdout or p.stderr:
        return False
    print(f"\n[wine ended a start with {p.returncode} and no output; starting it again]",
          file=sys.stderr)
    return True


def run(*args, stdin=None, lang="en", env=None):
    data = stdin if isinstance(stdin, bytes) else (stdin or "").encode(ENCODING)
    for _ in range(3):
        p = subprocess.run(command(*args, lang=lang), input=data, env=env or environment(),
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
        if not wine_lost_the_start(p):
            break
    out = p.stdout.decode(ENCODING, "replace").replace("\r\n", "\n")
    err = p.stderr.decode(ENCODING, "replace").replace("\r\n", "\n")
    return p.returncode, out, err


def shown(text):
    """text as the console shows it: what its code page lacks becomes "?"."""
    return text.encode(ENCODING, "replace").decode(ENCODING)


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
    # A Cyrillic word reaches the program whatever the code page; the error still shows.
    (("скорость", "2", "0"), 1,
     "velocity: 2 m/s\nacceleration: 0 m/s" + SQUARED + "\n",
     "vibcalc: a frequency of 0 leaves the displacement undefined\n"),
    (("Скорость", "2", "50"), 0, lines("0.00636619772284456", "2", "628.3185308"), ""),
    (("виброускорение", "2", "1"), 0,
     lines("0.0506605918079391", "0.318309886142228", "2"), ""),
    # Entry texts are read the way the window's fields read them.
    (("d", "2E1", "1"), 0, lines("20", "125.66370616", "789.568352293341"), ""),
    (("d", "+.5", "2 e 0"), 0, lines("0.5", "6.283185308", "78.9568352293341"), ""),
    # Frequency 0: the dividing formulas fail where the window shows its boxes; said once, of
    # the input.
    (("d", "2", "0"), 0, lines("2", "0", "0"), ""),
    (("velocity", "2", "0"), 1,
     "velocity: 2 m/s\nacceleration: 0 m/s" + SQUARED + "\n",
     "vibcalc: a frequency of 0 leaves the displacement undefined\n"),
    (("acceleration", "2", "0"), 1, "acceleration: 2 m/s" + SQUARED + "\n",
     "vibcalc: a frequency of 0 leaves displacement and velocity undefined\n"),
    # Beyond the double's range: said of the quantities, with no position either.
    (("d", "1e300", "1e300"), 1, "displacement: 1" + "0" * 300 + " m\n",
     "vibcalc: velocity: beyond the range of numbers; acceleration: beyond the range of "
     "numbers\n"),
    # A lone amplitude or frequency may have a decimal comma; a list of numbers may not.
    (("d", "1,5", "0,5"), 0, lines("1.5", "4.712388981", "14.8044066055001"), ""),
    (("d", "1,5,5", "1"), 2, "", "amplitude \"1,5,5\" is not a number"),
    (("d", "1.5,5", "1"), 2, "", "amplitude \"1.5,5\" is not a number"),
    # Texts a field refuses print nothing.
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
    (("-1 ^ 2",), 0, "1\n", ""),
    # Options after the formula and between its arguments; "--" ends them.
    (("sin(30)", "--degrees"), 0, "0.5\n", ""),
    (("%1 + %2", "3", "--integer", "4.6"), 0, "8\n", ""),
    (("%1", "--", "--degrees"), 2, "", "argument %1 \"--degrees\" is not a number"),
    (("2*-3",), 2, "", "syntax error at position 2\nОшибка синтаксиса в элементе MathParser\n"
                       "Обнаружена в позиции 2"),
    (("%3", "1", "2"), 2, "", "syntax error at position 2"),
    # Arguments are read as convert reads numbers: a decimal comma is refused, not taken for 15.
    (("%1 * 2", "1,5"), 2, "", "argument %1 \"1,5\" is not a number"),
    (("%1 + %2", "1", " 2"), 2, "", "argument %2 \" 2\" is not a number"),
    (("%1", "abc"), 2, "", "argument %1"),
    (("%1", "1e"), 2, "", "argument %1"),
    (("%1 * 2", "-1.5E1"), 0, "-30\n", ""),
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
    "velocity,2,0,,2,0,error: a frequency of 0 leaves the displacement undefined\n"
    "скорость,2,50,0.00636619772284456,2,628.3185308\n"
    "a,1,5,1,,,,error: expected given,amplitude,frequency\n"
    "x,2,1,,,,error: unknown quantity\n"
    "acc,2,50,0.0000202642367231756,0.00636619772284456,2\n"
)


class Convert(unittest.TestCase):
    def test_cases(self):
        # A Cyrillic word and a calculation error in one start.
        smoke = [c for c in CONVERT_CASES if c[0] == ("скорость", "2", "0")]
        cases = smoke if SMOKE else CONVERT_CASES
        for args, code, out, err in cases:
            with self.subTest(args=args):
                got_code, got_out, got_err = run("convert", *args)
                self.assertEqual((got_code, got_out), (code, shown(out)), got_err)
                self.assertIn(shown(err), got_err)
                # One line of the user's input; the window's box is not echoed.
                self.assertLessEqual(got_err.count("\n"), 1, got_err)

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
        # A calculation error and a refused argument.
        smoke = [c for c in EVAL_CASES if c[0] in (("1/0 + 5",), ("%1 * 2", "1,5"))]
        cases = smoke if SMOKE else EVAL_CASES
        for args, code, out, err in cases:
            with self.subTest(args=args):
                got_code, got_out, got_err = run("eval", *args)
                self.assertEqual((got_code, got_out), (code, shown(out)), got_err)
                self.assertIn(shown(err), got_err)

    def test_deepest_nesting(self):
        # 5000 levels fit the program's stack; the next one is refused where it begins.
        self.assertEqual(run("eval", "(" * 5000 + "1" + ")" * 5000), (0, "1\n", ""))
        if SMOKE:
            return
        code, out, err = run("eval", "sqrt(" * 5001 + "4" + ")" * 5001)
        self.assertEqual((code, out), (2, ""), err)
        self.assertIn("syntax error at position 25006", err)


MICRO = "\u00b5"  # Windows-1251 has the micro sign, so it stays on that console


def field(d, v, a):
    return f"displacement: {d}\nvelocity: {v}\nacceleration: {a}\n"


# Units, forms and levels: (arguments, stdout). The numbers come from tools/vibration-model.
FIELD_CASES = [
    (("v", "4.5", "1500", "-u", "mm/s", "-f", "rms", "-F", "rpm", "-d", "um:pk-pk", "-a", "g",
      "-v", "mm/s:rms"),
     field(f"81.0284684435594 {MICRO}m peak-to-peak", "4.5 mm/s RMS", "0.10193579471238 g peak")),
    # The given quantity may be named by its unit.
    (("mm/s", "4.5", "1500", "-f", "RMS", "-F", "cpm", "-d", f"{MICRO}m pk-pk", "-a", "G"),
     field(f"81.0284684435594 {MICRO}m peak-to-peak", "4.5 mm/s RMS", "0.10193579471238 g peak")),
    (("v", "1", "50", "-u", "mm/s", "-f", "rms", "-v", "dB"),
     field("0.00000450158158019775 m peak", "120 dB re 1 nm/s RMS",
           f"0.444288293873849 m/s{SQUARED} peak")),
    (("a", "140", "1000", "-u", "dB", "-a", "g:rms", "-v", "mm/s"),
     field("0.000000358224480063174 m peak", "2.25079079009887 mm/s peak",
           "1.01971621297793 g RMS")),
    (("d", "2", "3600", "-u", "mil", "-f", "pk-pk", "-F", "cpm", "-v", "ips", "-a", "in/s^2"),
     field("2 mil peak-to-peak", "0.37699111848 in/s peak",
           f"142.122303412801 in/s{SQUARED} peak")),
    # rad/s and the rectified average use the true pi; the formulas keep 3.141592654.
    (("v", "1", "1", "-F", "rad/s", "--show-form", "avg"),
     field("0.636619772284456 m average", "0.636619772367581 m/s average",
           f"0.636619772450707 m/s{SQUARED} average")),
]

# Refused options and numbers: (arguments, text expected in stderr); exit code 2, no output.
REFUSED_CASES = [
    (("convert", "v", "1", "1", "-u", "furlong/s"), "--unit \"furlong/s\" is not a unit"),
    (("convert", "d", "1", "1", "-u", "mm/s"), "--unit \"mm/s\" is a velocity unit, not a displacement unit"),
    (("convert", "v", "1", "1", "-f", "crest"), "--form \"crest\": use peak, pk-pk, rms or avg"),
    (("convert", "v", "1", "1", "-F", "kHz"), "--frequency-unit \"kHz\" is not a frequency unit"),
    (("convert", "v", "1", "1", "-a", "mm/s"), "--acceleration \"mm/s\" is a velocity unit"),
    (("convert", "v", "1", "1", "-d", "um:rms:pk"), "--displacement \"um:rms:pk\" names two forms"),
    (("convert", "v", "1", "1", "-d", "parsec"), "--displacement \"parsec\": \"parsec\" is neither"),
    (("convert", "v", "1", "1", "--show-form", "x"), "--show-form \"x\""),
    (("convert", "v", "1,5,5", "1", "-u", "mm/s"), "amplitude \"1,5,5\" is not a number"),
    (("convert", "v", "1", "1", "-u", "g"), "--unit \"g\" is an acceleration unit, not a velocity unit"),
    (("convert", "v", "120dB", "1", "-u", "dB"), "amplitude \"120dB\" is not a number"),
    (("convert", "mm/s", "1", "1", "-u", "in/s"), "the given \"mm/s\" is a unit, and --unit \"in/s\" another one"),
    (("convert", "--csv", "--delimiter", ",", "--decimal-comma"), "--decimal-comma needs"),
    (("convert", "--csv", "--delimiter", "|"), "--delimiter \"|\""),
    (("convert", "v", "1", "1", "--bogus"), "--bogus"),
    (("table", "v", "1", "--from", "0", "--to", "10"), "--from must be a frequency above 0"),
    (("table", "v", "1", "--from", "10", "--to", "1"), "--to must be"),
    (("table", "v", "1", "--from", "1", "--to", "1e300", "--per-decade", "10000"), "more than"),
    (("table", "v", "1", "--frequencies", "10,x"), "--frequencies: \"x\" is not a number"),
    (("table", "v", "1"), "table needs --from and --to"),
    (("table", "v", "1", "--from", "13", "--to", "15"), "no number of the R10 series lies"),
    (("chart", "--point", "v,1"), "--point \"v,1\": expected"),
    (("chart", "--point", "a,1,0"), "--point \"a,1,0\": a frequency of 0 leaves the velocity undefined"),
    (("chart", "--point", "v,1,0"), "is not above 0 in frequency"),
    (("chart", "--limit", "x:A"), "--limit \"x:A\""),
    (("chart", "--from", "1", "--to", "1e40"), "at most 30 decades"),
    (("chart", "--points", "/nonexistent/points.csv"), "cannot open the file"),
]


class Field(unittest.TestCase):
    def test_units_forms_and_levels(self):
        # Under wine every start is slow: the cases that print µ or ² there.
        cases = FIELD_CASES[:1] if SMOKE else FIELD_CASES[0:5:2] if RUNNER else FIELD_CASES
        for args, out in cases:
            with self.subTest(args=args):
                code, got, err = run("convert", *args)
                self.assertEqual((code, got), (0, out), err)

    @unittest.skipIf(SMOKE, "slow starts")
    def test_refused_input_names_the_argument(self):
        # The refusals do not depend on the platform: under wine a sample of them.
        for args, err in (REFUSED_CASES[::4] if RUNNER else REFUSED_CASES):
            with self.subTest(args=args):
                code, out, got = run(*args)
                self.assertEqual((code, out), (2, ""), got)
                self.assertIn(err, got)
                self.assertEqual(got.count("\n"), 1, got)

    @unittest.skipIf(SMOKE, "slow starts")
    def test_table_sweep_and_list(self):
        code, out, err = run("table", "v", "4.5", "-u", "mm/s", "-f", "rms", "--from", "10",
                             "--to", "1000", "--per-decade", "1", "-d", "um:pk-pk", "-a", "g",
                             "-v", "mm/s:rms")
        self.assertEqual(code, 0, err)
        self.assertEqual(out, f"frequency (Hz),displacement ({MICRO}m peak-to-peak),"
                              "velocity (mm/s RMS),acceleration (g peak)\n"
                              "10,202.571171108899,4.5,0.0407743178849519\n"
                              "100,20.2571171108899,4.5,0.407743178849519\n"
                              "1000,2.02571171108899,4.5,4.07743178849519\n")
        # Points between decades are written as 15 digits and computed for what is written.
        code, out, _ = run("table", "a", "1", "-u", "g", "--from", "1", "--to", "10",
                           "--per-decade", "3")
        self.assertEqual(out.splitlines()[1:], [
            "1,0.248405346326663,1.56077682246834,1",
            "2.15443469003188,0.0535173095315549,0.72444842709307,1",
            "4.64158883361278,0.0115299548171955,0.336259172972353,1",
            "10,0.00248405346326663,0.156077682246834,1"])
        # At 10, 20 and 40 per decade the preferred numbers between the ends, each row computed
        # at the frequency it prints.
        for per_decade, ends, want in [
                ("10", ("10", "100"), "10 12.5 16 20 25 31.5 40 50 63 80 100"),
                ("20", ("600", "1000"), "630 710 800 900 1000"),
                ("40", ("0,9", "1.2"), "0.9 0.95 1 1.06 1.12 1.18")]:
            code, out, err = run("table", "a", "1", "-u", "g", "--from", ends[0], "--to", ends[1],
                                 "--per-decade", per_decade)
            rows = [line.split(",") for line in out.splitlines()[1:]]
            self.assertEqual((code, " ".join(r[0] for r in rows)), (0, want), err)
        _, csv, _ = run("convert", "--csv", "-u", "g", stdin="a,1,31.5\na,1,1.06\n")
        table = run("table", "a", "1", "-u", "g", "--frequencies", "31.5,1.06")[1]
        self.assertEqual([l.split(",")[3:] for l in csv.splitlines()],
                         [l.split(",")[1:] for l in table.splitlines()[1:]])
        # A list, with a row that fails and says why.
        code, out, _ = run("table", "v", "4.5", "-u", "mm/s", "-f", "rms", "-F", "rpm",
                           "--frequencies", "10;25,5;0", "--delimiter", ";", "--decimal-comma")
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines()[1:], [
            "10;0,00607713513326696;4,5;0,00666432440810773",
            "25,5;0,00238319024833998;4,5;0,0169940272406747",
            "0;;4,5;0;error: a frequency of 0 leaves the displacement undefined"])


NUMBER = re.compile(r"-?[0-9][0-9.e+-]*")


def numbers_and_words(text):
    """The numbers of an answer in order, and what stands around them."""
    return NUMBER.findall(text), NUMBER.sub("#", text)


@unittest.skipIf(SMOKE, "slow starts")
class Language(unittest.TestCase):
    def test_russian_answers_keep_the_digits_of_every_unit_case(self):
        # The whole table of unit cases, conversions and CSV lines: only the words change.
        for args, english in FIELD_CASES:
            with self.subTest(args=args):
                code, russian, err = run("convert", *args, lang="ru")
                self.assertEqual(code, 0, (err, russian))
                got, words = numbers_and_words(russian)
                want, english_words = numbers_and_words(english)
                self.assertEqual(got, want)
                self.assertNotEqual(words, english_words)
                self.assertTrue(words.startswith("виброперемещение: # "), words)
            options = args[3:]
            csv = "".join(",".join(a[:3]) + "\n" + f"{a[0]},1,0\n" for a, _ in FIELD_CASES
                          if a[3:] == options)
            _, en_out, _ = run("convert", "--csv", *options, stdin=csv)
            _, ru_out, _ = run("convert", "--csv", *options, stdin=csv, lang="ru")
            en_rows = [line.split(",") for line in en_out.splitlines()]
            ru_rows = [line.split(",") for line in ru_out.splitlines()]
            self.assertEqual([r[:6] for r in ru_rows], [r[:6] for r in en_rows])
            for ru, en in zip(ru_rows, en_rows):
                self.assertEqual(len(ru), len(en))
                if len(en) > 6:  # the error column: a frequency of 0, in the answer's language
                    self.assertTrue(en[6].startswith("error: a frequency of 0 leaves"), en)
                    self.assertTrue(ru[6].startswith("ошибка: при частоте 0 виброперемещение"), ru)

    def test_russian_texts(self):
        cases = [
            (("convert", "скорость", "4,5", "1500", "-u", "мм/с", "-f", "СКЗ", "-F", "об/мин",
              "-d", "мкм:размах", "-a", "g"), 0,
             "виброперемещение: 81.0284684435594 мкм размах\nвиброскорость: 4.5 мм/с СКЗ\n"
             "виброускорение: 0.10193579471238 g пик\n", ""),
            (("convert", "v", "1", "50", "-v", "дБ"), 0,
             "виброперемещение: 0.00318309886142228 м пик\n"
             "виброскорость: 176.98970004336 дБ отн. 1 нм/с СКЗ\n"
             f"виброускорение: 314.1592654 м/с{SQUARED} пик\n", ""),
            (("convert", "a", "1", "0"), 1, f"виброускорение: 1 м/с{SQUARED}\n",
             "vibcalc: при частоте 0 виброперемещение и виброскорость не определены\n"),
            (("convert", "v", "1", "1", "-a", "mm/s"), 2, "",
             "vibcalc: --acceleration \"mm/s\" — единица виброскорости, а не виброускорения\n"),
            (("convert", "v", "x", "1"), 2, "", "vibcalc: амплитуда \"x\" — не число\n"),
            (("table", "v", "4,5", "-u", "mm/s", "-f", "rms", "-F", "rpm", "--frequencies", "600"),
             0, "частота (об/мин),виброперемещение (м пик),виброскорость (мм/с СКЗ),"
             f"виброускорение (м/с{SQUARED} пик)\n600,0.000101285585554449,4.5,0.399859464486464\n",
             ""),
            (("eval", "1/0"), 1, "", "vibcalc: ошибка вычисления в позиции 3\n"),
        ]
        for args, code, out, err in cases:
            with self.subTest(args=args):
                got = run(*args, lang="ru")
                self.assertEqual(got[:2], (code, shown(out)), got[2])
                self.assertTrue(got[2].startswith(shown(err)), got[2])

    @unittest.skipIf(RUNNER, "the locale of a wine session is its own")
    def test_the_locale_chooses(self):
        cases = [  # (environment, --lang or None, Russian?)
            ({"LANG": "ru_RU.UTF-8"}, None, True),
            ({"LANG": "ru_UA.UTF-8"}, None, True),
            ({"LANG": "ru_RU.UTF-8"}, "en", False),
            ({"LANG": "en_GB.UTF-8"}, None, False),
            ({"LANG": "C.UTF-8"}, "ru", True),
            ({}, None, False),
            ({"LANG": "en_US.UTF-8", "LC_MESSAGES": "ru_RU.UTF-8"}, None, True),
            ({"LANG": "ru_RU.UTF-8", "LC_ALL": "C"}, None, False),  # LC_ALL first
            ({"LANG": "rue_UA.UTF-8"}, None, False),  # Rusyn is not Russian
        ]
        for locale, lang, russian in cases:
            with self.subTest(locale=locale, lang=lang):
                env = environment(**locale) if locale else environment(LANG="")
                chosen = ("--lang", lang) if lang else ()
                code, out, _ = run(*chosen, "convert", "d", "2", "1", lang=None, env=env)
                self.assertEqual(code, 0)
                self.assertEqual(out.startswith("виброперемещение: 2 м\n"), russian, out)
        # The default of a non-Russian locale is the program's output as it always was.
        self.assertEqual(run("convert", "d", "2", "1", lang=None)[1], lines("2", "12.566370616",
                                                                            "78.9568352293341"))
        self.assertEqual(run("--lang", "de", "convert", "d", "2", "1", lang=None)[:2], (2, ""))

    @unittest.skipUnless(RUSSIAN_SESSION, "a Russian Windows")
    def test_a_russian_windows_answers_in_russian(self):
        code, out, _ = run("convert", "d", "2", "1", lang=None)
        self.assertEqual((code, out), (0, shown("виброперемещение: 2 м\nвиброскорость: "
                                                "12.566370616 м/с\nвиброускорение: "
                                                f"78.9568352293341 м/с{SQUARED}\n")))

    def test_help_in_russian(self):
        code, out, _ = run("--help", lang="ru")
        self.assertEqual(code, 0)
        self.assertIn(shown("Пересчитывает амплитуду"), out)
        self.assertNotIn("Converts the amplitude", out)


def big_stream(parts):
    """Feeds the parts (bytes, or (bytes, count) repeated) to the program without holding them."""
    p = subprocess.Popen(command("convert", "--csv"), stdin=subprocess.PIPE, env=environment(),
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    got = {}

    def drain(name, stream):
        got[name] = stream.read()
    readers = [threading.Thread(target=drain, args=(n, s))
               for n, s in (("out", p.stdout), ("err", p.stderr))]
    for r in readers:
        r.start()
    for part in parts:
        data, count = part if isinstance(part, tuple) else (part, 1)
        for _ in range(count):
            p.stdin.write(data)
    p.stdin.close()
    code = p.wait(timeout=600)
    for r in readers:
        r.join()
    p.stdout.close()
    p.stderr.close()
    return code, got["out"].decode(ENCODING, "replace").replace("\r\n", "\n")


# Wine's pipes carry a few MB a second: there the big lines are 8 MB, still far beyond the cap.
BIG_MB = 8 if RUNNER else 100
GOOD = b"v,2,50"
GOOD_OUT = "v,2,50,0.00636619772284456,2,628.3185308"
TOO_LONG = ",,,,,,error: line too long (over 4096 bytes)"
UNKNOWN = None  # a line whose quantity cannot be read: a clear error

# Input lines as bytes: (input, expected output lines). Each input line gets exactly one line
# back, in order, whatever it holds; blank lines get none.
CSV_INPUT_CASES = [
    ("NUL in a field", [b"d,1\0,1\n", GOOD + b"\n", b"d,5,5\n"],
     ["d,1?,1,,,,error: amplitude is not a number", GOOD_OUT,
      "d,5,5,5,157.0796327,4934.80220183338"]),
    ("NUL alone", [b"\0\n", GOOD + b"\n"],
     ["?,,,,error: expected given,amplitude,frequency", GOOD_OUT]),
    ("CRLF and no final LF", [GOOD + b"\r\n", GOOD],  [GOOD_OUT, GOOD_OUT]),
    ("byte-order mark", [b"\xef\xbb\xbf" + GOOD + b"\n", b"\xef\xbb\xbf" + GOOD + b"\n"],
     [GOOD_OUT, UNKNOWN]),  # a mark after the start is data
    ("invalid UTF-8", [b"\xff\xfe,1,1\n", GOOD + b"\n"],
     [UNKNOWN, GOOD_OUT]),
    ("blank lines", [b"\n\r\n" + GOOD + b"\n\n"], [GOOD_OUT]),
    ("line of 5000 bytes", [b"v,2," + b"5" * 4996 + b"\n", GOOD + b"\n"], [TOO_LONG, GOOD_OUT]),
    ("line of exactly 4096 bytes", [b"v,2," + b"0" * 4090 + b"50\n"],
     ["v,2," + "0" * 4090 + "50,0.00636619772284456,2,628.3185308"]),
    ("100 MB line", [b"d,1,", (b"1" * (1 << 20), BIG_MB), b"\n", GOOD + b"\n"],
     [TOO_LONG, GOOD_OUT]),
    ("100 MB without LF", [GOOD + b"\n", (b"\0" * (1 << 20), BIG_MB)], [GOOD_OUT, TOO_LONG]),
]


class CsvInput(unittest.TestCase):
    def test_one_output_line_per_input_line(self):
        for name, parts, expected in CSV_INPUT_CASES[:1] if SMOKE else CSV_INPUT_CASES:
            with self.subTest(name):
                _, out = big_stream(parts)
                lines = out.split("\n")
                self.assertEqual(lines[-1], "")
                lines = lines[:-1]
                self.assertEqual(len(lines), len(expected), out[:300])
                for got, want in zip(lines, expected):
                    if want is UNKNOWN:
                        self.assertTrue(got.endswith(",,,,error: unknown quantity"), got)
                    else:
                        self.assertEqual(got, want)

    @unittest.skipIf(RUNNER, "the memory of the process is its runner's")
    def test_a_100_mb_line_costs_no_memory(self):
        before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        big_stream([b"d,1,", (b"7" * (1 << 20), 100), b"\n"])
        after = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        self.assertLess(max(before, after), 64 * 1024)  # kB

    @unittest.skipIf(SMOKE, "slow starts")
    def test_spreadsheet_csv(self):
        text = ("\ufeffvelocity;4,5;1500\r\nv;1;0\r\n").encode("utf-8")
        code, out, err = run("convert", "--csv", "--delimiter", "auto", "--decimal-comma",
                             "-u", "mm/s", "-f", "rms", "-F", "rpm", "-d", "um:pk-pk", "-a", "g",
                             stdin=text)
        self.assertEqual(code, 1, err)
        self.assertEqual(out, "velocity;4,5;1500;81,0284684435594;4,5;0,10193579471238\n"
                              "v;1;0;;1;0;error: a frequency of 0 leaves the displacement undefined\n")
        # Without the options a decimal comma is refused as the window's field refuses it.
        code, out, _ = run("convert", "--csv", stdin="v,4,5,1500\n")
        self.assertEqual(out, "v,4,5,1500,,,,error: expected given,amplitude,frequency\n")


@unittest.skipIf(SMOKE, "slow starts")
class Usage(unittest.TestCase):
    def test_help_in_both_languages(self):
        code, out, _ = run("--help")
        self.assertEqual(code, 0)
        self.assertIn("Usage:", out)
        self.assertIn("Использование:", out)

    def test_version(self):
        # The build says which arithmetic it carries its extended steps out with.
        soft = os.environ.get("VIBCONV_SOFT_REAL") == "1"
        arithmetic = "in software" if soft else "on the x87 unit"
        code, out, _ = run("--version")
        self.assertEqual((code, out),
                         (0, f"vibcalc 1.1.0\narithmetic: 80-bit extended, {arithmetic}\n"))

    def test_bad_usage(self):
        for args in [(), ("frobnicate",), ("convert", "d", "2"), ("convert", "--csv", "x")]:
            with self.subTest(args=args):
                self.assertEqual(run(*args)[0], 2)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])

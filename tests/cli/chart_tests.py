#!/usr/bin/env python3
"""Draws nomographs with vibcalc and checks their geometry, not their bytes: every grid line,
diagonal, limit and point must sit where the physics puts it on the chart's own axes, and no
text may meet another text, a limit line or a point, or leave the drawing. One chart is rendered
to PNG with rsvg-convert.

usage: chart_tests.py VIBCALC OUTPUT_DIR [RUNNER...]
"""
import math
import os
import struct
import shutil
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

VIBCALC, OUT = sys.argv[1], sys.argv[2]
RUNNER = sys.argv[3:]
NS = {"s": "http://www.w3.org/2000/svg"}
PI_W = 3.141592654  # the formulas' pi
G = 9.80665


def chart(*args, lang="en"):
    p = subprocess.run(RUNNER + [VIBCALC, "--lang", lang, "chart", *args], stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=600)
    if p.returncode != 0:
        raise AssertionError(p.stderr.decode("utf-8", "replace"))
    return p.stdout


def font_widths(path):
    """Advance widths of a TrueType font, as a function of a character, in units of its size."""
    d = open(path, "rb").read()
    tables = {}
    for i in range(struct.unpack(">H", d[4:6])[0]):
        tag, _, off, _ = struct.unpack(">4sIII", d[12 + 16 * i:28 + 16 * i])
        tables[tag] = off
    units = struct.unpack(">H", d[tables[b"head"] + 18:tables[b"head"] + 20])[0]
    metrics = struct.unpack(">H", d[tables[b"hhea"] + 34:tables[b"hhea"] + 36])[0]
    advances = [struct.unpack(">H", d[tables[b"hmtx"] + 4 * i:tables[b"hmtx"] + 4 * i + 2])[0]
                for i in range(metrics)]
    cmap = tables[b"cmap"]
    for i in range(struct.unpack(">H", d[cmap + 2:cmap + 4])[0]):
        platform, encoding, off = struct.unpack(">HHI", d[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
        if (platform, encoding) == (3, 1):
            sub = cmap + off  # format 4: segments of code points
    n = struct.unpack(">H", d[sub + 6:sub + 8])[0] // 2
    ends, starts, deltas, offsets = (struct.unpack(f">{n}{kind}", d[at:at + 2 * n])
                                     for at, kind in ((sub + 14, "H"), (sub + 16 + 2 * n, "H"),
                                                      (sub + 16 + 4 * n, "h"),
                                                      (sub + 16 + 6 * n, "H")))

    def glyph(c):
        for i in range(n):
            if starts[i] <= c <= ends[i]:
                if offsets[i] == 0:
                    return (c + deltas[i]) & 0xFFFF
                at = sub + 16 + 6 * n + 2 * i + offsets[i] + 2 * (c - starts[i])
                g = struct.unpack(">H", d[at:at + 2])[0]
                return (g + deltas[i]) & 0xFFFF if g else 0
        return 0
    return lambda ch: advances[min(glyph(ord(ch)), metrics - 1)] / units


FONTS = "/usr/share/fonts/truetype/dejavu/"
WIDTHS = ({cls: font_widths(FONTS + name) for cls, name in
           (("regular", "DejaVuSans.ttf"), ("bold", "DejaVuSans-Bold.ttf"))}
          if os.path.exists(FONTS + "DejaVuSans-Bold.ttf") else None)
BOLD = ("title", "limit-label", "point-label")


def text_boxes(root):
    """(text, (left, top, right, bottom)) of every text as drawn."""
    boxes = []
    for t in root.findall(".//s:text", NS):
        x, y = float(t.get("x")), float(t.get("y"))
        size, width = float(t.get("font-size")), float(t.get("textLength"))
        left = x - {"start": 0, "middle": width / 2, "end": width}[t.get("text-anchor", "start")]
        # The font's line box holds every glyph: 0.93 of the size above the baseline, 0.24 below.
        box = (left, y - 0.93 * size, left + width, y + 0.24 * size)
        if t.get("transform"):  # rotate(-90 x y): a quarter turn to the left about (x, y)
            l, top, r, bottom = box
            box = (x + top - y, y - (r - x), x + bottom - y, y - (l - x))
        boxes.append((t, box))
    return boxes


def meet(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class Axes:
    """The chart's log axes, read from its own labelled decade grid lines."""

    def __init__(self, root, test):
        def grid(cls, coord):
            lines = root.findall(f".//s:line[@class='{cls}']", NS)
            return sorted((math.log10(float(l.get("data-value"))), float(l.get(coord)))
                          for l in lines)
        self.fx = grid("grid-frequency", "x1")
        self.vy = grid("grid-velocity", "y1")
        test.assertGreaterEqual(len(self.fx), 2)
        test.assertGreaterEqual(len(self.vy), 2)
        steps = [b[1] - a[1] for a, b in zip(self.fx, self.fx[1:])]
        steps += [a[1] - b[1] for a, b in zip(self.vy, self.vy[1:])]
        # Whole decades, each as long as every other, along both axes.
        for (a, _), (b, _) in zip(self.fx, self.fx[1:]):
            test.assertAlmostEqual(b - a, 1.0)
        for (a, _), (b, _) in zip(self.vy, self.vy[1:]):
            test.assertAlmostEqual(b - a, 1.0)
        self.decade = steps[0]
        for s in steps:
            test.assertAlmostEqual(s, self.decade, places=6)
        labels = {t.text for t in root.findall(".//s:text", NS)}
        for value in [l.get("data-value") for l in root.findall(".//s:line", NS)
                      if l.get("class") in ("grid-frequency", "grid-velocity")]:
            test.assertIn(value, labels)

    def x(self, f):
        lg0, x0 = self.fx[0]
        return x0 + (math.log10(f) - lg0) * self.decade

    def y(self, v):
        lg0, y0 = self.vy[0]
        return y0 - (math.log10(v) - lg0) * self.decade

    def f(self, x):
        lg0, x0 = self.fx[0]
        return 10 ** (lg0 + (x - x0) / self.decade)

    def v(self, y):
        lg0, y0 = self.vy[0]
        return 10 ** (lg0 + (y0 - y) / self.decade)


class Nomograph(unittest.TestCase):
    def check_layout(self, svg):
        """No text meets another, a limit line or a point, and every one lies in the drawing."""
        root = ET.fromstring(svg)
        drawing = (0, 0, float(root.get("width")), float(root.get("height")))
        boxes = text_boxes(root)
        self.assertGreater(len(boxes), 10)
        obstacles = [(f"limit {l.get('data-value')}",
                      (float(l.get("x1")), float(l.get("y1")) - 1, float(l.get("x2")),
                       float(l.get("y1")) + 1))
                     for l in root.findall(".//s:line[@class='limit']", NS)]
        obstacles += [(f"point {c.get('data-frequency')}",
                       (float(c.get("cx")) - 6, float(c.get("cy")) - 6,
                        float(c.get("cx")) + 6, float(c.get("cy")) + 6))
                      for c in root.findall(".//s:circle", NS)]
        for i, (t, box) in enumerate(boxes):
            self.assertTrue(drawing[0] <= box[0] and box[2] <= drawing[2] and
                            drawing[1] <= box[1] and box[3] <= drawing[3], (t.text, box, drawing))
            for u, other in boxes[i + 1:]:
                self.assertFalse(meet(box, other), (t.text, u.text))
            for name, other in obstacles:
                self.assertFalse(meet(box, other), (t.text, name))
            if WIDTHS:  # the length the text is drawn to is the font's own
                widths = WIDTHS["bold" if t.get("class") in BOLD else "regular"]
                size = float(t.get("font-size"))
                measured = sum(widths(ch) for ch in t.text) * size
                # Widths in thousandths of the size, the length to two decimals.
                self.assertAlmostEqual(float(t.get("textLength")), measured,
                                       delta=0.0005 * size * len(t.text) + 0.005, msg=t.text)
        return root

    def check_diagonals(self, root, axes, to_velocity, slope):
        """Every diagonal of the class lies on v = to_velocity(value, f) from end to end."""
        for cls, sign in (("displacement", slope[0]), ("acceleration", slope[1])):
            lines = root.findall(f".//s:line[@class='{cls}']", NS)
            self.assertGreater(len(lines), 3, cls)
            for l in lines:
                value = float(l.get("data-value"))
                x1, y1, x2, y2 = (float(l.get(k)) for k in ("x1", "y1", "x2", "y2"))
                self.assertAlmostEqual((y1 - y2) / (x2 - x1), sign, places=3)
                for x, y in ((x1, y1), (x2, y2)):
                    want = to_velocity(cls, value, axes.f(x))
                    self.assertAlmostEqual(math.log10(axes.v(y)), math.log10(want), places=3)

    def test_si_chart_geometry(self):
        svg = chart("--point", "d,0.0001,50,pump", "--point", "a,9.80665,100",
                    "--limit", "0.0045:zone B/C", "--from", "1", "--to", "10000")
        root = self.check_layout(svg)
        axes = Axes(root, self)

        def to_velocity(cls, value, f):
            return 2 * PI_W * f * value if cls == "displacement" else value / (2 * PI_W * f)
        # Displacement rises a decade per decade, acceleration falls a decade per decade.
        self.check_diagonals(root, axes, to_velocity, (1.0, -1.0))

        points = root.findall(".//s:circle[@class='point']", NS)
        self.assertEqual(len(points), 2)
        for circle, (f, v) in zip(points, [(50, 2 * PI_W * 50 * 1e-4),
                                           (100, 9.80665 / (2 * PI_W * 100))]):
            self.assertAlmostEqual(float(circle.get("cx")), axes.x(f), delta=0.01)
            self.assertAlmostEqual(float(circle.get("cy")), axes.y(v), delta=0.01)
        texts = [t.text for t in root.findall(".//s:text", NS)]
        self.assertIn("pump", texts)
        self.assertIn("a,9.80665,100", texts)  # a point without a label is named by itself
        limit = root.find(".//s:line[@class='limit']", NS)
        self.assertAlmostEqual(float(limit.get("y1")), axes.y(0.0045), delta=0.01)
        self.assertEqual(limit.get("y1"), limit.get("y2"))
        self.assertIn("zone B/C", texts)
        self.assertIn("velocity, m/s peak", texts)
        self.assertIn("frequency, Hz", texts)

    def test_chosen_units_chart(self):
        points = os.path.join(OUT, "chart_points.csv")
        with open(points, "wb") as f:
            # A label in Windows-1251, as a Russian spreadsheet writes it, comes out as UTF-8.
            f.write("velocity;4,5;1500;fan\r\n\r\nmm/s;11;2900;насос\n".encode("cp1251"))
        svg = chart("-F", "rpm", "-d", "um:pk-pk", "-v", "mm/s:rms", "-a", "g",
                    "-u", "mm/s", "-f", "rms", "--points", points, "--decimal-comma",
                    "--delimiter", "auto", "--limit", "2,8:A/B", "--limit", "7,1:B/C")
        root = self.check_layout(svg)
        axes = Axes(root, self)
        hz = lambda rpm: rpm / 60

        def to_velocity(cls, value, f):
            if cls == "displacement":  # µm peak-to-peak to mm/s RMS
                return 2 * PI_W * hz(f) * value / 2 * 1e-6 / math.sqrt(2) * 1e3
            return value * G / (2 * PI_W * hz(f)) / math.sqrt(2) * 1e3  # g peak to mm/s RMS
        self.check_diagonals(root, axes, to_velocity, (1.0, -1.0))
        circles = root.findall(".//s:circle[@class='point']", NS)
        self.assertEqual([(c.get("data-frequency"), c.get("data-velocity")) for c in circles],
                         [("1500", "4.5"), ("2900", "11")])
        for c, (f, v) in zip(circles, [(1500, 4.5), (2900, 11)]):
            self.assertAlmostEqual(float(c.get("cx")), axes.x(f), delta=0.01)
            self.assertAlmostEqual(float(c.get("cy")), axes.y(v), delta=0.01)
        texts = [t.text for t in root.findall(".//s:text", NS)]
        for label in ("fan", "насос", "A/B", "B/C", "velocity, mm/s RMS", "frequency, rpm"):
            self.assertIn(label, texts)
        self.assertTrue(any(t and t.endswith("\u00b5m") for t in texts))
        self.assertTrue(any(t and t.endswith(" g") for t in texts))
        with open(os.path.join(OUT, "chart.svg"), "wb") as f:
            f.write(svg)

    def test_labels_keep_apart(self):
        readme = ("-F", "rpm", "-d", "um:pk-pk", "-v", "mm/s:rms", "-a", "g", "-u", "mm/s", "-f",
                  "rms", "--point", "mm/s,4.5,1500,fan", "--limit", "2.8:A/B", "--limit",
                  "7.1:B/C", "--from", "60", "--to", "600000", "--velocity-from", "0.01",
                  "--velocity-to", "1000")
        crowded = ("--limit", "0.0028:A/B", "--limit", "0.003:A/B'", "--limit", "0.0032",
                   "--limit", "0.0071:B/C zone, long label", "--limit", "0.0072:C/D",
                   "--point", "v,0.003,100,first pump on the east side",
                   "--point", "v,0.0031,110,second", "--point", "v,0.0029,95,third",
                   "--point", "d,0.00001,1,corner", "--point", "v,1,10000,top right")
        cases = [
            ("the README's chart", readme, "en"),
            ("the README's chart in Russian", readme, "ru"),
            ("limits and points crowded", crowded, "en"),
            ("one decade each way", ("--from", "10", "--to", "100", "--velocity-from", "0.01",
                                     "--velocity-to", "0.1", "-F", "rpm", "-v", "mm/s:rms"), "ru"),
            ("thirty decades", ("--from", "1e-10", "--to", "1e20", "--velocity-from", "1e-15",
                                "--velocity-to", "1e15"), "en"),
        ]
        for name, args, lang in cases:
            with self.subTest(name):
                self.check_layout(chart(*args, lang=lang))

    def test_points_in_their_own_units(self):
        # -u is the unit of the points that name a quantity; the others bring their own.
        svg = chart("-u", "mm/s", "-f", "rms", "-v", "mm/s:rms", "-F", "rpm",
                    "--point", "g,0.5,3000,pump", "--point", "v,4.5,1500",
                    "--point", "um,100,1500,shaft")
        circles = ET.fromstring(svg).findall(".//s:circle[@class='point']", NS)
        velocities = [float(c.get("data-velocity")) for c in circles]
        for got, want in zip(velocities, [0.5 * G / (2 * PI_W * 50) * 1e3, 4.5,
                                          100e-6 * 2 * PI_W * 25 * 1e3]):
            self.assertAlmostEqual(got, want, delta=want * 1e-12)
        self.assertEqual(len(velocities), 3)

    def test_russian_texts(self):
        root = ET.fromstring(chart("-F", "rpm", "-d", "um:pk-pk", "-v", "mm/s:rms", "-a", "g",
                                   lang="ru"))
        texts = [t.text for t in root.findall(".//s:text", NS)]
        for text in ("Номограмма вибрации", "частота, об/мин", "виброскорость, мм/с СКЗ",
                     "виброскорость мм/с СКЗ, виброперемещение мкм размах, виброускорение g "
                     "пик, частота об/мин"):
            self.assertIn(text, texts)
        self.assertTrue(any(t.endswith(" мкм") for t in texts))

    @unittest.skipIf(RUNNER or shutil.which("rsvg-convert") is None, "needs rsvg-convert")
    def test_renders_to_png(self):
        svg_path = os.path.join(OUT, "nomograph.svg")
        png_path = os.path.join(OUT, "nomograph.png")
        with open(svg_path, "wb") as f:
            f.write(chart("-F", "rpm", "-d", "um:pk-pk", "-v", "mm/s:rms", "-a", "g",
                          "--point", "mm/s,4.5,1500,fan", "--limit", "2.8:A/B",
                          "--limit", "7.1:B/C", "--from", "60", "--to", "600000",
                          "--velocity-from", "0.01", "--velocity-to", "1000", "-u", "mm/s",
                          "-f", "rms"))
        subprocess.run(["rsvg-convert", "-b", "white", "-o", png_path, svg_path], check=True,
                       timeout=120)
        with open(png_path, "rb") as f:
            head = f.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        width, height = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
        self.assertGreater(width, 600)
        self.assertGreater(height, 500)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])

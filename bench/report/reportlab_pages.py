"""Draws pages with ReportLab from a display-list dump of our page images (written by the
report and product-list benchmarks), so both draw exactly the same texts, lines and boxes.

Dump lines: "P w h" starts a page (thousandths of an inch); "T x y height bold italic text"
(baseline, UTF-8 text); "L x1 y1 x2 y2 width"; "B x y w h pen".
Usage: python3 reportlab_pages.py DUMP OUT.pdf   (Debian's /usr/bin/python3, python3-reportlab)
The dump is streamed: one page is read and parsed, then drawn, so memory holds one page's items.
Prints the drawing time (ReportLab's calls and its writing of the file) apart from the reading and
parsing of the dump and from Python's start-up, and the process's peak memory; the last line is
"reportlab-draw-seconds S parse-seconds P pages N peak-kb K" for the benchmarks to read.
"""
import resource
import sys
import time

from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

# The faces our renderer draws Arial with.
LIB = "/usr/share/fonts/truetype/liberation/"
FACES = {}
for bold in (False, True):
    for italic in (False, True):
        style = {(False, False): "Regular", (True, False): "Bold",
                 (False, True): "Italic", (True, True): "BoldItalic"}[(bold, italic)]
        FACES[(bold, italic)] = "LiberationSans-" + style
        pdfmetrics.registerFont(TTFont(FACES[(bold, italic)], LIB + FACES[(bold, italic)] + ".ttf"))


def pages_of(f, clock):
    """Yields (width, height, items) per page, parsed; clock[0] gathers the parsing time."""
    page = None
    t = time.perf_counter()
    for line in f:
        parts = line.rstrip("\n").split(" ", 6)
        if parts[0] == "P":
            if page is not None:
                clock[0] += time.perf_counter() - t
                yield page
                t = time.perf_counter()
            page = (int(parts[1]), int(parts[2]), [])
        elif parts[0] == "T":
            page[2].append(("T", *(int(v) for v in parts[1:6]), parts[6] if len(parts) > 6 else ""))
        else:
            page[2].append((parts[0], *(int(v) for v in parts[1:6])))
    clock[0] += time.perf_counter() - t
    if page is not None:
        yield page


def main(dump, out):
    parse = [0.0]
    count = 0
    start = time.perf_counter()
    c = canvas.Canvas(out)
    k = 72.0 / 1000.0
    with open(dump, encoding="utf-8") as f:
        for w, h, items in pages_of(f, parse):
            count += 1
            c.setPageSize((w * k, h * k))
            for it in items:
                if it[0] == "T":
                    x, y, size, bold, italic, text = it[1:]
                    c.setFont(FACES[(bold == 1, italic == 1)], size * k)
                    c.drawString(x * k, (h - y) * k, text)
                elif it[0] == "L":
                    x1, y1, x2, y2, lw = it[1:]
                    c.setLineWidth(lw * k)
                    c.line(x1 * k, (h - y1) * k, x2 * k, (h - y2) * k)
                elif it[0] == "B":
                    x, y, bw, bh, lw = it[1:]
                    c.setLineWidth(lw * k)
                    c.rect(x * k, (h - y - bh) * k, bw * k, bh * k)
            c.showPage()
    c.save()
    draw = time.perf_counter() - start - parse[0]
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print("reportlab: %d pages drawn in %.2f s = %.0f pages/s (parsing the dump %.2f s apart), "
          "peak %.1f MB" % (count, draw, count / draw if draw > 0 else 0, parse[0], peak / 1024.0))
    print("reportlab-draw-seconds %.3f parse-seconds %.3f pages %d peak-kb %d"
          % (draw, parse[0], count, peak))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])

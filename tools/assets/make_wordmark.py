#!/usr/bin/python3
"""Writes assets/icons/pexaro_wordmark_gold.svg: "Pexaro" in Poppins Bold, as outlines, filled
with the gold gradient. Needs Debian python3-fonttools and the Poppins files of the build tree
(build/*/bin/data/fonts/Poppins_700Bold.ttf).

    /usr/bin/python3 tools/assets/make_wordmark.py build/test/bin/data/fonts/Poppins_700Bold.ttf
"""
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1])
glyphs = font.getGlyphSet()
cmap = font.getBestCmap()
upm = font["head"].unitsPerEm
scale = 64 / upm  # 64 px em
ascent = font["hhea"].ascent * scale
x = 0.0
paths = []
for ch in "Pexaro":
    name = cmap[ord(ch)]
    pen = SVGPathPen(glyphs)
    glyphs[name].draw(TransformPen(pen, (scale, 0, 0, -scale, x, ascent)))
    paths.append(pen.getCommands())
    x += glyphs[name].width * scale - 1.2  # slightly tight tracking
width = round(x + 4)
height = round((font["hhea"].ascent - font["hhea"].descent) * scale)


def short(d):
    out = []
    for tok in d.replace("M", " M ").replace("L", " L ").replace("Q", " Q ").replace(
            "C", " C ").replace("Z", " Z ").split():
        try:
            out.append(f"{float(tok):.1f}".rstrip("0").rstrip("."))
        except ValueError:
            out.append(tok)
    return " ".join(out)


svg = f"""<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {width} {height}" width="{width}" height="{height}">
  <defs>
    <linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#F6E08A"/>
      <stop offset="0.45" stop-color="#ECC855"/>
      <stop offset="1" stop-color="#C99A2E"/>
    </linearGradient>
  </defs>
  <path fill="url(#gold)" d="{short(' '.join(paths))}"/>
</svg>
"""
open("assets/icons/pexaro_wordmark_gold.svg", "w").write(svg)
print(width, height, len(svg))

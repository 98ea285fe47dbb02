#!/usr/bin/env python3
"""Draws figures/grafico_barras_consumo.png pixel by pixel (zlib, no imaging library): the
monthly electricity use that ENEM question of gen_enem.py asks about, with its title, months,
scale and the value over each bar, so that the student reads the numbers from the chart.

Usage: gen_figures.py [--out DIR]"""
import struct, sys, zlib

MONTHS = ['jan', 'fev', 'mar', 'abr', 'mai']
VALUES = [150, 240, 200, 300, 110]  # kWh; the same list as CHART in gen_enem.py
TITLE = 'Consumo mensal de energia (kWh)'

# A 5 x 7 pixel font with the characters the chart uses.
FONT = {
    ' ': ['.....'] * 7,
    '0': ['.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.'],
    '1': ['..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    '2': ['.###.', '#...#', '....#', '...#.', '..#..', '.#...', '#####'],
    '3': ['####.', '....#', '....#', '.###.', '....#', '....#', '####.'],
    '4': ['...#.', '..##.', '.#.#.', '#..#.', '#####', '...#.', '...#.'],
    '5': ['#####', '#....', '####.', '....#', '....#', '#...#', '.###.'],
    '6': ['.###.', '#....', '#....', '####.', '#...#', '#...#', '.###.'],
    '7': ['#####', '....#', '...#.', '..#..', '.#...', '.#...', '.#...'],
    '8': ['.###.', '#...#', '#...#', '.###.', '#...#', '#...#', '.###.'],
    '9': ['.###.', '#...#', '#...#', '.####', '....#', '....#', '.###.'],
    '(': ['...#.', '..#..', '.#...', '.#...', '.#...', '..#..', '...#.'],
    ')': ['.#...', '..#..', '...#.', '...#.', '...#.', '..#..', '.#...'],
    'C': ['.###.', '#...#', '#....', '#....', '#....', '#...#', '.###.'],
    'W': ['#...#', '#...#', '#...#', '#.#.#', '#.#.#', '##.##', '#...#'],
    'a': ['.....', '.....', '.###.', '....#', '.####', '#...#', '.####'],
    'b': ['#....', '#....', '####.', '#...#', '#...#', '#...#', '####.'],
    'c': ['.....', '.....', '.###.', '#....', '#....', '#...#', '.###.'],
    'd': ['....#', '....#', '.####', '#...#', '#...#', '#...#', '.####'],
    'e': ['.....', '.....', '.###.', '#...#', '#####', '#....', '.###.'],
    'f': ['..##.', '.#..#', '.#...', '###..', '.#...', '.#...', '.#...'],
    'g': ['.....', '.####', '#...#', '#...#', '.####', '....#', '.###.'],
    'h': ['#....', '#....', '#.##.', '##..#', '#...#', '#...#', '#...#'],
    'i': ['..#..', '.....', '.##..', '..#..', '..#..', '..#..', '.###.'],
    'j': ['...#.', '.....', '..##.', '...#.', '...#.', '#..#.', '.##..'],
    'k': ['#....', '#....', '#..#.', '#.#..', '##...', '#.#..', '#..#.'],
    'l': ['.##..', '..#..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    'm': ['.....', '.....', '##.#.', '#.#.#', '#.#.#', '#...#', '#...#'],
    'n': ['.....', '.....', '#.##.', '##..#', '#...#', '#...#', '#...#'],
    'o': ['.....', '.....', '.###.', '#...#', '#...#', '#...#', '.###.'],
    'r': ['.....', '.....', '#.##.', '##..#', '#....', '#....', '#....'],
    's': ['.....', '.....', '.####', '#....', '.###.', '....#', '####.'],
    'u': ['.....', '.....', '#...#', '#...#', '#...#', '#..##', '.##.#'],
    'v': ['.....', '.....', '#...#', '#...#', '#...#', '.#.#.', '..#..'],
}
SCALE = 2  # each font pixel is 2 x 2
GLYPH_W, ADVANCE, GLYPH_H = 5 * SCALE, 6 * SCALE, 7 * SCALE

W, H = 480, 320
WHITE, INK, GRID, BAR = (255, 255, 255), (28, 28, 46), (216, 216, 220), (139, 69, 163)
pixels = [[WHITE] * W for _ in range(H)]

def rect(x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(H, y1)):
        row = pixels[y]
        for x in range(max(0, x0), min(W, x1)):
            row[x] = colour

def text_width(s): return len(s) * ADVANCE - SCALE

def text(s, x, y, colour=INK):
    """Draws s with its top left corner at (x, y)."""
    for ch in s:
        for r, line in enumerate(FONT[ch]):
            for c, bit in enumerate(line):
                if bit == '#':
                    rect(x + c * SCALE, y + r * SCALE, x + (c + 1) * SCALE, y + (r + 1) * SCALE, colour)
        x += ADVANCE

def centred(s, cx, y, colour=INK): text(s, cx - text_width(s) // 2, y, colour)

# Plot area: 0 to 350 kWh, 50 kWh between grid lines, 0.7 px per kWh.
LEFT, RIGHT, BASE, TOP = 70, 460, 280, 35
PER_KWH = (BASE - TOP) / 350
def y_of(v): return BASE - round(v * PER_KWH)

centred(TITLE, W // 2, 8)
for v in range(0, 351, 50):
    y = y_of(v)
    if v: rect(LEFT, y, RIGHT, y + 1, GRID)
    label = str(v)
    text(label, LEFT - 8 - text_width(label), y - GLYPH_H // 2)
slot = (RIGHT - LEFT) // len(VALUES)
for i, (month, v) in enumerate(zip(MONTHS, VALUES)):
    cx = LEFT + slot * i + slot // 2
    rect(cx - 24, y_of(v), cx + 24, BASE, BAR)
    centred(str(v), cx, y_of(v) - GLYPH_H - 4)
    centred(month, cx, BASE + 8)
rect(LEFT - 1, TOP - 6, LEFT + 1, BASE + 1, INK)  # vertical axis
rect(LEFT - 1, BASE, RIGHT, BASE + 2, INK)  # horizontal axis

def png(width, height, rows):
    raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in rows)
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))

out = sys.argv[sys.argv.index('--out') + 1] if '--out' in sys.argv else 'figures'
with open(f'{out}/grafico_barras_consumo.png', 'wb') as f:
    f.write(png(W, H, pixels))

#!/usr/bin/python3
"""Writes the two dotLottie files of assets/lottie: trophy.lottie (a gold cup that pops in with
sparkles, played once) and loader_cat.lottie (a sitting cat that blinks and swishes its tail
beside three bouncing dots, looped). The Lottie JSON is composed by hand below; each archive holds
manifest.json and animations/<name>.json (stdlib zipfile only).

    python3 tools/assets/make_lottie.py
"""
import json
import zipfile


def static(v):
    return {"a": 0, "k": v}


def anim(keys, ease=(0.33, 0.0, 0.67, 1.0)):
    """keys: [(frame, value)], eased between neighbours."""
    out = []
    for n, (t, v) in enumerate(keys):
        v = v if isinstance(v, list) else [v]
        k = {"t": t, "s": v}
        if n + 1 < len(keys):
            d = len(v)
            k["o"] = {"x": [ease[0]] * d, "y": [ease[1]] * d}
            k["i"] = {"x": [ease[2]] * d, "y": [ease[3]] * d}
        out.append(k)
    return {"a": 1, "k": out}


def rgb(hex_):
    return [int(hex_[i:i + 2], 16) / 255 for i in (1, 3, 5)] + [1]


def tr(p=(0, 0), a=(0, 0), s=None, r=None, o=None):
    return {"ty": "tr", "p": static(list(p)), "a": static(list(a)),
            "s": s or static([100, 100]), "r": r or static(0), "o": o or static(100),
            "sk": static(0), "sa": static(0)}


def fill(colour, opacity=100):
    return {"ty": "fl", "c": static(rgb(colour)), "o": static(opacity), "r": 1}


def stroke(colour, width, opacity=100):
    return {"ty": "st", "c": static(rgb(colour)), "o": static(opacity), "w": static(width),
            "lc": 2, "lj": 2, "ml": 4}


def vgrad(top, bottom, y0, y1, mid=None):
    stops = [0] + rgb(top)[:3] + ([0.5] + rgb(mid)[:3] if mid else []) + [1] + rgb(bottom)[:3]
    return {"ty": "gf", "o": static(100), "r": 1, "t": 1,
            "g": {"p": 3 if mid else 2, "k": static(stops)},
            "s": static([0, y0]), "e": static([0, y1])}


def path(vertices, ins=None, outs=None, closed=True):
    n = len(vertices)
    return {"ty": "sh", "ks": static({"v": vertices, "i": ins or [[0, 0]] * n,
                                       "o": outs or [[0, 0]] * n, "c": closed})}


def ellipse(cx, cy, w, h):
    return {"ty": "el", "p": static([cx, cy]), "s": static([w, h]), "d": 1}


def rect(cx, cy, w, h, r=0):
    return {"ty": "rc", "p": static([cx, cy]), "s": static([w, h]), "r": static(r), "d": 1}


def group(name, items, transform=None):
    return {"ty": "gr", "nm": name, "it": items + [transform or tr()]}


def layer(ind, name, shapes, ks, ip, op):
    base = {"o": static(100), "r": static(0), "p": static([100, 100, 0]),
            "a": static([0, 0, 0]), "s": static([100, 100, 100])}
    base.update(ks)
    return {"ddd": 0, "ind": ind, "ty": 4, "nm": name, "sr": 1, "ks": base, "ao": 0,
            "shapes": shapes, "ip": ip, "op": op, "st": 0, "bm": 0}


def star(cx, cy, r):
    """A four-pointed sparkle with concave sides, centred on (cx, cy)."""
    v = [[cx, cy - r], [cx + r, cy], [cx, cy + r], [cx - r, cy]]
    # Tangents along the axes pull each side in towards the centre.
    return path(v, [[-0.1 * r, r * 0.7], [-r * 0.7, -0.1 * r], [0.1 * r, -r * 0.7],
                    [r * 0.7, 0.1 * r]],
                [[0.1 * r, r * 0.7], [-r * 0.7, 0.1 * r], [-0.1 * r, -r * 0.7],
                 [r * 0.7, -0.1 * r]])


def trophy():
    op = 110
    gold = ("#FFE9A0", "#E0A82E", "#ECC855")
    cup = [
        # Handles: two thick rings behind the bowl.
        group("handles", [ellipse(-34, -22, 30, 34), ellipse(34, -22, 30, 34),
                          stroke("#D9A530", 8)]),
        # Bowl: a rounded cup shape, wider at the rim.
        group("bowl", [path([[-38, -48], [38, -48], [30, -4], [0, 14], [-30, -4]],
                            [[0, 0], [0, 0], [4, -16], [16, 0], [-4, 12]],
                            [[0, 0], [0, 0], [-4, 12], [-16, 0], [4, -16]]),
                       vgrad(gold[0], gold[1], -48, 14, gold[2])]),
        # Rim highlight and a soft shine on the bowl.
        group("rim", [rect(0, -48, 80, 8, 4), fill("#FFF1C2")]),
        group("shine", [path([[-24, -40], [-14, -40], [-18, -10], [-26, -18]]),
                        fill("#FFFFFF", 45)]),
        group("stem", [rect(0, 22, 14, 20, 3), vgrad("#E8B940", "#B8861F", 12, 32)]),
        group("base", [rect(0, 40, 52, 14, 4), vgrad("#8B45A3", "#5E2C72", 33, 47)]),
        group("plate", [rect(0, 40, 26, 5, 2), fill("#ECC855")]),
        group("star", [star(0, -24, 10), fill("#FFFFFF", 85)]),
    ]
    # Lottie draws the first shape on top: the cup's parts go from front to back.
    cup.reverse()
    pop = anim([(0, [0, 0, 100]), (16, [114, 114, 100]), (26, [96, 96, 100]),
                (34, [100, 100, 100])])
    wobble = anim([(0, -14), (16, 6), (28, -3), (38, 0)])
    layers = [layer(1, "cup", cup, {"s": pop, "r": wobble, "p": static([100, 108, 0])}, 0, op)]
    # Sparkles that flash around the cup one after another.
    for i, (x, y, size, start) in enumerate([(38, 50, 16, 18), (162, 60, 12, 26),
                                             (154, 140, 10, 34), (48, 134, 9, 40)]):
        s = anim([(start, [0, 0, 100]), (start + 10, [100, 100, 100]),
                  (start + 26, [0, 0, 100])])
        r = anim([(start, 0), (start + 26, 90)])
        layers.append(layer(2 + i, f"sparkle{i}", [group("s", [star(0, 0, size),
                                                                fill("#FFF4C9")])],
                            {"s": s, "r": r, "p": static([x, y, 0])}, 0, op))
    # A burst ring that widens and fades as the cup lands.
    ring = [group("ring", [ellipse(0, 0, 120, 120), stroke("#ECC855", 4)])]
    layers.append(layer(9, "ring", ring,
                        {"s": anim([(12, [40, 40, 100]), (40, [150, 150, 100])]),
                         "o": anim([(12, 0), (16, 70), (40, 0)]),
                         "p": static([100, 98, 0])}, 0, op))
    return {"v": "5.7.4", "fr": 60, "ip": 0, "op": op, "w": 200, "h": 200, "nm": "trophy",
            "ddd": 0, "assets": [], "layers": layers}


def loader_cat():
    op = 90
    ink = "#8B45A3"
    light = "#AB68C4"
    body = [
        group("tail", [path([[0, 0], [26, -8], [30, -40]], [[0, 0], [-12, 8], [4, 14]],
                            [[12, 2], [8, -10], [0, 0]], closed=False), stroke(light, 9)],
              tr(p=(34, 44), r=anim([(0, -12), (45, 14), (90, -12)],
                                    (0.45, 0, 0.55, 1)))),
        group("body", [path([[-30, 58], [30, 58], [24, 6], [0, -6], [-24, 6]],
                            [[0, 0], [0, 0], [4, -14], [14, 0], [-4, 10]],
                            [[0, 0], [0, 0], [-4, 10], [-14, 0], [4, -14]]),
                       fill(ink)]),
        group("head", [ellipse(0, -26, 64, 56), fill(ink)]),
        group("ears", [path([[-30, -36], [-24, -66], [-8, -50]]),
                       path([[30, -36], [24, -66], [8, -50]]), fill(ink)]),
        group("inner ears", [path([[-25, -44], [-22, -58], [-14, -50]]),
                             path([[25, -44], [22, -58], [14, -50]]), fill("#D9A5E8")]),
        group("eyes", [ellipse(-12, -28, 10, 12), ellipse(12, -28, 10, 12), fill("#ECC855")],
              tr(p=(0, -28), a=(0, -28),
                 s=anim([(0, [100, 100]), (60, [100, 100]), (64, [100, 10]),
                         (68, [100, 100]), (90, [100, 100])]))),
        group("nose", [path([[-4, -18], [4, -18], [0, -13]]), fill("#F2B8D0")]),
        group("paws", [ellipse(-12, 58, 18, 9), ellipse(12, 58, 18, 9), fill(light)]),
    ]
    body.reverse()
    layers = [layer(1, "cat", body, {"p": static([86, 100, 0])}, 0, op)]
    for i in range(3):
        start = i * 10
        y = anim([(start, [150 + i * 16, 150, 0]), (start + 14, [150 + i * 16, 136, 0]),
                  (start + 28, [150 + i * 16, 150, 0]), (90, [150 + i * 16, 150, 0])],
                 (0.45, 0, 0.55, 1))
        o = anim([(start, 45), (start + 14, 100), (start + 28, 45), (90, 45)])
        layers.append(layer(2 + i, f"dot{i}", [group("d", [ellipse(0, 0, 10, 10),
                                                           fill("#ECC855")])],
                            {"p": y, "o": o}, 0, op))
    return {"v": "5.7.4", "fr": 60, "ip": 0, "op": op, "w": 200, "h": 200, "nm": "loader_cat",
            "ddd": 0, "assets": [], "layers": layers}


def write(name, animation, loop):
    manifest = {"version": "1", "generator": "tools/assets/make_lottie.py",
                "animations": [{"id": name, "loop": loop, "speed": 1}]}
    with zipfile.ZipFile(f"assets/lottie/{name}.lottie", "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("manifest.json", json.dumps(manifest))
        z.writestr(f"animations/{name}.json",
                   json.dumps(animation, separators=(",", ":"), ensure_ascii=False))


write("trophy", trophy(), False)
write("loader_cat", loader_cat(), True)

#!/usr/bin/env python3
"""Generates the symbol, text-symbol, accent and colour tables of the LaTeX front end.

Run by hand when a source list changes; the outputs are committed:

  python3 zeph_latex/tools/gen_symbol_tables.py UNICODE_DATA UNICODE_MATH_TABLE COLOR_NAMES_JS

  UNICODE_DATA        UnicodeData.txt (Debian unicode-data: /usr/share/unicode/UnicodeData.txt)
  UNICODE_MATH_TABLE  unicode-math-table.tex of the LaTeX package unicode-math (Debian
                      texlive-latex-recommended: .../tex/latex/unicode-math/unicode-math-table.tex);
                      it gives the code points of the Unicode math names, which the lists name only
  COLOR_NAMES_JS      index.js of the npm package color-name (the CSS named colours)

Inputs beside this script, in data/: math_symbol_lists.txt, text_symbol_list.txt,
accent_lists.txt, latex_colors.txt. Every count is checked; a mismatch stops the script.

Writes zeph_latex/src/front/generated/{math_symbol_tables,text_symbol_table,accent_table,color_tables}.inc
"""

import os
import re
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
GEN = os.path.join(os.path.dirname(HERE), "src", "front", "generated")

ATOMS = ["ord", "op", "bin", "rel", "open", "close", "punct", "inner"]


def fail(msg):
    sys.exit("error: " + msg)


def check(what, got, want):
    if got != want:
        fail("%s: %d, expected %d" % (what, got, want))


def cxx_string(text):
    out = []
    for ch in text:
        c = ord(ch)
        if ch in '\\"':
            out.append("\\" + ch)
        elif 0x20 <= c < 0x7F:
            out.append(ch)
        elif c > 0xFFFF:
            out.append("\\U%08X" % c)
        else:
            out.append("\\u%04X" % c)
    return 'u"' + "".join(out) + '"'


def codes_to_text(codes):
    return "".join(chr(int(c, 16)) for c in codes.split("+"))


def read_sections(path):
    sections = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#") or not line.strip():
                continue
            m = re.match(r"^\[(.+)\]$", line)
            if m:
                current = m.group(1)
                sections[current] = []
            else:
                sections[current].append(line)
    return sections


def class_lines(lines):
    """'- ord (180): item, item.' lines -> [(atom, declared count, [items])]."""
    result = []
    for line in lines:
        m = re.match(r"^- (\w+) \((\d+)\): (.*)\.$", line)
        if not m:
            fail("bad class line: " + line[:60])
        result.append((m.group(1), int(m.group(2)), m.group(3).split(", ")))
    return result


def coded_rows(lines, table):
    rows = []
    for atom, count, items in class_lines(lines):
        check("table %s %s" % (table, atom), len(items), count)
        for item in items:
            m = re.match(r"^(\S+) ([0-9A-F]+(?:\+[0-9A-F]+)*)( \(variant\))?$", item)
            if not m:
                fail("bad row in table %s: %r" % (table, item))
            rows.append(("\\" + m.group(1), codes_to_text(m.group(2)), atom, bool(m.group(3))))
    return rows


def read_unicode_names(path):
    names = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            names[int(fields[0], 16)] = fields[1]
    return names


STYLES = {
    "BOLD": "mbf", "ITALIC": "mit", "BOLD ITALIC": "mbfit", "SCRIPT": "mscr", "BOLD SCRIPT": "mbfscr",
    "FRAKTUR": "mfrak", "DOUBLE-STRUCK": "Bbb", "BOLD FRAKTUR": "mbffrak", "SANS-SERIF": "msans",
    "SANS-SERIF BOLD": "mbfsans", "SANS-SERIF ITALIC": "mitsans", "SANS-SERIF BOLD ITALIC": "mbfitsans",
    "MONOSPACE": "mtt",
}
GREEK = ["Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta", "Iota", "Kappa", "Lambda",
         "Mu", "Nu", "Xi", "Omicron", "Pi", "Rho", "Sigma", "Tau", "Upsilon", "Phi", "Chi", "Psi", "Omega"]
DIGITS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
LETTER_EXCEPTIONS = {
    "EPSILON SYMBOL": "epsilon", "SMALL EPSILON": "varepsilon", "PHI SYMBOL": "phi", "SMALL PHI": "varphi",
    "SMALL FINAL SIGMA": "varsigma", "CAPITAL THETA SYMBOL": "varTheta", "THETA SYMBOL": "vartheta",
    "KAPPA SYMBOL": "varkappa", "RHO SYMBOL": "varrho", "PI SYMBOL": "varpi", "NABLA": "nabla",
    "PARTIAL DIFFERENTIAL": "partial", "CAPITAL DIGAMMA": "Digamma", "SMALL DIGAMMA": "digamma",
}


def letter_name(rest):
    if rest in LETTER_EXCEPTIONS:
        return LETTER_EXCEPTIONS[rest]
    m = re.match(r"^(CAPITAL|SMALL) (\w+)$", rest)
    if m:
        word = m.group(2)
        if len(word) == 1:
            return word if m.group(1) == "CAPITAL" else word.lower()
        greek = "Lambda" if word == "LAMDA" else word.capitalize()  # Unicode spells it LAMDA
        if greek in GREEK:
            return greek if m.group(1) == "CAPITAL" else greek.lower()
    m = re.match(r"^DIGIT (\w+)$", rest)
    if m and m.group(1).lower() in DIGITS:
        return m.group(1).lower()
    return None


def alphanumeric_rows(names):
    rows = []
    for cp in range(0x1D400, 0x1D800):
        if cp not in names or cp in (0x1D55C, 0x1D6A4, 0x1D6A5):
            continue
        name = names[cp]
        if not name.startswith("MATHEMATICAL "):
            fail("unexpected name %s" % name)
        rest = name[len("MATHEMATICAL "):]
        style = max((s for s in STYLES if rest.startswith(s + " ")), key=len, default=None)
        letter = letter_name(rest[len(style) + 1:]) if style else None
        if letter is None:
            fail("no key for U+%X %s" % (cp, name))
        rows.append((cp, "\\" + STYLES[style] + letter, chr(cp), "ord", False))
    return rows


# Names that newer unicode-math releases added, found here by their Unicode character name.
NEWER_UNICODE_MATH_NAMES = {"\\reversesolidus": "REVERSE SOLIDUS OPERATOR"}


def unicode_math_table(path):
    table = {}
    order = {}
    with open(path, encoding="utf-8") as f:
        for i, m in enumerate(re.finditer(r'\\UnicodeMathSymbol\{"([0-9A-F]+)\}\{\\(\S+?)\s*\}', f.read())):
            name = "\\" + m.group(2)
            if name not in table:
                table[name] = int(m.group(1), 16)
                order[name] = i
    return table, order


def build_math_symbols(names, um_path):
    sections = read_sections(os.path.join(DATA, "math_symbol_lists.txt"))
    table_a = coded_rows(sections["A"], "A")
    check("table A", len(table_a), 607)
    table_c = coded_rows(sections["C"], "C")
    check("table C", len(table_c), 292)

    um, um_order = unicode_math_table(um_path)
    by_name = {n: cp for cp, n in names.items()}
    for key, uname in NEWER_UNICODE_MATH_NAMES.items():
        if key not in um:
            um[key] = by_name[uname]
            um_order[key] = 0
    alnum = alphanumeric_rows(names)
    check("alphanumeric rows", len(alnum), 993)
    for cp, key, _text, _atom, _v in alnum:
        if um.get(key) != cp:
            fail("%s is U+%X here but %s in unicode-math" % (key, cp, um.get(key)))
    named = []
    for atom, count, items in class_lines(sections["B"]):
        check("table B %s" % atom, len(items), count)
        last = -1
        for item in items:
            key = "\\" + item
            if key not in um:
                fail("unicode-math has no %s" % key)
            cp = um[key]
            # The lists run in code-point order inside each class; \sime is the one alias that
            # the unicode-math table files after \nsime.
            if cp < last and key != "\\sime":
                fail("%s (U+%X) is out of code-point order" % (key, cp))
            last = max(last, cp)
            text = unicodedata.normalize("NFC", chr(cp))
            named.append((cp, key, text, atom, False))
    check("table B named rows", len(named), 990)
    # Table B in its source order: code points, ties and aliases as unicode-math files them.
    table_b = sorted(alnum + named, key=lambda r: (r[0], um_order[r[1]]))
    table_b = [(key, text, atom, variant) for _cp, key, text, atom, variant in table_b]
    check("table B", len(table_b), 1983)
    changed = [(k, t) for k, t, _a, _v in table_b if len(t) > 1 or ord(t[0]) != um[k]]
    print("table B texts changed by NFC:", ", ".join("%s U+%s" % (k, "+".join("%04X" % ord(c) for c in t))
                                                     for k, t in changed))

    # Merge as the front end does at run time, to check the stated figures.
    merged = {}
    for key, text, atom, variant in table_a:
        merged[key] = (text, atom, variant)
    a_keys = set(merged)
    from_b = [r for r in table_b if r[0] not in a_keys]
    from_c = [r for r in table_c if r[0] not in a_keys]
    b_keys = {r[0] for r in from_b}
    for key, text, atom, variant in from_b + from_c:
        merged[key] = (text, atom, variant)
    check("keys in table A and B or C", len(table_b) + len(table_c) - len(from_b) - len(from_c), 0)
    both = b_keys & {r[0] for r in from_c}
    check("keys in B and C", len(both), 6)
    check("keys from table B", len(b_keys - both), 1977)
    check("keys from table C", len(from_c), 292)
    check("math symbols", len(merged), 2876)
    check("two-code-point rows", sum(1 for t, _a, _v in merged.values() if len(t) > 1 and not (
        len(t) == 2 and 0xD800 <= ord(t[0]) < 0xDC00)), 25)
    texts = {}
    for text, atom, _v in merged.values():
        texts.setdefault(text, atom)
    check("distinct texts", len(texts), 2527)
    return table_a, table_b, table_c


def write_symbol_rows(f, name, rows):
    f.write("constexpr SymbolRow %s[] = {\n" % name)
    for key, text, atom, variant in rows:
        f.write("    {%s, %s, AtomType::%s, %s},\n" % (cxx_string(key), cxx_string(text), atom,
                                                      "true" if variant else "false"))
    f.write("};\n\n")


def build_text_symbols():
    with open(os.path.join(DATA, "text_symbol_list.txt"), encoding="utf-8") as f:
        line = [x for x in f.read().splitlines() if x and not x.startswith("#")][0]
    rows = []
    for item in line.rstrip(".").split(", "):
        m = re.match(r"^(\S+) ([0-9A-F]+|empty)$", item)
        if not m:
            fail("bad text symbol %r" % item)
        rows.append(("\\" + m.group(1), "" if m.group(2) == "empty" else chr(int(m.group(2), 16))))
    check("text symbols", len(rows), 180)
    check("distinct text symbols", len({k for k, _ in rows}), 180)
    return rows


ACCENT_NAMES = {"' (apostrophe)": "'", "the grave accent character": "`"}


def build_accents():
    with open(os.path.join(DATA, "accent_lists.txt"), encoding="utf-8") as f:
        lines = [x for x in f.read().splitlines() if x and not x.startswith("#")]
    info = {}
    second = []
    order = None
    for line in lines:
        m = re.match(r"^- [^(]*\((true|false), (true|false), (true|false), (true|false)\), (\d+): (.*)\.$", line)
        if m:
            flags = tuple(x == "true" for x in m.groups()[:4])
            items = m.group(6).split(", ")
            check("accent group", len(items), int(m.group(5)))
            for item in items:
                w = re.match(r'^(\S+) \(the marker word "(\w+)"\)$', item)
                if w:
                    info["\\" + w.group(1)] = (w.group(2),) + flags
                    continue
                c = re.match(r"^(.*) ([0-9A-F]+)$", item)
                if not c:
                    fail("bad accent %r" % item)
                name = ACCENT_NAMES.get(c.group(1), c.group(1))
                info["\\" + name] = (chr(int(c.group(2), 16)),) + flags
            continue
        if line.startswith("- From the second source table"):
            body = line.split("in this order: ", 1)[1].split(". The pair")[0]
            body = re.sub(r"(true|false), (true|false)\)", r"\1/\2)", body)
            pending = []
            for item in body.split(", "):
                c = re.match(r"^(\w+) ([0-9A-F]+)(?: \((?:these \w+ )?(true|false)/(true|false)\))?$", item)
                if not c:
                    fail("bad accent %r" % item)
                pending.append(("\\" + c.group(1), chr(int(c.group(2), 16))))
                if c.group(3):
                    for key, ch in pending:
                        second.append((key, ch, c.group(3) == "true", c.group(4) == "true"))
                    pending = []
            if pending:
                fail("accents without flags: %r" % pending)
            continue
        if line.startswith("The first source table holds"):
            body = line.split("in this order: ", 1)[1].split(". Three entries")[0]
            order = []
            for item in body.split(", "):
                item = item.replace("the single-character text accents ", "").replace("then ", "")
                order.append("\\" + ACCENT_NAMES.get(item, item))
    check("first accent table", len(order), 80)
    check("second accent table", len(second), 20)
    if set(order) != set(info) or len(info) != 80:
        fail("accent order and groups differ: %r" % (set(order) ^ set(info)))
    rows = [(k,) + info[k] for k in order]
    for key, ch, stretchy, under in second:
        if key in info:
            fail("second accent table repeats %s" % key)
        rows.append((key, ch, stretchy, under, False, True))
    check("accents", len(rows), 100)
    return rows


def build_colors(js_path):
    with open(os.path.join(DATA, "latex_colors.txt"), encoding="utf-8") as f:
        line = [x for x in f.read().splitlines() if x and not x.startswith("#")][0]
    body = line.split("in this order: ", 1)[1].rstrip(".")
    latex = []
    for item in body.split(", "):
        m = re.match(r"^(\w+) ([0-9A-F]{6})$", item)
        if not m:
            fail("bad colour %r" % item)
        latex.append((m.group(1), int(m.group(2), 16)))
    check("LaTeX colours", len(latex), 68)
    with open(js_path, encoding="utf-8") as f:
        web = [(m.group(1), (int(m.group(2)) << 16) | (int(m.group(3)) << 8) | int(m.group(4)))
               for m in re.finditer(r"^\s*(\w+): \[(\d+), (\d+), (\d+)\]", f.read(), re.M)]
    check("web colours", len(web), 148)
    web_map = dict(web)
    for name, rgb in (("aliceblue", 0xF0F8FF), ("yellowgreen", 0x9ACD32), ("rebeccapurple", 0x663399),
                      ("green", 0x008000), ("purple", 0x800080), ("navy", 0x000080)):
        if web_map.get(name) != rgb:
            fail("web colour %s" % name)
    check("grey spellings", sum(1 for n, _ in web if "grey" in n), 7)
    return latex, web


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    names = read_unicode_names(sys.argv[1])
    table_a, table_b, table_c = build_math_symbols(names, sys.argv[2])
    text_symbols = build_text_symbols()
    accents = build_accents()
    latex, web = build_colors(sys.argv[3])

    header = "// Generated by zeph_latex/tools/gen_symbol_tables.py. Do not edit.\n\n"
    os.makedirs(GEN, exist_ok=True)
    with open(os.path.join(GEN, "math_symbol_tables.inc"), "w", encoding="utf-8") as f:
        f.write(header)
        f.write("// Classic names (%d rows).\n" % len(table_a))
        write_symbol_rows(f, "kTableA", table_a)
        f.write("// Unicode math names, in code-point order (%d rows).\n" % len(table_b))
        write_symbol_rows(f, "kTableB", table_b)
        f.write("// Names of further symbol packages (%d rows).\n" % len(table_c))
        write_symbol_rows(f, "kTableC", table_c)
    with open(os.path.join(GEN, "text_symbol_table.inc"), "w", encoding="utf-8") as f:
        f.write(header)
        f.write("constexpr TextSymbolRow kTextSymbols[] = {\n")
        for key, text in text_symbols:
            f.write("    {%s, %s},\n" % (cxx_string(key), cxx_string(text)))
        f.write("};\n")
    with open(os.path.join(GEN, "accent_table.inc"), "w", encoding="utf-8") as f:
        f.write(header)
        f.write("// name, accent, stretchy, under, text, math\n")
        f.write("constexpr AccentRow kAccents[] = {\n")
        b = lambda v: "true" if v else "false"
        for key, ch, stretchy, under, text, math in accents:
            f.write("    {%s, %s, %s, %s, %s, %s},\n" % (cxx_string(key), cxx_string(ch), b(stretchy), b(under),
                                                        b(text), b(math)))
        f.write("};\n")
    with open(os.path.join(GEN, "color_tables.inc"), "w", encoding="utf-8") as f:
        f.write(header)
        f.write("// LaTeX named colours (case-sensitive), RGB.\n")
        f.write("constexpr NamedColor kLatexColors[] = {\n")
        for name, rgb in latex:
            f.write("    {%s, 0x%06X},\n" % (cxx_string(name), rgb))
        f.write("};\n\n// CSS named colours (lower case), RGB.\n")
        f.write("constexpr NamedColor kWebColors[] = {\n")
        for name, rgb in web:
            f.write("    {%s, 0x%06X},\n" % (cxx_string(name), rgb))
        f.write("};\n")
    print("written to", GEN)


if __name__ == "__main__":
    main()

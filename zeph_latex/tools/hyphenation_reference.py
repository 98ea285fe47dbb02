#!/usr/bin/env python3
"""Writes TeX's own hyphenation of 500 English words, for the layout's hyphenation test.

  apt-get install --no-install-recommends texlive-luatex texlive-lang-english   # test-only
  python3 zeph_latex/tools/hyphenation_reference.py tests/zeph_latex_layout/data/hyphenation_reference.tsv

The words are the 500 longest distinct lower-case words (5 letters or more, a-z only) of
the GPL-3 text that every Debian system carries (/usr/share/common-licenses/GPL-3), ties in
alphabetical order. LuaLaTeX hyphenates each with \\showhyphens in a language made from
hyph-en-us.pat.txt and hyph-en-us.hyp.txt (left minimum 2, right minimum 3); each line of the output is the word,
a tab and the hyphen positions (letters before each hyphen), comma-separated.
"""

import os
import re
import subprocess
import sys
import tempfile

SOURCE = "/usr/share/common-licenses/GPL-3"


def words():
    with open(SOURCE, encoding="utf-8") as f:
        found = set(re.findall(r"[A-Za-z]+", f.read()))
    lower = sorted({w.lower() for w in found if len(w) >= 5})
    lower.sort(key=lambda w: (-len(w), w))
    return sorted(lower[:500])


def main():
    out = sys.argv[1]
    ws = words()
    if len(ws) != 500:
        sys.exit(f"only {len(ws)} words")
    body = "\n".join(f"\\showhyphens{{{w}}}" for w in ws)
    # A fresh LuaTeX language loaded with the hyph-utf8 files themselves, so no format's
    # language table can substitute other patterns.
    doc = (
        "\\documentclass{article}\n\\usepackage{fontspec}\n\\newcount\\enus\n"
        "\\directlua{local l = lang.new()\n"
        " l:patterns(io.open(kpse.find_file('hyph-en-us.pat.txt')):read('*a'))\n"
        " l:hyphenation(io.open(kpse.find_file('hyph-en-us.hyp.txt')):read('*a'))\n"
        " tex.setcount('global', 'enus', l:id())}\n"
        "\\begin{document}\n\\language=\\enus\n"
        "\\lefthyphenmin=2 \\righthyphenmin=3\n" + body + "\n\\end{document}\n"
    )
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "h.tex"), "w") as f:
            f.write(doc)
        subprocess.run(["lualatex", "-interaction=nonstopmode", "h.tex"], cwd=tmp,
                       stdout=subprocess.DEVNULL, check=False)
        with open(os.path.join(tmp, "h.log"), encoding="utf-8", errors="replace") as f:
            log = f.read()
        version = subprocess.run(["luatex", "--version"], capture_output=True,
                                 text=True).stdout.splitlines()[0]
    shown = re.findall(r"^\[\] \\TU/[^ ]+ ([a-z-]+)$", log, re.M)
    if len(shown) != len(ws):
        sys.exit(f"{len(shown)} hyphenated words in the log for {len(ws)}")
    lines = [f"# TeX's hyphenation of 500 words ({version}, hyph-en-us)"]
    for w, h in zip(ws, shown):
        if h.replace("-", "") != w:
            sys.exit(f"log order broken at {w}: {h}")
        pos, n = [], 0
        for c in h:
            if c == "-":
                pos.append(str(n))
            else:
                n += 1
        lines.append(w + "\t" + ",".join(pos))
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()

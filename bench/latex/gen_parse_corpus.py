#!/usr/bin/env python3
"""Writes the parser benchmark corpus: school and olympiad mathematics, physics and chemistry
formulas, one per line, from templates filled with seeded random values. Deterministic.

    python3 bench/latex/gen_parse_corpus.py > bench/latex/data/parse_corpus.txt
    python3 bench/latex/gen_parse_corpus.py --packages > package_corpus.txt

The package part (chemistry with \ce and \pu, derivatives and brackets of the physics and
derivative packages) ends the corpus and is also written alone with --packages; it draws from
its own generator so the lines before it stay the same. The environment part (matrices up to
20x20, aligns of up to 50 lines, cases, tables with rules, CD and tikz-cd diagrams, proof trees,
lists) follows it and is also written alone with --environments.
"""
import random
import sys

rng = random.Random(20261215)
V = list("abcdxyzmnpqrstuvk")
G = [r"\alpha", r"\beta", r"\gamma", r"\theta", r"\lambda", r"\mu", r"\omega", r"\varphi", r"\rho", r"\sigma", r"\Delta", r"\pi"]
FN = [r"\sin", r"\cos", r"\tan", r"\log", r"\ln", r"\exp"]
REL = ["=", r"\le", r"\ge", "<", ">", r"\neq", r"\approx", r"\equiv"]
OP = ["+", "-", r"\cdot", r"\times", "/"]
UNITS = [r"\mathrm{m/s}", r"\mathrm{m/s^2}", r"\,\mathrm{N}", r"\,\mathrm{J}", r"\,\mathrm{kg}", r"\,\mathrm{mol/L}", r"\,\Omega", r"\,\mathrm{K}", r"\,\mathrm{Pa}"]
EL = ["H", "O", "C", "N", "Na", "Cl", "Ca", "Fe", "S", "K", "Mg", "Al", "Cu", "Zn"]


def n():
    return str(rng.choice([rng.randint(0, 9), rng.randint(10, 999), round(rng.uniform(0, 100), 2)])).replace(".", "{,}") if rng.random() < 0.2 else str(rng.randint(0, 99))


def v():
    return rng.choice(V + G)


def term(depth=0):
    r = rng.random()
    if depth > 2 or r < 0.35:
        t = v() if rng.random() < 0.6 else n()
        if rng.random() < 0.3:
            t += "^{%s}" % (n() if rng.random() < 0.5 else v())
        if rng.random() < 0.2:
            t += "_{%s}" % rng.choice(["0", "1", "2", "n", "i", "k", r"\text{max}"])
        return t
    if r < 0.5:
        return r"\frac{%s}{%s}" % (expr(depth + 1), expr(depth + 1))
    if r < 0.6:
        return r"\sqrt{%s}" % expr(depth + 1) if rng.random() < 0.7 else r"\sqrt[%s]{%s}" % (n(), expr(depth + 1))
    if r < 0.7:
        return r"%s %s" % (rng.choice(FN), term(depth + 1))
    if r < 0.8:
        return r"\left( %s \right)" % expr(depth + 1) + (("^{%s}" % n()) if rng.random() < 0.4 else "")
    if r < 0.85:
        return r"\binom{%s}{%s}" % (v(), v())
    if r < 0.9:
        return r"|%s|" % expr(depth + 1)
    return r"%s_{%s}^{%s} %s" % (rng.choice([r"\sum", r"\prod", r"\int", r"\lim"]), "i=1" if rng.random() < 0.5 else "0", v(), term(depth + 1))


def expr(depth=0):
    k = rng.randint(1, 4 if depth < 2 else 2)
    out = term(depth)
    for _ in range(k - 1):
        out += " %s %s" % (rng.choice(OP), term(depth))
    return out


def chem():
    def mol():
        s = ""
        for _ in range(rng.randint(1, 3)):
            s += rng.choice(EL) + (str(rng.randint(2, 4)) if rng.random() < 0.5 else "")
        return s
    lhs = " + ".join(("%d" % rng.randint(2, 4) if rng.random() < 0.3 else "") + r"\mathrm{%s}" % mol() for _ in range(rng.randint(1, 3)))
    rhs = " + ".join(r"\mathrm{%s}" % mol() for _ in range(rng.randint(1, 2)))
    arrow = rng.choice([r"\rightarrow", r"\rightleftharpoons", r"\xrightarrow{\Delta}", r"\longrightarrow"])
    extra = rng.choice(["", r"\quad \Delta H = -%s\,\mathrm{kJ/mol}" % n(), r"\quad K_c = \frac{[\mathrm{%s}]}{[\mathrm{%s}]^2}" % (mol(), mol())])
    return "%s %s %s%s" % (lhs, arrow, rhs, extra)


def physics():
    forms = [
        r"v = v_0 + a t, \quad v_0 = %s%s" % (n(), rng.choice(UNITS)),
        r"F = G\,\frac{m_1 m_2}{r^2} = %s%s" % (n(), rng.choice(UNITS)),
        r"E_c = \tfrac{1}{2} m v^2 = \frac{1}{2} \cdot %s \cdot %s^2" % (n(), n()),
        r"\vec{F}_{\text{res}} = m \vec{a} \Rightarrow a = \dfrac{%s}{%s}%s" % (n(), n(), rng.choice(UNITS)),
        r"P V = n R T \implies T = \frac{%s \cdot %s}{%s \cdot 0{,}082}" % (n(), n(), n()),
        r"n_1 \sin\theta_1 = n_2 \sin\theta_2, \quad \theta_1 = %s^\circ" % n(),
        r"\tau = F \cdot d \cdot \cos\theta = %s\,\mathrm{N\cdot m}" % n(),
        r"U = R \cdot i \quad\text{e}\quad P = \frac{U^2}{R} = %s\,\mathrm{W}" % n(),
        r"\Delta S = \int_{T_1}^{T_2} \frac{m c\, dT}{T} = m c \ln\frac{T_2}{T_1}",
        r"\oint \vec{E} \cdot d\vec{A} = \frac{Q_{\text{int}}}{\varepsilon_0}",
        r"\lambda = \frac{h}{p} = \frac{%s \times 10^{-34}}{%s}" % (n(), n()),
        r"\eta = 1 - \frac{T_f}{T_q} = 1 - \frac{%s}{%s}" % (n(), n()),
    ]
    return rng.choice(forms)


def maths():
    forms = [
        lambda: r"x = \frac{-b \pm \sqrt{b^2 - 4ac}}{2a}",
        lambda: r"%s %s %s" % (expr(), rng.choice(REL), expr()),
        lambda: r"f(x) = %s" % expr(),
        lambda: r"\lim_{x \to %s} \frac{%s}{%s} = %s" % (rng.choice(["0", r"\infty", n()]), expr(1), expr(1), n()),
        lambda: r"\int_{%s}^{%s} %s \, dx" % (n(), n(), expr(1)),
        lambda: r"\sum_{k=1}^{n} %s = %s" % (term(1), expr(1)),
        lambda: r"a_n = a_1 + (n-1) r, \quad S_n = \frac{(a_1 + a_n) n}{2}",
        lambda: r"\begin{cases} %s = %s \\ %s = %s \end{cases}" % (expr(1), n(), expr(1), n()),
        lambda: r"\begin{pmatrix} %s & %s \\ %s & %s \end{pmatrix}" % (n(), v(), v(), n()),
        lambda: r"\overline{AB}^2 = \overline{AC}^2 + \overline{BC}^2 - 2\,\overline{AC}\cdot\overline{BC}\cos\hat{C}",
        lambda: r"\forall \varepsilon > 0\ \exists \delta > 0 : |x - %s| < \delta \Rightarrow |f(x) - %s| < \varepsilon" % (n(), n()),
        lambda: r"\mathbb{N} \subset \mathbb{Z} \subset \mathbb{Q} \subset \mathbb{R}",
        lambda: r"\text{área} = \pi r^2 = %s\,\mathrm{cm}^2" % n(),
        lambda: r"P(A \cup B) = P(A) + P(B) - P(A \cap B) = \frac{%s}{%s}" % (n(), n()),
        lambda: r"\log_{%s} %s = %s \iff %s^{%s} = %s" % (n(), n(), v(), n(), v(), n()),
        lambda: r"\underbrace{1 + 2 + \cdots + n}_{n\ \text{termos}} = \frac{n(n+1)}{2}",
        lambda: r"\overrightarrow{AB} \cdot \overrightarrow{CD} = %s" % n(),
        lambda: r"\gcd(%s, %s) = %s, \quad \operatorname{mmc} = %s" % (n(), n(), n(), n()),
        lambda: r"x \equiv %s \pmod{%s}" % (n(), n()),
        lambda: r"\left\lfloor \frac{%s}{%s} \right\rfloor + \left\lceil \sqrt{%s} \right\rceil" % (n(), n(), n()),
    ]
    return rng.choice(forms)()


def long_one():
    # Worked solutions: several steps chained with equals signs and spacing.
    steps = [expr(1) for _ in range(rng.randint(6, 14))]
    return r" \\ ".join("%s &= %s" % (steps[i], steps[i + 1]) for i in range(len(steps) - 1)) if rng.random() < 0.4 else " = ".join(steps)


def packages(prng):
    def mol():
        s = ""
        for _ in range(prng.randint(1, 3)):
            s += prng.choice(EL) + (str(prng.randint(2, 4)) if prng.random() < 0.5 else "")
        return s

    def side():
        return " + ".join(("%d" % prng.randint(2, 4) if prng.random() < 0.3 else "") + mol()
                          + prng.choice(["", "", "(aq)", "(s)", "(g)", "(l)"])
                          for _ in range(prng.randint(1, 3)))

    def num():
        return str(prng.randint(1, 999)) + (",%d" % prng.randint(1, 99) if prng.random() < 0.4 else "")

    var = lambda: prng.choice(["x", "t", "r", r"\theta", "y"])
    fn = lambda: prng.choice(["f", "u", r"\psi", "V", "E"])
    forms = [
        lambda: r"\ce{%s %s %s}" % (side(), prng.choice(["->", "<=>", "->[\Delta]", "<=>[cat][heat]", "<=>>"]), side()),
        lambda: r"\ce{%s^%d%s}" % (mol(), prng.randint(1, 3), prng.choice("+-")),
        lambda: r"\ce{%s*%dH2O}" % (mol(), prng.randint(2, 7)),
        lambda: r"\ce{^{%d}_{%d}%s}" % (prng.randint(1, 240), prng.randint(1, 92), prng.choice(EL)),
        lambda: r"\Delta H = \pu{%s kJ mol^-1}" % num(),
        lambda: r"c = \pu{%s mol // L}, \quad m = \pu{%se%d g}" % (num(), num(), prng.randint(-9, 9)),
        lambda: r"\dv{%s}{%s} = \dv[2]{%s}{%s} + %s" % (fn(), var(), fn(), var(), num()),
        lambda: r"\pdv{%s}{%s}{%s} - \pdv[2]{%s}{%s} = 0" % (fn(), var(), var(), fn(), var()),
        lambda: r"\abs{\vb{F}} = \norm{\vb{v}} \pqty{%s + %s}" % (num(), var()),
        lambda: r"\grad{%s} = -\vb{E}, \quad \dd{%s}" % (fn(), var()),
        lambda: r"\eval{%s^2}_0^{%s} = \bqty{%s}" % (var(), num(), num()),
        lambda: r"\sfrac{1}{%d} + \vv{AB} \cdot \vv{CD}" % prng.randint(2, 9),
        lambda: r"\odv{%s}{%s} = \odv[%d]{%s}{%s}_{%s=0}" % (fn(), var(), prng.randint(2, 3), fn(), var(), var()),
        lambda: r"\pdv[order={%d,%d}]{%s}{x,y} + \odif{%s,%s}" % (prng.randint(1, 3), prng.randint(1, 3), fn(), var(), var()),
        lambda: r"\diff[%d]{%s}{%s} = \diffp{%s}{x,y}[0]" % (prng.randint(2, 3), fn(), var(), fn()),
        lambda: r"v = \SI{%s}{\metre\per\second}, \quad a = \qty{%s}{\metre\per\second\squared}" % (num(), num()),
        lambda: r"E = \qty{%se%d}{\joule} = \num{%d%d}" % (num(), prng.randint(-9, 9), prng.randint(1, 999), prng.randint(100, 999)),
        lambda: r"R = \SI{%s(%d)}{\kilo\ohm}, \quad \si[per-mode=fraction]{\joule\per\mole\per\kelvin}" % (num(), prng.randint(1, 9)),
        lambda: r"T = \qtyrange{%d}{%d}{\celsius}, \quad \ang{%d;%d}" % (prng.randint(0, 50), prng.randint(51, 99), prng.randint(0, 90), prng.randint(0, 59)),
    ]
    return [prng.choice(forms)() for _ in range(3000)]


def environments(prng):
    def cell():
        r = prng.random()
        if r < 0.5:
            return str(prng.randint(-9, 99))
        if r < 0.8:
            return prng.choice(V + G) + ("_{%d}" % prng.randint(1, 20) if prng.random() < 0.5 else "")
        return r"\frac{%d}{%s}" % (prng.randint(1, 9), prng.choice(V))

    def matrix():
        rows, cols = prng.randint(2, 20), prng.randint(2, 20)
        env = prng.choice(["pmatrix", "bmatrix", "vmatrix", "matrix", "Bmatrix", "smallmatrix"])
        body = r" \\ ".join(" & ".join(cell() for _ in range(cols)) for _ in range(rows))
        return r"\begin{%s} %s \end{%s}" % (env, body, env)

    def align():
        env = prng.choice(["align", "align*", "aligned", "gather", "alignat", "eqnarray", "multline"])
        lines = []
        for i in range(prng.randint(5, 50)):
            lhs, rhs = cell(), " + ".join(cell() for _ in range(prng.randint(1, 6)))
            sep = " & = & " if env == "eqnarray" else (r" \\ " if env == "multline" else " &= ")
            line = lhs + ("" if env == "multline" else sep) + rhs
            if env.startswith("align") and prng.random() < 0.1:
                line += r" \tag{%d}" % i
            if prng.random() < 0.05:
                line += r" \notag"
            if prng.random() < 0.05:
                line += r" \label{eq%d}" % i
            lines.append(line)
        body = r" \\ ".join(lines)
        if env == "alignat":
            return r"\begin{alignat}{2} %s \end{alignat}" % body
        return r"\begin{%s} %s \end{%s}" % (env, body, env)

    def cases():
        return r"f(x) = \begin{cases} %s \end{cases}" % r" \\ ".join(
            r"%s & \text{se } x %s %d" % (cell(), prng.choice(["<", ">", r"\le"]), prng.randint(0, 9))
            for _ in range(prng.randint(2, 6)))

    def table():
        cols = prng.randint(2, 8)
        spec = "|" + "|".join(prng.choice(["c", "l", "r", "p{2cm}", ">{$}c<{$}"]) for _ in range(cols)) + "|"
        rows = [r"\hline " + " & ".join(cell() for _ in range(cols)) for _ in range(prng.randint(2, 15))]
        env = prng.choice(["array", "tabular"])
        return r"\begin{%s}{%s} %s \\ \hline \end{%s}" % (env, spec, r" \\ ".join(rows), env)

    def booktabs():
        cols = prng.randint(2, 6)
        head = " & ".join(r"\multicolumn{1}{c}{%s}" % prng.choice(V) for _ in range(cols))
        rows = [" & ".join(cell() for _ in range(cols)) for _ in range(prng.randint(2, 10))]
        return r"\begin{tabular}{@{}%s@{}} \toprule %s \\ \midrule %s \\ \cmidrule(lr){1-2} \bottomrule \end{tabular}" % (
            "l" * cols, head, r" \\ ".join(rows))

    def cd():
        return r"\begin{CD} A @>%s>> B @>>> C \\ @V%sVV @. @AAA \\ D @<<< E @= F \end{CD}" % (cell(), cell())

    def tikzcd():
        n = prng.randint(2, 5)
        rows = []
        for r in range(n):
            cells = []
            for c in range(n):
                arrows = []
                if c + 1 < n:
                    arrows.append(r'\arrow[r, "%s"%s]' % (prng.choice(V), prng.choice(["", ", hook", ", two heads", ", dashed", ", bend left"])))
                if r + 1 < n:
                    arrows.append(r"\arrow[d%s]" % prng.choice(["", ", Rightarrow", ', "g"\'', ", shift left"]))
                if r + 1 < n and c + 1 < n and prng.random() < 0.3:
                    arrows.append(r"\arrow[dr, crossing over, red]")
                cells.append(prng.choice(V).upper() + "_{%d%d} " % (r, c) + " ".join(arrows))
            rows.append(" & ".join(cells))
        return r"\begin{tikzcd}[column sep=large] %s \end{tikzcd}" % r" \\ ".join(rows)

    def prooftree():
        parts = [r"\AxiomC{$%s$}" % cell() for _ in range(prng.randint(2, 4))]
        parts.append(r"\RightLabel{$\wedge I$} \BinaryInfC{$%s$}" % cell())
        parts.append(r"\UnaryInfC{$%s$}" % cell())
        return r"\begin{prooftree} %s \end{prooftree}" % " ".join(parts)

    def lists():
        env = prng.choice(["itemize", "enumerate"])
        items = " ".join(r"\item item %d" % i for i in range(prng.randint(2, 8)))
        return r"\text{Casos: } \begin{%s} %s \begin{%s} \item sub \end{%s} \end{%s}" % (env, items, env, env, env)

    def plain():
        return r"\pmatrix{%s \cr %s}" % (" & ".join(cell() for _ in range(3)), " & ".join(cell() for _ in range(3)))

    forms = [matrix, matrix, align, align, cases, table, booktabs, cd, tikzcd, prooftree, lists, plain]
    return [prng.choice(forms)() for _ in range(1200)]


if "--environments" in sys.argv[1:]:
    print("\n".join(environments(random.Random(20261217))))
    sys.exit(0)

if "--packages" in sys.argv[1:]:
    print("\n".join(packages(random.Random(20261216))))
    sys.exit(0)

# Every formula once: a repeated one would be timed warm, here and in the anchor alike.
out = []
seen = set()
attempts = 0
while len(out) < 12000 and attempts < 1000000:
    attempts += 1
    r = rng.random()
    if r < 0.45:
        f = maths()
    elif r < 0.7:
        f = physics()
    elif r < 0.85:
        f = chem()
    elif r < 0.95:
        f = expr()
    else:
        f = long_one()
    f = f.replace("\n", " ")
    if f not in seen:
        seen.add(f)
        out.append(f)
for f in packages(random.Random(20261216)) + environments(random.Random(20261217)):
    if f not in seen:
        seen.add(f)
        out.append(f)
print("\n".join(out))

#!/usr/bin/env python3
"""Typesets reference formulas with LuaLaTeX + unicode-math in Latin Modern Math and writes each
box's width, height and depth (in em of 10 pt) to the layout tests' data file.

Run whenever TeX is installed (test-only: texlive-luatex, texlive-latex-extra):
    python3 zeph_latex/tools/tex_reference.py tests/zeph_latex_layout/data/tex_boxes.tsv
"""
import os
import re
import subprocess
import sys
import tempfile

SCHOOL = r"""
a+b
a-b
-a
a=-b
x^2
x_2
x_i^2
x^{2}+y^{2}=z^{2}
a^2+b^2=c^2
(a+b)^2=a^2+2ab+b^2
\frac{a}{b}
\frac{1}{2}
\frac{x+1}{x-1}
\frac{a+b}{c}
\frac{1}{1+\frac{1}{x}}
\sqrt{x}
\sqrt{2}
\sqrt{x^2+y^2}
\sqrt[3]{x}
\sqrt[n]{a}
\sqrt{\frac{a}{b}}
x=\frac{-b\pm\sqrt{b^2-4ac}}{2a}
\Delta=b^2-4ac
f(x)=ax^2+bx+c
f(x)=2x+3
y=mx+b
\sin x
\cos\theta
\tan\alpha=\frac{\sin\alpha}{\cos\alpha}
\sin^2x+\cos^2x=1
\log_2 8=3
\log_{10}x
\ln e=1
e^{i\pi}+1=0
a_n=a_1+(n-1)r
S_n=\frac{n(a_1+a_n)}{2}
a_n=a_1q^{n-1}
3x+5=20
2x-7<11
x\geq 0
x\leq y
a\neq b
a\approx b
\pi\approx 3{,}14
1{,}5+2{,}25
10^{-3}
2\cdot 3=6
a\times b
a\div b
\{1,2,3\}
A\cup B
A\cap B
x\in\mathbb{R}
\mathbb{N}\subset\mathbb{Z}
|x|
|x-1|<2
\overline{AB}
\hat{x}
\vec{v}
\bar{x}
\tilde{n}
\dot{x}
\alpha+\beta=\gamma
\Gamma(n)
\angle ABC
45^\circ
\%
"""

OLYMPIAD = r"""
\sum_{i=1}^{n}i=\frac{n(n+1)}{2}
\sum_{k=0}^{\infty}\frac{1}{k!}
\prod_{i=1}^{n}a_i
\int_0^1x\,dx
\int_a^bf(x)\,dx
\iint_D f\,dA
\oint_C F\cdot dr
\lim_{x\to0}\frac{\sin x}{x}=1
\lim_{n\to\infty}\left(1+\frac{1}{n}\right)^n
\binom{n}{k}
\binom{n}{k}=\frac{n!}{k!(n-k)!}
\left(\frac{a}{b}\right)
\left[\frac{1}{2}\right]
\left\{x\right\}
\left|\frac{x}{y}\right|
\left(x\right)
\bigl(x\bigr)
\Bigl(x\Bigr)
\biggl(x\biggr)
\Biggl(x\Biggr)
a\equiv b\pmod{n}
\gcd(a,b)=1
\max_{x}f(x)
\min\{a,b\}
\lfloor x\rfloor
\lceil x\rceil
n!
\frac{a}{b}+\frac{c}{d}=\frac{ad+bc}{bd}
x_1+x_2+\cdots+x_n
a_1,a_2,\ldots,a_n
\forall x\in A
\exists y
\neg p
p\Rightarrow q
p\Leftrightarrow q
f\colon A\to B
f\circ g
\mathcal{F}
\mathbf{v}
\mathrm{d}x
\sqrt{a}+\sqrt{b}\geq\sqrt{a+b}
\frac{a+b}{2}\geq\sqrt{ab}
(x+y)^n=\sum_{k=0}^{n}\binom{n}{k}x^ky^{n-k}
\det A
\dim V
x^{n}+y^{n}=z^{n}
2^{2^n}+1
\phi(n)
\sigma(n)
\overbrace{a+b}^{n}
\underbrace{a+b}_{n}
\xrightarrow{f}
\xleftarrow{g}
\mathbb{Q}
\aleph_0
\partial f
\nabla f
\infty
"""

PHYSICS = r"""
F=ma
E=mc^2
v=v_0+at
s=s_0+v_0t+\frac{1}{2}at^2
v^2=v_0^2+2a\Delta s
p=mv
E_c=\frac{mv^2}{2}
E_p=mgh
W=F\cdot d\cos\theta
P=\frac{W}{\Delta t}
F=G\frac{m_1m_2}{d^2}
F=k\frac{|q_1q_2|}{d^2}
U=Ri
P=Ui
R=\rho\frac{L}{A}
\frac{1}{f}=\frac{1}{p}+\frac{1}{p'}
n_1\sin\theta_1=n_2\sin\theta_2
pV=nRT
\frac{p_1V_1}{T_1}=\frac{p_2V_2}{T_2}
Q=mc\Delta T
\Delta U=Q-W
\omega=2\pi f
T=2\pi\sqrt{\frac{L}{g}}
\lambda=\frac{v}{f}
\vec{F}=q\vec{v}\times\vec{B}
\Phi=BA\cos\theta
\varepsilon=-\frac{\Delta\Phi}{\Delta t}
E=h\nu
\hbar\omega
\Delta x\,\Delta p\geq\frac{\hbar}{2}
a_c=\frac{v^2}{R}
\tau=F\,d
I=\frac{\Delta Q}{\Delta t}
\rho=\frac{m}{V}
\mu_0
\epsilon_0
10^{8}\,\mathrm{m/s}
9{,}8\,\mathrm{m/s^2}
\mathrm{H_2O}
\mathrm{CO_2}
\mathrm{H_2SO_4}
\mathrm{Na^+}
\mathrm{SO_4^{2-}}
\mathrm{CH_4}+2\mathrm{O_2}\to\mathrm{CO_2}+2\mathrm{H_2O}
\mathrm{pH}=-\log[\mathrm{H^+}]
K_c=\frac{[C]^c[D]^d}{[A]^a[B]^b}
n=\frac{m}{M}
C=\frac{n}{V}
"""


ARRAYS = r"""
\begin{matrix}a&b\\c&d\end{matrix}
\begin{pmatrix}a&b\\c&d\end{pmatrix}
\begin{bmatrix}1&0\\0&1\end{bmatrix}
\begin{Bmatrix}x&y\end{Bmatrix}
\begin{vmatrix}a&b\\c&d\end{vmatrix}
\begin{Vmatrix}a&b\\c&d\end{Vmatrix}
\begin{pmatrix}1&2&3\\4&5&6\\7&8&9\end{pmatrix}
\begin{pmatrix}a_{11}&a_{12}\\a_{21}&a_{22}\end{pmatrix}
\begin{pmatrix}x\\y\\z\end{pmatrix}
\begin{bmatrix}\cos\theta&-\sin\theta\\\sin\theta&\cos\theta\end{bmatrix}
\begin{pmatrix}\frac{1}{2}&0\\0&\frac{1}{2}\end{pmatrix}
\begin{pmatrix}a&b\end{pmatrix}\begin{pmatrix}x\\y\end{pmatrix}
\det\begin{vmatrix}1&2\\3&4\end{vmatrix}=-2
A=\begin{pmatrix}2&-1\\-1&2\end{pmatrix}
\begin{matrix}1&2&3&4\\5&6&7&8\end{matrix}
\begin{pmatrix}a&b&c\\d&e&f\end{pmatrix}
\begin{bmatrix}x_1\\x_2\\\vdots\\x_n\end{bmatrix}
\begin{pmatrix}1&\cdots&1\\\vdots&\ddots&\vdots\\1&\cdots&1\end{pmatrix}
\left(\begin{matrix}a&b\\c&d\end{matrix}\right)
\begin{smallmatrix}a&b\\c&d\end{smallmatrix}
\begin{pmatrix}x^2&y^2\\z^2&w^2\end{pmatrix}
\begin{pmatrix}\alpha&\beta\\\gamma&\delta\end{pmatrix}
\begin{cases}x&x\geq0\\-x&x<0\end{cases}
|x|=\begin{cases}x&\text{se }x\geq0\\-x&\text{se }x<0\end{cases}
f(x)=\begin{cases}1&x\in\mathbb{Q}\\0&x\notin\mathbb{Q}\end{cases}
\begin{cases}x+y=5\\x-y=1\end{cases}
\begin{cases}2x+3y=7\\4x-y=0\\x+y+z=1\end{cases}
\begin{cases}a_1=1\\a_{n+1}=2a_n\end{cases}
\begin{cases}\frac{1}{x}&x\neq0\\0&x=0\end{cases}
\begin{cases}x^2&x>1\\x&x\leq1\end{cases}
\begin{aligned}a&=b\end{aligned}
\begin{aligned}f(x)&=x^2+2x+1\\&=(x+1)^2\end{aligned}
\begin{aligned}a+b&=c\\d&=e+f\end{aligned}
\begin{aligned}x&=1&y&=2\\z&=3&w&=4\end{aligned}
\begin{aligned}\Delta&=b^2-4ac\\x&=\frac{-b\pm\sqrt{\Delta}}{2a}\end{aligned}
\begin{aligned}2x+3&=7\\2x&=4\\x&=2\end{aligned}
\begin{aligned}(a+b)^2&=a^2+2ab+b^2\\(a-b)^2&=a^2-2ab+b^2\end{aligned}
\begin{aligned}F&=ma\\&=m\frac{dv}{dt}\end{aligned}
\begin{aligned}&x+1\\&x+2\end{aligned}
\begin{aligned}a&<b\\b&\leq c\end{aligned}
\begin{alignedat}{2}a&=b&\quad c&=d\end{alignedat}
\begin{gathered}a+b\\c\end{gathered}
\begin{gathered}x=1\\y=2\\z=3\end{gathered}
\begin{gathered}\frac{a}{b}\\c\end{gathered}
\begin{array}{cc}a&b\\c&d\end{array}
\begin{array}{lcr}a&b&c\\aa&bb&cc\end{array}
\begin{array}{|c|c|}a&b\\c&d\end{array}
\begin{array}{|c|c|}\hline a&b\\\hline c&d\\\hline\end{array}
\begin{array}{c|c}x&y\\\hline1&2\\3&4\end{array}
\begin{array}{rl}x&=1\\y&=2\end{array}
\begin{array}{ccc}1&2&3\\4&5&6\end{array}
\begin{array}{@{}c@{}}a\\b\end{array}
\begin{array}{cc}\frac{1}{2}&\frac{3}{4}\\x&y\end{array}
\begin{array}{c}a\\b\\c\\d\end{array}
\left[\begin{array}{cc|c}1&2&3\\4&5&6\end{array}\right]
\begin{array}{||c||}a\end{array}
\begin{array}{l}\text{linha}\\x\end{array}
\sum_{\substack{0\leq i\leq m\\0<j<n}}P(i,j)
\sum_{\substack{i=1\\i\neq j}}^{n}a_i
\begin{pmatrix}a&b\\c&d\end{pmatrix}^{-1}
\begin{bmatrix}1&0&0\\0&1&0\\0&0&1\end{bmatrix}
\begin{vmatrix}a&b&c\\d&e&f\\g&h&i\end{vmatrix}
\begin{matrix}a\end{matrix}
\begin{pmatrix}\end{pmatrix}
\begin{pmatrix}1&0\\0&-1\end{pmatrix}
\begin{bmatrix}a&b&c\end{bmatrix}
\begin{pmatrix}\sin x\\\cos x\end{pmatrix}
\begin{vmatrix}x&1\\y&1\end{vmatrix}
\begin{Bmatrix}1&2\\3&4\end{Bmatrix}
\begin{matrix}x&y\\z&w\end{matrix}+1
2\begin{pmatrix}1\\2\end{pmatrix}=\begin{pmatrix}2\\4\end{pmatrix}
\begin{pmatrix}e^{x}&0\\0&e^{-x}\end{pmatrix}
\begin{bmatrix}\frac{a}{b}\\\frac{c}{d}\end{bmatrix}
\begin{cases}0&n=0\\1&n=1\\F_{n-1}+F_{n-2}&n\geq2\end{cases}
\begin{cases}y=2x\\y=x+1\end{cases}
\begin{cases}\sqrt{x}&x\geq0\\0&x<0\end{cases}
\begin{gathered}a=b\\c=d\end{gathered}
\begin{gathered}x^2\\y^2\end{gathered}
\begin{alignedat}{2}x&=1&\quad y&=2\\z&=3&w&=4\end{alignedat}
\begin{alignedat}{1}a&=b\\c&=d\end{alignedat}
\begin{array}{cc}x^2&y^2\\1&2\end{array}
\begin{array}{lr}\alpha&\beta\end{array}
\begin{array}{rcl}a&=&b\\c&=&d\end{array}
\begin{array}{ccc}a&b&c\end{array}
\left\{\begin{array}{l}x=1\\y=2\end{array}\right.
\begin{pmatrix}a\\b\end{pmatrix}\cdot\begin{pmatrix}c\\d\end{pmatrix}
"""


def formulas():
    out = []
    for block in (SCHOOL, OLYMPIAD, PHYSICS):
        for line in block.strip().splitlines():
            line = line.strip()
            if line:
                out.append(line)
    return out


def array_formulas():
    return [line.strip() for line in ARRAYS.strip().splitlines() if line.strip()]


def main():
    # --arrays: the array, alignment and cases formulas, to their own file.
    args = [a for a in sys.argv[1:] if a != "--arrays"]
    arrays = len(args) != len(sys.argv) - 1
    default = "tests/zeph_latex_layout/data/tex_%s.tsv" % ("arrays" if arrays else "boxes")
    target = args[0] if args else default
    chosen = array_formulas() if arrays else formulas()
    items = [(f, mode) for f in chosen for mode in ("inline", "display")]
    body = []
    for i, (f, mode) in enumerate(items):
        style = r"\displaystyle " if mode == "display" else ""
        body.append(r"\setbox\zb\hbox{$%s%s$}\typeout{ZREF %d \the\wd\zb\space\the\ht\zb\space\the\dp\zb}"
                    % (style, f, i))
    tex = "\n".join([
        r"\documentclass[10pt]{article}",
        r"\usepackage{amsmath}",
        r"\usepackage{unicode-math}",
        r"\setmathfont{latinmodern-math.otf}",
        r"\newbox\zb",
        r"\begin{document}",
        *body,
        r"\end{document}",
    ])
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "ref.tex"), "w", encoding="utf-8") as fh:
            fh.write(tex)
        subprocess.run(["lualatex", "-interaction=nonstopmode", "-halt-on-error", "ref.tex"],
                       cwd=tmp, check=True, stdout=subprocess.DEVNULL)
        log = open(os.path.join(tmp, "ref.log"), encoding="utf-8", errors="replace").read()
    dims = {}
    for m in re.finditer(r"ZREF (\d+) ([-\d.]+)pt ([-\d.]+)pt ([-\d.]+)pt", log):
        dims[int(m.group(1))] = tuple(float(m.group(k)) / 10 for k in (2, 3, 4))
    version = subprocess.run(["lualatex", "--version"], capture_output=True, text=True).stdout
    with open(target, "w", encoding="utf-8") as out:
        out.write("# font: Latin Modern Math (latinmodern-math.otf), 10pt = 1 em; unicode-math\n")
        out.write("# made by zeph_latex/tools/tex_reference.py with " + version.splitlines()[0] + "\n")
        out.write("# mode\twidth\theight\tdepth\tformula\n")
        for i, (f, mode) in enumerate(items):
            if i in dims:
                w, h, d = dims[i]
                out.write("%s\t%.5f\t%.5f\t%.5f\t%s\n" % (mode, w, h, d, f))
    print("%d formulas written to %s" % (len(dims), target))


if __name__ == "__main__":
    main()

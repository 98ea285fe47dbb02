#!/usr/bin/env python3
"""Writes olympiad_questions.json: our own olympiad-style bank for the dev backend.

Problems come from parametrised templates (numbers change, answers are computed and asserted)
plus a few written out in full. Ids are stable UUIDs so that links keep working between runs;
the output depends on nothing but this file.

Statements, alternatives and solutions are rich text: only what stands between $…$ or $$…$$
is typeset, so chemistry (\\ce), units and numbers with a decimal comma live inside math, and a
decimal comma in math is written {,} (a bare comma between digits reads as a decimal there, so
lists and arguments are written "3,\\ 5"). No question is Markdown: the mock exam and its answer
key draw olympiad texts as rich text only, so the bank draws them the same way.

Each templated question carries its family and numbers under "template" (the app ignores the
key), so that a test can recompute every key on its own.

Usage: gen_olympiad.py [--out DIR]"""
import json, math, random, sys, uuid
from fractions import Fraction

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from bank_text import decimal_digits, exact, is_exact, money
import bank_text

NS = uuid.UUID('6f1d2c1e-9a55-4c43-8a1b-5d2f0e7c3a10')
def uid(*parts): return str(uuid.uuid5(NS, '/'.join(str(p) for p in parts)))
rnd = random.Random(20240611)

OLYMPIADS = [
  ('obmep', 'OBMEP', 'Olimpíada Brasileira de Matemática das Escolas Públicas'),
  ('obm', 'OBM', 'Olimpíada Brasileira de Matemática'),
  ('obf', 'OBF', 'Olimpíada Brasileira de Física'),
  ('obq', 'OBQ', 'Olimpíada Brasileira de Química'),
  ('obb', 'OBB', 'Olimpíada Brasileira de Biologia'),
  ('oba', 'OBA', 'Olimpíada Brasileira de Astronomia e Astronáutica'),
  ('obi', 'OBI', 'Olimpíada Brasileira de Informática'),
]
SUBJECTS = ['Matemática', 'Física', 'Química', 'Biologia', 'Astronomia', 'Informática']


def m(x, nd=3):
    """A number for typeset math: decimal comma {,}, thin-space groups of three digits from
    1\\,000 on, no trailing zeros."""
    f = exact(x, nd)
    sign = '-' if f < 0 else ''
    f = abs(f)
    whole = f.numerator // f.denominator
    rest = f - whole
    digits = str(whole)
    if whole >= 1000:
        groups = []
        while digits:
            groups.insert(0, digits[-3:])
            digits = digits[:-3]
        digits = '\\,'.join(groups)
    if rest:
        digits += '{,}' + decimal_digits(rest)
    return sign + digits

def dfrac(f):
    f = Fraction(f)
    if f.denominator == 1: return f'${f.numerator}$'
    return f'$\\dfrac{{{f.numerator}}}{{{f.denominator}}}$'

def choices(correct, wrong, fmt, fill=1, allow=lambda v: v >= 0):
    return bank_text.choices(rnd, correct, wrong, fmt, fill, allow)

def fixed(opts, correct):
    """The alternatives of an item written in full, the right one moved to a random place."""
    order = list(range(5))
    rnd.shuffle(order)
    return [opts[i] for i in order], order.index(correct)

questions = []
counter = {}

def add(olymp, subject, year, level, stage, statement, options, correct, solution, difficulty,
        tags, figures=(), qtype='objetiva', markdown=False, key_points=None, template=None,
        id_as=None, images=None):
    """id_as: (level, stage, statement) under which the question's id was first made, for a
    question whose level, stage or opening words were mended later; its id stays.
    images: for alternatives that are only a picture, the figure of each (options then empty)."""
    id_level, id_stage, id_text = id_as or (level, stage, statement)
    key = (olymp, year, id_level, id_stage)
    counter[key] = counter.get(key, 0) + 1
    qid = uid('q', olymp, year, id_level, id_stage, counter[key], id_text[:40])
    alts = []
    if images:
        assert not options and len(images) == 5 and len(set(images)) == 5, images
        for i, name in enumerate(images):
            alts.append({'id': uid('a', qid, i), 'text': '', 'image': name, 'correct': i == correct})
    elif qtype == 'objetiva':
        assert len(options) == 5 and len(set(options)) == 5, options
        assert 0 <= correct < 5
        for i, text in enumerate(options):
            alts.append({'id': uid('a', qid, i), 'text': text, 'correct': i == correct})
    else:
        assert not options and key_points
    short = next(o[1] for o in OLYMPIADS if o[0] == olymp)
    assert level > 0, 'every exam here has levels'
    exam = f'{short} {year} – {stage}ª fase – Nível {level}'
    q = {
        'id': qid, 'olympiad': olymp, 'subject': subject, 'year': year, 'level': level,
        'stage': stage, 'exam_name': exam, 'question_number': 0,
        'type': qtype, 'difficulty': difficulty, 'statement': statement, 'markdown': markdown,
        'alternatives': alts, 'figures': list(figures), 'tags': tags, 'solution': solution,
        'key_points': key_points or [],
    }
    if template: q['template'] = template
    meta = random.Random(qid)
    q['created_at'] = f'{year}-{meta.randint(3, 11):02d}-{meta.randint(1, 28):02d}T1{meta.randint(0, 9)}:00:00Z'
    questions.append(q)

# ---------------------------------------------------------------- Matemática
# Right angle at C: the hypotenuse c = AB faces it, the legs are a = BC and b = AC.
for year, (a, b) in zip([2019, 2021, 2022, 2023], [(3, 4), (5, 12), (8, 15), (7, 24)]):
    k = rnd.choice([1, 2, 3])
    A, B = a * k, b * k
    C = math.isqrt(A * A + B * B)
    assert C * C == A * A + B * B
    opts, c = choices(C, [C + 1, A + B, C - 2, C + 3], lambda v: f'${v}$ cm')
    add('obmep', 'Matemática', year, 2, 1,
        f'No triângulo $ABC$ da figura, o ângulo em $C$ é reto, o cateto $a = \\overline{{BC}}$ mede ${B}$ cm '
        f'e o cateto $b = \\overline{{AC}}$ mede ${A}$ cm. Qual é a medida da hipotenusa $c = \\overline{{AB}}$?',
        opts, c,
        f'Pelo teorema de Pitágoras, $$c^2 = a^2 + b^2 = {B}^2 + {A}^2 = {m(A*A + B*B)},$$ logo $c = {C}$ cm.',
        3 + (year - 2019) // 2, ['geometria plana', 'teorema de Pitágoras'], ['triangulo_retangulo.svg'],
        template={'family': 'pitagoras', 'a': B, 'b': A},
        id_as=(1 if year < 2022 else 2, 1, 'No triângulo $ABC$ da figura, o ângulo e'))

for year, (price, d1, d2) in zip([2018, 2020, 2022, 2024], [(200, 20, 10), (350, 10, 20), (480, 25, 20), (120, 30, 10)]):
    kept = Fraction(100 - d1, 100) * Fraction(100 - d2, 100)
    final = price * kept
    total = 100 - kept * 100
    opts, c = choices(total, [d1 + d2, total + 2, total - 3, Fraction(d1 * d2, 10), total + 5, total - 6],
                      lambda v: f'${m(v)}\\%$')
    add('obmep', 'Matemática', year, 1, 1,
        f'Uma loja anunciou um tênis de {money(price)} com desconto de {d1}%. Na semana seguinte, '
        f'deu mais {d2}% de desconto sobre o novo preço. Em relação ao preço original, o desconto total foi de',
        opts, c,
        f'O preço final é de {money(final)}, pois ${price} \\cdot {m(Fraction(100 - d1, 100))} \\cdot {m(Fraction(100 - d2, 100))} = {m(final)}$; '
        f'isto é, ${m(kept * 100)}\\%$ do preço original. O desconto total foi de ${m(total)}\\%$, e não de ${d1 + d2}\\%$: '
        'descontos sucessivos se multiplicam.', 4, ['porcentagem', 'aritmética'],
        template={'family': 'desconto_sucessivo', 'price': price, 'd1': d1, 'd2': d2})

for year, (n, k) in zip([2019, 2021, 2023], [(8, 3), (10, 4), (7, 2)]):
    val = math.comb(n, k)
    opts, c = choices(val, [math.perm(n, k), val + n, n * k, val * 2, val - 1, val + 1], lambda v: f'${m(v)}$')
    add('obm', 'Matemática', year, 1 if k < 4 else 2, 1,
        f'Um clube de ciências tem {n} integrantes e precisa formar uma comissão de {k} pessoas, sem cargos '
        'diferentes entre elas. De quantas maneiras essa comissão pode ser formada?',
        opts, c,
        f'A ordem não importa, então contamos combinações: $$\\binom{{{n}}}{{{k}}} = \\frac{{{n}!}}{{{k}!\\,{n - k}!}} = {val}.$$',
        5 + (k > 3), ['combinatória', 'contagem'], template={'family': 'combinacao', 'n': n, 'k': k})

for year, (N, p, q) in zip([2018, 2020, 2022, 2024], [(100, 3, 5), (200, 4, 6), (300, 6, 10), (500, 7, 11)]):
    l = p * q // math.gcd(p, q)
    val = N // p + N // q - N // l
    assert val == sum(1 for x in range(1, N + 1) if x % p == 0 or x % q == 0)
    opts, c = choices(val, [N // p + N // q, val + 1, val - N // l - 1, N // l], lambda v: f'${v}$')
    add('obm', 'Matemática', year, 1, 1,
        f'Quantos números inteiros de $1$ a ${N}$ são múltiplos de ${p}$ ou de ${q}$?', opts, c,
        f'Há $\\lfloor {N}/{p} \\rfloor = {N // p}$ múltiplos de ${p}$ e $\\lfloor {N}/{q} \\rfloor = {N // q}$ múltiplos de ${q}$. '
        f'Os múltiplos de ambos são os múltiplos de $\\operatorname{{mmc}}({p},\\ {q}) = {l}$, que são ${N // l}$. '
        f'Pelo princípio da inclusão-exclusão: ${N // p} + {N // q} - {N // l} = {val}$.',
        5, ['teoria dos números', 'inclusão-exclusão'],
        template={'family': 'inclusao_exclusao', 'n': N, 'p': p, 'q': q})

def poly_term(coef, var, first=False):
    """A term of a polynomial with its sign: no printed coefficient 1, no term for 0."""
    if coef == 0: return ''
    sign = ('-' if coef < 0 else '') if first else (' - ' if coef < 0 else ' + ')
    size = abs(coef)
    return sign + ('' if size == 1 and var else str(size)) + var

for year, (s, p) in zip([2019, 2021, 2023], [(7, 10), (-1, -12), (9, 14)]):
    # roots of x^2 - s x + p = 0
    disc = s * s - 4 * p
    r = math.isqrt(disc)
    assert r * r == disc
    x1, x2 = (s + r) // 2, (s - r) // 2
    assert x1 + x2 == s and x1 * x2 == p
    target = x1 * x1 + x2 * x2
    eq = 'x^2' + poly_term(-s, 'x') + poly_term(p, '') + ' = 0'
    opts, c = choices(target, [s * s, target + 2 * p, abs(p) * 2, target + 4], lambda v: f'${v}$')
    twice = f'2 \\cdot {p}' if p >= 0 else f'2 \\cdot ({p})'
    add('obm', 'Matemática', year, 2, 2,
        f'Sejam $r$ e $s$ as raízes reais da equação $${eq}.$$ O valor de $r^2 + s^2$ é', opts, c,
        f'Pelas relações de Girard, $r + s = {s}$ e $rs = {p}$. Assim $$r^2 + s^2 = (r+s)^2 - 2rs = {s * s} - {twice} = {target}.$$',
        6, ['álgebra', 'equação do 2º grau', 'relações de Girard'],
        template={'family': 'girard', 'sum': s, 'product': p})

for year, n in zip([2020, 2022, 2024], [7, 9, 12]):
    val = (n - 2) * 180
    opts, c = choices(val, [n * 180, val - 180, 360 if val != 360 else 540, val + 180],
                      lambda v: f'${m(v)}^\\circ$', fill=180)
    add('obmep', 'Matemática', year, 1, 1,
        f'A soma das medidas dos ângulos internos de um polígono convexo de {n} lados é', opts, c,
        f'Traçando as diagonais a partir de um vértice, o polígono fica dividido em ${n - 2}$ triângulos, logo a soma é $({n}-2)\\cdot 180^\\circ = {m(val)}^\\circ$.',
        2, ['geometria plana', 'polígonos'], template={'family': 'angulos_poligono', 'n': n})

for year, s1 in zip([2019, 2022, 2024], [7, 10, 4]):
    fav = sum(1 for a in range(1, 7) for b in range(1, 7) if a + b == s1)
    fr = Fraction(fav, 36)
    unordered = sum(1 for a in range(1, 7) for b in range(a, 7) if a + b == s1)
    # Usual slips: the 11 possible sums taken as equally likely, unordered pairs out of 21,
    # one outcome only, one favourable case too many.
    opts, c = choices(fr, [Fraction(1, 11), Fraction(unordered, 21), Fraction(1, 36), Fraction(fav + 1, 36), Fraction(fav, 12)],
                      dfrac, fill=Fraction(1, 36), allow=lambda v: 0 < v < 1)
    add('obmep', 'Matemática', year, 2, 1,
        f'Dois dados comuns, de seis faces numeradas de 1 a 6, são lançados ao mesmo tempo. Qual é a probabilidade de que a soma dos números obtidos seja igual a {s1}?',
        opts, c,
        f'Há $36$ resultados igualmente prováveis; ${fav}$ deles têm soma ${s1}$. A probabilidade é $\\frac{{{fav}}}{{36}} = \\frac{{{fr.numerator}}}{{{fr.denominator}}}$.',
        4, ['probabilidade'], template={'family': 'dados_soma', 'sum': s1})

for year, (a1, r, n) in zip([2018, 2021, 2023], [(5, 4, 20), (-3, 7, 15), (12, 5, 30)]):
    an = a1 + (n - 1) * r
    sn = (a1 + an) * n // 2
    assert sn == sum(a1 + i * r for i in range(n))
    opts, c = choices(sn, [an, sn + r, (a1 + an) * n, sn - a1], lambda v: f'${m(v)}$')
    add('obmep', 'Matemática', year, 3, 1,
        f'Em uma progressão aritmética, o primeiro termo é ${a1}$ e a razão é ${r}$. A soma dos ${n}$ primeiros termos é',
        opts, c,
        f'O termo de ordem ${n}$ é $a_{{{n}}} = {a1} + {n - 1}\\cdot {r} = {an}$. Então $$S_{{{n}}} = \\frac{{(a_1 + a_{{{n}}})\\,{n}}}{{2}} = \\frac{{({a1} + {an})\\cdot {n}}}{{2}} = {m(sn)}.$$',
        5, ['álgebra', 'progressões'], template={'family': 'soma_pa', 'a1': a1, 'r': r, 'n': n},
        id_as=(3, 2, f'Em uma progressão aritmética, o primeiro termo é ${a1}$ e a razão é ${r}$.'))

# Discursive mathematics, corrected by the AI stand-in through its key points. A key point is
# met when one of its keywords occurs in the answer as whole words (accents and case aside);
# each names a step of the solution that the statement does not already contain.
add('obm', 'Matemática', 2022, 2, 2,
    'Prove que, para todo inteiro $n$, o número $n^3 - n$ é divisível por $6$.', [], None,
    'Fatorando, $n^3 - n = (n-1)\\,n\\,(n+1)$, produto de três inteiros consecutivos. Entre três consecutivos há '
    'sempre um múltiplo de $2$ e um múltiplo de $3$; como $2$ e $3$ são primos entre si, o produto é divisível por $6$.',
    7, ['teoria dos números', 'demonstração'], qtype='dissertativa',
    key_points=[{'label': 'Fatoração em três consecutivos', 'points': 20, 'keywords': ['consecutivos', '(n-1)', '(n - 1)', '(n+1)', '(n + 1)']},
                {'label': 'Divisibilidade por 2 e por 3', 'points': 20, 'keywords': ['multiplo de 2', 'multiplo de 3', 'divisivel por 2', 'divisivel por 3', 'um par', 'numero par']},
                {'label': 'Conclusão por primos entre si', 'points': 10, 'keywords': ['primos entre si', 'mdc(2, 3)', 'mdc(2,3)', 'coprimos']}])
add('obmep', 'Matemática', 2023, 3, 2,
    'Um retângulo tem perímetro $40$ cm. Determine as dimensões que tornam sua área máxima e justifique.', [], None,
    'Com lados $x$ e $20 - x$, a área é $A(x) = x(20 - x) = -x^2 + 20x$, parábola com vértice em $x = 10$. '
    'A área máxima, $100\\ \\text{cm}^2$, ocorre no quadrado de lado $10$ cm.',
    5, ['álgebra', 'função quadrática', 'otimização'], qtype='dissertativa',
    key_points=[{'label': 'Área em função de um lado', 'points': 20, 'keywords': ['20 - x', '20-x', '-x^2', '-x²']},
                {'label': 'Vértice da parábola', 'points': 20, 'keywords': ['vertice', 'x = 10', 'x=10', 'derivada']},
                {'label': 'Conclusão: quadrado de lado 10', 'points': 10, 'keywords': ['quadrado', '10 cm por 10 cm', '10 x 10']}])

# ---------------------------------------------------------------- Física
for year, (v0, a, t) in zip([2019, 2021, 2023], [(4, 2, 5), (10, 3, 4), (0, 6, 3)]):
    d = v0 * t + Fraction(a * t * t, 2)
    opts, c = choices(d, [d + Fraction(a * t * t, 2), d - v0 * t if v0 else d + 9, d + 5, d - 7, d * 2],
                      lambda v: f'${m(v)}$ m', allow=lambda v: v > 0)
    start = (f'parte com velocidade de ${v0}\\ \\text{{m/s}}$ e acelera' if v0 else 'parte do repouso e acelera')
    add('obf', 'Física', year, 1, 1,
        f'Um carrinho {start} uniformemente a ${a}\\ \\text{{m/s}}^2$ em linha reta. '
        f'Qual distância ele percorre nos primeiros ${t}\\ \\text{{s}}$?', opts, c,
        f'No movimento uniformemente variado, $$\\Delta s = v_0 t + \\frac{{a t^2}}{{2}} = {v0}\\cdot{t} + \\frac{{{a}\\cdot {t}^2}}{{2}} = {m(d)}\\ \\text{{m}}.$$',
        3 + year % 3, ['cinemática', 'MUV'], template={'family': 'muv_distancia', 'v0': v0, 'a': a, 't': t},
        id_as=(1, 1, f'Um carrinho parte com velocidade de ${v0}\\ \\text{{m/s}}$'))

for year, (theta, sinv, mass) in zip([2020, 2022, 2024], [(30, Fraction(1, 2), 2), (30, Fraction(1, 2), 5), (37, Fraction(3, 5), 4)]):
    acc = 10 * sinv
    sin_text = '\\frac{1}{2}' if sinv == Fraction(1, 2) else m(sinv)
    opts, c = choices(acc, [10, acc / 2, acc * mass, 10 - acc, 7], lambda v: f'${m(v)}\\ \\text{{m/s}}^2$', allow=lambda v: v > 0)
    add('obf', 'Física', year, 1, 1,
        f'Um bloco de massa ${mass}\\ \\text{{kg}}$ é solto sobre um plano inclinado sem atrito que forma um ângulo $\\theta = {theta}^\\circ$ com a horizontal, como na figura. '
        f'Adote $g = 10\\ \\text{{m/s}}^2$ e $\\operatorname{{sen}} {theta}^\\circ = {sin_text}$. A aceleração do bloco ao longo do plano é',
        opts, c,
        f'A componente do peso paralela ao plano é $P\\,\\operatorname{{sen}}\\theta$, então $m a = m g\\,\\operatorname{{sen}}\\theta$ e $a = 10 \\cdot {m(sinv)} = {m(acc)}\\ \\text{{m/s}}^2$ — a massa não influi.',
        5, ['dinâmica', 'leis de Newton', 'plano inclinado'], ['plano_inclinado.svg'],
        template={'family': 'plano_inclinado', 'sin': float(sinv), 'g': 10, 'mass': mass})

for year, (u, r1, r2) in zip([2019, 2021, 2023, 2024], [(12, 2, 4), (24, 5, 7), (9, 1, 2), (30, 4, 11)]):
    i = Fraction(u, r1 + r2)
    wrong = [Fraction(u, r1), Fraction(u, r2), i * 2, i / 2, Fraction(u * (r1 + r2), r1 * r2), Fraction(1, 2), 7]
    opts, c = choices(i, [w for w in wrong if is_exact(w, 2)], lambda v: f'${m(v)}\\ \\text{{A}}$', allow=lambda v: v > 0)
    add('obf', 'Física', year, 1 if year < 2023 else 2, 1,
        f'No circuito da figura, a bateria ideal mantém $U = {u}\\ \\text{{V}}$ e os resistores valem $R_1 = {r1}\\ \\Omega$ e $R_2 = {r2}\\ \\Omega$. A corrente $i$ no circuito é',
        opts, c,
        f'Em série, $R_{{eq}} = R_1 + R_2 = {r1 + r2}\\ \\Omega$. Pela lei de Ohm, $i = U/R_{{eq}} = {u}/{r1 + r2} = {m(i)}\\ \\text{{A}}$.',
        3, ['eletrodinâmica', 'lei de Ohm'], ['circuito_serie.svg'],
        template={'family': 'circuito_serie', 'u': u, 'r1': r1, 'r2': r2})

for year, (mass, t0, t1) in zip([2018, 2020, 2022], [(200, 20, 70), (500, 25, 100), (1000, 15, 35)]):
    q = mass * 1 * (t1 - t0)
    opts, c = choices(q, [mass * t1, q // 10, q * 4, mass + t1 - t0], lambda v: f'${m(v)}\\ \\text{{cal}}$', fill=100)
    add('obf', 'Física', year, 1, 1,
        f'Quanto calor é necessário para aquecer ${m(mass)}\\ \\text{{g}}$ de água de ${t0}\\ ^\\circ\\text{{C}}$ até ${t1}\\ ^\\circ\\text{{C}}$? '
        'Considere o calor específico da água $c = 1\\ \\text{cal/(g}\\cdot{}^\\circ\\text{C)}$.', opts, c,
        f'$Q = m\\,c\\,\\Delta T = {m(mass)} \\cdot 1 \\cdot ({t1} - {t0}) = {m(q)}\\ \\text{{cal}}$.', 2, ['termologia', 'calorimetria'],
        template={'family': 'calorimetria', 'mass': mass, 't0': t0, 't1': t1})

# The figure: v rises from 0 to 15 m/s in 2 s, stays until 6 s and falls to 0 at 8 s.
add('obf', 'Física', 2022, 2, 1,
    'O gráfico mostra a velocidade de um ciclista em função do tempo durante $8\\ \\text{s}$. A distância percorrida nesse intervalo é',
    *fixed(['$90\\ \\text{m}$', '$120\\ \\text{m}$', '$60\\ \\text{m}$', '$150\\ \\text{m}$', '$75\\ \\text{m}$'], 0),
    'A distância é a área sob o gráfico: trapézio de bases $8\\ \\text{s}$ e $4\\ \\text{s}$ e altura $15\\ \\text{m/s}$, '
    '$$d = \\frac{(8 + 4)\\cdot 15}{2} = 90\\ \\text{m}.$$', 4, ['cinemática', 'gráficos'], ['grafico_vt.svg'])

for year, h in zip([2019, 2021, 2023], [20, 45, 80]):
    t = math.isqrt(2 * h // 10)
    assert 10 * t * t == 2 * h
    v = 10 * t
    opts, c = choices(t, [Fraction(h, 10), t * 2, t + 1, v], lambda x: f'${m(x)}\\ \\text{{s}}$', allow=lambda x: x > 0)
    add('obf', 'Física', year, 1, 1,
        f'Uma pedra é abandonada do alto de um prédio de ${h}\\ \\text{{m}}$. Desprezando a resistência do ar e usando $g = 10\\ \\text{{m/s}}^2$, o tempo de queda é',
        opts, c,
        f'Na queda livre, $h = \\frac{{g t^2}}{{2}}$, então $t = \\sqrt{{2h/g}} = \\sqrt{{{2 * h}/10}} = {t}\\ \\text{{s}}$.',
        3, ['cinemática', 'queda livre'], template={'family': 'queda_livre', 'h': h, 'g': 10})

add('obf', 'Física', 2024, 3, 2,
    'Um satélite descreve órbita circular de raio $r$ em torno da Terra. Mostre que sua velocidade orbital é $v = \\sqrt{GM/r}$ e explique por que ela não depende da massa do satélite.',
    [], None,
    'A força gravitacional faz o papel de resultante centrípeta: $\\frac{GMm}{r^2} = \\frac{m v^2}{r}$. Cancelando $m$, '
    'obtém-se $v^2 = GM/r$, ou $v = \\sqrt{GM/r}$. A massa do satélite aparece dos dois lados (massa gravitacional e massa inercial) e se cancela.',
    7, ['gravitação', 'movimento circular'], qtype='dissertativa',
    key_points=[{'label': 'Gravitação como resultante centrípeta', 'points': 20, 'keywords': ['centripeta', 'resultante centripeta', 'gmm/r^2', 'mv^2/r']},
                {'label': 'Expressão de v²', 'points': 20, 'keywords': ['v^2 = gm/r', 'v^2=gm/r', 'v² = gm/r', 'v²=gm/r']},
                {'label': 'Cancelamento da massa', 'points': 10, 'keywords': ['cancela', 'cancelando', 'se cancelam', 'simplifica']}])

# ---------------------------------------------------------------- Química
MOLS = [('H2O', 18, 'água'), ('CO2', 44, 'gás carbônico'), ('NaCl', Fraction(117, 2), 'cloreto de sódio'), ('CaCO3', 100, 'carbonato de cálcio')]
for year, ((f, M, nm), mass) in zip([2018, 2020, 2022, 2024], zip(MOLS, [90, 132, 117, 250])):
    n = Fraction(mass) / M
    wrong = [n * 2, n / 2, n + Fraction(1, 2), Fraction(M) / mass, n + 1]
    opts, c = choices(n, [w for w in wrong if is_exact(w, 2)], lambda v: f'${m(v)}\\ \\text{{mol}}$', allow=lambda v: v > 0)
    add('obq', 'Química', year, 1, 1,
        f'Quantos mols de {nm}, $\\ce{{{f}}}$, há em ${mass}\\ \\text{{g}}$ dessa substância? (Massa molar: ${m(M)}\\ \\text{{g/mol}}$.)',
        opts, c, f'$n = m/M = {mass}/{m(M)} = {m(n)}\\ \\text{{mol}}$.', 2, ['estequiometria', 'mol'],
        template={'family': 'mols', 'mass': mass, 'molar_mass': float(M)},
        id_as=(1, 1, f'Quantos mols de {nm}, \\ce{{{f}}}, há em ${mass}\\ \\text{{g}}$'))

def atoms(formula):
    """Atom counts of a formula without brackets: CH4 -> {'C': 1, 'H': 4}."""
    out, i = {}, 0
    while i < len(formula):
        j = i + 1
        while j < len(formula) and formula[j].islower(): j += 1
        k = j
        while k < len(formula) and formula[k].isdigit(): k += 1
        out[formula[i:j]] = out.get(formula[i:j], 0) + int(formula[j:k] or 1)
        i = k
    return out

def ce_term(coef, formula):
    return (str(coef) if coef > 1 else '') + formula

COMB = [('CH4', 'metano', (1, 2, 1, 2)), ('C3H8', 'propano', (1, 5, 3, 4)), ('C2H6O', 'etanol', (1, 3, 2, 3)), ('C4H10', 'butano', (2, 13, 8, 10))]
for year, (f, nm, co) in zip([2019, 2021, 2022, 2023], COMB):
    fa = atoms(f)
    for el in 'CHO':
        left = co[0] * fa.get(el, 0) + (2 * co[1] if el == 'O' else 0)
        right = co[2] * (1 if el == 'C' else 0) + co[2] * (2 if el == 'O' else 0) + co[3] * {'H': 2, 'O': 1}.get(el, 0)
        assert left == right, (f, el)
    assert math.gcd(*co) == 1
    s = sum(co)
    opts, c = choices(s, [s + 1, s - 2, s + 3, s * 2], lambda v: f'${v}$')
    add('obq', 'Química', year, 1 if year < 2022 else 2, 1,
        f'Na combustão completa do {nm}, $$\\ce{{a\\,{f} + b\\,O2 -> c\\,CO2 + d\\,H2O}}$$ os menores coeficientes inteiros que balanceiam a equação têm soma $a + b + c + d$ igual a',
        opts, c,
        f'Balanceando carbono, hidrogênio e, por último, oxigênio: $$\\ce{{{ce_term(co[0], f)} + {ce_term(co[1], "O2")} -> {ce_term(co[2], "CO2")} + {ce_term(co[3], "H2O")}}}$$ A soma é ${s}$.',
        4, ['reações químicas', 'balanceamento'],
        template={'family': 'combustao', 'c': fa.get('C', 0), 'h': fa.get('H', 0), 'o': fa.get('O', 0)})

for year, (c1, v1, v2) in zip([2020, 2022, 2024], [(2, 100, 400), (Fraction(1, 2), 250, 1000), (6, 50, 300)]):
    c2 = c1 * Fraction(v1, v2)
    wrong = [c1 * Fraction(v2, v1), c2 * 2, c1 - c2, c2 / 2, c2 * 3]
    opts, c = choices(c2, [w for w in wrong if is_exact(w, 3)], lambda v: f'${m(v)}\\ \\text{{mol/L}}$', allow=lambda v: v > 0)
    add('obq', 'Química', year, 2, 1,
        f'Um técnico dilui ${v1}\\ \\text{{mL}}$ de uma solução de $\\ce{{NaOH}}$ ${m(c1)}\\ \\text{{mol/L}}$ com água até completar ${m(v2)}\\ \\text{{mL}}$. A concentração final é',
        opts, c, f'O número de mols se conserva: $C_1 V_1 = C_2 V_2$, então $C_2 = {m(c1)} \\cdot {v1}/{m(v2)} = {m(c2)}\\ \\text{{mol/L}}$.',
        4, ['soluções', 'diluição'], template={'family': 'diluicao', 'c1': float(c1), 'v1': v1, 'v2': v2})

for year, e in zip([2019, 2021, 2023], [2, 3, 4]):
    opts, c = choices(e, [14 - e, e + 1, -e, 7], lambda v: f'${v}$', allow=lambda v: True)
    add('obq', 'Química', year, 2, 1,
        f'Uma solução aquosa de $\\ce{{HCl}}$ tem concentração $1{{,}}0 \\times 10^{{-{e}}}\\ \\text{{mol/L}}$. Considerando ionização total, $$\\ce{{HCl -> H+ + Cl-}}$$ o pH da solução a $25\\ ^\\circ\\text{{C}}$ é',
        opts, c, f'Ácido forte: $[\\ce{{H+}}] = 10^{{-{e}}}\\ \\text{{mol/L}}$ e $\\text{{pH}} = -\\log[\\ce{{H+}}] = {e}$.', 3, ['equilíbrio iônico', 'pH'],
        template={'family': 'ph_acido_forte', 'exponent': e},
        id_as=(2, 1, 'Uma solução aquosa de \\ce{HCl} tem concentração'))

add('obq', 'Química', 2023, 3, 2,
    'Explique por que o $\\ce{NaCl}$ sólido não conduz corrente elétrica, mas sua solução aquosa conduz.', [], None,
    'No sólido, os íons $\\ce{Na+}$ e $\\ce{Cl-}$ estão presos no retículo cristalino e não se movem. Ao dissolver, a água separa os íons '
    '(dissociação iônica), que ficam livres e solvatados; são esses íons móveis que transportam a carga.',
    4, ['ligações químicas', 'soluções'], qtype='dissertativa',
    key_points=[{'label': 'Íons fixos no retículo', 'points': 20, 'keywords': ['reticulo', 'reticulo cristalino', 'cristalino', 'fixos', 'presos']},
                {'label': 'Dissociação em água', 'points': 20, 'keywords': ['dissociacao', 'dissocia', 'dissociam', 'solvatados', 'separa os ions']},
                {'label': 'Íons livres conduzem', 'points': 10, 'keywords': ['ions livres', 'ions moveis', 'livres para se mover', 'transportam a carga']}],
    id_as=(3, 2, 'Explique por que o \\ce{NaCl} sólido não conduz'))

# ---------------------------------------------------------------- Biologia
def offspring(p1, p2, what):
    kids = [''.join(sorted(a + b)) for a in p1 for b in p2]
    hit = {'dominante': lambda g: 'A' in g, 'recessivo': lambda g: g == 'aa',
           'heterozigoto': lambda g: g == 'Aa', 'homozigoto_recessivo': lambda g: g == 'aa'}[what]
    return Fraction(sum(1 for g in kids if hit(g)), len(kids))

def tfrac(f):
    f = Fraction(f)
    return f'${f.numerator}$' if f.denominator == 1 else f'$\\frac{{{f.numerator}}}{{{f.denominator}}}$'

CROSSES = [('Aa', 'Aa', 'dominante', 'com fenótipo dominante', ['1/2', '1/4', '1', '2/3']),
           ('Aa', 'aa', 'recessivo', 'com fenótipo recessivo', ['1/4', '3/4', '0', '2/3']),
           ('AA', 'aa', 'heterozigoto', 'heterozigotos', ['1/2', '1/4', '3/4', '0']),
           ('Aa', 'Aa', 'homozigoto_recessivo', 'homozigotos recessivos', ['1/2', '3/4', '1/3', '2/3'])]
for year, (p1, p2, kind, what, wrong) in zip([2018, 2020, 2022, 2024], CROSSES):
    ans = offspring(p1, p2, kind)
    opts, c = choices(ans, [Fraction(w) for w in wrong], tfrac, fill=Fraction(1, 4), allow=lambda v: 0 <= v <= 1)
    ans_text = tfrac(ans)[1:-1]
    add('obb', 'Biologia', year, 1, 1,
        f'Em ervilhas, a cor amarela da semente (alelo $A$) domina sobre a verde ($a$). Do cruzamento ${p1} \\times {p2}$, a fração esperada de descendentes {what} é',
        opts, c,
        f'Montando o quadro de Punnett para ${p1} \\times {p2}$, a proporção de descendentes {what} é ${ans_text}$.',
        3, ['genética', 'primeira lei de Mendel'], template={'family': 'cruzamento', 'p1': p1, 'p2': p2, 'offspring': kind})

BIO_FIXED = [
  (2019, 'Qual organela é responsável pela maior parte da produção de ATP na respiração celular aeróbia?',
   ['Mitocôndria', 'Complexo golgiense', 'Ribossomo', 'Lisossomo', 'Retículo endoplasmático liso'], 0,
   'Na mitocôndria ocorrem o ciclo de Krebs e a cadeia respiratória, etapas que geram a maior parte do ATP.', 2, ['citologia', 'metabolismo energético']),
  (2021, 'A equação global da fotossíntese pode ser escrita como $$\\ce{6CO2 + 6H2O ->[luz] C6H12O6 + 6O2}$$ A origem do gás oxigênio liberado é',
   ['a água', 'o gás carbônico', 'a glicose', 'a clorofila', 'o ATP'], 0,
   'Experimentos com isótopos mostraram que o $\\ce{O2}$ vem da fotólise da água, na etapa fotoquímica.', 5, ['fisiologia vegetal', 'fotossíntese']),
  (2022, 'Uma fita de DNA tem a sequência de bases 5′-ATG CCA TGA-3′. A fita complementar, lida de 3′ para 5′, é',
   ['TAC GGT ACT', 'UAC GGU ACU', 'ATG CCA TGA', 'AGT ACC GTA', 'TAG GGT ACT'], 0,
   'No DNA, A pareia com T e C pareia com G; não há uracila (U), que é exclusiva do RNA.', 3, ['genética molecular', 'DNA']),
  (2023, 'No heredograma da figura, o indivíduo II-1 (símbolo preenchido) é afetado por uma doença autossômica recessiva, e seus pais não são afetados. A probabilidade de II-3 ser portador do alelo é',
   ['$\\frac{2}{3}$', '$\\frac{1}{2}$', '$\\frac{1}{4}$', '$\\frac{3}{4}$', '$1$'], 0,
   'Os pais são heterozigotos ($Aa \\times Aa$). II-3 não é afetado, então é $AA$ ou $Aa$, na razão $1 : 2$; a probabilidade de ser $Aa$ é $\\frac{2}{3}$.', 6, ['genética', 'heredogramas'], ['heredograma.svg']),
  (2024, 'Em uma cadeia alimentar, apenas cerca de $10\\%$ da energia de um nível trófico passa para o seguinte. Se os produtores fixam $50\\,000\\ \\text{kcal}$, a energia disponível aos consumidores terciários é de aproximadamente',
   ['$50\\ \\text{kcal}$', '$500\\ \\text{kcal}$', '$5\\,000\\ \\text{kcal}$', '$5\\ \\text{kcal}$', '$1\\,500\\ \\text{kcal}$'], 0,
   'Produtores $50\\,000$; primários $5\\,000$; secundários $500$; terciários $50\\ \\text{kcal}$.', 4, ['ecologia', 'fluxo de energia']),
]
for year, st, opts, c, sol, d, tags, *fig in BIO_FIXED:
    add('obb', 'Biologia', year, 2 if d > 4 else 1, 1, st, *fixed(opts, c), sol, d, tags, fig[0] if fig else ())

# ---------------------------------------------------------------- Astronomia
for year, a in zip([2019, 2021, 2023], [4, 9, 16]):
    root = math.isqrt(a)
    assert root * root == a
    T = root ** 3
    opts, c = choices(T, [a, a * a, root, T * 2], lambda v: f'${v}$ anos')
    add('oba', 'Astronomia', year, 3, 1,
        f'Um asteroide orbita o Sol com semieixo maior de ${a}$ unidades astronômicas (UA). Pela terceira lei de Kepler, $T^2 = a^3$ com $T$ em anos e $a$ em UA, seu período orbital é',
        opts, c, f'$T = \\sqrt{{a^3}} = \\sqrt{{{a}^3}} = {T}$ anos.', 5, ['leis de Kepler', 'sistema solar'],
        template={'family': 'kepler', 'a': a})

AST_FIXED = [
  # The figure lights the half of each Moon that faces the Sun (on the right).
  (2018, 1, None, 'Na figura, a Lua é mostrada em quatro posições de sua órbita, com a luz do Sol vindo da direita. Em qual posição um observador na Terra vê a fase de Lua cheia?',
   ['Posição 3', 'Posição 1', 'Posição 2', 'Posição 4', 'Em nenhuma delas'], 0,
   'Na Lua cheia, a Terra está entre o Sol e a Lua e vemos toda a face iluminada: é a posição 3, do lado oposto ao Sol.', 3, ['fases da Lua'], ['fases_lua.svg']),
  (2020, 2, None, 'As estações do ano na Terra ocorrem principalmente porque',
   ['o eixo de rotação da Terra é inclinado em relação ao plano da órbita', 'a distância da Terra ao Sol varia muito ao longo do ano',
    'o Sol emite mais energia no verão', 'a Lua bloqueia parte da luz no inverno', 'a velocidade de rotação da Terra muda ao longo do ano'], 0,
   'A inclinação de cerca de $23{,}5^\\circ$ do eixo faz a incidência da luz solar e a duração do dia variarem em cada hemisfério; a variação de distância é pequena.', 3, ['estações do ano']),
  (2022, 3, 4, 'Um ano-luz é uma unidade de',
   ['distância', 'tempo', 'velocidade', 'brilho', 'massa'], 0,
   'É a distância que a luz percorre no vácuo em um ano, cerca de $9{,}46 \\times 10^{12}\\ \\text{km}$.', 1, ['unidades astronômicas']),
  (2023, 4, 0, 'A luz do Sol leva cerca de $8\\ \\text{min}\\ 20\\ \\text{s}$ para chegar à Terra. Sabendo que a velocidade da luz é $3 \\times 10^5\\ \\text{km/s}$, a distância Terra–Sol é aproximadamente',
   ['$1{,}5 \\times 10^8\\ \\text{km}$', '$1{,}5 \\times 10^6\\ \\text{km}$', '$2{,}5 \\times 10^{9}\\ \\text{km}$', '$3{,}0 \\times 10^8\\ \\text{km}$', '$5{,}0 \\times 10^7\\ \\text{km}$'], 0,
   '$d = c\\,t = 3 \\times 10^5 \\cdot 500 = 1{,}5 \\times 10^8\\ \\text{km}$.', 3, ['sistema solar', 'luz']),
  (2024, 1, None, 'Qual é o planeta mais próximo do Sol?',
   ['Mercúrio', 'Vênus', 'Terra', 'Marte', 'Júpiter'], 0, 'A ordem a partir do Sol é Mercúrio, Vênus, Terra, Marte, Júpiter...', 1, ['sistema solar']),
]
for year, lvl, old_lvl, st, opts, c, sol, d, tags, *fig in AST_FIXED:
    add('oba', 'Astronomia', year, lvl, 1, st, *fixed(opts, c), sol, d, tags, fig[0] if fig else (),
        id_as=None if old_lvl is None else (old_lvl, 1, st))

# ---------------------------------------------------------------- Informática
for year, (n, step) in zip([2019, 2021, 2023], [(10, 1), (20, 3), (15, 2)]):
    terms = list(range(1, n + 1, step))
    total = sum(terms)
    # Rich text like every olympiad statement (the exam and its answer key draw no Markdown):
    # the program is plain lines, its indentation kept.
    code = f'total = 0\nfor i in range(1, {n + 1}, {step}):\n    total += i\nprint(total)'
    opts, c = choices(total, [total + n, total - 1, n * (n + 1) // 2, total + step], lambda v: f'${v}$')
    add('obi', 'Informática', year, 1, 1,
        f'Considere o programa abaixo, escrito em Python.\n\n{code}\n\nO que ele imprime?', opts, c,
        f'O laço soma os valores {terms[0]}, {terms[1]}, {terms[2]}, … até no máximo {n}, isto é, '
        f'{" + ".join(str(t) for t in terms)}, resultando em ${total}$.', 3,
        ['programação', 'laços de repetição'], template={'family': 'soma_laco', 'n': n, 'step': step},
        id_as=(1, 1, 'Considere o programa abaixo.\n\n```python\n'))

for year, v in zip([2020, 2022, 2024], [45, 100, 77]):
    opts, c = choices(v, [v + 1, v - 2, v ^ 4, v * 2], lambda x: f'${bin(x)[2:]}_2$')
    add('obi', 'Informática', year, 1, 1,
        f'Qual é a representação em base $2$ do número decimal ${v}$?', opts, c,
        f'Dividindo sucessivamente por $2$ e lendo os restos de baixo para cima: ${v}_{{10}} = {bin(v)[2:]}_2$.', 2, ['sistemas de numeração'],
        template={'family': 'binario', 'value': v})

add('obi', 'Informática', 2022, 2, 2,
    'Uma busca binária é feita em um vetor ordenado de $1\\,024$ elementos. No pior caso, quantas comparações com o elemento procurado são necessárias?',
    *fixed(['$11$', '$10$', '$512$', '$1\\,024$', '$32$'], 0),
    'Cada comparação reduz o intervalo pela metade: $1\\,024 \\to 512 \\to \\cdots \\to 1$ são $10$ divisões, e a última verificação soma $1$: $\\lfloor \\log_2 1\\,024 \\rfloor + 1 = 11$.',
    6, ['algoritmos', 'busca binária'])
add('obi', 'Informática', 2023, 2, 2,
    'Descreva um algoritmo que, dada uma lista de $n$ números inteiros, encontre o segundo maior valor percorrendo a lista uma única vez. Qual é a complexidade do seu algoritmo?',
    [], None,
    'Guarde dois valores, $\\mathit{maior}$ e $\\mathit{segundo}$, inicializados com $-\\infty$. Para cada $x$: se $x > \\mathit{maior}$, então $\\mathit{segundo}$ recebe $\\mathit{maior}$ e $\\mathit{maior}$ recebe $x$; '
    'senão, se $x > \\mathit{segundo}$ e $x \\ne \\mathit{maior}$, $\\mathit{segundo}$ recebe $x$. Uma única passada dá complexidade $O(n)$.',
    5, ['algoritmos', 'complexidade'], qtype='dissertativa',
    key_points=[{'label': 'Duas variáveis guardadas na passada', 'points': 20, 'keywords': ['guarde dois', 'guardar dois', 'duas variaveis', 'dois valores']},
                {'label': 'Atualização correta na passada', 'points': 20, 'keywords': ['recebe', 'atualiza', 'atualizar', 'substitui']},
                {'label': 'Complexidade linear', 'points': 10, 'keywords': ['o(n)', 'linear']}])

# Items the question cards draw: alternatives that are only pictures, a Markdown statement
# with a table and its source, and a statement with three figures.
LINES = [('reta_2x_menos_1.svg', 2, -1), ('reta_menos_2x_mais_1.svg', -2, 1), ('reta_2x_mais_1.svg', 2, 1),
         ('reta_x_menos_1.svg', 1, -1), ('reta_meio_x_menos_1.svg', Fraction(1, 2), -1)]
# Each picture is the line y = m x + b drawn over x and y from -3 to 3; only the first is 2x - 1.
assert [(m, b) for _, m, b in LINES].count((2, -1)) == 1 and len({(m, b) for _, m, b in LINES}) == 5
order = list(range(5))
random.Random('retas').shuffle(order)
add('obmep', 'Matemática', 2024, 2, 1,
    'Qual dos gráficos abaixo representa a função $f(x) = 2x - 1$?',
    [], order.index(0),
    'A reta de $f(x) = 2x - 1$ corta o eixo $y$ em $f(0) = -1$ e sobe $2$ unidades a cada unidade em $x$: passa por $(0,\ -1)$ e $(1,\ 1)$. '
    'Só um dos gráficos tem essas duas marcas; os outros cortam o eixo em $1$ ou sobem $1$ ou meia unidade por unidade.',
    3, ['funções', 'função afim', 'gráficos'], images=[LINES[i][0] for i in order])

MEDALS = [(2019, 4), (2020, 7), (2021, 5), (2022, 9), (2023, 10)]
medal_mean = Fraction(sum(n for _, n in MEDALS), len(MEDALS))
assert medal_mean.denominator == 1
# The table is typeset, as the statement's formulas are.
table = ('$$\\begin{array}{|c|c|} \\hline \\text{Ano} & \\text{Medalhas de ouro} \\\\ \\hline '
         + ' '.join(f'{y} & {n} \\\\ \\hline' for y, n in MEDALS) + ' \\end{array}$$')
mm = int(medal_mean)
add('obmep', 'Matemática', 2024, 1, 1,
    f'A tabela mostra quantas medalhas de ouro os alunos de uma escola ganharam em cinco edições de uma olimpíada.\n\n{table}\n\n'
    'Fonte: secretaria da escola (dados fictícios).\n\nQual foi a média de medalhas de ouro por edição nesse período?',
    *fixed([f'{mm} medalhas', f'{mm - 1} medalhas', f'{mm + 1} medalhas', f'{max(n for _, n in MEDALS)} medalhas', f'{sum(n for _, n in MEDALS)} medalhas'], 0),
    f'A soma das medalhas é {" + ".join(str(n) for _, n in MEDALS)} = {sum(n for _, n in MEDALS)}; dividida pelas {len(MEDALS)} edições, dá {mm} medalhas por edição.',
    2, ['estatística', 'média', 'tabelas'])

RECTS = [('retangulo_figura_1.svg', 6, 2), ('retangulo_figura_2.svg', 4, 4), ('retangulo_figura_3.svg', 5, 3)]
areas = [w * h for _, w, h in RECTS]
assert areas.index(max(areas)) == 1 and len(set(areas)) == 3
add('obmep', 'Matemática', 2023, 1, 1,
    'As figuras mostram três retângulos com as medidas dos seus lados. Qual deles tem a maior área?',
    *fixed(['O da Figura 2', 'O da Figura 1', 'O da Figura 3', 'Os das Figuras 1 e 3, que têm a mesma área', 'Os três têm a mesma área'], 0),
    f'As áreas são $6 \\cdot 2 = {areas[0]}\\ \\text{{m}}^2$, $4 \\cdot 4 = {areas[1]}\\ \\text{{m}}^2$ e $5 \\cdot 3 = {areas[2]}\\ \\text{{m}}^2$: '
    'a maior é a do quadrado da Figura 2, embora os três tenham o mesmo perímetro, $16\\ \\text{m}$.',
    2, ['geometria plana', 'área', 'perímetro'], [name for name, _, _ in RECTS])
assert all(2 * (w + h) == 16 for _, w, h in RECTS)

# A third phase: OBM's last round is written, with the hardest problems of the bank.
add('obm', 'Matemática', 2023, 3, 3,
    'Determine todos os inteiros positivos $n$ para os quais $n^2 + 2n$ é um quadrado perfeito. Justifique.',
    [], None,
    'Para todo $n \\geq 1$ vale $n^2 < n^2 + 2n < n^2 + 2n + 1 = (n+1)^2$. Assim $n^2 + 2n$ fica estritamente '
    'entre dois quadrados consecutivos e não pode ser um quadrado perfeito: não existe tal $n$.',
    8, ['teoria dos números', 'quadrados perfeitos', 'demonstração'], qtype='dissertativa',
    key_points=[{'label': 'Cota inferior pelo quadrado de n', 'points': 15, 'keywords': ['n^2 <', 'n² <', 'maior que n^2', 'maior que n²']},
                {'label': 'Cota superior pelo quadrado de n + 1', 'points': 20, 'keywords': ['(n+1)^2', '(n + 1)^2', '(n+1)²', '(n + 1)²']},
                {'label': 'Conclusão: entre quadrados consecutivos', 'points': 15, 'keywords': ['consecutivos', 'nao existe', 'não existe', 'nenhum']}])

# Question numbers: distinct within each exam and inside its size (OBMEP's second phase has six
# written problems, OBA's exam ten questions, the other first phases twenty).
exams = {}
for q in questions: exams.setdefault(q['exam_name'], []).append(q)
for name, group in exams.items():
    size = 6 if (group[0]['olympiad'] == 'obmep' and group[0]['stage'] == 2) else 10 if group[0]['olympiad'] == 'oba' else 20
    pool = list(range(1, size + 1))
    random.Random(name).shuffle(pool)
    assert len(group) <= size, name
    for q, number in zip(group, pool): q['question_number'] = number
for q in questions:
    if q['olympiad'] == 'obmep' and q['stage'] == 2: assert q['type'] == 'dissertativa', q['statement']

data = {
  'olympiads': [{'id': uid('olympiad', s), 'slug': s, 'short_name': sh, 'name': n} for s, sh, n in OLYMPIADS],
  'subjects': [{'id': uid('subject', n), 'name': n} for n in SUBJECTS],
  'questions': questions,
}
assert len(questions) >= 80, len(questions)
assert len({q['id'] for q in questions}) == len(questions)
out = sys.argv[sys.argv.index('--out') + 1] if '--out' in sys.argv else '.'
with open(f'{out}/olympiad_questions.json', 'w', encoding='utf-8') as f:
    json.dump(data, f, ensure_ascii=False, indent=1)
    f.write('\n')
print(len(questions), 'olympiad questions')

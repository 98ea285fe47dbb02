#!/usr/bin/env python3
"""Writes olympiad_questions.json: our own olympiad-style bank for the dev backend.

Problems come from parametrised templates (numbers change, answers are computed) plus a few
written out in full; ids are stable UUIDs so that links keep working between runs."""
import json, math, random, uuid
from fractions import Fraction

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

def br(x, nd=2):
    """Number in Brazilian notation (decimal comma)."""
    if isinstance(x, Fraction): x = float(x)
    if abs(x - round(x)) < 1e-9: return str(int(round(x)))
    s = f'{x:.{nd}f}'.rstrip('0').rstrip('.')
    return s.replace('.', '{,}')

questions = []
counter = {}

def add(olymp, subject, year, level, stage, statement, options, correct, solution, difficulty,
        tags, figures=(), qtype='objetiva', markdown=False, key_points=None, number=None):
    key = (olymp, year, level, stage)
    counter[key] = counter.get(key, 0) + 1
    qid = uid('q', olymp, year, level, stage, counter[key], statement[:40])
    alts = []
    if qtype == 'objetiva':
        assert len(options) == 5 and len(set(options)) == 5, options
        for i, text in enumerate(options):
            alts.append({'id': uid('a', qid, i), 'text': text, 'correct': i == correct})
    short = next(o[1] for o in OLYMPIADS if o[0] == olymp)
    phase = f'{stage}ª fase'
    exam = f'{short} {year} – {phase}' + ('' if level == 0 else f' – Nível {level}')
    questions.append({
        'id': qid, 'olympiad': olymp, 'subject': subject, 'year': year, 'level': level,
        'stage': stage, 'exam_name': exam, 'question_number': number or rnd.randint(1, 20),
        'type': qtype, 'difficulty': difficulty, 'statement': statement, 'markdown': markdown,
        'alternatives': alts, 'figures': list(figures), 'tags': tags, 'solution': solution,
        'key_points': key_points or [],
        'created_at': f'{year}-{rnd.randint(3, 11):02d}-{rnd.randint(1, 28):02d}T1{rnd.randint(0, 9)}:00:00Z',
    })

def shuffled(correct, wrong):
    """Five alternatives with the right one at a random place; returns (texts, index)."""
    opts = [correct]
    for w in wrong:
        if w not in opts and len(opts) < 5: opts.append(w)
    # Fill up with neighbours of the right value (the first integer in its text).
    import re
    m = re.search(r'\d+', correct)
    step = 1
    while len(opts) < 5 and m:
        for delta in (step, -step):
            v = int(m.group()) + delta
            if v < 0: continue
            t = correct[:m.start()] + str(v) + correct[m.end():]
            if t not in opts and len(opts) < 5: opts.append(t)
        step += 1
    assert len(opts) == 5, opts
    rnd.shuffle(opts)
    return opts, opts.index(correct)

def near(value, steps, fmt=lambda v: br(v)):
    wrong = []
    for s in steps:
        t = fmt(value + s)
        if t != fmt(value) and t not in wrong: wrong.append(t)
    return wrong

# ---------------------------------------------------------------- Matemática
for year, (a, b) in zip([2019, 2021, 2022, 2023], [(3, 4), (5, 12), (8, 15), (7, 24)]):
    k = rnd.choice([1, 2, 3])
    A, B = a * k, b * k
    C = int(math.hypot(A, B))
    opts, c = shuffled(f'${C}$ cm', [f'${C + 1}$ cm', f'${A + B}$ cm', f'${C - 2}$ cm', f'${C + 3}$ cm'])
    add('obmep', 'Matemática', year, 1 if year < 2022 else 2, 1,
        f'No triângulo $ABC$ da figura, o ângulo em $A$ é reto, o cateto $a = \\overline{{AC}}$ mede ${A}$ cm '
        f'e o cateto $b = \\overline{{AB}}$ mede ${B}$ cm. Qual é a medida da hipotenusa $c = \\overline{{BC}}$?',
        opts, c,
        f'Pelo teorema de Pitágoras, $$c^2 = a^2 + b^2 = {A}^2 + {B}^2 = {A*A + B*B},$$ logo $c = {C}$ cm.',
        3 + (year - 2019) // 2, ['geometria plana', 'teorema de Pitágoras'], ['triangulo_retangulo.svg'])

for year, (price, d1, d2) in zip([2018, 2020, 2022, 2024], [(200, 20, 10), (350, 10, 20), (480, 25, 20), (120, 30, 10)]):
    final = price * (100 - d1) * (100 - d2) / 10000
    total = 100 - final * 100 / price
    opts, c = shuffled(f'{br(total)}%', [f'{br(d1 + d2)}%', f'{br(total + 2)}%', f'{br(total - 3)}%', f'{br(d1 * d2 / 10)}%', f'{br(total + 5)}%', f'{br(total - 6)}%'])
    add('obmep', 'Matemática', year, 1, 1,
        f'Uma loja anunciou um tênis de R$ {price},00 com desconto de {d1}%. Na semana seguinte, '
        f'deu mais {d2}% de desconto sobre o novo preço. Em relação ao preço original, o desconto total foi de',
        opts, c,
        f'O preço final é ${price} \\cdot {br((100 - d1) / 100)} \\cdot {br((100 - d2) / 100)} = {br(final)}$ reais, '
        f'isto é, ${br(final * 100 / price)}\\%$ do preço original. O desconto total foi de ${br(total)}\\%$, e não de ${d1 + d2}\\%$: '
        'descontos sucessivos se multiplicam.', 4, ['porcentagem', 'aritmética'])

for year, (n, k) in zip([2019, 2021, 2023], [(8, 3), (10, 4), (7, 2)]):
    val = math.comb(n, k)
    opts, c = shuffled(f'${val}$', [f'${math.perm(n, k)}$', f'${val + n}$', f'${n * k}$', f'${val * 2}$', f'${val - 1}$', f'${val + 1}$'])
    add('obm', 'Matemática', year, 1 if k < 4 else 2, 1,
        f'Um clube de ciências tem {n} integrantes e precisa formar uma comissão de {k} pessoas, sem cargos '
        'diferentes entre elas. De quantas maneiras essa comissão pode ser formada?',
        opts, c,
        f'A ordem não importa, então contamos combinações: $$\\binom{{{n}}}{{{k}}} = \\frac{{{n}!}}{{{k}!\\,{n - k}!}} = {val}.$$',
        5 + (k > 3), ['combinatória', 'contagem'])

for year, (N, p, q) in zip([2018, 2020, 2022, 2024], [(100, 3, 5), (200, 4, 6), (300, 6, 10), (500, 7, 11)]):
    l = p * q // math.gcd(p, q)
    val = N // p + N // q - N // l
    opts, c = shuffled(f'${val}$', [f'${N // p + N // q}$', f'${val + 1}$', f'${val - N // l - 1}$', f'${N // l}$'])
    add('obm', 'Matemática', year, 1, 1,
        f'Quantos números inteiros de $1$ a ${N}$ são múltiplos de ${p}$ ou de ${q}$?', opts, c,
        f'Há $\\lfloor {N}/{p} \\rfloor = {N // p}$ múltiplos de ${p}$ e $\\lfloor {N}/{q} \\rfloor = {N // q}$ múltiplos de ${q}$. '
        f'Os múltiplos de ambos são os múltiplos de $\\operatorname{{mmc}}({p},{q}) = {l}$, que são ${N // l}$. '
        f'Pelo princípio da inclusão-exclusão: ${N // p} + {N // q} - {N // l} = {val}$.',
        5, ['teoria dos números', 'inclusão-exclusão'])

for year, (s, p) in zip([2019, 2021, 2023], [(7, 10), (-1, -12), (9, 14)]):
    # roots of x^2 - s x + p = 0
    disc = s * s - 4 * p
    r = int(math.isqrt(disc)); x1, x2 = (s + r) // 2, (s - r) // 2
    target = x1 * x1 + x2 * x2
    sign = '-' if s >= 0 else '+'
    eq = f'x^2 {sign} {abs(s)}x {"+" if p >= 0 else "-"} {abs(p)} = 0'
    opts, c = shuffled(f'${target}$', [f'${s * s}$', f'${target + 2 * p}$', f'${abs(p) * 2}$', f'${target + 4}$'])
    add('obm', 'Matemática', year, 2, 2,
        f'Sejam $r$ e $s$ as raízes reais da equação $${eq}.$$ O valor de $r^2 + s^2$ é', opts, c,
        f'Pelas relações de Girard, $r + s = {s}$ e $rs = {p}$. Assim $$r^2 + s^2 = (r+s)^2 - 2rs = {s * s} - 2\\cdot({p}) = {target}.$$',
        6, ['álgebra', 'equação do 2º grau', 'relações de Girard'])

for year, n in zip([2020, 2022, 2024], [7, 9, 12]):
    val = (n - 2) * 180
    opts, c = shuffled(f'${val}^\\circ$', [f'${n * 180}^\\circ$', f'${val - 180}^\\circ$', f'${360}^\\circ$' if val != 360 else '$540^\\circ$', f'${val + 180}^\\circ$'])
    add('obmep', 'Matemática', year, 1, 1,
        f'A soma das medidas dos ângulos internos de um polígono convexo de {n} lados é', opts, c,
        f'Traçando as diagonais a partir de um vértice, o polígono fica dividido em ${n - 2}$ triângulos, logo a soma é $({n}-2)\\cdot 180^\\circ = {val}^\\circ$.',
        2, ['geometria plana', 'polígonos'])

for year, (s1, s2) in zip([2019, 2022, 2024], [(7, 'igual a 7'), (10, 'igual a 10'), (4, 'igual a 4')]):
    fav = sum(1 for a in range(1, 7) for b in range(1, 7) if a + b == s1)
    fr = Fraction(fav, 36)
    opts, c = shuffled(f'$\\dfrac{{{fr.numerator}}}{{{fr.denominator}}}$',
                       [f'$\\dfrac{{1}}{{{s1 + 2}}}$', f'$\\dfrac{{{fav}}}{{{12}}}$', '$\\dfrac{1}{36}$', f'$\\dfrac{{{fav + 1}}}{{36}}$'])
    add('obmep', 'Matemática', year, 2, 1,
        f'Dois dados comuns, de seis faces numeradas de 1 a 6, são lançados ao mesmo tempo. Qual é a probabilidade de que a soma dos números obtidos seja {s2}?',
        opts, c,
        f'Há $36$ resultados igualmente prováveis; ${fav}$ deles têm soma ${s1}$. A probabilidade é $\\frac{{{fav}}}{{36}} = \\frac{{{fr.numerator}}}{{{fr.denominator}}}$.',
        4, ['probabilidade'])

for year, (a1, r, n) in zip([2018, 2021, 2023], [(5, 4, 20), (-3, 7, 15), (12, 5, 30)]):
    an = a1 + (n - 1) * r
    sn = (a1 + an) * n // 2
    opts, c = shuffled(f'${sn}$', [f'${an}$', f'${sn + r}$', f'${(a1 + an) * n}$', f'${sn - a1}$'])
    add('obmep', 'Matemática', year, 3, 2,
        f'Em uma progressão aritmética, o primeiro termo é ${a1}$ e a razão é ${r}$. A soma dos ${n}$ primeiros termos é',
        opts, c,
        f'O termo de ordem ${n}$ é $a_{{{n}}} = {a1} + {n - 1}\\cdot {r} = {an}$. Então $$S_{{{n}}} = \\frac{{(a_1 + a_{{{n}}})\\,{n}}}{{2}} = \\frac{{({a1} + {an})\\cdot {n}}}{{2}} = {sn}.$$',
        5, ['álgebra', 'progressões'])

# Discursive mathematics, corrected by the AI stand-in through its key points.
add('obm', 'Matemática', 2022, 2, 2,
    'Prove que, para todo inteiro $n$, o número $n^3 - n$ é divisível por $6$.', [], None,
    'Fatorando, $n^3 - n = (n-1)\\,n\\,(n+1)$, produto de três inteiros consecutivos. Entre três consecutivos há '
    'sempre um múltiplo de $2$ e um múltiplo de $3$; como $2$ e $3$ são primos entre si, o produto é divisível por $6$.',
    7, ['teoria dos números', 'demonstração'], qtype='dissertativa',
    key_points=[{'label': 'Fatoração em três consecutivos', 'points': 20, 'keywords': ['consecutivos', '(n-1)', 'n+1', 'fator']},
                {'label': 'Divisibilidade por 2 e por 3', 'points': 20, 'keywords': ['multiplo de 2', 'par', 'multiplo de 3', 'divisivel por 3']},
                {'label': 'Conclusão por primos entre si', 'points': 10, 'keywords': ['primos entre si', 'mdc', 'logo', 'portanto']}])
add('obmep', 'Matemática', 2023, 3, 2,
    'Um retângulo tem perímetro $40$ cm. Determine as dimensões que tornam sua área máxima e justifique.', [], None,
    'Com lados $x$ e $20 - x$, a área é $A(x) = x(20 - x) = -x^2 + 20x$, parábola com vértice em $x = 10$. '
    'A área máxima, $100\\ \\text{cm}^2$, ocorre no quadrado de lado $10$ cm.',
    5, ['álgebra', 'função quadrática', 'otimização'], qtype='dissertativa',
    key_points=[{'label': 'Área em função de um lado', 'points': 20, 'keywords': ['20 - x', '20-x', 'x(20', 'area']},
                {'label': 'Vértice da parábola', 'points': 20, 'keywords': ['vertice', 'x = 10', 'x=10', 'derivada']},
                {'label': 'Conclusão: quadrado de lado 10', 'points': 10, 'keywords': ['quadrado', '100']}])

# ---------------------------------------------------------------- Física
for year, (v0, a, t) in zip([2019, 2021, 2023], [(4, 2, 5), (10, 3, 4), (0, 6, 3)]):
    d = v0 * t + a * t * t / 2
    opts, c = shuffled(f'${br(d)}$ m', near(d, [a * t * t / 2, -v0 * t if v0 else 9, 5, -7]) + [f'${br(d * 2)}$ m'])
    opts = [o if o.endswith(' m') else f'${o}$ m' for o in opts]
    add('obf', 'Física', year, 1, 1,
        f'Um carrinho parte com velocidade de ${v0}\\ \\text{{m/s}}$ e acelera uniformemente a ${a}\\ \\text{{m/s}}^2$ em linha reta. '
        f'Qual distância ele percorre nos primeiros ${t}\\ \\text{{s}}$?', opts, c,
        f'No movimento uniformemente variado, $$\\Delta s = v_0 t + \\frac{{a t^2}}{{2}} = {v0}\\cdot{t} + \\frac{{{a}\\cdot {t}^2}}{{2}} = {br(d)}\\ \\text{{m}}.$$',
        3 + year % 3, ['cinemática', 'MUV'])

for year, (theta, sinv, m) in zip([2020, 2022, 2024], [(30, '1/2', 2), (30, '1/2', 5), (37, '0,6', 4)]):
    s = 0.5 if theta == 30 else 0.6
    acc = 10 * s
    opts, c = shuffled(f'${br(acc)}\\ \\text{{m/s}}^2$', [f'${br(v)}\\ \\text{{m/s}}^2$' for v in [10, acc / 2, acc * m, 10 - acc if 10 - acc != acc else 7]])
    add('obf', 'Física', year, 1, 1,
        f'Um bloco de massa ${m}\\ \\text{{kg}}$ é solto sobre um plano inclinado sem atrito que forma um ângulo $\\theta = {theta}^\\circ$ com a horizontal, como na figura. '
        f'Adote $g = 10\\ \\text{{m/s}}^2$ e $\\operatorname{{sen}} {theta}^\\circ = {sinv}$. A aceleração do bloco ao longo do plano é',
        opts, c,
        f'A componente do peso paralela ao plano é $P\\,\\operatorname{{sen}}\\theta$, então $m a = m g\\,\\operatorname{{sen}}\\theta$ e $a = 10 \\cdot {br(s)} = {br(acc)}\\ \\text{{m/s}}^2$ — a massa não influi.',
        5, ['dinâmica', 'leis de Newton', 'plano inclinado'], ['plano_inclinado.svg'])

for year, (u, r1, r2) in zip([2019, 2021, 2023, 2024], [(12, 2, 4), (24, 5, 7), (9, 1, 2), (30, 4, 11)]):
    i = u / (r1 + r2)
    opts, c = shuffled(f'${br(i)}\\ \\text{{A}}$', [f'${br(v)}\\ \\text{{A}}$' for v in sorted(set([u / r1, u / r2, u * (r1 + r2) / (r1 * r2), i * 2])) if br(v) != br(i)][:4] + ['$0{,}5\\ \\text{A}$', '$7\\ \\text{A}$'])
    add('obf', 'Física', year, 1 if year < 2023 else 2, 1,
        f'No circuito da figura, a bateria ideal mantém $U = {u}\\ \\text{{V}}$ e os resistores valem $R_1 = {r1}\\ \\Omega$ e $R_2 = {r2}\\ \\Omega$. A corrente $i$ no circuito é',
        opts, c,
        f'Em série, $R_{{eq}} = R_1 + R_2 = {r1 + r2}\\ \\Omega$. Pela lei de Ohm, $i = U/R_{{eq}} = {u}/{r1 + r2} = {br(i)}\\ \\text{{A}}$.',
        3, ['eletrodinâmica', 'lei de Ohm'], ['circuito_serie.svg'])

for year, (m, t0, t1) in zip([2018, 2020, 2022], [(200, 20, 70), (500, 25, 100), (1000, 15, 35)]):
    q = m * 1 * (t1 - t0)
    opts, c = shuffled(f'${q}\\ \\text{{cal}}$', [f'${m * t1}\\ \\text{{cal}}$', f'${q // 10}\\ \\text{{cal}}$', f'${q * 4}\\ \\text{{cal}}$', f'${m + t1 - t0}\\ \\text{{cal}}$'])
    add('obf', 'Física', year, 1, 1,
        f'Quanto calor é necessário para aquecer ${m}\\ \\text{{g}}$ de água de ${t0}\\ ^\\circ\\text{{C}}$ até ${t1}\\ ^\\circ\\text{{C}}$? '
        'Considere o calor específico da água $c = 1\\ \\text{cal/(g}\\cdot{}^\\circ\\text{C)}$.', opts, c,
        f'$Q = m\\,c\\,\\Delta T = {m} \\cdot 1 \\cdot ({t1} - {t0}) = {q}\\ \\text{{cal}}$.', 2, ['termologia', 'calorimetria'])

add('obf', 'Física', 2022, 2, 1,
    'O gráfico mostra a velocidade de um ciclista em função do tempo durante $8\\ \\text{s}$. A distância percorrida nesse intervalo é',
    ['$90\\ \\text{m}$', '$120\\ \\text{m}$', '$60\\ \\text{m}$', '$150\\ \\text{m}$', '$75\\ \\text{m}$'], 0,
    'A distância é a área sob o gráfico: trapézio de bases $8\\ \\text{s}$ e $4\\ \\text{s}$ e altura $15\\ \\text{m/s}$, '
    '$$d = \\frac{(8 + 4)\\cdot 15}{2} = 90\\ \\text{m}.$$', 4, ['cinemática', 'gráficos'], ['grafico_vt.svg'])

for year, h in zip([2019, 2021, 2023], [20, 45, 80]):
    t = math.sqrt(2 * h / 10)
    v = 10 * t
    opts, c = shuffled(f'${br(t)}\\ \\text{{s}}$', [f'${br(x)}\\ \\text{{s}}$' for x in [h / 10, t * 2, t + 1, v]])
    add('obf', 'Física', year, 1, 1,
        f'Uma pedra é abandonada do alto de um prédio de ${h}\\ \\text{{m}}$. Desprezando a resistência do ar e usando $g = 10\\ \\text{{m/s}}^2$, o tempo de queda é',
        opts, c,
        f'Na queda livre, $h = \\frac{{g t^2}}{{2}}$, então $t = \\sqrt{{2h/g}} = \\sqrt{{{2 * h}/10}} = {br(t)}\\ \\text{{s}}$.',
        3, ['cinemática', 'queda livre'])

add('obf', 'Física', 2024, 3, 2,
    'Um satélite descreve órbita circular de raio $r$ em torno da Terra. Mostre que sua velocidade orbital é $v = \\sqrt{GM/r}$ e explique por que ela não depende da massa do satélite.',
    [], None,
    'A força gravitacional faz o papel de resultante centrípeta: $\\frac{GMm}{r^2} = \\frac{m v^2}{r}$. Cancelando $m$, '
    'obtém-se $v^2 = GM/r$, ou $v = \\sqrt{GM/r}$. A massa do satélite aparece dos dois lados (massa gravitacional e massa inercial) e se cancela.',
    7, ['gravitação', 'movimento circular'], qtype='dissertativa',
    key_points=[{'label': 'Gravitação como resultante centrípeta', 'points': 20, 'keywords': ['centripeta', 'gmm', 'gravitacional']},
                {'label': 'Expressão da velocidade', 'points': 20, 'keywords': ['gm/r', 'v^2', 'raiz']},
                {'label': 'Cancelamento da massa', 'points': 10, 'keywords': ['cancela', 'nao depende', 'massa do satelite']}])

# ---------------------------------------------------------------- Química
MOLS = [('H2O', 18, 'água'), ('CO2', 44, 'gás carbônico'), ('NaCl', 58.5, 'cloreto de sódio'), ('CaCO3', 100, 'carbonato de cálcio')]
for year, ((f, M, nm), mass) in zip([2018, 2020, 2022, 2024], zip(MOLS, [90, 132, 117, 250])):
    n = mass / M
    opts, c = shuffled(f'${br(n)}\\ \\text{{mol}}$', [f'${br(x)}\\ \\text{{mol}}$' for x in [mass * M / 100, n * 2, n + 0.5, M / mass]])
    add('obq', 'Química', year, 1, 1,
        f'Quantos mols de {nm}, \\ce{{{f}}}, há em ${mass}\\ \\text{{g}}$ dessa substância? (Massa molar: ${br(M, 1)}\\ \\text{{g/mol}}$.)',
        opts, c, f'$n = m/M = {mass}/{br(M, 1)} = {br(n)}\\ \\text{{mol}}$.', 2, ['estequiometria', 'mol'])

COMB = [('CH4', 'metano', (1, 2, 1, 2)), ('C3H8', 'propano', (1, 5, 3, 4)), ('C2H6O', 'etanol', (1, 3, 2, 3)), ('C4H10', 'butano', (2, 13, 8, 10))]
for year, (f, nm, co) in zip([2019, 2021, 2022, 2023], COMB):
    s = sum(co)
    opts, c = shuffled(f'${s}$', [f'${x}$' for x in [s + 1, s - 2, s + 3, s * 2]])
    add('obq', 'Química', year, 1 if year < 2022 else 2, 1,
        f'Na combustão completa do {nm}, $$\\ce{{a\\,{f} + b\\,O2 -> c\\,CO2 + d\\,H2O}}$$ os menores coeficientes inteiros que balanceiam a equação têm soma $a + b + c + d$ igual a',
        opts, c,
        f'Balanceando carbono, hidrogênio e, por último, oxigênio: $$\\ce{{{co[0] if co[0] > 1 else ""}{f} + {co[1]}O2 -> {co[2]}CO2 + {co[3]}H2O}}$$ A soma é ${s}$.',
        4, ['reações químicas', 'balanceamento'])

for year, (c1, v1, v2) in zip([2020, 2022, 2024], [(2, 100, 400), (0.5, 250, 1000), (6, 50, 300)]):
    c2 = c1 * v1 / v2
    opts, c = shuffled(f'${br(c2, 3)}\\ \\text{{mol/L}}$', [f'${br(x, 3)}\\ \\text{{mol/L}}$' for x in [c1 * v2 / v1, c2 * 2, c1 - c2, c2 / 2]])
    add('obq', 'Química', year, 2, 1,
        f'Um técnico dilui ${v1}\\ \\text{{mL}}$ de uma solução de \\ce{{NaOH}} ${br(c1)}\\ \\text{{mol/L}}$ com água até completar ${v2}\\ \\text{{mL}}$. A concentração final é',
        opts, c, f'O número de mols se conserva: $C_1 V_1 = C_2 V_2$, então $C_2 = {br(c1)} \\cdot {v1}/{v2} = {br(c2, 3)}\\ \\text{{mol/L}}$.',
        4, ['soluções', 'diluição'])

for year, e in zip([2019, 2021, 2023], [2, 3, 4]):
    opts, c = shuffled(f'${e}$', [f'${x}$' for x in [14 - e, e + 1, -e, 7]])
    add('obq', 'Química', year, 2, 1,
        f'Uma solução aquosa de \\ce{{HCl}} tem concentração $1{{,}}0 \\times 10^{{-{e}}}\\ \\text{{mol/L}}$. Considerando ionização total, $$\\ce{{HCl -> H+ + Cl-}}$$ o pH da solução a $25\\ ^\\circ\\text{{C}}$ é',
        opts, c, f'Ácido forte: $[\\ce{{H+}}] = 10^{{-{e}}}\\ \\text{{mol/L}}$ e $\\text{{pH}} = -\\log[\\ce{{H+}}] = {e}$.', 3, ['equilíbrio iônico', 'pH'])

add('obq', 'Química', 2023, 3, 2,
    'Explique por que o \\ce{NaCl} sólido não conduz corrente elétrica, mas sua solução aquosa conduz.', [], None,
    'No sólido, os íons \\ce{Na+} e \\ce{Cl-} estão presos no retículo cristalino e não se movem. Ao dissolver, a água separa os íons '
    '(dissociação iônica), que ficam livres e solvatados; são esses íons móveis que transportam a carga.',
    4, ['ligações químicas', 'soluções'], qtype='dissertativa',
    key_points=[{'label': 'Íons fixos no retículo', 'points': 20, 'keywords': ['reticulo', 'cristal', 'fixos', 'presos']},
                {'label': 'Dissociação em água', 'points': 20, 'keywords': ['dissocia', 'solvat', 'separa']},
                {'label': 'Íons livres conduzem', 'points': 10, 'keywords': ['ions livres', 'moveis', 'carga']}])

# ---------------------------------------------------------------- Biologia
CROSSES = [('Aa', 'Aa', '3/4', 'com fenótipo dominante', ['1/2', '1/4', '1', '2/3']),
           ('Aa', 'aa', '1/2', 'com fenótipo recessivo', ['1/4', '3/4', '0', '2/3']),
           ('AA', 'aa', '1', 'heterozigotos', ['1/2', '1/4', '3/4', '0']),
           ('Aa', 'Aa', '1/4', 'homozigotos recessivos', ['1/2', '3/4', '1/3', '2/3'])]
for year, (p1, p2, ans, what, wrong) in zip([2018, 2020, 2022, 2024], CROSSES):
    def frac(t): return f'${t}$' if '/' not in t else f'$\\frac{{{t.split("/")[0]}}}{{{t.split("/")[1]}}}$'
    opts, c = shuffled(frac(ans), [frac(w) for w in wrong])
    add('obb', 'Biologia', year, 1, 1,
        f'Em ervilhas, a cor amarela da semente (alelo $A$) domina sobre a verde ($a$). Do cruzamento ${p1} \\times {p2}$, a fração esperada de descendentes {what} é',
        opts, c,
        f'Montando o quadro de Punnett para ${p1} \\times {p2}$, a proporção de descendentes {what} é ${ans}$.',
        3, ['genética', 'primeira lei de Mendel'])

BIO_FIXED = [
  (2019, 'Qual organela é responsável pela maior parte da produção de ATP na respiração celular aeróbia?',
   ['Mitocôndria', 'Complexo golgiense', 'Ribossomo', 'Lisossomo', 'Retículo endoplasmático liso'], 0,
   'Na mitocôndria ocorrem o ciclo de Krebs e a cadeia respiratória, etapas que geram a maior parte do ATP.', 2, ['citologia', 'metabolismo energético']),
  (2021, 'A equação global da fotossíntese pode ser escrita como $$\\ce{6CO2 + 6H2O ->[luz] C6H12O6 + 6O2}$$ A origem do gás oxigênio liberado é',
   ['a água', 'o gás carbônico', 'a glicose', 'a clorofila', 'o ATP'], 0,
   'Experimentos com isótopos mostraram que o \\ce{O2} vem da fotólise da água, na etapa fotoquímica.', 5, ['fisiologia vegetal', 'fotossíntese']),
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
    add('obb', 'Biologia', year, 2 if d > 4 else 1, 1, st, opts, c, sol, d, tags, fig[0] if fig else ())

# ---------------------------------------------------------------- Astronomia
for year, a in zip([2019, 2021, 2023], [4, 9, 16]):
    T = a ** 1.5
    opts, c = shuffled(f'${br(T)}$ anos', [f'${br(x)}$ anos' for x in [a, a * a, a ** 0.5, T * 2]])
    add('oba', 'Astronomia', year, 3, 1,
        f'Um asteroide orbita o Sol com semieixo maior de ${a}$ unidades astronômicas (UA). Pela terceira lei de Kepler, $T^2 = a^3$ com $T$ em anos e $a$ em UA, seu período orbital é',
        opts, c, f'$T = \\sqrt{{a^3}} = \\sqrt{{{a}^3}} = {br(T)}$ anos.', 5, ['leis de Kepler', 'sistema solar'])

AST_FIXED = [
  (2018, 1, 'Na figura, a Lua é mostrada em quatro posições de sua órbita, com a luz do Sol vindo da direita. Em qual posição um observador na Terra vê a fase de Lua cheia?',
   ['Posição 3', 'Posição 1', 'Posição 2', 'Posição 4', 'Em nenhuma delas'], 0,
   'Na Lua cheia, a Terra está entre o Sol e a Lua e vemos toda a face iluminada: é a posição 3, do lado oposto ao Sol.', 3, ['fases da Lua'], ['fases_lua.svg']),
  (2020, 2, 'As estações do ano na Terra ocorrem principalmente porque',
   ['o eixo de rotação da Terra é inclinado em relação ao plano da órbita', 'a distância da Terra ao Sol varia muito ao longo do ano',
    'o Sol emite mais energia no verão', 'a Lua bloqueia parte da luz no inverno', 'a velocidade de rotação da Terra muda ao longo do ano'], 0,
   'A inclinação de cerca de $23{,}5^\\circ$ do eixo faz a incidência da luz solar e a duração do dia variarem em cada hemisfério; a variação de distância é pequena.', 3, ['estações do ano']),
  (2022, 4, 'Um ano-luz é uma unidade de',
   ['distância', 'tempo', 'velocidade', 'brilho', 'massa'], 0,
   'É a distância que a luz percorre no vácuo em um ano, cerca de $9{,}46 \\times 10^{12}\\ \\text{km}$.', 1, ['unidades astronômicas']),
  (2023, 0, 'A luz do Sol leva cerca de $8\\ \\text{min}\\ 20\\ \\text{s}$ para chegar à Terra. Sabendo que a velocidade da luz é $3 \\times 10^5\\ \\text{km/s}$, a distância Terra–Sol é aproximadamente',
   ['$1{,}5 \\times 10^8\\ \\text{km}$', '$1{,}5 \\times 10^6\\ \\text{km}$', '$2{,}5 \\times 10^{9}\\ \\text{km}$', '$3{,}0 \\times 10^8\\ \\text{km}$', '$5{,}0 \\times 10^7\\ \\text{km}$'], 0,
   '$d = c\\,t = 3 \\times 10^5 \\cdot 500 = 1{,}5 \\times 10^8\\ \\text{km}$.', 3, ['sistema solar', 'luz']),
  (2024, 1, 'Qual é o planeta mais próximo do Sol?',
   ['Mercúrio', 'Vênus', 'Terra', 'Marte', 'Júpiter'], 0, 'A ordem a partir do Sol é Mercúrio, Vênus, Terra, Marte, Júpiter...', 1, ['sistema solar']),
]
for year, lvl, st, opts, c, sol, d, tags, *fig in AST_FIXED:
    add('oba', 'Astronomia', year, lvl, 1, st, opts, c, sol, d, tags, fig[0] if fig else ())

# ---------------------------------------------------------------- Informática
for year, (n, step) in zip([2019, 2021, 2023], [(10, 1), (20, 3), (15, 2)]):
    total = sum(range(1, n + 1, step))
    code = f'```python\ntotal = 0\nfor i in range(1, {n + 1}, {step}):\n    total += i\nprint(total)\n```'
    opts, c = shuffled(f'`{total}`', [f'`{x}`' for x in [total + n, total - 1, n * (n + 1) // 2 if step != 1 else total + 1, total + step]])
    add('obi', 'Informática', year, 1, 1,
        f'Considere o programa abaixo.\n\n{code}\n\nO que ele imprime?', opts, c,
        f'O laço soma $1, {1 + step}, {1 + 2 * step}, \\ldots$ até no máximo ${n}$, resultando em ${total}$.', 3,
        ['programação', 'laços de repetição'], markdown=True)

for year, v in zip([2020, 2022, 2024], [45, 100, 77]):
    b = bin(v)[2:]
    opts, c = shuffled(f'${b}$', [f'${bin(x)[2:]}$' for x in [v + 1, v - 2, v ^ 4, v * 2]])
    add('obi', 'Informática', year, 1, 1,
        f'Qual é a representação em base $2$ do número decimal ${v}$?', opts, c,
        f'Dividindo sucessivamente por $2$ e lendo os restos de baixo para cima: ${v}_{{10}} = {b}_2$.', 2, ['sistemas de numeração'])

add('obi', 'Informática', 2022, 2, 2,
    'Uma busca binária é feita em um vetor ordenado de $1\\,024$ elementos. No pior caso, quantas comparações com o elemento procurado são necessárias?',
    ['$11$', '$10$', '$512$', '$1\\,024$', '$32$'], 0,
    'Cada comparação reduz o intervalo pela metade: $1024 \\to 512 \\to \\cdots \\to 1$ são $10$ divisões, e a última verificação soma $1$: $\\lfloor \\log_2 1024 \\rfloor + 1 = 11$.',
    6, ['algoritmos', 'busca binária'])
add('obi', 'Informática', 2023, 2, 2,
    'Descreva um algoritmo que, dada uma lista de $n$ números inteiros, encontre o segundo maior valor percorrendo a lista uma única vez. Qual é a complexidade do seu algoritmo?',
    [], None,
    'Guarde dois valores, `maior` e `segundo`, inicializados com $-\\infty$. Para cada $x$: se $x > $ `maior`, então `segundo` recebe `maior` e `maior` recebe $x$; '
    'senão, se $x > $ `segundo` e $x \\ne $ `maior`, `segundo` recebe $x$. Uma única passada dá complexidade $O(n)$.',
    5, ['algoritmos', 'complexidade'], qtype='dissertativa',
    key_points=[{'label': 'Duas variáveis (maior e segundo)', 'points': 20, 'keywords': ['maior', 'segundo']},
                {'label': 'Atualização correta na passada', 'points': 20, 'keywords': ['se x', 'compara', 'atualiza', 'recebe']},
                {'label': 'Complexidade linear', 'points': 10, 'keywords': ['o(n)', 'linear']}])

data = {
  'olympiads': [{'id': uid('olympiad', s), 'slug': s, 'short_name': sh, 'name': n} for s, sh, n in OLYMPIADS],
  'subjects': [{'id': uid('subject', n), 'name': n} for n in SUBJECTS],
  'questions': questions,
}
assert len(questions) >= 80, len(questions)
with open('olympiad_questions.json', 'w', encoding='utf-8') as f:
    json.dump(data, f, ensure_ascii=False, indent=1)
print(len(questions), 'olympiad questions')

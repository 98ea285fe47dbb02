#!/usr/bin/env python3
"""Writes enem_questions.json: our own ENEM-style bank for the dev backend (four areas, five
alternatives each). Numbers of templated items are computed and asserted, never typed by hand;
the output depends on nothing but this file.

Every text of an ENEM question (context, introduction, alternatives, solution) is Markdown in
which nothing is typeset: formulas are written as plain text ("π", "3/10", "C₆H₁₂O₆",
"6 × 10²³ mol⁻¹"), never as TeX.

Each templated question carries its family and numbers under "template" (the app ignores the
key), so that a test can recompute every key on its own.

Usage: gen_enem.py [--out DIR]"""
import collections, json, random, sys
from fractions import Fraction

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from bank_text import decimal_digits, exact, is_exact, money
import bank_text

rnd = random.Random(20231105)
LETTERS = 'ABCDE'
questions = []
# The day-one exam opens with the five foreign-language items (1 to 5), then Portuguese from 6.
next_index = {'linguagens': 6, 'ingles': 1, 'espanhol': 1, 'ciencias-humanas': 46, 'ciencias-natureza': 91, 'matematica': 136}
AREA_END = {'linguagens': 45, 'ingles': 5, 'espanhol': 5, 'ciencias-humanas': 90, 'ciencias-natureza': 135, 'matematica': 180}


def br(x, nd=3):
    """A number in Brazilian text: 1.500, 0,25, no trailing zeros; asserts nothing is rounded."""
    f = exact(x, nd)
    sign = '−' if f < 0 else ''
    f = abs(f)
    whole = f.numerator // f.denominator
    rest = f - whole
    out = f'{whole:,}'.replace(',', '.')
    if rest:
        out += ',' + decimal_digits(rest)
    return sign + out

SUP = str.maketrans('0123456789-', '⁰¹²³⁴⁵⁶⁷⁸⁹⁻')
def sup(n): return str(n).translate(SUP)

def sci(x):
    """Normalised scientific notation with one decimal: 1,5 × 10²³, 1,0 × 10²⁴."""
    f = Fraction(x)
    e = 0
    while f >= 10: f /= 10; e += 1
    while f < 1: f *= 10; e -= 1
    return f'{br(exact(f, 1))}{",0" if f.denominator == 1 else ""} × 10{sup(e)}'

def frac(f):
    f = Fraction(f)
    return str(f.numerator) if f.denominator == 1 else f'{f.numerator}/{f.denominator}'

def choices(correct, wrong, fmt, fill=1, allow=lambda v: v >= 0):
    texts, right = bank_text.choices(rnd, correct, wrong, fmt, fill, allow)
    return texts, LETTERS[right]

def add(discipline, year, context, intro, options, correct, solution, difficulty, tags,
        files=(), language=None, template=None):
    if isinstance(correct, int): correct = LETTERS[correct]
    assert len(options) == 5 and len(set(options)) == 5, options
    for text in [context, intro, solution, *options]:
        assert '\\' not in text and '$' not in text.replace('R$', ''), text
    key = language or discipline
    index = next_index[key]
    next_index[key] += 1
    assert index <= AREA_END[key], key
    q = {
        'id': 0, 'year': year, 'index': index, 'discipline': discipline,
        'language': language, 'context': context, 'files': list(files),
        'alternatives_introduction': intro,
        'alternatives': [{'letter': LETTERS[i], 't': t} for i, t in enumerate(options)],
        'correct': correct, 'difficulty': difficulty, 'tags': tags, 'solution': solution,
    }
    q['alternatives'] = [{'letter': a['letter'], 'text': a['t']} for a in q['alternatives']]
    if template: q['template'] = template
    questions.append(q)

# ------------------------------------------------------------------ Matemática
for year, (capital, rate, months) in zip([2015, 2017, 2019, 2021, 2023], [(2000, 2, 3), (5000, 1, 12), (1200, 3, 2), (800, 5, 2), (10000, 1, 6)]):
    assert rate < 10
    amount = Fraction(capital) * Fraction(100 + rate, 100) ** months
    cents = round(amount * 100)  # half away from zero does not arise: asserted below
    assert abs(amount * 100 - cents) != Fraction(1, 2)
    comp = Fraction(cents, 100) - capital
    simple = Fraction(capital * rate * months, 100)
    assert simple != comp
    opts, c = choices(comp, [simple, comp + capital, comp * 2, Fraction(capital * rate, 100)], money, fill=10)
    add('matematica', year,
        f'Uma estudante aplicou **{money(capital)}** em um investimento que rende **{rate}% ao mês** em regime de juros compostos, '
        f'sem fazer retiradas nem novos depósitos.', f'Ao final de {months} meses, o valor dos juros obtidos foi de', opts, c,
        f'O montante é M = {br(capital)} × 1,{rate:02d}{sup(months)} ≈ {money(comp + capital)}; os juros são M − C ≈ {money(comp)}. '
        f'Quem usa juros simples encontra {money(simple)}, um valor menor.', 5, ['juros compostos', 'matemática financeira'],
        template={'family': 'juros_compostos', 'capital': capital, 'rate': rate, 'months': months})

for year, (scale, cm) in zip([2016, 2018, 2020, 2022], [(50000, 8), (200000, Fraction(7, 2)), (25000, 12), (1000000, Fraction(21, 5))]):
    km = scale * Fraction(cm) / 100000
    opts, c = choices(km, [km * 10, km / 10, Fraction(scale) * cm / 1000, km * 100], lambda v: f'{br(v)} km')
    add('matematica', year,
        f'Em um mapa rodoviário na escala **1 : {br(scale)}**, a distância em linha reta entre duas cidades mede {br(cm)} cm.',
        'A distância real entre as cidades, em linha reta, é de', opts, c,
        f'Cada centímetro do mapa corresponde a {br(scale)} cm reais. Logo a distância é {br(cm)} × {br(scale)} cm = {br(scale * cm)} cm = {br(km)} km.',
        3, ['escala', 'proporcionalidade'], template={'family': 'escala_mapa', 'scale': scale, 'cm': float(cm)})

for year, vals in zip([2015, 2017, 2019, 2021, 2023], [[6, 8, 7, 9, 10], [5, 5, 6, 8, 9, 9, 9], [12, 15, 11, 14, 13, 17], [7, 3, 8, 8, 4], [20, 18, 22, 25, 20, 21]]):
    s = sorted(vals)
    med = Fraction(s[len(s) // 2]) if len(s) % 2 else Fraction(s[len(s) // 2 - 1] + s[len(s) // 2], 2)
    mean = Fraction(sum(vals), len(vals))
    wrong = [w for w in [mean, max(vals), min(vals), vals[len(vals) // 2], med + 1] if is_exact(w, 1)]
    opts, c = choices(med, wrong, br)
    if mean == med: about_mean = f'Aqui a média aritmética também vale {br(med)}.'
    elif is_exact(mean, 2): about_mean = f'A média aritmética, {br(mean)}, é outra medida.'
    else: about_mean = f'A média aritmética, {frac(mean)}, é outra medida.'
    add('matematica', year,
        f'Um professor registrou o número de exercícios resolvidos por um grupo de alunos em uma semana: {", ".join(str(v) for v in vals)}.',
        'A mediana desses valores é', opts, c,
        f'Em ordem crescente: {", ".join(str(v) for v in s)}. '
        + ('O termo central é a mediana' if len(vals) % 2 else 'A mediana é a média dos dois termos centrais')
        + f': {br(med)}. {about_mean}', 3, ['estatística', 'mediana'],
        template={'family': 'mediana', 'values': vals})

for year, (r, h) in zip([2016, 2018, 2022], [(3, 10), (5, 12), (4, 15)]):
    v = 3 * r * r * h
    litres = Fraction(v, 1000)
    opts, c = choices(litres, [v, Fraction(2 * 3 * r * h, 1000), Fraction(v, 100), Fraction(3 * r * h, 1000), litres * 4],
                      lambda x: f'{br(x)} L', fill=Fraction(1, 10))
    add('matematica', year,
        f'Uma lata cilíndrica tem raio da base de {r} cm e altura de {h} cm. Use 3 como aproximação para π.',
        'A capacidade dessa lata, em litros, é', opts, c,
        f'V = π · r² · h ≈ 3 · {r}² · {h} = {br(v)} cm³. Como 1 L = 1.000 cm³, a capacidade é {br(litres)} L.',
        4, ['geometria espacial', 'volume'], template={'family': 'volume_cilindro', 'r': r, 'h': h, 'pi': 3})

for year, (blue, red, green) in zip([2017, 2019, 2021, 2023], [(5, 3, 2), (4, 6, 10), (7, 2, 3), (3, 3, 6)]):
    tot = blue + red + green
    p = Fraction(red, tot)
    # Usual slips: red against the others, one ball of the colour, blue instead of red.
    opts, c = choices(p, [Fraction(red, blue + green), Fraction(1, 3), Fraction(blue, tot), Fraction(1, red), Fraction(3, 4), Fraction(1, 2)],
                      frac, fill=Fraction(1, tot), allow=lambda v: 0 < v < 1)
    reduced = f' = {frac(p)}' if p.denominator != tot else ''
    add('matematica', year,
        f'Em uma urna há {blue} bolas azuis, {red} vermelhas e {green} verdes, todas de mesmo tamanho e textura.',
        'Retirando-se uma bola ao acaso, a probabilidade de ela ser vermelha é', opts, c,
        f'São {tot} bolas, das quais {red} vermelhas: P = {red}/{tot}{reduced}.', 2, ['probabilidade'],
        template={'family': 'probabilidade_urna', 'blue': blue, 'red': red, 'green': green})

# The chart (figures/grafico_barras_consumo.png, drawn by gen_figures.py) shows these values.
CHART = [150, 240, 200, 300, 110]
tariff = Fraction(4, 5)
mean = Fraction(sum(CHART), len(CHART))
bill = mean * tariff
opts, c = choices(bill, [mean, sum(CHART) * tariff, Fraction(max(CHART)) * tariff, Fraction(240)], money, fill=10)
add('matematica', 2020,
    f'O gráfico mostra o consumo mensal de energia elétrica de uma residência de janeiro a maio. A tarifa é de {money(tariff)} por kWh.',
    'O valor médio mensal da conta nesse período foi de', opts, c,
    f'O consumo médio é ({" + ".join(str(v) for v in CHART)})/{len(CHART)} = {br(sum(CHART))}/{len(CHART)} = {br(mean)} kWh; '
    f'a conta média é {br(mean)} × {br(tariff)} = {money(bill)}.', 3,
    ['estatística', 'gráficos', 'média'], files=['grafico_barras_consumo.png'],
    template={'family': 'media_conta', 'values': CHART, 'tariff': float(tariff)})

for year, (w, l, tile) in zip([2015, 2018, 2022], [(4, 5, 50), (3, 6, 50), (5, 8, 25)]):
    # "Sem sobras nem recortes": the tile fits both sides a whole number of times.
    assert (w * 100) % tile == 0 and (l * 100) % tile == 0, (w, l, tile)
    across, along = w * 100 // tile, l * 100 // tile
    n = across * along
    opts, c = choices(n, [w * l, n // 2, 2 * (across + along), n + 10, n * 2], str, fill=5)
    add('matematica', year,
        f'Um cômodo retangular de {w} m por {l} m terá o piso coberto por placas quadradas de {tile} cm de lado, sem sobras nem recortes.',
        'A quantidade de placas necessária é', opts, c,
        f'Cabem {w * 100} ÷ {tile} = {across} placas na largura e {l * 100} ÷ {tile} = {along} no comprimento: {across} × {along} = {n} placas.', 3,
        ['geometria plana', 'área'], template={'family': 'piso_placas', 'w': w, 'l': l, 'tile': tile})

# ------------------------------------------------------------------ Ciências da Natureza
for year, (watts, hours, days, tariff) in zip([2016, 2018, 2020, 2022, 2024], [(1500, Fraction(1, 2), 30, Fraction(7, 10)), (4000, Fraction(1, 4), 30, Fraction(9, 10)), (100, 5, 30, Fraction(4, 5)), (2000, 1, 20, Fraction(3, 4)), (60, 8, 30, Fraction(17, 20))]):
    kwh = Fraction(watts) * hours * days / 1000
    cost = kwh * tariff
    wrong = [w for w in [cost * 10, watts * hours * tariff, kwh, cost / 2, watts * tariff] if is_exact(w, 2)]
    opts, c = choices(cost, wrong, money, fill=Fraction(1, 2))
    add('ciencias-natureza', year,
        f'Um aparelho de {br(watts)} W fica ligado {br(hours)} h por dia durante {days} dias. A companhia de energia cobra {money(tariff)} por kWh.',
        'O custo da energia consumida pelo aparelho nesse período é', opts, c,
        f'E = P · Δt = {br(Fraction(watts, 1000))} kW × {br(hours * days)} h = {br(kwh)} kWh; custo = {br(kwh)} × {br(tariff)} = {money(cost)}.',
        3, ['eletricidade', 'energia elétrica'],
        template={'family': 'custo_energia', 'watts': watts, 'hours': float(hours), 'days': days, 'tariff': float(tariff)})

# Molecular substances only: an ionic solid such as NaHCO₃ is made of formula units, not molecules.
for year, (f, M, mass, what) in zip([2017, 2019, 2021, 2023], [('C₆H₁₂O₆', 180, 90, 'glicose'), ('H₂O', 18, 36, 'água'), ('CO₂', 44, 11, 'gás carbônico'), ('C₂H₆O', 46, 23, 'etanol')]):
    n = Fraction(mass, M)
    molecules = n * 6 * 10 ** 23
    opts, c = choices(molecules, [6 * 10 ** 23, molecules * 2, Fraction(M, 10) * 10 ** 23, Fraction(mass, 10) * 10 ** 23, molecules * 10],
                      sci, fill=3 * 10 ** 22, allow=lambda v: v > 0)
    add('ciencias-natureza', year,
        f'Uma amostra contém {mass} g de {what}, {f} (massa molar {M} g/mol). Considere a constante de Avogadro igual a 6 × 10²³ mol⁻¹.',
        'O número de moléculas na amostra é', opts, c,
        f'n = {mass}/{M} = {br(n)} mol; moléculas = {br(n)} × 6 × 10²³ = {sci(molecules)}.', 4, ['estequiometria', 'constante de Avogadro'],
        template={'family': 'avogadro', 'mass': mass, 'molar_mass': M, 'avogadro': 6e23})

for year, (d, t) in zip([2015, 2018, 2021], [(120, Fraction(3, 2)), (300, Fraction(5, 2)), (90, Fraction(3, 4))]):
    v = d / t
    wrong = [w for w in [d * t, v * Fraction(18, 5), v / 2, v + 20, Fraction(d, 2)] if is_exact(w, 1)]
    opts, c = choices(v, wrong, lambda x: f'{br(x)} km/h', fill=10, allow=lambda x: x > 0)
    add('ciencias-natureza', year,
        f'Um ônibus percorre {d} km entre duas cidades em {br(t)} h, incluindo as paradas.', 'A velocidade média do ônibus nesse trajeto foi de',
        opts, c, f'vₘ = Δs/Δt = {d} km ÷ {br(t)} h = {br(v)} km/h.', 2, ['cinemática', 'velocidade média'],
        template={'family': 'velocidade_media', 'd': d, 't': float(t)})

NAT_FIXED = [
  (2016, 'Em um lago, os lambaris se alimentam do zooplâncton, que por sua vez consome as algas microscópicas. A introdução de um peixe carnívoro exótico, sem predadores naturais no local, reduziu drasticamente a população de lambaris, e a água do lago ficou mais transparente, com menos algas.',
   'A diminuição das algas é explicada porque', ['a redução dos lambaris diminuiu a predação sobre o zooplâncton, que aumentou e passou a consumir mais algas',
    'o peixe exótico passou a se alimentar diretamente das algas', 'os lambaris eram os principais consumidores de algas do lago',
    'o zooplâncton foi eliminado pelo peixe exótico, e as algas morreram sem ele', 'a transparência da água impediu a fotossíntese das algas'], 'A',
   'Há um efeito em cascata: menos lambaris → mais zooplâncton (menos predado) → maior consumo de algas → água mais transparente.', 5, ['ecologia', 'cadeias alimentares']),
  (2017, 'O soro antiofídico é produzido a partir do sangue de cavalos que receberam pequenas doses de veneno de serpente.',
   'A aplicação do soro em uma pessoa picada é eficaz porque ele contém', ['anticorpos prontos contra o veneno', 'antígenos atenuados do veneno',
    'vacina que estimula memória imunológica', 'glóbulos vermelhos do cavalo', 'veneno inativado que neutraliza as toxinas'], 'A',
   'O soro confere imunidade passiva: traz anticorpos já produzidos pelo cavalo. A vacina, ao contrário, contém antígenos e gera memória.', 3, ['imunologia']),
  (2019, 'Ao aquecer água em uma panela de pressão, a temperatura de ebulição ultrapassa 100 °C.',
   'Isso ocorre porque', ['o aumento da pressão sobre o líquido eleva sua temperatura de ebulição', 'a panela fornece mais calor à água',
    'a água perde menos massa por evaporação', 'o vapor se condensa mais rapidamente', 'a tampa isola termicamente o alimento'], 'A',
   'A temperatura de ebulição é aquela em que a pressão de vapor iguala a pressão externa; com pressão maior, é preciso temperatura maior.', 3, ['termologia', 'mudanças de fase']),
  (2020, 'Em uma reação de neutralização,\n\nHCl + NaOH → NaCl + H₂O\n\num estudante misturou 0,2 mol de HCl com 0,15 mol de NaOH.',
   'Ao final da reação, a solução', ['é ácida, com excesso de 0,05 mol de HCl', 'é básica, com excesso de 0,05 mol de NaOH', 'é neutra',
    'contém 0,2 mol de NaCl', 'contém 0,35 mol de água formada'], 'A',
   'A proporção é 1 : 1; reagem 0,15 mol de cada e sobram 0,05 mol de HCl. Formam-se 0,15 mol de NaCl e de água.', 4, ['reações químicas', 'reagente em excesso']),
  (2022, 'Uma pessoa míope enxerga bem objetos próximos, mas vê embaçados os distantes.', 'A correção da miopia é feita com lentes',
   ['divergentes, que afastam a imagem para a retina', 'convergentes, que aproximam a imagem do cristalino', 'cilíndricas, que corrigem a curvatura da córnea',
    'bifocais, que combinam dois focos', 'planas, que apenas protegem os olhos'], 'A',
   'No olho míope a imagem se forma antes da retina; a lente divergente desloca-a para trás, sobre a retina.', 3, ['óptica', 'visão']),
]
for year, ctx, intro, opts, c, sol, d, tags in NAT_FIXED:
    add('ciencias-natureza', year, ctx, intro, opts, c, sol, d, tags)

def affected(p1, p2):
    kids = [''.join(sorted(a + b)) for a in p1 for b in p2]
    return Fraction(sum(1 for g in kids if g == 'aa'), len(kids))

for year, (p1, p2) in zip([2015, 2019, 2023], [('Aa', 'Aa'), ('Aa', 'aa'), ('AA', 'Aa')]):
    ans = affected(p1, p2) * 100
    opts, c = choices(ans, [25, 50, 75, 0, 100], lambda v: f'{br(v)}%', allow=lambda v: 0 <= v <= 100)
    add('ciencias-natureza', year,
        f'A fenilcetonúria é uma doença autossômica recessiva. Um casal tem genótipos {p1} × {p2}, em que *a* é o alelo da doença.',
        'A probabilidade de o casal ter um filho afetado é', opts, c,
        f'Pelo quadro de Punnett do cruzamento {p1} × {p2}, a chance de um filho *aa* é {br(ans)}%.', 3, ['genética', 'herança autossômica'],
        template={'family': 'heranca_recessiva', 'p1': p1, 'p2': p2})

for year, (mass, h) in zip([2016, 2020, 2024], [(2, 5), (Fraction(1, 2), 20), (10, Fraction(9, 5))]):
    e = mass * 10 * h
    opts, c = choices(e, [mass * h, e * 2, e / 2, mass * 10], lambda v: f'{br(v)} J', fill=10, allow=lambda v: v > 0)
    add('ciencias-natureza', year,
        f'Um objeto de {br(mass)} kg é erguido a uma altura de {br(h)} m em relação ao solo. Considere g = 10 m/s².',
        'A energia potencial gravitacional adquirida pelo objeto é de', opts, c,
        f'Eₚ = m · g · h = {br(mass)} · 10 · {br(h)} = {br(e)} J.', 2, ['energia', 'mecânica'],
        template={'family': 'energia_potencial', 'm': float(mass), 'h': float(h), 'g': 10})

# ------------------------------------------------------------------ Ciências Humanas
for year, (pop, area, place) in zip([2015, 2018, 2021, 2023], [(450000, 1500, 'um município do interior paulista'), (120000, 8000, 'um município amazônico'), (2400000, 600, 'uma capital nordestina'), (36000, 1200, 'um município gaúcho')]):
    dens = Fraction(pop, area)
    wrong = [w for w in [dens * 10, Fraction(pop, 1000), dens / 10, Fraction(area * 1000, pop), dens * 100] if is_exact(w, 1)]
    opts, c = choices(dens, wrong, lambda v: f'{br(v)} hab./km²', fill=5, allow=lambda v: v > 0)
    add('ciencias-humanas', year,
        f'Segundo dados hipotéticos de um censo, {place} tem {br(pop)} habitantes e área de {br(area)} km².',
        'A densidade demográfica desse município é de', opts, c,
        f'Densidade = população / área = {br(pop)} / {br(area)} = {br(dens)} hab./km².', 2, ['geografia', 'demografia'],
        template={'family': 'densidade', 'population': pop, 'area': area})

for year, (hours, city, offset) in zip([2016, 2019, 2022], [(9, 'Londres', 3), (14, 'Tóquio', 12), (20, 'Nova York', -2)]):
    t = (hours + offset) % 24
    opts, c = choices(t, [(hours - offset) % 24, (t + 1) % 24, hours, (t + 12) % 24], lambda v: f'{v}h', allow=lambda v: 0 <= v < 24)
    step = f'{hours}h + {offset}h' if offset > 0 else f'{hours}h − {-offset}h'
    day = ', isto é, ' + f'{t}h do dia seguinte' if hours + offset >= 24 else ''
    add('ciencias-humanas', year,
        f'Uma videochamada foi marcada para as {hours}h no horário de Brasília. Naquela data, {city} estava {abs(offset)} horas '
        + ('adiantada' if offset > 0 else 'atrasada') + ' em relação a Brasília.',
        f'Para o participante em {city}, a chamada começou às', opts, c,
        f'Basta {"somar" if offset > 0 else "subtrair"} {abs(offset)} horas: {step} = {hours + offset}h{day}.'
        if day else f'Basta {"somar" if offset > 0 else "subtrair"} {abs(offset)} horas: {step} = {t}h.', 3, ['geografia', 'fusos horários'],
        template={'family': 'fuso_horario', 'hours': hours, 'offset': offset})

HUM_FIXED = [
  (2015, 'A Lei Áurea, assinada em 13 de maio de 1888, declarou extinta a escravidão no Brasil em dois artigos curtos.',
   'Um limite dessa lei, apontado por historiadores, é que ela', ['não previu políticas de integração dos libertos, como acesso à terra e à educação',
    'manteve a escravidão nas províncias do Norte', 'indenizou os senhores de escravos com recursos públicos', 'foi revogada durante a República Velha',
    'libertou apenas os nascidos depois de 1871'], 'A',
   'A abolição não veio acompanhada de reforma agrária, escolarização ou trabalho assalariado garantido, o que marginalizou a população liberta.', 3, ['história do Brasil', 'escravidão']),
  (2016, 'A Revolução Industrial, iniciada na Inglaterra no século XVIII, transformou as relações de trabalho.',
   'Uma consequência dessa transformação foi', ['a separação entre o trabalhador e os meios de produção, com a difusão do trabalho assalariado',
    'o fortalecimento das corporações de ofício medievais', 'a redução da população urbana europeia', 'o fim do comércio colonial',
    'a volta à produção artesanal doméstica'], 'A',
   'Com as fábricas, o artesão deixou de possuir ferramentas e oficina e passou a vender sua força de trabalho por salário.', 3, ['história geral', 'revolução industrial']),
  (2017, 'Em Atenas, no século V a.C., a democracia permitia que cidadãos votassem diretamente nas assembleias.',
   'Essa democracia diferia da atual porque', ['excluía mulheres, estrangeiros e escravizados da cidadania', 'era representativa, com deputados eleitos',
    'permitia o voto de todos os habitantes', 'não tinha assembleias', 'era comandada por um monarca eleito'], 'A',
   'A cidadania ateniense era restrita a homens adultos livres, filhos de atenienses; a maioria da população não participava.', 2, ['história antiga', 'cidadania']),
  (2018, 'O processo de urbanização brasileiro acelerou-se a partir da década de 1950, com intenso êxodo rural.',
   'Um fator que contribuiu para esse processo foi', ['a mecanização do campo e a concentração fundiária', 'a reforma agrária ampla realizada no período',
    'a redução da industrialização no Sudeste', 'a proibição de migrações internas', 'o fim das rodovias interestaduais'], 'A',
   'A modernização agrícola reduziu a demanda por mão de obra e a concentração de terras expulsou pequenos produtores, que migraram para as cidades industriais.', 3, ['geografia', 'urbanização']),
  (2019, 'Para o sociólogo Émile Durkheim, fatos sociais são maneiras de agir, pensar e sentir exteriores ao indivíduo e dotadas de poder coercitivo.',
   'É exemplo de fato social, nesse sentido,', ['a obrigação de seguir as regras de uma língua para ser compreendido', 'a preferência pessoal por uma cor',
    'um sonho que alguém teve à noite', 'a decisão de caminhar no parque em um domingo', 'o gosto individual por um prato'], 'A',
   'As regras da língua existem antes do indivíduo, são partilhadas e impõem-se a ele: reúnem exterioridade, generalidade e coerção.', 4, ['sociologia', 'Durkheim']),
  (2020, 'O desmatamento da Amazônia altera o regime de chuvas de outras regiões do país.',
   'Isso ocorre porque a floresta', ['lança grande quantidade de vapor d\'água na atmosfera pela evapotranspiração, formando os chamados rios voadores',
    'aumenta a salinidade dos oceanos próximos', 'bloqueia os ventos alísios', 'impede a formação de massas de ar polares', 'reduz a radiação solar que chega ao solo'], 'A',
   'A evapotranspiração da floresta alimenta correntes de umidade que seguem para o Centro-Oeste e o Sudeste; sem a floresta, essa umidade diminui.', 4, ['geografia', 'meio ambiente']),
  (2021, 'Para o filósofo René Descartes, a dúvida metódica leva a uma primeira certeza: "penso, logo existo".',
   'Essa certeza é considerada indubitável porque', ['mesmo duvidando de tudo, o ato de duvidar pressupõe um sujeito que pensa',
    'é confirmada pelos sentidos', 'foi aceita pela tradição escolástica', 'decorre da observação da natureza', 'depende da existência de Deus comprovada antes'], 'A',
   'Quem duvida está pensando; não é possível duvidar da própria existência enquanto se pensa.', 5, ['filosofia', 'racionalismo']),
  (2022, 'A Constituição de 1988 é conhecida como "Constituição Cidadã".',
   'Um dos motivos dessa denominação é', ['a ampliação de direitos sociais e políticos, como o voto facultativo aos 16 anos', 'a instituição do voto censitário',
    'a extinção do Poder Judiciário', 'a criação do bipartidarismo', 'a restrição do direito de greve'], 'A',
   'Elaborada após a ditadura, ampliou direitos fundamentais, sociais e políticos, inclusive o voto dos analfabetos e dos jovens de 16 e 17 anos.', 2, ['história do Brasil', 'cidadania']),
  (2023, 'O Tratado de Tordesilhas (1494) dividiu as terras "descobertas e por descobrir" entre Portugal e Espanha.',
   'A ocupação do território brasileiro além da linha de Tordesilhas deveu-se, entre outros fatores,', ['às bandeiras e à expansão da pecuária para o interior',
    'à proibição da escravidão indígena', 'à chegada da família real em 1808', 'ao Tratado de Versalhes', 'à construção de ferrovias no século XVI'], 'A',
   'Bandeirantes, missões e a pecuária avançaram para o oeste; o Tratado de Madri (1750) reconheceu depois a posse pelo princípio do uti possidetis.', 4, ['história do Brasil', 'período colonial']),
]
for year, ctx, intro, opts, c, sol, d, tags in HUM_FIXED:
    add('ciencias-humanas', year, ctx, intro, opts, c, sol, d, tags)

# Percentage arithmetic is mathematics, whatever the setting.
for year, (price0, price1, item) in zip([2017, 2020, 2024], [(4, 5, 'o quilo do feijão'), (Fraction(25, 2), 15, 'o litro do azeite'), (80, 92, 'a cesta de produtos de limpeza')]):
    rise = Fraction(price1) - price0
    rate = rise / price0
    inc = rate * 100
    wrong = [w for w in [rise, inc / 2, Fraction(price0 * 100) / price1, inc + 10, rise / price1 * 100] if is_exact(w, 1)]
    opts, c = choices(inc, wrong, lambda v: f'{br(v)}%', fill=5, allow=lambda v: v > 0)
    add('matematica', year,
        f'Em uma pesquisa de preços, {item} passou de {money(price0)} para {money(price1)} em um ano.', 'O aumento percentual foi de',
        opts, c, f'O aumento foi de {money(rise)} sobre {money(price0)}: {br(rise)} ÷ {br(price0)} = {br(rate)} = {br(inc)}%.', 2,
        ['porcentagem', 'inflação'], template={'family': 'aumento_percentual', 'p0': float(price0), 'p1': float(price1)})

LING = [
  (2015, None, '**Texto**\n\n> Na feira de domingo, entre o grito do pasteleiro e o cheiro da fruta madura, a cidade inteira parecia caber numa rua só.',
   'No trecho, a expressão "a cidade inteira parecia caber numa rua só" é um exemplo de', ['hipérbole', 'eufemismo', 'ironia', 'onomatopeia', 'antítese'], 'A',
   'Há exagero intencional para expressar a grande movimentação da feira: é uma hipérbole.', 3, ['figuras de linguagem']),
  (2016, None, '**Texto**\n\n> Aviso aos moradores: a água será interrompida amanhã, das 8h às 14h, para manutenção da caixa-d\'água. Pedimos que reservem água para o período.',
   'A função de linguagem predominante no texto é a', ['referencial', 'poética', 'fática', 'metalinguística', 'emotiva'], 'A',
   'O aviso informa um fato de forma objetiva, centrado no referente: função referencial.', 2, ['funções da linguagem']),
  (2017, None, '**Texto**\n\n> — Cê vai na festa?\n> — Vou, sim. Tô só esperando a chuva passar.',
   'As formas "cê" e "tô", no diálogo, são', ['marcas da oralidade, adequadas a uma situação informal', 'erros de grafia que devem ser corrigidos em qualquer contexto',
    'estrangeirismos recentes', 'arcaísmos da língua portuguesa', 'exemplos de linguagem técnica'], 'A',
   'São reduções típicas da fala coloquial; a adequação depende da situação comunicativa.', 2, ['variação linguística']),
  (2018, None, '**Texto**\n\n> Li o livro de um fôlego só. Quando cheguei à última página, era madrugada e eu ainda ouvia as vozes dos personagens.',
   'A expressão "de um fôlego só" significa, no contexto,', ['sem interrupção', 'com dificuldade', 'em voz alta', 'com pressa de terminar', 'sem compreender'], 'A',
   'A expressão idiomática indica leitura contínua, sem pausas.', 1, ['interpretação de texto']),
  (2019, None, '**Texto**\n\n> O Modernismo brasileiro, inaugurado simbolicamente pela Semana de Arte Moderna de 1922, propunha romper com o academicismo e valorizar temas nacionais.',
   'Uma característica da primeira fase modernista é', ['o uso do verso livre e da linguagem coloquial', 'o rigor da métrica parnasiana',
    'a idealização do índio como herói medieval', 'o pessimismo ultrarromântico', 'a linguagem rebuscada do Barroco'], 'A',
   'Os modernistas de 1922 adotaram verso livre, humor e linguagem próxima da fala brasileira.', 3, ['literatura', 'modernismo']),
  (2020, None, '**Texto**\n\n> Campanha: "Doe sangue. Um gesto seu pode salvar até quatro vidas."',
   'O verbo no imperativo, no início da campanha, tem a finalidade de', ['persuadir o leitor a agir', 'descrever um processo biológico',
    'narrar um fato passado', 'expressar dúvida do enunciador', 'definir um conceito técnico'], 'A',
   'O imperativo dirige-se ao interlocutor para convencê-lo: é a função conativa típica da publicidade.', 2, ['gêneros textuais', 'publicidade']),
  (2021, None, '**Texto**\n\n> A educação física escolar não deve se limitar ao esporte de rendimento; ela inclui jogos, danças, lutas e ginásticas como práticas da cultura corporal.',
   'Segundo o texto, a educação física escolar deve', ['abordar diversas práticas da cultura corporal', 'formar atletas de alto rendimento',
    'restringir-se aos esportes coletivos', 'substituir as aulas teóricas', 'evitar atividades competitivas'], 'A',
   'O texto amplia o objeto da disciplina para a cultura corporal de movimento como um todo.', 2, ['educação física', 'cultura corporal']),
  (2022, None, '**Texto**\n\n> Embora a internet tenha ampliado o acesso à informação, nem toda notícia compartilhada é verdadeira.',
   'A conjunção "embora" estabelece entre as orações uma relação de', ['concessão', 'causa', 'conclusão', 'finalidade', 'tempo'], 'A',
   '"Embora" introduz um fato que não impede o outro: relação concessiva.', 2, ['gramática', 'conectivos']),
  (2023, None, '**Texto**\n\n> O grafite, antes visto apenas como vandalismo, hoje ocupa galerias e festivais, sem perder seu vínculo com as ruas.',
   'O texto apresenta o grafite como uma manifestação', ['artística reconhecida que mantém sua origem urbana', 'exclusivamente ilegal',
    'restrita a museus', 'abandonada pelos artistas', 'sem relação com a cidade'], 'A',
   'O texto contrapõe a visão antiga (vandalismo) ao reconhecimento atual, preservando o vínculo com a rua.', 2, ['artes', 'arte urbana']),
  (2024, None, '**Texto**\n\n> Machado de Assis, em *Dom Casmurro*, entrega a narração a Bentinho, que conta a própria história já velho e desconfiado.',
   'A escolha de um narrador em primeira pessoa faz com que o leitor', ['conheça os fatos pelo ponto de vista parcial do protagonista',
    'tenha acesso neutro a todos os personagens', 'saiba com certeza se houve traição', 'leia um relato histórico documental', 'ouça vários narradores alternados'], 'A',
   'O narrador-personagem é parcial; por isso a dúvida sobre Capitu permanece.', 4, ['literatura', 'realismo']),
  (2018, 'ingles', '**Texto**\n\n> Recycling is not enough. Reducing the amount of plastic we buy in the first place is the most effective way to protect the oceans.',
   'De acordo com o texto, a forma mais eficaz de proteger os oceanos é', ['comprar menos plástico', 'reciclar mais plástico', 'limpar as praias',
    'proibir a pesca', 'produzir garrafas biodegradáveis'], 'A',
   '"Reducing the amount of plastic we buy in the first place is the most effective way": comprar menos plástico.', 2, ['inglês', 'meio ambiente']),
  (2021, 'ingles', '**Texto**\n\n> "I didn\'t fail the test. I just found 100 ways to do it wrong." — a popular quote often attributed to inventors.',
   'A frase sugere que os erros são', ['parte do processo de aprendizagem', 'um motivo para desistir', 'sempre culpa do professor', 'algo que se deve esconder', 'sinais de má sorte'], 'A',
   'A frase reinterpreta o erro como etapa de aprendizagem.', 3, ['inglês', 'interpretação']),
  (2024, 'ingles', '**Texto**\n\n> Many teenagers say they feel anxious when they are away from their phones. Experts call this feeling "nomophobia".',
   'A palavra "nomophobia" refere-se', ['ao medo de ficar sem o telefone celular', 'a uma marca de celular popular entre adolescentes', 'a uma doença causada por radiação',
    'ao hábito de ler notícias', 'a uma regra escolar contra celulares'], 'A',
   'O texto define o termo como a ansiedade de ficar sem o celular (no mobile phone phobia).', 2, ['inglês', 'tecnologia']),
  (2019, 'espanhol', '**Texto**\n\n> En muchas ciudades latinoamericanas, las bicicletas públicas se han convertido en una alternativa barata y saludable al transporte tradicional.',
   'Segundo o texto, as bicicletas públicas são', ['uma alternativa barata e saudável ao transporte tradicional', 'proibidas nas grandes cidades',
    'mais caras que o metrô', 'usadas apenas por turistas', 'uma ameaça à saúde dos ciclistas'], 'A',
   '"una alternativa barata y saludable": barata e saudável.', 2, ['espanhol', 'mobilidade urbana']),
  (2022, 'espanhol', '**Texto**\n\n> "Todavía no he terminado el trabajo", dijo Lucía a su profesora.',
   'A palavra "todavía", no contexto, equivale em português a', ['ainda', 'todavia', 'também', 'logo', 'nunca'], 'A',
   'É um falso cognato: em espanhol, "todavía" significa "ainda".', 3, ['espanhol', 'falsos cognatos']),
  (2023, 'espanhol', '**Texto**\n\n> El mate no es solo una bebida: en Argentina y Uruguay, compartirlo es un gesto de amistad.',
   'O texto apresenta o mate como', ['um hábito social que expressa amizade', 'uma bebida proibida', 'um remédio tradicional', 'um produto de exportação apenas', 'uma bebida alcoólica'], 'A',
   'O texto afirma que compartilhar o mate é um gesto de amizade: valor social do hábito.', 2, ['espanhol', 'cultura']),
]
for year, lang, ctx, intro, opts, c, sol, d, tags in LING:
    # Keep the right answer out of a fixed position.
    order = list(range(5)); rnd.shuffle(order)
    texts = [opts[i] for i in order]
    add('linguagens', year, ctx, intro, texts, LETTERS[order.index(LETTERS.index(c))], sol, d, tags, language=lang)

# Figures outside the Markdown: the card shows them below the statement. The two plots are
# the olympiad bank's rectangles of 6 m by 2 m (Figura 1) and 4 m by 4 m (Figura 2).
plot1, plot2 = 6 * 2, 4 * 4
add('matematica', 2024,
    'Dois terrenos retangulares estão representados nas figuras, com as medidas dos lados em metros. Os dois terrenos têm o mesmo perímetro.',
    'Quantos metros quadrados o terreno da Figura 2 tem a mais que o da Figura 1?',
    [f'{plot2 - plot1} m²', '2 m²', f'{plot2} m²', f'{plot1 + plot2} m²', '8 m²'], 0,
    f'A área do terreno da Figura 1 é 6 × 2 = {plot1} m², e a do terreno da Figura 2 é 4 × 4 = {plot2} m². A diferença é {plot2} − {plot1} = {plot2 - plot1} m².',
    2, ['geometria plana', 'área'], files=['retangulo_figura_1.svg', 'retangulo_figura_2.svg'])

# Items of the other areas written in full list the right answer first: spread it over the
# five letters.
fixed = [q for q in questions if q['discipline'] != 'linguagens' and 'template' not in q]
for k, q in enumerate(fixed):
    assert q['correct'] == 'A'
    alts = [a['text'] for a in q['alternatives']]
    right, others = alts[0], alts[1:]
    rnd.shuffle(others)
    place = (3 * k + 1) % 5
    others.insert(place, right)
    q['alternatives'] = [{'letter': LETTERS[i], 'text': t} for i, t in enumerate(others)]
    q['correct'] = LETTERS[place]
for i, q in enumerate(questions):
    q['id'] = 5000 + i + 1
assert len(questions) >= 80, len(questions)
out = sys.argv[sys.argv.index('--out') + 1] if '--out' in sys.argv else '.'
with open(f'{out}/enem_questions.json', 'w', encoding='utf-8') as f:
    json.dump({'questions': questions}, f, ensure_ascii=False, indent=1)
    f.write('\n')
print(len(questions), dict(sorted(collections.Counter(q['discipline'] for q in questions).items())))

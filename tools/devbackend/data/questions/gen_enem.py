#!/usr/bin/env python3
"""Writes enem_questions.json: our own ENEM-style bank for the dev backend (four areas, five
alternatives each). Numbers of templated items are computed, never typed by hand."""
import json, math, random, re

rnd = random.Random(20231105)
LETTERS = 'ABCDE'
questions = []
next_index = {'linguagens': 1, 'ciencias-humanas': 46, 'ciencias-natureza': 91, 'matematica': 136}

def br(x, nd=2):
    if abs(x - round(x)) < 1e-9: s = f'{int(round(x)):,}'.replace(',', '.')
    else: s = f'{x:,.{nd}f}'.replace(',', '_').replace('.', ',').replace('_', '.')
    return s

def money(x):
    return f'{x:,.2f}'.replace(',', '_').replace('.', ',').replace('_', '.')

def mbr(x, nd=2):
    return br(x, nd).replace(',', '{,}')

def shuffled(correct, wrong):
    opts = [correct]
    for w in wrong:
        if w not in opts and len(opts) < 5: opts.append(w)
    m = re.search(r'\d+', correct)
    step = 1
    while len(opts) < 5 and m:
        for d in (step, -step):
            v = int(m.group()) + d
            t = correct[:m.start()] + str(v) + correct[m.end():]
            if v >= 0 and t not in opts and len(opts) < 5: opts.append(t)
        step += 1
    assert len(opts) == 5, opts
    rnd.shuffle(opts)
    return opts, LETTERS[opts.index(correct)]

def add(discipline, year, context, intro, options, correct, solution, difficulty, tags,
        files=(), language=None):
    if isinstance(correct, int): correct = LETTERS[correct]
    assert len(options) == 5 and len(set(options)) == 5, options
    key = discipline if not language else 'linguagens'
    idx = next_index[key] % 45 or 45
    next_index[key] += 1
    base = {'linguagens': 0, 'ciencias-humanas': 45, 'ciencias-natureza': 90, 'matematica': 135}[key]
    questions.append({
        'id': 0, 'year': year, 'index': base + (idx - 1) % 45 + 1, 'discipline': discipline,
        'language': language, 'context': context, 'files': list(files),
        'alternatives_introduction': intro,
        'alternatives': [{'letter': LETTERS[i], 'text': t} for i, t in enumerate(options)],
        'correct': correct, 'difficulty': difficulty, 'tags': tags, 'solution': solution,
    })

# ------------------------------------------------------------------ Matemática
for year, (capital, rate, months) in zip([2015, 2017, 2019, 2021, 2023], [(2000, 2, 3), (5000, 1, 12), (1200, 3, 2), (800, 5, 2), (10000, 1, 6)]):
    simple = capital * rate / 100 * months
    comp = capital * (1 + rate / 100) ** months - capital
    opts, c = shuffled(f'R$ {money(comp)}', [f'R$ {money(simple)}', f'R$ {money(comp + capital)}', f'R$ {money(comp * 2)}', f'R$ {money(capital * rate / 100)}'])
    add('matematica', year,
        f'Uma estudante aplicou **R$ {money(capital)},00** em um investimento que rende **{rate}% ao mês** em regime de juros compostos, '
        f'sem fazer retiradas nem novos depósitos.', f'Ao final de {months} meses, o valor dos juros obtidos foi de', opts, c,
        f'O montante é $M = {capital}\\,(1{{,}}{rate:02d})^{{{months}}} \\approx {br(comp + capital)}$; os juros são $M - C \\approx$ R$ {money(comp)}. '
        'Quem usa juros simples encontra um valor menor.', 5, ['juros compostos', 'matemática financeira'])

for year, (scale, cm) in zip([2016, 2018, 2020, 2022], [(50000, 8), (200000, 3.5), (25000, 12), (1000000, 4.2)]):
    km = scale * cm / 100000
    opts, c = shuffled(f'{br(km)} km', [f'{br(km * 10)} km', f'{br(km / 10)} km', f'{br(scale * cm / 1000)} km', f'{br(km * 100)} km'])
    add('matematica', year,
        f'Em um mapa rodoviário na escala **1 : {br(scale)}**, a distância em linha reta entre duas cidades mede {br(cm)} cm.',
        'A distância real entre as cidades, em linha reta, é de', opts, c,
        f'Cada centímetro do mapa corresponde a {br(scale)} cm reais. Logo a distância é {br(cm)} × {br(scale)} cm = {br(scale * cm)} cm = {br(km)} km.',
        3, ['escala', 'proporcionalidade'])

for year, vals in zip([2015, 2017, 2019, 2021, 2023], [[6, 8, 7, 9, 10], [5, 5, 6, 8, 9, 9, 9], [12, 15, 11, 14, 13, 17], [7, 3, 8, 8, 4], [20, 18, 22, 25, 20, 21]]):
    med = sorted(vals)[len(vals) // 2] if len(vals) % 2 else (sorted(vals)[len(vals) // 2 - 1] + sorted(vals)[len(vals) // 2]) / 2
    mean = sum(vals) / len(vals)
    opts, c = shuffled(f'{br(med, 1)}', [f'{br(mean, 1)}', f'{br(max(vals), 1)}', f'{br(min(vals), 1)}', f'{br(vals[len(vals) // 2], 1)}', f'{br(med + 1, 1)}'])
    add('matematica', year,
        f'Um professor registrou o número de exercícios resolvidos por um grupo de alunos em uma semana: {", ".join(str(v) for v in vals)}.',
        'A mediana desses valores é', opts, c,
        f'Em ordem crescente: {", ".join(str(v) for v in sorted(vals))}. '
        + ('O termo central é a mediana' if len(vals) % 2 else 'A mediana é a média dos dois termos centrais')
        + f': {br(med, 1)}. A média aritmética, {br(mean, 1)}, é outra medida.', 3, ['estatística', 'mediana'])

for year, (r, h) in zip([2016, 2018, 2022], [(3, 10), (5, 12), (4, 15)]):
    v = 3 * r * r * h
    opts, c = shuffled(f'{br(v / 1000, 3)} L', [f'{br(v, 0)} L', f'{br(2 * 3 * r * h / 1000, 3)} L', f'{br(v / 100, 3)} L', f'{br(3 * r * h / 1000, 3)} L', f'{br(v * 4 / 1000, 3)} L'])
    add('matematica', year,
        f'Uma lata cilíndrica tem raio da base de {r} cm e altura de {h} cm. Use 3 como aproximação para $\\pi$.',
        'A capacidade dessa lata, em litros, é', opts, c,
        f'$V = \\pi r^2 h \\approx 3 \\cdot {r}^2 \\cdot {h} = {v}\\ \\text{{cm}}^3$. Como $1\\ \\text{{L}} = 1\\,000\\ \\text{{cm}}^3$, a capacidade é {br(v / 1000, 3)} L.',
        4, ['geometria espacial', 'volume'])

for year, (blue, red, green) in zip([2017, 2019, 2021, 2023], [(5, 3, 2), (4, 6, 10), (7, 2, 3), (3, 3, 6)]):
    tot = blue + red + green
    from fractions import Fraction
    p = Fraction(red, tot)
    opts, c = shuffled(f'$\\frac{{{p.numerator}}}{{{p.denominator}}}$',
                       [f'$\\frac{{{red}}}{{{blue + green}}}$', f'$\\frac{{1}}{{{3}}}$' if p != Fraction(1, 3) else '$\\frac{1}{2}$', f'$\\frac{{{blue}}}{{{tot}}}$' if blue != red else '$\\frac{2}{3}$', f'$\\frac{{1}}{{{red}}}$', '$\\frac{3}{4}$'])
    add('matematica', year,
        f'Em uma urna há {blue} bolas azuis, {red} vermelhas e {green} verdes, todas de mesmo tamanho e textura.',
        'Retirando-se uma bola ao acaso, a probabilidade de ela ser vermelha é', opts, c,
        f'São {tot} bolas, das quais {red} vermelhas: $P = \\frac{{{red}}}{{{tot}}} = \\frac{{{p.numerator}}}{{{p.denominator}}}$.', 2, ['probabilidade'])

add('matematica', 2020,
    'O gráfico mostra o consumo mensal de energia elétrica de uma residência de janeiro a maio, aproximadamente 150, 240, 200, 300 e 110 kWh. A tarifa é de R$ 0,80 por kWh.',
    'O valor médio mensal da conta nesse período foi de', ['R$ 160,00', 'R$ 200,00', 'R$ 800,00', 'R$ 128,00', 'R$ 240,00'], 'A',
    'O consumo médio é (150 + 240 + 200 + 300 + 110)/5 = 200 kWh; a conta média é 200 × 0,80 = R$ 160,00.', 3,
    ['estatística', 'gráficos', 'média'], files=['grafico_barras_consumo.png'])

for year, (w, l, tile) in zip([2015, 2018, 2022], [(4, 5, 40), (3, 6, 50), (5, 8, 25)]):
    n = (w * 100 // tile) * (l * 100 // tile)
    opts, c = shuffled(f'{n}', [f'{w * l}', f'{n // 2}', f'{2 * (w + l) * 100 // tile}', f'{n + 10}'])
    add('matematica', year,
        f'Um cômodo retangular de {w} m por {l} m terá o piso coberto por placas quadradas de {tile} cm de lado, sem sobras nem recortes.',
        'A quantidade de placas necessária é', opts, c,
        f'Cabem {w * 100 // tile} placas na largura e {l * 100 // tile} no comprimento: {w * 100 // tile} × {l * 100 // tile} = {n} placas.', 3, ['geometria plana', 'área'])

# ------------------------------------------------------------------ Ciências da Natureza
for year, (watts, hours, days, tariff) in zip([2016, 2018, 2020, 2022, 2024], [(1500, 0.5, 30, 0.7), (4000, 0.25, 30, 0.9), (100, 5, 30, 0.8), (2000, 1, 20, 0.75), (60, 8, 30, 0.85)]):
    kwh = watts * hours * days / 1000
    cost = kwh * tariff
    opts, c = shuffled(f'R$ {money(cost)}', [f'R$ {money(cost * 10)}', f'R$ {money(watts * hours * tariff)}', f'R$ {money(kwh)}', f'R$ {money(cost / 2)}', f'R$ {money(cost * 1000)}'])
    add('ciencias-natureza', year,
        f'Um aparelho de {br(watts)} W fica ligado {br(hours)} h por dia durante {days} dias. A companhia de energia cobra R$ {money(tariff)} por kWh.',
        'O custo da energia consumida pelo aparelho nesse período é', opts, c,
        f'$E = P\\,\\Delta t = {br(watts / 1000, 3)}\\ \\text{{kW}} \\times {br(hours * days)}\\ \\text{{h}} = {br(kwh)}\\ \\text{{kWh}}$; custo = {br(kwh)} × {br(tariff)} = R$ {money(cost)}.',
        3, ['eletricidade', 'energia elétrica'])

for year, (f, M, mass, what) in zip([2017, 2019, 2021, 2023], [('C6H12O6', 180, 90, 'glicose'), ('NaHCO3', 84, 42, 'bicarbonato de sódio'), ('CaCO3', 100, 25, 'carbonato de cálcio'), ('C2H6O', 46, 23, 'etanol')]):
    n = mass / M
    molecules = n * 6e23
    opts, c = shuffled(f'${mbr(molecules / 1e23, 1)} \\times 10^{{23}}$', [f'${mbr(x, 1)} \\times 10^{{23}}$' for x in [6, molecules / 1e23 * 2, M / 10, mass / 10]])
    add('ciencias-natureza', year,
        f'Uma amostra contém {mass} g de {what}, \\ce{{{f}}} (massa molar {M} g/mol). Considere a constante de Avogadro igual a $6 \\times 10^{{23}}\\ \\text{{mol}}^{{-1}}$.',
        'O número de moléculas na amostra é', opts, c,
        f'$n = {mass}/{M} = {br(n)}$ mol; moléculas $= {br(n)} \\times 6 \\times 10^{{23}} = {br(molecules / 1e23, 1)} \\times 10^{{23}}$.', 4, ['estequiometria', 'constante de Avogadro'])

for year, (d, t) in zip([2015, 2018, 2021], [(120, 1.5), (300, 2.5), (90, 0.75)]):
    v = d / t
    opts, c = shuffled(f'{br(v)} km/h', [f'{br(d * t)} km/h', f'{br(v / 3.6)} km/h', f'{br(v * 3.6)} km/h', f'{br(t / d * 100)} km/h'])
    add('ciencias-natureza', year,
        f'Um ônibus percorre {d} km entre duas cidades em {br(t)} h, incluindo as paradas.', 'A velocidade média do ônibus nesse trajeto foi de',
        opts, c, f'$v_m = \\Delta s/\\Delta t = {d}/{br(t)} = {br(v)}$ km/h.', 2, ['cinemática', 'velocidade média'])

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
  (2020, 'Em uma reação de neutralização, $$\\ce{HCl + NaOH -> NaCl + H2O}$$ um estudante misturou 0,2 mol de \\ce{HCl} com 0,15 mol de \\ce{NaOH}.',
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

for year, (cross, ans, wrong) in zip([2015, 2019, 2023], [('Aa × Aa', '25%', ['50%', '75%', '0%', '100%']), ('Aa × aa', '50%', ['25%', '75%', '0%', '100%']), ('AA × Aa', '0%', ['25%', '50%', '75%', '100%'])]):
    opts, c = shuffled(ans, wrong)
    add('ciencias-natureza', year,
        f'A fenilcetonúria é uma doença autossômica recessiva. Um casal tem genótipos {cross}, em que $a$ é o alelo da doença.',
        'A probabilidade de o casal ter um filho afetado é', opts, c,
        f'Pelo quadro de Punnett do cruzamento {cross}, a chance de um filho $aa$ é {ans}.', 3, ['genética', 'herança autossômica'])

for year, (m, h) in zip([2016, 2020, 2024], [(2, 5), (0.5, 20), (10, 1.8)]):
    e = m * 10 * h
    opts, c = shuffled(f'{br(e)} J', [f'{br(m * h)} J', f'{br(e * 2)} J', f'{br(e / 2)} J', f'{br(m * 10)} J'])
    add('ciencias-natureza', year,
        f'Um objeto de {br(m)} kg é erguido a uma altura de {br(h)} m em relação ao solo. Considere $g = 10\\ \\text{{m/s}}^2$.',
        'A energia potencial gravitacional adquirida pelo objeto é de', opts, c,
        f'$E_p = m g h = {br(m)} \\cdot 10 \\cdot {br(h)} = {br(e)}\\ \\text{{J}}$.', 2, ['energia', 'mecânica'])

# ------------------------------------------------------------------ Ciências Humanas
for year, (pop, area, place) in zip([2015, 2018, 2021, 2023], [(450000, 1500, 'um município do interior paulista'), (120000, 8000, 'um município amazônico'), (2400000, 600, 'uma capital nordestina'), (36000, 1200, 'um município gaúcho')]):
    dens = pop / area
    opts, c = shuffled(f'{br(dens, 1)} hab./km²', [f'{br(area / pop, 4)} hab./km²', f'{br(dens * 10, 1)} hab./km²', f'{br(pop / 1000, 1)} hab./km²', f'{br(dens / 10, 1)} hab./km²'])
    add('ciencias-humanas', year,
        f'Segundo dados hipotéticos de um censo, {place} tem {br(pop)} habitantes e área de {br(area)} km².',
        'A densidade demográfica desse município é de', opts, c,
        f'Densidade = população / área = {br(pop)} / {br(area)} = {br(dens, 1)} hab./km².', 2, ['geografia', 'demografia'])

for year, (hours, city, fuso) in zip([2016, 2019, 2022], [(9, 'Londres', 3), (14, 'Tóquio', 12), (20, 'Nova York', -2)]):
    t = (hours + fuso) % 24
    opts, c = shuffled(f'{t}h', [f'{(hours - fuso) % 24}h', f'{(t + 1) % 24}h', f'{hours}h', f'{(t + 12) % 24}h'])
    add('ciencias-humanas', year,
        f'Uma videochamada foi marcada para as {hours}h no horário de Brasília. Naquela data, {city} estava {abs(fuso)} horas '
        + ('adiantada' if fuso > 0 else 'atrasada') + ' em relação a Brasília.',
        f'Para o participante em {city}, a chamada começou às', opts, c,
        f'Basta {"somar" if fuso > 0 else "subtrair"} {abs(fuso)} h: {hours}h {"+" if fuso > 0 else "−"} {abs(fuso)} h = {t}h.', 3, ['geografia', 'fusos horários'])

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

for year, (price0, price1, item) in zip([2017, 2020, 2024], [(4.0, 5.0, 'o quilo do feijão'), (12.5, 15.0, 'o litro do azeite'), (80.0, 92.0, 'a cesta de produtos de limpeza')]):
    inc = (price1 - price0) / price0 * 100
    opts, c = shuffled(f'{br(inc, 1)}%', [f'{br(price1 - price0, 1)}%', f'{br(inc / 2, 1)}%', f'{br(price0 / price1 * 100, 1)}%', f'{br(inc + 10, 1)}%'])
    add('ciencias-humanas', year,
        f'Em uma pesquisa de preços, {item} passou de R$ {money(price0)} para R$ {money(price1)} em um ano.', 'O aumento percentual foi de',
        opts, c, f'Aumento = ({br(price1)} − {br(price0)}) / {br(price0)} = {br(inc, 1)}%.', 2, ['geografia econômica', 'inflação'])

# ------------------------------------------------------------------ Linguagens
LING = [
  (2015, None, '**Texto**\n\n> Na feira de domingo, entre o grito do pasteleiro e o cheiro da fruta madura, a cidade inteira parecia caber numa rua só.',
   'No trecho, a expressão "a cidade inteira parecia caber numa rua só" é um exemplo de', ['hipérbole', 'eufemismo', 'ironia', 'metonímia', 'antítese'], 'A',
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
  (2018, 'ingles', '**Text**\n\n> Recycling is not enough. Reducing the amount of plastic we buy in the first place is the most effective way to protect the oceans.',
   'According to the text, the most effective way to protect the oceans is to', ['buy less plastic', 'recycle more plastic', 'clean the beaches',
    'ban fishing', 'produce biodegradable bottles'], 'A',
   '"Reducing the amount of plastic we buy in the first place is the most effective way": comprar menos plástico.', 2, ['inglês', 'meio ambiente']),
  (2021, 'ingles', '**Text**\n\n> "I didn\'t fail the test. I just found 100 ways to do it wrong." — a popular quote often attributed to inventors.',
   'The quote suggests that mistakes are', ['part of the learning process', 'a reason to give up', 'always the teacher\'s fault', 'impossible to avoid forever', 'signs of bad luck'], 'A',
   'A frase reinterpreta o erro como etapa de aprendizagem.', 3, ['inglês', 'interpretação']),
  (2024, 'ingles', '**Text**\n\n> Many teenagers say they feel anxious when they are away from their phones. Experts call this feeling "nomophobia".',
   'The word "nomophobia" refers to', ['the fear of being without a mobile phone', 'a phone brand popular with teenagers', 'a disease caused by radiation',
    'the habit of reading news', 'a school rule against phones'], 'A',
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

# Shuffle fixed items of the other areas too, then number ids.
for q in questions:
    if q['correct'] == 'A' and q['discipline'] != 'linguagens':
        alts = [a['text'] for a in q['alternatives']]
        right = alts[0]
        rnd.shuffle(alts)
        q['alternatives'] = [{'letter': LETTERS[i], 't': t} for i, t in enumerate(alts)]
        q['alternatives'] = [{'letter': a['letter'], 'text': a['t']} for a in q['alternatives']]
        q['correct'] = LETTERS[alts.index(right)]
for i, q in enumerate(questions):
    q['id'] = 5000 + i + 1
assert len(questions) >= 80, len(questions)
with open('enem_questions.json', 'w', encoding='utf-8') as f:
    json.dump({'questions': questions}, f, ensure_ascii=False, indent=1)
import collections
print(len(questions), collections.Counter(q['discipline'] for q in questions))

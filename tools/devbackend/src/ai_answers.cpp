#include "ai_answers.h"

#include <glib.h>

namespace devbackend {

namespace {

std::vector<AiAnswer> buildAnswers() {
  return {
      {"mruv",
       "fisica",
       {"mruv", "aceleracao", "torricelli", "movimento uniformemente"},
       "MRUV e a equação de Torricelli",
       R"md(No **movimento retilíneo uniformemente variado** a aceleração é constante. As três equações que você mais vai usar:

\[
\begin{aligned}
v &= v_0 + a\,t \\
s &= s_0 + v_0\,t + \tfrac{1}{2}a\,t^2 \\
v^2 &= v_0^2 + 2\,a\,\Delta s
\end{aligned}
\]

**Exemplo.** Um carro parte do repouso com \(a = 2\ \text{m/s}^2\). Depois de percorrer \(\Delta s = 100\ \text{m}\):

\[
\begin{aligned}
v^2 &= 0^2 + 2 \cdot 2 \cdot 100 \\
v^2 &= 400 \\
v &= 20\ \text{m/s}
\end{aligned}
\]

| Grandeza | Símbolo | Unidade (SI) |
|---|---|---|
| Velocidade | \(v\) | m/s |
| Aceleração | \(a\) | m/s² |
| Deslocamento | \(\Delta s\) | m |

Dica: use Torricelli quando o problema **não** fala de tempo.)md"},
      {"newton",
       "fisica",
       {"newton", "segunda lei", "forca resultante", "dinamica"},
       "Segunda lei de Newton",
       R"md(A **segunda lei de Newton** liga a força resultante à aceleração:

\[ \vec{F}_R = m\,\vec{a} \]

**Exemplo.** Um bloco de 4 kg é puxado com 20 N num piso com atrito de 8 N:

\[
\begin{aligned}
F_R &= 20 - 8 = 12\ \text{N} \\
a &= \frac{F_R}{m} = \frac{12}{4} = 3\ \text{m/s}^2
\end{aligned}
\]

Sempre desenhe o **diagrama de forças** antes de escrever a equação: ele evita esquecer o peso, a normal ou o atrito.)md"},
      {"energia",
       "fisica",
       {"energia", "conservacao", "cinetica", "potencial"},
       "Conservação da energia mecânica",
       R"md(Sem atrito, a energia mecânica se conserva:

\[ E_c + E_p = \frac{m v^2}{2} + m g h = \text{constante} \]

**Exemplo.** Uma bola cai de \(h = 5\ \text{m}\) a partir do repouso (\(g = 10\ \text{m/s}^2\)):

\[
\begin{aligned}
m g h &= \frac{m v^2}{2} \\
v &= \sqrt{2 g h} = \sqrt{2 \cdot 10 \cdot 5} = 10\ \text{m/s}
\end{aligned}
\]

Repare que a massa se cancela: bolas leves e pesadas chegam com a mesma velocidade.)md"},
      {"ohm",
       "fisica",
       {"ohm", "resistor", "corrente", "tensao", "circuito"},
       "Lei de Ohm e resistores",
       R"md(Para um resistor ôhmico, \(U = R\,i\).

| Associação | Resistência equivalente |
|---|---|
| Série | \(R_{eq} = R_1 + R_2 + \dots\) |
| Paralelo | \(\dfrac{1}{R_{eq}} = \dfrac{1}{R_1} + \dfrac{1}{R_2} + \dots\) |

**Exemplo.** Dois resistores de 6 Ω em paralelo ligados a 12 V:

\[
\begin{aligned}
R_{eq} &= \frac{6 \cdot 6}{6 + 6} = 3\ \Omega \\
i &= \frac{U}{R_{eq}} = \frac{12}{3} = 4\ \text{A}
\end{aligned}
\])md"},
      {"optica",
       "fisica",
       {"optica", " lente", "espelho", "refracao", "snell"},
       "Refração e a lei de Snell",
       R"md(Quando a luz muda de meio, o ângulo muda segundo a **lei de Snell**:

\[ n_1 \sin\theta_1 = n_2 \sin\theta_2 \]

**Exemplo.** Luz passa do ar (\(n_1 = 1\)) para a água (\(n_2 = 1{,}33\)) com \(\theta_1 = 30^\circ\):

\[
\sin\theta_2 = \frac{1 \cdot 0{,}5}{1{,}33} \approx 0{,}376 \quad\Rightarrow\quad \theta_2 \approx 22^\circ
\]

A luz se **aproxima da normal** ao entrar num meio mais refringente.)md"},
      {"termo",
       "fisica",
       {"calor", "calorimetria", "temperatura", "termologia"},
       "Calorimetria e calor sensível",
       R"md(O calor sensível segue \(Q = m\,c\,\Delta T\).

**Exemplo.** Aquecer 200 g de água (\(c = 1\ \text{cal/(g·°C)}\)) de 20 °C a 70 °C:

\[ Q = 200 \cdot 1 \cdot (70 - 20) = 10\,000\ \text{cal} = 10\ \text{kcal} \]

Num sistema isolado, a soma dos calores trocados é zero: \(\sum Q = 0\).)md"},
      {"ondas",
       "fisica",
       {" onda", "frequencia", "comprimento de onda", "ondulatoria"},
       "Equação fundamental da ondulatória",
       R"md(Para qualquer onda periódica, \(v = \lambda f\).

**Exemplo.** Uma rádio FM transmite em 100 MHz; com \(v = 3 \times 10^8\ \text{m/s}\):

\[ \lambda = \frac{v}{f} = \frac{3 \times 10^8}{1 \times 10^8} = 3\ \text{m} \]

Quando a onda muda de meio, a **frequência não muda**; mudam a velocidade e o comprimento de onda.)md"},
      {"balanceamento",
       "quimica",
       {"balancear", "balanceamento", "equacao quimica", "reacao"},
       "Balanceamento de equações",
       R"md(Balancear é igualar o número de átomos de cada elemento dos dois lados.

\[ \ce{CH4 + 2O2 -> CO2 + 2H2O} \]

| Elemento | Reagentes | Produtos |
|---|---|---|
| C | 1 | 1 |
| H | 4 | 4 |
| O | 4 | 4 |

Método das tentativas: comece pelo elemento que aparece em menos substâncias (aqui o C), depois o H e por último o O.)md"},
      {"estequiometria",
       "quimica",
       {"estequiometria", "mol", "massa molar", "rendimento"},
       "Estequiometria passo a passo",
       R"md(Quantos gramas de água se formam com 4 g de \(\ce{H2}\)?

\[ \ce{2H2 + O2 -> 2H2O} \]

\[
\begin{aligned}
n(\ce{H2}) &= \frac{4\ \text{g}}{2\ \text{g/mol}} = 2\ \text{mol} \\
n(\ce{H2O}) &= n(\ce{H2}) = 2\ \text{mol} \\
m(\ce{H2O}) &= 2 \cdot 18 = 36\ \text{g}
\end{aligned}
\]

Roteiro: **massa → mol → proporção da equação → mol → massa**.)md"},
      {"ph",
       "quimica",
       {" ph ", "acido", " base ", "neutralizacao"},
       "pH e soluções ácidas",
       R"md(O pH mede a concentração de íons \(\ce{H+}\): \(\text{pH} = -\log[\ce{H+}]\).

**Exemplo.** Uma solução de \(\ce{HCl}\) 0,01 mol/L (ácido forte, ioniza totalmente):

\[ [\ce{H+}] = 10^{-2}\ \text{mol/L} \quad\Rightarrow\quad \text{pH} = 2 \]

| pH | Meio |
|---|---|
| < 7 | ácido |
| = 7 | neutro (25 °C) |
| > 7 | básico |

Neutralização: \(\ce{HCl + NaOH -> NaCl + H2O}\).)md"},
      {"gases",
       "quimica",
       {"gases", "clapeyron", "gas ideal", "pressao"},
       "Equação de Clapeyron",
       R"md(Para um gás ideal, \(pV = nRT\), com \(R = 0{,}082\ \text{atm·L/(mol·K)}\).

**Exemplo.** Volume de 2 mol de gás a 27 °C e 1 atm:

\[
\begin{aligned}
T &= 27 + 273 = 300\ \text{K} \\
V &= \frac{nRT}{p} = \frac{2 \cdot 0{,}082 \cdot 300}{1} = 49{,}2\ \text{L}
\end{aligned}
\]

A temperatura **sempre** em kelvin.)md"},
      {"organica",
       "quimica",
       {"organica", "funcoes organicas", "alcool", "hidrocarboneto"},
       "Funções orgânicas mais cobradas",
       R"md(| Função | Grupo | Exemplo |
|---|---|---|
| Álcool | \(\ce{-OH}\) em carbono saturado | etanol, \(\ce{CH3CH2OH}\) |
| Ácido carboxílico | \(\ce{-COOH}\) | ácido acético, \(\ce{CH3COOH}\) |
| Éster | \(\ce{-COO-}\) | acetato de etila |
| Cetona | \(\ce{C=O}\) entre carbonos | propanona |

A esterificação junta ácido e álcool:

\[ \ce{CH3COOH + CH3CH2OH <=> CH3COOCH2CH3 + H2O} \])md"},
      {"eletroquimica",
       "quimica",
       {"pilha", "eletroquimica", "oxirreducao", "eletrolise"},
       "Pilha de Daniell",
       R"md(Na pilha de Daniell o zinco se oxida e o cobre se reduz:

\[
\begin{aligned}
&\ce{Zn -> Zn^{2+} + 2e-} && \text{(ânodo, oxidação)} \\
&\ce{Cu^{2+} + 2e- -> Cu} && \text{(cátodo, redução)}
\end{aligned}
\]

\[ \Delta E^\circ = E^\circ_{red}(\ce{Cu}) - E^\circ_{red}(\ce{Zn}) = 0{,}34 - (-0{,}76) = 1{,}10\ \text{V} \]

Os elétrons vão do ânodo para o cátodo pelo fio.)md"},
      {"bhaskara",
       "matematica",
       {"bhaskara", "segundo grau", "equacao quadratica", "raizes"},
       "Fórmula de Bhaskara",
       R"md(Para \(ax^2 + bx + c = 0\):

\[ x = \frac{-b \pm \sqrt{\Delta}}{2a}, \qquad \Delta = b^2 - 4ac \]

**Exemplo.** \(x^2 - 5x + 6 = 0\):

\[
\begin{aligned}
\Delta &= 25 - 24 = 1 \\
x &= \frac{5 \pm 1}{2} \quad\Rightarrow\quad x_1 = 3,\ x_2 = 2
\end{aligned}
\]

Confira com soma e produto: \(3 + 2 = 5 = -b/a\) e \(3 \cdot 2 = 6 = c/a\).)md"},
      {"pa",
       "matematica",
       {"progressao aritmetica", " pa ", "termo geral"},
       "Progressão aritmética",
       R"md(Numa PA de razão \(r\):

\[ a_n = a_1 + (n - 1)\,r, \qquad S_n = \frac{(a_1 + a_n)\,n}{2} \]

**Exemplo.** Soma de 1 a 100:

\[ S_{100} = \frac{(1 + 100) \cdot 100}{2} = 5050 \]

Em Python, para conferir:

```python
print(sum(range(1, 101)))  # 5050
```)md"},
      {"pg",
       "matematica",
       {"progressao geometrica", " pg ", "razao"},
       "Progressão geométrica",
       R"md(Numa PG de razão \(q\): \(a_n = a_1\,q^{n-1}\) e \(S_n = a_1 \dfrac{q^n - 1}{q - 1}\) para \(q \ne 1\).

**Exemplo.** 2, 6, 18, … tem \(q = 3\):

\[ a_5 = 2 \cdot 3^4 = 162, \qquad S_5 = 2 \cdot \frac{3^5 - 1}{3 - 1} = 242 \])md"},
      {"probabilidade",
       "matematica",
       {"probabilidade", "chance", " dado", "moeda"},
       "Probabilidade básica",
       R"md(\(P(A) = \dfrac{\text{casos favoráveis}}{\text{casos possíveis}}\).

**Exemplo.** Soma 7 em dois dados: são 6 pares favoráveis em 36.

\[ P = \frac{6}{36} = \frac{1}{6} \approx 16{,}7\% \]

Uma simulação em Python chega perto disso:

```python
import random

lancamentos = 100_000
setes = sum(1 for _ in range(lancamentos)
            if random.randint(1, 6) + random.randint(1, 6) == 7)
print(setes / lancamentos)  # perto de 0.1667
```)md"},
      {"combinatoria",
       "matematica",
       {"combinatoria", "arranjo", "combinacao", "permutacao"},
       "Arranjo, combinação e permutação",
       R"md(| Situação | Fórmula | A ordem importa? |
|---|---|---|
| Permutação | \(P_n = n!\) | sim |
| Arranjo | \(A_{n,p} = \dfrac{n!}{(n-p)!}\) | sim |
| Combinação | \(C_{n,p} = \dfrac{n!}{p!\,(n-p)!}\) | não |

**Exemplo.** Escolher 3 alunos de 10 para uma comissão: \(C_{10,3} = \dfrac{10!}{3!\,7!} = 120\).)md"},
      {"trigonometria",
       "matematica",
       {"trigonometria", "seno", "cosseno", "tangente"},
       "Trigonometria no triângulo retângulo",
       R"md(\[ \sin\theta = \frac{\text{cateto oposto}}{\text{hipotenusa}}, \quad \cos\theta = \frac{\text{cateto adjacente}}{\text{hipotenusa}}, \quad \tan\theta = \frac{\sin\theta}{\cos\theta} \]

| Ângulo | seno | cosseno | tangente |
|---|---|---|---|
| 30° | \(\tfrac{1}{2}\) | \(\tfrac{\sqrt3}{2}\) | \(\tfrac{\sqrt3}{3}\) |
| 45° | \(\tfrac{\sqrt2}{2}\) | \(\tfrac{\sqrt2}{2}\) | 1 |
| 60° | \(\tfrac{\sqrt3}{2}\) | \(\tfrac{1}{2}\) | \(\sqrt3\) |

E a relação fundamental: \(\sin^2\theta + \cos^2\theta = 1\).)md"},
      {"logaritmo",
       "matematica",
       {"logaritmo", "exponencial"},
       "Propriedades dos logaritmos",
       R"md(\(\log_b a = x \iff b^x = a\).

\[
\begin{aligned}
\log_b (xy) &= \log_b x + \log_b y \\
\log_b \tfrac{x}{y} &= \log_b x - \log_b y \\
\log_b x^k &= k \log_b x
\end{aligned}
\]

**Exemplo.** \(\log_2 32 = 5\), porque \(2^5 = 32\).)md"},
      {"funcao",
       "matematica",
       {"funcao afim", "funcao do primeiro grau", "coeficiente angular"},
       "Função afim",
       R"md(\(f(x) = ax + b\): \(a\) é a inclinação, \(b\) o ponto em que a reta corta o eixo \(y\).

**Exemplo.** A reta que passa por \((1, 3)\) e \((3, 7)\):

\[
\begin{aligned}
a &= \frac{7 - 3}{3 - 1} = 2 \\
b &= 3 - 2 \cdot 1 = 1 \quad\Rightarrow\quad f(x) = 2x + 1
\end{aligned}
\])md"},
      {"geometria",
       "matematica",
       {"area", "geometria", "pitagoras", "triangulo"},
       "Teorema de Pitágoras",
       R"md(Num triângulo retângulo, \(a^2 = b^2 + c^2\), sendo \(a\) a hipotenusa.

**Exemplo.** Catetos 6 e 8:

\[ a = \sqrt{6^2 + 8^2} = \sqrt{100} = 10 \]

Ternas que aparecem muito: (3, 4, 5), (5, 12, 13) e (8, 15, 17).)md"},
      {"porcentagem",
       "matematica",
       {"porcentagem", "juros", "desconto", "aumento"},
       "Porcentagem e juros compostos",
       R"md(Juros compostos: \(M = C\,(1 + i)^t\).

**Exemplo.** R$ 1.000,00 a 10% ao mês por 2 meses:

\[ M = 1000 \cdot 1{,}1^2 = 1210 \]

O montante é **R$ 1.210,00**. Um aumento de 10% seguido de um desconto de 10% **não** volta ao preço inicial: \(1{,}1 \cdot 0{,}9 = 0{,}99\).)md"},
      {"python_primos",
       "programacao",
       {"python", "primo", "crivo", "eratostenes"},
       "Crivo de Eratóstenes em Python",
       R"md(O crivo marca os múltiplos de cada primo a partir do seu quadrado:

```python
def primos_ate(n):
    eh_primo = [True] * (n + 1)
    eh_primo[0:2] = [False, False]
    for p in range(2, int(n ** 0.5) + 1):
        if eh_primo[p]:
            for m in range(p * p, n + 1, p):
                eh_primo[m] = False
    return [i for i, ok in enumerate(eh_primo) if ok]

print(primos_ate(30))  # [2, 3, 5, 7, 11, 13, 17, 19, 23, 29]
```

Custo: \(O(n \log \log n)\), rápido o bastante para \(n\) até alguns milhões.)md"},
      {"cpp_busca",
       "programacao",
       {"c++", "busca binaria", "binary search", "ordenado"},
       "Busca binária em C++",
       R"md(Num vetor **ordenado**, a busca binária corta o intervalo pela metade a cada passo:

```cpp
#include <iostream>
#include <vector>

int buscaBinaria(const std::vector<int>& v, int alvo) {
    int ini = 0, fim = static_cast<int>(v.size()) - 1;
    while (ini <= fim) {
        int meio = ini + (fim - ini) / 2;
        if (v[meio] == alvo) return meio;
        if (v[meio] < alvo) ini = meio + 1;
        else fim = meio - 1;
    }
    return -1;
}

int main() {
    std::vector<int> v{1, 3, 5, 7, 9, 11};
    std::cout << buscaBinaria(v, 7) << '\n';  // 3
}
```

São no máximo \(\lceil \log_2 n \rceil + 1\) comparações: 21 para um milhão de elementos.)md"},
      {"cpp_ordenacao",
       "programacao",
       {"ordenacao", "sort", "obi", "complexidade"},
       "Ordenação na OBI",
       R"md(Na OBI, quase sempre use a ordenação da biblioteca:

```cpp
#include <algorithm>
#include <vector>

std::vector<int> notas{7, 3, 9, 1};
std::sort(notas.begin(), notas.end());  // 1 3 7 9
```

| Algoritmo | Pior caso | Observação |
|---|---|---|
| Bolha | \(O(n^2)\) | só para aprender |
| Merge sort | \(O(n \log n)\) | estável |
| `std::sort` | \(O(n \log n)\) | o mais prático |

Com \(n = 10^5\), \(n^2 = 10^{10}\) operações estoura o tempo; \(n \log n \approx 1{,}7 \times 10^6\) não.

Para treinar, resolva [as questões da **OBI** no banco](appRoute://questions).)md"},
      {"python_fibonacci",
       "programacao",
       {"fibonacci", "recursao", "memoizacao"},
       "Fibonacci sem repetir contas",
       R"md(A recursão ingênua recalcula os mesmos valores; guardar os resultados resolve:

```python
from functools import lru_cache

@lru_cache(maxsize=None)
def fib(n):
    return n if n < 2 else fib(n - 1) + fib(n - 2)

print(fib(50))  # 12586269025
```

A versão ingênua faz cerca de \(\varphi^n\) chamadas (\(\varphi \approx 1{,}618\)); a memoizada, só \(n\).)md"},
      {"citologia",
       "biologia",
       {"celula", "mitocondria", "organela", "citologia"},
       "Organelas e suas funções",
       R"md(| Organela | Função |
|---|---|
| Mitocôndria | respiração celular (produz ATP) |
| Cloroplasto | fotossíntese (só em células vegetais) |
| Ribossomo | síntese de proteínas |
| Complexo golgiense | empacota e secreta substâncias |
| Lisossomo | digestão intracelular |

Respiração aeróbica, em resumo:

\[ \ce{C6H12O6 + 6O2 -> 6CO2 + 6H2O} \]

Com liberação de energia, guardada em ATP.)md"},
      {"genetica",
       "biologia",
       {"genetica", "mendel", "heranca", "alelo", "dominante"},
       "Primeira lei de Mendel",
       R"md(Cruzando dois heterozigotos \(Aa \times Aa\):

| | A | a |
|---|---|---|
| **A** | AA | Aa |
| **a** | Aa | aa |

Genótipos: 1 AA : 2 Aa : 1 aa. Fenótipos (A dominante): **3 dominantes : 1 recessivo**, ou seja, \(P(aa) = \tfrac{1}{4}\).)md"},
      {"ecologia",
       "biologia",
       {"ecologia", "cadeia alimentar", "fotossintese", "ecossistema"},
       "Fotossíntese e fluxo de energia",
       R"md(A fotossíntese guarda a energia da luz em glicose:

\[ \ce{6CO2 + 6H2O ->[luz] C6H12O6 + 6O2} \]

Numa cadeia alimentar, só cerca de **10%** da energia passa de um nível trófico ao seguinte:

| Nível | Energia disponível |
|---|---|
| Produtores | 10 000 kcal |
| Consumidores primários | 1 000 kcal |
| Consumidores secundários | 100 kcal |

Por isso as cadeias raramente passam de quatro ou cinco níveis.)md"},
      {"redacao",
       "redacao",
       {"redacao", "enem", "proposta de intervencao", "competencia"},
       "As cinco competências da redação do ENEM",
       R"md(| Competência | O que se avalia |
|---|---|
| 1 | norma-padrão da língua |
| 2 | compreensão da proposta e do tipo dissertativo-argumentativo |
| 3 | seleção e organização dos argumentos |
| 4 | coesão (conectivos, retomadas) |
| 5 | proposta de intervenção detalhada |

Cada competência vale até 200 pontos. Na proposta de intervenção, responda: **quem** faz, **o quê**, **como**, **para quê** e um **detalhamento**.)md"},
      {"plano",
       "estudos",
       {"plano de estudos", "rotina", "cronograma", "organizar", "estudar"},
       "Montando uma semana de estudos",
       R"md(Uma semana equilibrada alterna matérias e deixa espaço para revisão:

| Dia | Manhã (50 min) | Tarde (50 min) |
|---|---|---|
| Segunda | Matemática | Física |
| Terça | Química | Redação |
| Quarta | Matemática | Biologia |
| Quinta | Física | Revisão |
| Sexta | Química | Simulado curto |

Três regras simples:

1. blocos de 25 a 50 minutos com pausas curtas;
2. revisar no dia seguinte, depois de uma semana e de um mês;
3. resolver questões antigas da prova que você vai fazer.)md"},
      {"geral",
       "geral",
       {},
       "Como posso ajudar",
       R"md(Posso explicar um conteúdo, resolver uma questão passo a passo ou montar um plano de estudos. Alguns exemplos do que você pode pedir:

- "Explique a equação de Torricelli com um exemplo";
- "Como balancear \(\ce{Fe + O2 -> Fe2O3}\)?";
- "Mostre uma busca binária em C++";
- "Monte um simulado de 10 questões de Física".

Se anexar uma questão do banco, eu comento a resolução dela.)md"},
  };
}

}  // namespace

const std::vector<AiAnswer>& aiAnswers() {
  static const std::vector<AiAnswer> answers = buildAnswers();
  return answers;
}

std::string foldForMatch(const std::string& text) {
  gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  gchar* lower = g_utf8_strdown(valid, -1);
  gchar* ascii = g_str_to_ascii(lower, "C");
  std::string out = std::string(" ") + (ascii ? ascii : "") + " ";
  g_free(ascii);
  g_free(lower);
  g_free(valid);
  for (auto& c : out)
    if (c == ',' || c == '.' || c == '?' || c == '!' || c == '\n') c = ' ';
  return out;
}

const AiAnswer& pickAiAnswer(const std::string& message, const std::string& subject) {
  const auto& answers = aiAnswers();
  std::string folded = foldForMatch(message);
  for (const auto& a : answers)
    for (const auto& k : a.keywords)
      if (folded.find(k) != std::string::npos) return a;
  std::string s = foldForMatch(subject);
  for (const auto& a : answers)
    if (!a.subject.empty() && s.find(a.subject) != std::string::npos) return a;
  return answers.back();
}

}  // namespace devbackend

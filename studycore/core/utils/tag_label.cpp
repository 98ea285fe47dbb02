/*
 * Turns a tag into a label in stages: trim and lower-case it, cut it into words at separators,
 * respell each word, then join the words with single spaces. A word is looked up among the
 * acronyms first and in the spelling table second, and stays as it is when neither has it. Only
 * the first word gets a capital of its own; later ones have capitals only where a table or the
 * acronym rule supplies them. For example, "lancamento_de_satelites" becomes "Lançamento de
 * satélites".
 */
#include "core/utils/tag_label.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace pexaro {

namespace {

// Plain spelling to written form, sorted by the plain spelling.
constexpr std::array<std::pair<std::string_view, std::string_view>, 230> kWords{{
    {"aceleracao", "aceleração"},
    {"adicao", "adição"},
    {"adjacencia", "adjacência"},
    {"agua", "água"},
    {"algebra", "álgebra"},
    {"algebricas", "algébricas"},
    {"analise", "análise"},
    {"analitica", "analítica"},
    {"aneis", "anéis"},
    {"angulos", "ângulos"},
    {"anoes", "anões"},
    {"area", "área"},
    {"areas", "áreas"},
    {"aritmetica", "aritmética"},
    {"aritmeticas", "aritméticas"},
    {"arvores", "árvores"},
    {"astronautica", "astronáutica"},
    {"astronomica", "astronômica"},
    {"astronomicas", "astronômicas"},
    {"atribuicao", "atribuição"},
    {"atribuicoes", "atribuições"},
    {"binomio", "binômio"},
    {"brasil", "Brasil"},
    {"cabecas", "cabeças"},
    {"calculo", "cálculo"},
    {"calculos", "cálculos"},
    {"calendario", "calendário"},
    {"calendarios", "calendários"},
    {"ceu", "céu"},
    {"ciclicos", "cíclicos"},
    {"ciencias", "ciências"},
    {"circulos", "círculos"},
    {"circunferencias", "circunferências"},
    {"classificacoes", "classificações"},
    {"codificacao", "codificação"},
    {"coloracao", "coloração"},
    {"combinacoes", "combinações"},
    {"combinatoria", "combinatória"},
    {"combustivel", "combustível"},
    {"composicao", "composição"},
    {"comunicacoes", "comunicações"},
    {"congruencias", "congruências"},
    {"conicas", "cônicas"},
    {"constelacoes", "constelações"},
    {"conversao", "conversão"},
    {"conversoes", "conversões"},
    {"criptoaritmetica", "criptoaritmética"},
    {"decomposicao", "decomposição"},
    {"demonstracao", "demonstração"},
    {"diametro", "diâmetro"},
    {"digitos", "dígitos"},
    {"distancia", "distância"},
    {"distancias", "distâncias"},
    {"divisao", "divisão"},
    {"dizimas", "dízimas"},
    {"dominos", "dominós"},
    {"ecliptica", "eclíptica"},
    {"edicao", "edição"},
    {"eficiencia", "eficiência"},
    {"eletromagnetica", "eletromagnética"},
    {"eliminacao", "eliminação"},
    {"eliminatorias", "eliminatórias"},
    {"energetica", "energética"},
    {"equacoes", "equações"},
    {"equilateros", "equiláteros"},
    {"equinocios", "equinócios"},
    {"espacos", "espaços"},
    {"esperanca", "esperança"},
    {"estacao", "estação"},
    {"estacoes", "estações"},
    {"estatistica", "estatística"},
    {"evolucao", "evolução"},
    {"exclusao", "exclusão"},
    {"exploracao", "exploração"},
    {"expressoes", "expressões"},
    {"fatoracao", "fatoração"},
    {"fisica", "física"},
    {"forca", "força"},
    {"fracao", "fração"},
    {"fracionaria", "fracionária"},
    {"fracoes", "frações"},
    {"funcao", "função"},
    {"funcoes", "funções"},
    {"galaxias", "galáxias"},
    {"galileu", "Galileu"},
    {"geograficas", "geográficas"},
    {"geometricas", "geométricas"},
    {"geracao", "geração"},
    {"girard", "Girard"},
    {"graficos", "gráficos"},
    {"harmonicos", "harmônicos"},
    {"heranca", "herança"},
    {"hexagonos", "hexágonos"},
    {"historia", "história"},
    {"implicacao", "implicação"},
    {"implicacoes", "implicações"},
    {"inclinacao", "inclinação"},
    {"inclusao", "inclusão"},
    {"inequacoes", "inequações"},
    {"infeccao", "infecção"},
    {"instrucoes", "instruções"},
    {"interpolacao", "interpolação"},
    {"intersecao", "interseção"},
    {"intersecoes", "interseções"},
    {"inversao", "inversão"},
    {"inversoes", "inversões"},
    {"jupiter", "Júpiter"},
    {"kepler", "Kepler"},
    {"lactea", "Láctea"},
    {"lampadas", "lâmpadas"},
    {"lancamento", "lançamento"},
    {"logica", "lógica"},
    {"logicas", "lógicas"},
    {"logico", "lógico"},
    {"lua", "Lua"},
    {"luas", "luas"},
    {"magicos", "mágicos"},
    {"magnetico", "magnético"},
    {"marte", "Marte"},
    {"matematica", "matemática"},
    {"maximizacao", "maximização"},
    {"maximos", "máximos"},
    {"media", "média"},
    {"medias", "médias"},
    {"mercurio", "Mercúrio"},
    {"metricas", "métricas"},
    {"minimo", "mínimo"},
    {"minimos", "mínimos"},
    {"missoes", "missões"},
    {"monetario", "monetário"},
    {"mudanca", "mudança"},
    {"multiplicacao", "multiplicação"},
    {"multiplos", "múltiplos"},
    {"newton", "Newton"},
    {"notacao", "notação"},
    {"numeracao", "numeração"},
    {"numericas", "numéricas"},
    {"numeros", "números"},
    {"observacao", "observação"},
    {"octogonos", "octógonos"},
    {"operacoes", "operações"},
    {"ordenacao", "ordenação"},
    {"orion", "Órion"},
    {"otimizacao", "otimização"},
    {"padroes", "padrões"},
    {"palindromos", "palíndromos"},
    {"parabolas", "parábolas"},
    {"particao", "partição"},
    {"perimetro", "perímetro"},
    {"periodicas", "periódicas"},
    {"periodo", "período"},
    {"permutacao", "permutação"},
    {"permutacoes", "permutações"},
    {"pitagoras", "Pitágoras"},
    {"plutao", "Plutão"},
    {"poligonos", "polígonos"},
    {"polinomios", "polinômios"},
    {"poluicao", "poluição"},
    {"pontuacao", "pontuação"},
    {"pos", "pós"},
    {"potencia", "potência"},
    {"potenciacao", "potenciação"},
    {"potencias", "potências"},
    {"principio", "princípio"},
    {"progressao", "progressão"},
    {"projecoes", "projeções"},
    {"proporcao", "proporção"},
    {"proporcoes", "proporções"},
    {"propulsao", "propulsão"},
    {"ptolomeu", "Ptolomeu"},
    {"quadratica", "quadrática"},
    {"quadraticas", "quadráticas"},
    {"quadrilateros", "quadriláteros"},
    {"quimica", "química"},
    {"radiacao", "radiação"},
    {"radiciacao", "radiciação"},
    {"radiotelescopios", "radiotelescópios"},
    {"razao", "razão"},
    {"recorrencias", "recorrências"},
    {"reflexao", "reflexão"},
    {"relacoes", "relações"},
    {"relogio", "relógio"},
    {"relogios", "relógios"},
    {"repeticao", "repetição"},
    {"representacao", "representação"},
    {"restricoes", "restrições"},
    {"robos", "robôs"},
    {"rotacao", "rotação"},
    {"rotacoes", "rotações"},
    {"rotatorias", "rotatórias"},
    {"satelite", "satélite"},
    {"satelites", "satélites"},
    {"saturno", "Saturno"},
    {"seguranca", "segurança"},
    {"selecao", "seleção"},
    {"semelhanca", "semelhança"},
    {"sequencias", "sequências"},
    {"series", "séries"},
    {"simbolos", "símbolos"},
    {"simulacao", "simulação"},
    {"sinodico", "sinódico"},
    {"sol", "Sol"},
    {"solsticios", "solstícios"},
    {"somatorios", "somatórios"},
    {"subracao", "subtração"},
    {"subsequencias", "subsequências"},
    {"subtracao", "subtração"},
    {"supervisao", "supervisão"},
    {"tangencia", "tangência"},
    {"telescopios", "telescópios"},
    {"terra", "Terra"},
    {"trajetorias", "trajetórias"},
    {"transformacoes", "transformações"},
    {"translacao", "translação"},
    {"transladacao", "transladação"},
    {"trapezio", "trapézio"},
    {"trapezios", "trapézios"},
    {"tres", "três"},
    {"triangulos", "triângulos"},
    {"trigonometricas", "trigonométricas"},
    {"tropicos", "trópicos"},
    {"variavel", "variável"},
    {"veiculos", "veículos"},
    {"venus", "Vênus"},
    {"via", "Via"},
    {"vieta", "Viète"},
    {"visao", "visão"},
    {"vizinhanca", "vizinhança"},
    {"votacao", "votação"},
    {"zodiaco", "zodíaco"},
}};

// Entries must be lower case, because words are compared after the whole tag has been lower-cased.
constexpr std::array<std::string_view, 5> kAcronyms{"mdc", "mmc", "pa", "pg", "hr"};

// Compares against fixed ASCII characters, so the result does not depend on the locale. A no-break
// space inside a tag does not split it, though one at either end is trimmed.
bool isSeparator(char c) {
  return c == '-' || c == '_' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
         c == '\v';
}

// The length is passed because a view need not end in a null byte. GLib allocates the result; it
// is copied into the returned string before g_autofree releases it.
std::string upper(std::string_view s) {
  g_autofree char* u = g_utf8_strup(s.data(), static_cast<gssize>(s.size()));
  return u;
}

}  // namespace

// Returns the tag untouched, outer spaces included, when it is not valid UTF-8 or holds nothing
// but spaces and separators.
std::string tagLabel(const std::string& tag) {
  // Trim (Unicode white space), then lower-case.
  const char* begin = tag.c_str();
  const char* end = begin + tag.size();
  // The validated getter returns an error value for a malformed or cut-off character. That value
  // is not white space, so the loop stops there and leaves the bytes for the validity check below.
  while (begin < end && g_unichar_isspace(g_utf8_get_char_validated(begin, end - begin)))
    begin = g_utf8_next_char(begin);
  // Steps back one whole character at a time, so the end never lands inside a multi-byte sequence.
  // A tag of white space alone was already used up by the loop above, and this one does not run.
  while (end > begin) {
    const char* prev = g_utf8_find_prev_char(begin, end);
    if (!prev || !g_unichar_isspace(g_utf8_get_char_validated(prev, end - prev))) break;
    end = prev;
  }
  // The case conversion and the unchecked character reads further down need valid UTF-8, so this
  // check has to come before them. It also refuses a tag with a null byte inside.
  if (!g_utf8_validate(begin, end - begin, nullptr)) return tag;
  // Both tables hold lower-case keys, so "MDC", "Mdc" and "mdc" must look the same before the
  // lookup.
  g_autofree char* lower = g_utf8_strdown(begin, end - begin);
  const std::string text = lower;

  std::vector<std::string> words;
  std::string current;
  // Going byte by byte is enough: the separators are ASCII, and no byte of a multi-byte UTF-8
  // character falls in that range.
  for (char c : text) {
    if (isSeparator(c)) {
      // A run of separators adds no empty word, so "a--b" gives two words, just like "a-b".
      if (!current.empty()) words.push_back(std::move(current));
      // A moved-from string has unspecified contents, so it is emptied before the next word is
      // collected.
      current.clear();
    } else {
      current += c;
    }
  }
  // The last word has no separator after it and would be lost without this.
  if (!current.empty()) words.push_back(std::move(current));
  // Reached by an empty tag or one such as "--".
  if (words.empty()) return tag;

  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string w = words[i];
    // Matches whole words only: "mmc" becomes "MMC", while "mmcs" goes on to the spelling table.
    if (std::find(kAcronyms.begin(), kAcronyms.end(), w) != kAcronyms.end()) {
      w = upper(w);
    } else {
      // Binary search by byte order. A new kWords entry must go in its sorted place, or it and its
      // neighbours may no longer be found.
      auto it = std::lower_bound(kWords.begin(), kWords.end(), std::string_view(w),
                                 [](const auto& e, std::string_view k) { return e.first < k; });
      // lower_bound gives the first key not less than the word, which may be a different one: "lu"
      // lands on "lua". Without the equality test, unknown words would be replaced by a neighbour.
      // Words already written with accents are not keys and pass through unchanged.
      if (it != kWords.end() && it->first == w) w = std::string(it->second);
    }
    // Runs after the respelling, so the capital is taken from the accented letter: "agua" becomes
    // "água" and then "Água".
    if (i == 0) {
      // There is always a character to read, since empty words are not collected and no
      // replacement in the table is empty.
      const gunichar first = g_utf8_get_char(w.c_str());
      const gunichar title = g_unichar_toupper(first);
      // Digits, acronyms and names such as "Vênus" already have their final first character and
      // skip the rebuild.
      if (title != first) {
        char buf[8];
        // g_unichar_to_utf8 writes no terminating null, so the returned length bounds the copy.
        // The old first character is then skipped whole, however many bytes it takes.
        const int n = g_unichar_to_utf8(title, buf);
        w = std::string(buf, n) + std::string(g_utf8_next_char(w.c_str()));
      }
    }
    if (i) out += ' ';
    out += w;
  }
  return out;
}

}  // namespace pexaro

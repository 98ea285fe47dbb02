/*
 * Turns the typed text into the palette's ordered rows, with no state beyond a catalogue built
 * once. The results method trims the text, splits its normalized form into tokens, keeps the
 * catalogue items that match them and whose route exists, then adds the search and AI rows. Query
 * and title words go through the same normalize, while keywords are compared as written and so
 * must already be lower case and unaccented. The order of appending is the order of the returned
 * rows.
 */
#include "features/pages/home/command_palette_model.h"

#include <glib.h>

#include <array>
#include <utility>

#include "core/net/url.h"

namespace pexaro {

namespace {

PaletteItem paletteEntry(std::string title, std::optional<std::string> subtitle,
                         std::vector<std::string> keywords, std::string route, bool isTab,
                         char32_t icon, std::uint32_t rgb) {
  PaletteItem item;
  item.title = std::move(title);
  item.subtitle = std::move(subtitle);
  item.keywords = std::move(keywords);
  item.route = std::move(route);
  item.isTab = isTab;
  item.icon = icon;
  // The mask sets the top byte to FF, so 0xECC855 becomes 0xFFECC855.
  item.color = Color(0xFF000000u | rgb);
  return item;
}

// The folded letters, each accented form with its plain one.
constexpr std::array<std::pair<const char*, char>, 24> kPaletteFolds{{
    {"á", 'a'}, {"à", 'a'}, {"â", 'a'}, {"ã", 'a'}, {"ä", 'a'}, {"é", 'e'}, {"è", 'e'}, {"ê", 'e'},
    {"ë", 'e'}, {"í", 'i'}, {"ì", 'i'}, {"î", 'i'}, {"ï", 'i'}, {"ó", 'o'}, {"ò", 'o'}, {"ô", 'o'},
    {"õ", 'o'}, {"ö", 'o'}, {"ú", 'u'}, {"ù", 'u'}, {"û", 'u'}, {"ü", 'u'}, {"ç", 'c'}, {"ñ", 'n'},
}};

bool paletteBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::vector<std::string> paletteSplit(std::string_view text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && paletteBlank(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !paletteBlank(text[i])) ++i;
    // Trailing blanks leave start at the end of the text; this test keeps out an empty token,
    // which would count as a prefix of every word.
    if (i > start) out.emplace_back(text.substr(start, i - start));
  }
  return out;
}

// Returns a view into the caller's text, which must outlive it. Only the six ASCII blanks count.
std::string_view paletteTrim(std::string_view text) {
  while (!text.empty() && paletteBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && paletteBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// Built on the first call and then shared by reference; matches keep this order. A new entry needs
// folded keywords, a route the router resolves, and isTab true only for a shell tab, since that
// flag chooses go over push.
const std::vector<PaletteItem>& CommandPalette::catalog() {
  static const std::vector<PaletteItem> kCatalog{
      paletteEntry("Hoje", "Seu plano do dia", {"inicio", "home", "plano", "missoes", "meta"},
                   "/hoje", true, 0xE178, 0xECC855),
      paletteEntry("Banco de questões", "OBMEP, OBA, OBI e mais",
                   {"questoes", "olimpiada", "resolver", "exercicio"}, "/questions", false, 0xE100,
                   0x6B9BF2),
      paletteEntry("Questões do ENEM", std::nullopt, {"enem", "vestibular"}, "/enem", false, 0xE234,
                   0x4FC3D9),
      paletteEntry("Novo simulado", "Sozinho ou com a turma",
                   {"simulado", "prova", "teste", "criar", "sala"}, "/simulations/config", false,
                   0xE086, 0xE8A93A),
      paletteEntry("Área de simulados", std::nullopt, {"simulados", "historico", "resultado"},
                   "/simulations", false, 0xE086, 0xE8A93A),
      paletteEntry("Ciclo de Estudos", "Matérias, pesos e blocos",
                   {"ciclo", "cronograma", "plano", "blocos", "materias"}, "/ciclo-de-estudos",
                   false, 0xE54A, 0x66BB6A),
      paletteEntry("Modo Foco", "Pomodoro", {"foco", "timer", "pomodoro", "cronometro"}, "/timer",
                   false, 0xE1E0, 0xA585E6),
      paletteEntry("Praticar", "Todas as ferramentas", {"estudar", "ferramentas"}, "/praticar",
                   true, 0xE3A1, 0xB0B0B0),
      paletteEntry("Liga", "Ranking estadual e nacional", {"ranking", "posicao", "liga", "xp"},
                   "/liga", true, 0xE373, 0xECC855),
      paletteEntry("Calendário olímpico", std::nullopt,
                   {"calendario", "datas", "inscricao", "prova"}, "/calendario-olimpico", false,
                   0xE2B9, 0x29B6F6),
      paletteEntry("Olimpíadas", "O que cada uma cobra",
                   {"olimpiadas", "obmep", "oba", "obf", "obq", "obi"}, "/olimpiadas", false,
                   0xE36F, 0xECC855),
      paletteEntry("Seu perfil", std::nullopt, {"perfil", "eu", "voce", "emblemas", "conquistas"},
                   "/eu", true, 0xE19F, 0xAB68C4),
      paletteEntry("Conquistas", std::nullopt, {"conquistas", "medalhas", "emblemas"},
                   "/achievements", false, 0xE04F, 0xECC855),
      paletteEntry("Novidades e avisos", std::nullopt, {"avisos", "noticias", "novidades"},
                   "/noticias-e-avisos", false, 0xE235, 0x29B6F6),
      paletteEntry("Configurações", std::nullopt, {"config", "conta", "senha", "notificacoes"},
                   "/config", false, 0xE154, 0xB0B0B0),
  };
  return kCatalog;
}

std::string CommandPalette::normalize(std::string_view text) {
  // Lower-casing goes first (so "Á" folds too); the result is valid UTF-8 even from bad input.
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  // Both GLib calls return new buffers that are freed here; trimmed points into lower, so lower is
  // freed only after the loop.
  gchar* lower = g_utf8_strdown(valid, -1);
  g_free(valid);
  std::string_view trimmed = paletteTrim(lower);
  std::string out;
  out.reserve(trimmed.size());
  size_t i = 0;
  while (i < trimmed.size()) {
    bool folded = false;
    // Compares whole UTF-8 sequences at byte i: in "questões" the two bytes of "õ" match and
    // become one "o", giving "questoes". The table's declared size must equal its entry count, as
    // a spare slot would hold a null pointer here.
    for (const auto& [accented, plain] : kPaletteFolds) {
      std::string_view a(accented);
      if (trimmed.substr(i, a.size()) == a) {
        out.push_back(plain);
        i += a.size();
        folded = true;
        break;
      }
    }
    // Other bytes pass through one at a time, so an unlisted multibyte letter comes out unchanged.
    if (!folded) out.push_back(trimmed[i++]);
  }
  g_free(lower);
  return out;
}

std::vector<std::string> CommandPalette::tokens(std::string_view query) {
  return paletteSplit(normalize(query));
}

// Every token must be the start of some word, in any order: "sim nov" finds "Novo simulado"
// through "simulado" and "novo". An empty token list matches everything, and the subtitle is not
// searched.
bool CommandPalette::matches(const PaletteItem& item, const std::vector<std::string>& tokens) {
  std::vector<std::string> words = paletteSplit(normalize(item.title));
  words.insert(words.end(), item.keywords.begin(), item.keywords.end());
  for (const std::string& token : tokens) {
    bool found = false;
    for (const std::string& word : words)
      if (word.compare(0, token.size(), token) == 0) {
        found = true;
        break;
      }
    if (!found) return false;
  }
  return true;
}

// "raiz quadrada?" qualifies by its last character, "o que é mediana" by its four tokens.
bool CommandPalette::isQuestion(std::string_view query) {
  std::string_view q = paletteTrim(query);
  return (!q.empty() && q.back() == '?') || tokens(q).size() >= 4;
}

PaletteItem CommandPalette::searchItem(const std::string& query) {
  // The text is a query value, so "?", "#" or "&" in it cannot change the location.
  return paletteEntry("Buscar \"" + query + "\" nas questões", std::nullopt, {},
                      appendQuery("/questions", {{"search", query}}), false, 0xE151, 0x6B9BF2);
}

// The query is shown as the subtitle and repeated in initialMessage, which the palette's opener
// sends along with the push.
PaletteItem CommandPalette::aiItem(const std::string& query) {
  PaletteItem item =
      paletteEntry("Perguntar à Pexaro AI", query, {}, "/ai-chat", false, 0xE412, 0xB57FD4);
  item.initialMessage = query;
  return item;
}

// An empty routeExists counts as every route existing, the same rule as in results.
bool CommandPalette::aiOffered(const PaletteContext& context) {
  return context.aiAllowed && (!context.routeExists || context.routeExists("/ai-chat"));
}

const char* CommandPalette::hint(bool aiOffered) {
  return aiOffered ? "Ir para, buscar questão ou perguntar à AI" : "Ir para ou buscar questão";
}

// With all routes present and the AI offered, "prova" gives "Novo simulado", "Calendário
// olímpico", the search row and then the AI row. For "o que é obmep" no catalogue item holds every
// token, and the AI row comes before the search row.
std::vector<PaletteItem> CommandPalette::results(std::string_view text,
                                                 const PaletteContext& context) {
  auto exists = [&](const std::string& route) {
    return !context.routeExists || context.routeExists(route);
  };
  const std::string query(paletteTrim(text));
  const std::vector<std::string> toks = tokens(query);
  std::vector<PaletteItem> out;
  for (const PaletteItem& item : catalog())
    if ((toks.empty() || matches(item, toks)) && exists(item.route)) out.push_back(item);
  // Empty or blank text ends here with the whole reachable catalogue, as there is nothing to
  // search for or ask.
  if (query.empty()) return out;
  const bool ai = aiOffered(context);
  const bool search = exists("/questions");
  // This flag chooses the side of the search row on which the AI row goes; the two tests below
  // exclude each other, so it is added at most once.
  const bool question = isQuestion(query);
  if (ai && question) out.push_back(aiItem(query));
  if (search) out.push_back(searchItem(query));
  if (ai && !question) out.push_back(aiItem(query));
  return out;
}

}  // namespace pexaro

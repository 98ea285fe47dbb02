/*
 * Turns questions from the bank, ENEM, a mock exam or an answer key into one neutral PdfQuestion,
 * and derives the booklet's wording and identity from it. The factories read the source models, so
 * later steps need not know which one a question came from. pdfImageUrls then tells what to
 * download, pdfFingerprint whether two requests ask for the same booklet, and the text functions
 * write the cover, the count sheet and the document name. Nothing here keeps state between calls.
 */
#include "features/exports/booklet/questions_pdf_models.h"

#include <fmt/format.h>
#include <glib.h>

#include <cmath>
#include <set>

#include "core/utils/rich_content_parser.h"
#include "core/utils/study_day.h"
#include "features/screens/questions/models/enem_models.h"
#include "features/screens/questions/models/question_model.h"
#include "features/screens/simulations/models/simulation_answer_key.h"
#include "features/screens/simulations/models/simulation_question.h"

namespace pexaro {

const char* pdfSourceContextName(PdfSourceContext c) {
  switch (c) {
    case PdfSourceContext::olimpiadas:
      return "olimpiadas";
    case PdfSourceContext::enem:
      return "enem";
    case PdfSourceContext::simulado:
      break;
  }
  return "simulado";
}

namespace {

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Runs one GLib regex over the text; \1 in `with` stands for the first group. A pattern that does
// not compile, or a replacement that fails, gives the text back unchanged, so callers can chain
// calls without checking.
std::string replaceRegex(const std::string& text, const char* pattern, const char* with) {
  GRegex* re = g_regex_new(pattern, G_REGEX_OPTIMIZE, GRegexMatchFlags(0), nullptr);
  if (!re) return text;
  gchar* out = g_regex_replace(re, text.c_str(), -1, 0, with, GRegexMatchFlags(0), nullptr);
  std::string s = out ? out : text;
  g_free(out);
  g_regex_unref(re);
  return s;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains what it replaces
  // cannot loop. `from` must not be empty, since an empty string is found at each position.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// Tags out, then the entities, each decoded once in a single left-to-right pass, so that an
// escaped entity ("&amp;lt;") prints as written ("&lt;").
std::string decodeEntitiesOnce(const std::string& s) {
  static const std::pair<const char*, const char*> kEntities[] = {{"&amp;", "&"},   {"&lt;", "<"},
                                                                  {"&gt;", ">"},    {"&nbsp;", " "},
                                                                  {"&quot;", "\""}, {"&#39;", "'"}};
  std::string out;
  out.reserve(s.size());
  // Each turn moves i itself, by an entity's length or by one byte. "&amp;lt;" matches "&amp;"
  // first and emits "&"; then i is 5 and "lt;" is copied as plain bytes, so the new "&" is not
  // read again.
  for (size_t i = 0; i < s.size();) {
    bool hit = false;
    if (s[i] == '&')
      for (auto [from, to] : kEntities) {
        const size_t n = std::char_traits<char>::length(from);
        if (s.compare(i, n, from) == 0) {
          out += to;
          i += n;
          hit = true;
          break;
        }
      }
    if (!hit) out += s[i++];
  }
  return out;
}

std::string cleanMarks(std::string s, bool dropImages) {
  // Tags go before entities are decoded: "&lt;b&gt;" is text to be printed as "<b>", and decoding
  // first would turn it into a tag and delete it.
  s = replaceRegex(s, "<[^>]*>", "");
  s = decodeEntitiesOnce(s);
  // Images go before links, because the link pattern also fits the part of an image after its "!"
  // and would leave "!alt" in the text.
  if (dropImages) s = replaceRegex(s, "!\\[[^\\]]*\\]\\([^)]*\\)", "");
  s = replaceRegex(s, "\\[([^\\]]*)\\]\\([^)]*\\)", "\\1");
  s = replaceRegex(s, "\\*{1,2}([^*]+)\\*{1,2}", "\\1");
  s = replaceRegex(s, "_{1,2}([^_]+)_{1,2}", "\\1");
  s = replaceRegex(s, "\\n{3,}", "\n\n");
  return s;
}

// Gives 64 hex digits whatever the input's length. None of them is a separator of pdfFingerprint,
// so a title with "|" or ";" in it cannot pass for a field boundary.
std::string sha256(const std::string& s) {
  gchar* hex = g_compute_checksum_for_data(G_CHECKSUM_SHA256,
                                           reinterpret_cast<const guchar*>(s.data()), s.size());
  std::string out = hex;
  g_free(hex);
  return out;
}

std::string orNull(const std::optional<std::string>& s) {
  return s ? *s : "null";
}

}  // namespace

// ---- factories ----

PdfQuestion PdfQuestion::fromQuestionModel(const QuestionModel& q, int number) {
  PdfQuestion out;
  out.number = number;
  out.statement = q.statement.value_or("");
  for (const auto& a : q.question_assets) out.images.push_back(a.asset_url);
  static const char kLetters[] = "ABCDEFGH";
  for (const auto& alt : q.alternatives) {
    if (!alt.hasContent()) continue;
    // The letter comes from order_index and not from the position in the list, so a skipped
    // alternative does not shift the letters after it. The double modulo keeps the index within
    // the eight letters for negative values too: 9 gives 1, "B", and -1 gives 7, "H".
    const int64_t i = ((alt.order_index % 8) + 8) % 8;
    std::string text = alt.text.value_or("");
    // An alternative that is only a picture prints the picture.
    if (text.empty() && alt.image_url) text = "![](" + *alt.image_url + ")";
    if (text.empty()) continue;
    out.alternatives.push_back({std::string(1, kLetters[i]), text});
  }
  const std::string olympiad = q.olympiad_short_name && !q.olympiad_short_name->empty()
                                   ? *q.olympiad_short_name
                               : q.olympiad_name && !q.olympiad_name->empty() ? *q.olympiad_name
                                                                              : "Olimpíada";
  out.sourceLabel = olympiad + " · " + std::to_string(q.year);
  return out;
}

PdfQuestion PdfQuestion::fromEnemQuestion(const EnemQuestionModel& q, int number) {
  PdfQuestion out;
  out.number = number;
  const std::string context = trimmed(q.context.value_or(""));
  const std::string intro = trimmed(q.alternatives_introduction.value_or(""));
  out.statement = context;
  // The blank line goes in only when there is a context to part from the introduction, so a
  // question with just an introduction does not open with empty lines.
  if (!intro.empty()) out.statement += (out.statement.empty() ? "" : "\n\n") + intro;
  out.images = q.files;
  for (const auto& alt : q.alternatives)
    if (!alt.text.empty()) out.alternatives.push_back({alt.letter, alt.text});
  // Known slugs get a short Portuguese label; any other discipline is printed as it came.
  std::string area = q.discipline;
  if (area == "ciencias-humanas")
    area = "C. Humanas";
  else if (area == "ciencias-natureza")
    area = "C. Natureza";
  else if (area == "linguagens")
    area = "Linguagens";
  else if (area == "matematica")
    area = "Matemática";
  out.sourceLabel = "ENEM · " + std::to_string(q.year) + " · " + area;
  return out;
}

PdfQuestion PdfQuestion::fromSimulationQuestion(const SimulationQuestion& q, int number,
                                                const std::string& olympiadLabel) {
  PdfQuestion out;
  out.number = number;
  out.statement = q.statement;
  // Assets come before files, and the booklet takes them in that order. A URL in both lists is
  // downloaded once, because pdfImageUrls drops repeats.
  for (const auto& a : q.assets) out.images.push_back(a.url);
  for (const auto& f : q.files) out.images.push_back(f);
  for (const auto& alt : q.alternatives)
    if (alt.text && !alt.text->empty()) out.alternatives.push_back({alt.letter(), *alt.text});
  const std::string name = q.source == "enem"      ? "ENEM"
                           : olympiadLabel.empty() ? "Questão"
                                                   : olympiadLabel;
  out.sourceLabel = name + " · " + std::to_string(q.year);
  return out;
}

namespace {
// Reads a JSON scalar as text, so an id stored as 7 and one stored as "7" compare equal in
// pdfLetterOf. Null, arrays and objects give nothing.
std::optional<std::string> jsonText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  if (v.is_number()) return v.dump();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  return std::nullopt;
}
}  // namespace

std::optional<std::string> pdfLetterOf(const Json& alternatives,
                                       const std::optional<std::string>& id) {
  if (!id || !alternatives.is_array()) return std::nullopt;
  for (const auto& e : alternatives) {
    if (!e.is_object() || !e.contains("id")) continue;
    // An id that is null or not a scalar gives an empty optional, which differs from any string,
    // so such an entry cannot match.
    if (jsonText(e["id"]) != *id) continue;
    // The first entry with the id decides: if it has no letter, later entries are not tried.
    if (!e.contains("letter")) return std::nullopt;
    return jsonText(e["letter"]);
  }
  return std::nullopt;
}

std::vector<PdfQuestion> pdfQuestionsFromAnswerKey(const SimulationAnswerKeyModel& key) {
  std::vector<PdfQuestion> out;
  for (const auto& q : key.questions) {
    PdfQuestion p;
    p.number = static_cast<int>(q.questionNumber);
    p.statement = q.context.value_or("");
    // A missing or malformed list becomes an empty array, so the loop is skipped and both letter
    // lookups below come back empty.
    const Json alts =
        q.alternatives && q.alternatives->is_array() ? *q.alternatives : Json::array();
    for (const auto& e : alts) {
      if (!e.is_object()) continue;
      const std::string text = e.contains("text") ? jsonText(e["text"]).value_or("") : "";
      if (text.empty()) continue;
      const std::string letter = e.contains("letter") ? jsonText(e["letter"]).value_or("") : "";
      p.alternatives.push_back({letter, text});
    }
    if (key.isEnem() && q.year) p.sourceLabel = "ENEM · " + std::to_string(*q.year);
    // Looked up in the raw list, since the ids are not carried over into PdfAlternative.
    p.correctLetter = pdfLetterOf(alts, q.correctAnswer);
    p.userLetter = pdfLetterOf(alts, q.selectedAnswer);
    out.push_back(std::move(p));
  }
  return out;
}

// ---- count sheet ----

std::string pdfEstimate(int count) {
  // A tenth of a second per question, rounded up, with the number shown from 5 s on: 40 questions
  // give 4 and read "poucos segundos"; 41 give 4.1, rounded to 5, and read "cerca de 5 s".
  const int s = static_cast<int>(std::ceil(count * 0.1));
  return s >= 5 ? "cerca de " + std::to_string(s) + " s" : "poucos segundos";
}

std::vector<PdfCountOption> pdfCountOptions(int n, PdfListReach reach) {
  std::vector<PdfCountOption> out;
  // A fixed size is offered when the list is at least that long, and the "all" option comes last.
  // 30 questions give 10, 25 and all; 7 give just all; 50 give the option for 50 and also all.
  for (int c : {10, 25, 50})
    if (n >= c)
      out.push_back({std::to_string(c) + " primeiras questões", pdfEstimate(c), c, false});
  PdfCountOption all;
  all.isAll = true;
  all.count = n;
  const std::string count = std::to_string(n);
  switch (reach) {
    case PdfListReach::loaded:
      all.label = n > 50 ? "Todas carregadas (" + count + ")" : "Todas as questões";
      all.subtitle = n > 50 ? "Dica: role mais para carregar mais questões · " + pdfEstimate(n)
                            : pdfEstimate(n);
      break;
    case PdfListReach::whole:
      // Fetched from the list itself: the label names the count it prints.
      all.label = "Todas as questões (" + count + ")";
      all.subtitle = pdfEstimate(n);
      break;
    case PdfListReach::cut:
      all.label = "As " + count + " primeiras da lista";
      all.subtitle = "O PDF leva até " + count + " questões · " + pdfEstimate(n);
      break;
  }
  out.push_back(all);
  return out;
}

// ---- texts ----

std::string pdfCleanText(const std::string& text) {
  std::string s = cleanMarks(text, true);
  static const std::pair<const char*, const char*> kSymbols[] = {
      {"\u2212", "-"},  {"\u2217", "*"},  {"\u00D7", "x"},  {"\u00F7", "/"},   {"\u2264", "<="},
      {"\u2265", ">="}, {"\u2260", "!="}, {"\u221A", "V"},  {"\u221E", "inf"}, {"\u2248", "~"},
      {"\u00B2", "2"},  {"\u00B3", "3"},  {"\u00B9", "1"},  {"\u2070", "0"},   {"\u00B0", "o"},
      {"\u2013", "-"},  {"\u2014", "--"}, {"\u201C", "\""}, {"\u201D", "\""},  {"\u2018", "'"},
      {"\u2019", "'"}};
  // Symbols are replaced after the marks are cleaned, because their ASCII forms look like marks.
  // Done first, "a ≤ b ≥ c" would become "a <= b >= c" and the tag pattern would cut "<= b >",
  // leaving "a = c".
  for (auto [from, to] : kSymbols) s = replaceAll(s, from, to);
  return trimmed(s);
}

std::string pdfCleanTextForCapture(const std::string& text) {
  return cleanMarks(text, false);
}

std::vector<std::string> pdfImageUrls(const std::vector<PdfQuestion>& questions) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  auto add = [&](const std::string& url) {
    // insert().second is false for a URL seen before. QuestionsPdfService compares the length of
    // this list with the number of downloaded figures, which works only because the list holds no
    // repeats and no blank entries.
    if (trimmed(url).empty() || !seen.insert(url).second) return;
    out.push_back(url);
  };
  for (const auto& q : questions) {
    for (const auto& u : q.images) add(u);
    for (const auto& u : RichContentParser::extractImageUrls(q.statement)) add(u);
    for (const auto& a : q.alternatives)
      for (const auto& u : RichContentParser::extractImageUrls(a.text)) add(u);
  }
  return out;
}

std::string pdfFingerprint(const QuestionsPdfConfig& c,
                           const std::vector<std::string>& imageHashes) {
  std::string f = std::string(pdfSourceContextName(c.sourceContext)) + "|" + sha256(c.title) + "|" +
                  sha256(c.studentName) + "|" + sha256(c.username) + "|" +
                  std::to_string(c.questions.size());
  for (const auto& q : c.questions) {
    f += ";" + std::to_string(q.number) + ":" + sha256(q.statement) + ":" +
         std::to_string(q.images.size()) + ":" + orNull(q.sourceLabel) + ":" +
         orNull(q.correctLetter) + orNull(q.userLetter) + ":";
    for (size_t i = 0; i < q.alternatives.size(); ++i)
      f += (i ? "," : "") + q.alternatives[i].letter + sha256(q.alternatives[i].text);
  }
  f += "|img";
  for (const auto& h : imageHashes) f += ":" + (h.empty() ? std::string("null") : h);
  return f;
}

std::string pdfDocumentName(const std::string& title) {
  // Letters and digits of any script stay (a student's "Questões" keeps its "õ"); symbols and
  // punctuation go, spaces become one underscore.
  std::string kept;
  // g_utf8_next_char and g_utf8_get_char need valid UTF-8, so a title that is not valid counts as
  // empty and the document gets the default name.
  const std::string valid =
      g_utf8_validate(title.data(), static_cast<gssize>(title.size()), nullptr) ? title
                                                                                : std::string();
  for (const char* p = valid.c_str(); *p; p = g_utf8_next_char(p)) {
    const gunichar ch = g_utf8_get_char(p);
    if (g_unichar_isalnum(ch)) {
      char buf[8];
      kept.append(buf, static_cast<size_t>(g_unichar_to_utf8(ch, buf)));
    } else if (ch == '_' || ch == '-' || ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' ||
               ch == '\f' || ch == '\v') {
      kept += static_cast<char>(ch);
    }
  }
  // Trimmed before the spaces are joined, so a space at either end does not become an underscore.
  // In "Prova 1 / Turma B" the slash goes and the two spaces left give one mark:
  // "pexaro_Prova_1_Turma_B".
  kept = replaceRegex(trimmed(kept), "\\s+", "_");
  return kept.empty() ? "pexaro_questoes" : "pexaro_" + kept;
}

std::string pdfDateText(const PdfLocalTime& t) {
  // Indexed with the month minus one after clamping to 1 to 12, so month 13 prints "dezembro"
  // instead of reading past the array.
  static const char* kMonths[] = {"janeiro",  "fevereiro", "março",    "abril",
                                  "maio",     "junho",     "julho",    "agosto",
                                  "setembro", "outubro",   "novembro", "dezembro"};
  // Clamped, so the day is always two digits.
  return fmt::format("{:02d}", std::clamp(t.day, 1, 31)) + " de " +
         kMonths[std::clamp(t.month, 1, 12) - 1] + " de " + std::to_string(t.year);
}

PdfLocalTime pdfStudyDayNow() {
  const CivilDateTime t = StudyDay::now();
  return PdfLocalTime{t.year, t.month, t.day, t.weekday};
}

std::string pdfWeekdayText(const PdfLocalTime& t) {
  // The weekday is taken from the field and not worked out from the date, so the caller must set
  // both to match. Values outside 1 to 7 are clamped: 0 prints "Segunda-feira".
  static const char* kDays[] = {"Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira",
                                "Sexta-feira",   "Sábado",      "Domingo"};
  return kDays[std::clamp(t.weekday, 1, 7) - 1];
}

std::string pdfCountLine(const std::vector<PdfQuestion>& questions) {
  const size_t n = questions.size();
  size_t open = 0;
  for (const auto& q : questions)
    if (q.alternatives.empty()) ++open;
  const size_t choice = n - open;
  auto many = [](size_t k, const char* one, const char* more) {
    return std::to_string(k) + " " + (k == 1 ? one : more);
  };
  // Tested first, so an empty booklet also lands here and reads "0 questões", the plural being
  // used for anything but 1.
  if (open == 0)
    return "Esta avaliação contém " + many(n, "questão", "questões") +
           " de múltipla escolha. Marque apenas uma alternativa por questão.";
  if (choice == 0)
    return "Esta avaliação contém " + many(n, "questão discursiva", "questões discursivas") + ".";
  // Mixed booklet: 10 questions of which 1 has no alternatives read "10 questões: 9 de múltipla
  // escolha e 1 discursiva".
  return "Esta avaliação contém " + many(n, "questão", "questões") + ": " + std::to_string(choice) +
         " de múltipla escolha e " + many(open, "discursiva", "discursivas") +
         ". Nas de múltipla escolha, marque apenas uma alternativa por questão.";
}

std::vector<std::string> pdfInstructions(const QuestionsPdfConfig& c) {
  std::vector<std::string> out{
      "Leia atentamente o enunciado de cada questão antes de responder.", pdfCountLine(c.questions),
      "Utilize o gabarito ao final da prova para registrar suas respostas."};
  // One line on the source follows the three above, so each context ends up with four
  // instructions.
  switch (c.sourceContext) {
    case PdfSourceContext::enem:
      out.push_back("As questões são provenientes do Exame Nacional do Ensino Médio (ENEM).");
      break;
    case PdfSourceContext::olimpiadas:
      out.push_back("As questões são provenientes de Olimpíadas Científicas Brasileiras.");
      break;
    case PdfSourceContext::simulado:
      out.push_back(std::string("Esta avaliação foi gerada pela plataforma Pexaro, ") +
                    kPdfProductHost + ".");
      break;
  }
  return out;
}

}  // namespace pexaro

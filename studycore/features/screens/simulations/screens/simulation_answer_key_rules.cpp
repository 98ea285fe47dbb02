/*
 * Holds the decisions of the answer key as functions without widgets or stored state, so the
 * screen only has to draw their results. Questions are classed as right, wrong or blank from
 * isCorrect and selectedAnswer, and the filters and counts build on the same test. The
 * alternatives arrive as loose JSON; answerKeyAlternatives reads them into a typed list, which
 * answerKeyLetterOf searches to turn a stored answer into a letter. The remaining functions
 * produce the preview line, the time text, the tutor attachment and the score colour.
 */
#include "features/screens/simulations/screens/simulation_answer_key_rules.h"

#include <regex>
#include <string>
#include <string_view>

#include "core/text/formula_plain_text.h"
#include "core/theme/palette.h"

namespace pexaro {

namespace {

// Reads a field as text whatever its JSON type: a missing key and an explicit null both give
// nothing, a string is returned as it is, and another value is written out, so the number 3
// becomes "3" and can be compared with an id held as text.
std::optional<std::string> akText(const Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

// Strips ASCII whitespace at both ends; a text of nothing but whitespace gives an empty string,
// since b then reaches e.
std::string akTrim(const std::string& s) {
  const auto isWs = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  size_t b = 0, e = s.size();
  while (b < e && isWs(s[b])) ++b;
  while (e > b && isWs(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Changes just a to z, byte by byte, so the bytes of accented UTF-8 letters pass through
// untouched.
std::string akUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

bool answerKeyIsRight(const SimulationAnswerKeyQuestion& q) {
  return q.isCorrect && q.selectedAnswer.has_value();
}

// Wrong requires a chosen answer, so a blank question passes blank and not wrong, even though its
// isCorrect may be false.
bool answerKeyPasses(const SimulationAnswerKeyQuestion& q, AnswerKeyFilter filter) {
  switch (filter) {
    case AnswerKeyFilter::all:
      return true;
    case AnswerKeyFilter::correct:
      return answerKeyIsRight(q);
    case AnswerKeyFilter::wrong:
      return !q.isCorrect && q.selectedAnswer.has_value();
    case AnswerKeyFilter::blank:
      return !q.selectedAnswer.has_value();
  }
  return false;
}

// The pointers lead into key.questions. They hold only while that key is alive and its vector is
// neither replaced nor resized; order is kept.
std::vector<const SimulationAnswerKeyQuestion*> answerKeyFiltered(
    const SimulationAnswerKeyModel& key, AnswerKeyFilter filter) {
  std::vector<const SimulationAnswerKeyQuestion*> out;
  for (const auto& q : key.questions)
    if (answerKeyPasses(q, filter)) out.push_back(&q);
  return out;
}

AnswerKeyCounts answerKeyCounts(const SimulationAnswerKeyModel& key) {
  AnswerKeyCounts c;
  c.all = static_cast<int64_t>(key.questions.size());
  // Right is the backend's own figure, the one the score header reads too.
  c.correct = key.correct;
  for (const auto& q : key.questions) {
    if (answerKeyPasses(q, AnswerKeyFilter::wrong)) ++c.wrong;
    if (answerKeyPasses(q, AnswerKeyFilter::blank)) ++c.blank;
  }
  return c;
}

// Tests for a missing answer first, so a blank question stays blank whatever isCorrect says.
AnswerKeyStatus answerKeyStatus(const SimulationAnswerKeyQuestion& q) {
  if (!q.selectedAnswer) return AnswerKeyStatus::blank;
  return q.isCorrect ? AnswerKeyStatus::right : AnswerKeyStatus::wrong;
}

std::vector<AnswerKeyAlternative> answerKeyAlternatives(const SimulationAnswerKeyQuestion& q) {
  if (!q.alternatives || !q.alternatives->is_array()) return {};
  std::vector<AnswerKeyAlternative> out;
  try {
    for (const Json& el : *q.alternatives) {
      // One element that is not an object drops the whole list, not just itself, and the screen
      // then shows the plain answer lines instead.
      if (!el.is_object()) return {};
      AnswerKeyAlternative a;
      a.id = akText(el, "id");
      a.letter = akText(el, "letter");
      // The second field name is tried when the first is missing or null; an empty string counts
      // as present and is kept.
      if (!a.letter) a.letter = akText(el, "key");
      auto text = akText(el, "text");
      if (!text) text = akText(el, "value");
      a.text = text.value_or("");
      a.imageUrl = akText(el, "image_url");
      out.push_back(std::move(a));
    }
  } catch (...) {
    return {};
  }
  return out;
}

std::string answerKeyAlternativeSource(const AnswerKeyAlternative& a) {
  if (a.text.find_first_not_of(" \t\r\n") != std::string::npos || !a.imageUrl) return a.text;
  const std::string& url = *a.imageUrl;
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!web || url.find_first_of("<>\r\n ") != std::string::npos) return a.text;
  return "![](<" + url + ">)";
}

// An alternative's id is compared first, so an id that happens to be "b" yields that alternative's
// own letter. Failing that, one letter from A to E in either case is taken as the answer itself. A
// matched alternative without a letter gives an empty string, not nullopt, and callers must allow
// for both.
std::optional<std::string> answerKeyLetterOf(const std::optional<std::string>& answer,
                                             const SimulationAnswerKeyQuestion& q) {
  if (!answer) return std::nullopt;
  for (const auto& a : answerKeyAlternatives(q))
    if (a.id && *a.id == *answer) return akUpper(a.letter.value_or(""));
  if (answer->size() == 1) {
    const char c = (*answer)[0];
    if ((c >= 'A' && c <= 'E') || (c >= 'a' && c <= 'e')) return akUpper(*answer);
  }
  return std::nullopt;
}

std::string answerKeyPreview(const SimulationAnswerKeyQuestion& q) {
  const std::string context = akTrim(q.context.value_or(""));
  if (!context.empty()) {
    static const std::regex image(R"(!\[[^\]]*\]\([^)]*\))");
    static const std::regex formula(R"(\$\$?[^\$]*\$\$?)");
    const std::string s = std::regex_replace(context, image, "");
    // The words lose their Markdown marks; a formula reads as its plain text ("x² = 4").
    std::string joined;
    joined.reserve(s.size());
    auto words = [&](std::string_view text) {
      for (char c : text)
        if (c != '#' && c != '*' && c != '_' && c != '`' && c != '>' && c != '\\') joined += c;
    };
    // Walks the formulas in order: the words before each one are copied without marks, then the
    // formula's plain text, and from moves past it. The words after the last formula follow the
    // loop.
    std::size_t from = 0;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), formula); it != std::sregex_iterator();
         ++it) {
      words(std::string_view(s).substr(from, static_cast<std::size_t>(it->position()) - from));
      const std::string tex = it->str();
      // Finds the formula's inside by skipping the dollar signs: for "$x$" both positions are 1
      // and "x" is passed on. A match made of nothing but dollar signs has no inside and becomes
      // an ellipsis.
      const std::size_t open = tex.find_first_not_of('$'), close = tex.find_last_not_of('$');
      const std::string plain =
          open == std::string::npos
              ? std::string()
              : formulaPlainText(std::string_view(tex).substr(open, close - open + 1));
      joined += plain.empty() ? " \u2026 " : plain;
      from = static_cast<std::size_t>(it->position() + it->length());
    }
    words(std::string_view(s).substr(from));
    std::string cleaned;
    cleaned.reserve(joined.size());
    // Runs of whitespace collapse to one space. The space is written only when another character
    // follows, so none is left at either end.
    bool space = false;
    for (char c : joined) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        space = true;
        continue;
      }
      if (space && !cleaned.empty()) cleaned += ' ';
      space = false;
      cleaned += c;
    }
    if (!cleaned.empty()) {
      // Cut by characters, not bytes.
      size_t chars = 0, cut = std::string::npos;
      for (size_t i = 0; i < cleaned.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. cut ends up
        // at the byte where the 89th character starts, so the kept part has 88 characters and the
        // ellipsis makes 89. Texts of up to 90 characters come back whole.
        if ((static_cast<unsigned char>(cleaned[i]) & 0xC0) == 0x80) continue;
        if (chars == 88) cut = i;
        ++chars;
      }
      if (chars <= 90) return cleaned;
      return akTrim(cleaned.substr(0, cut)) + "\u2026";
    }
  }
  return "Questão " + std::to_string(q.questionNumber);
}

// Under one second gives a dash. 65 seconds is 65 / 60 = 1 and a rest of 5, padded to "1min 05s";
// there is no hour unit, so 3600 reads "60min 00s".
std::string answerKeyTime(int64_t seconds) {
  if (seconds < 1) return "\u2014";
  if (seconds < 60) return std::to_string(seconds) + "s";
  const int64_t rest = seconds % 60;
  return std::to_string(seconds / 60) + "min " + (rest < 10 ? "0" : "") + std::to_string(rest) +
         "s";
}

Json answerKeyAttachment(const SimulationAnswerKeyQuestion& q, bool enem) {
  const std::string number = std::to_string(q.questionNumber);
  const std::string context = akTrim(q.context.value_or(""));
  Json j = Json::object();
  j["source"] = enem ? "enem" : "olympiad";
  j["id"] = q.questionId.value_or("");
  j["label"] = "Q" + number + " \u2022 Simulado";
  // Carries the full trimmed statement, not the shortened line of answerKeyPreview; a question
  // without one gets a numbered placeholder.
  j["preview"] = context.empty() ? "Questão " + number + " do simulado" : context;
  return j;
}

// The limits belong to the upper band: 70 is green and 69 orange, 40 is orange and 39 red.
uint32_t answerKeyScoreColor(int64_t scorePct) {
  if (scorePct >= 70) return palette::kSuccess.argb();
  if (scorePct >= 40) return palette::kWarning.argb();
  return palette::kErrorRed.argb();
}

}  // namespace pexaro

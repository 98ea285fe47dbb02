/*
 * Writes one study group as an indented JSON document and reads such a document back, tolerating
 * small slips of hand editing. Export fills a StudyCycleExportFile from the group and the optional
 * state, then serialises it. Import checks size and encoding, tries a strict parse, and only if
 * that fails parses once more after relaxJson has repaired the text. The nesting depth is checked
 * before either parse. The resulting object goes to StudyCycleExportFile::fromJson together with a
 * list of the repairs.
 */
#include "features/screens/study_cycle/services/study_cycle_export_service.h"

#include <algorithm>
#include <string_view>

#include "core/text/utf16.h"
#include "core/utils/app_version.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace {

// Deeper than any document the app writes; a deeper one is not a cycle.
constexpr int kPxaMaxDepth = 64;

// Not a Json::parse_error, so the catches in parseImportFile let it through and a text that is too
// deep is not sent on to the repair.
struct PxaTooDeep : std::runtime_error {
  PxaTooDeep() : std::runtime_error("documento aninhado demais") {}
};

// The nesting of brackets outside strings, measured in one pass before the parser sees the text:
// a parser callback on every value costs a hundred times the parse on a large file.
void pxaCheckDepth(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the character after a backslash, so an escaped quote does not end the string and
      // brackets inside strings stay uncounted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The 64th open level passes and the 65th throws.
      if (++depth > kPxaMaxDepth) throw PxaTooDeep();
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

Json pxaParseStrict(const std::string& text) {
  pxaCheckDepth(text);
  return Json::parse(text);
}

// Skips a string that starts at `i` (its opening quote), copying it to `out`; returns the index
// after the closing quote (or the end).
std::size_t pxaCopyString(std::string_view s, std::size_t i, std::string& out) {
  out += s[i++];
  while (i < s.size()) {
    const char c = s[i];
    out += c;
    // A backslash and the character after it are copied as a pair, so \" does not close the
    // string. An unterminated string is copied to the end of the text.
    if (c == '\\' && i + 1 < s.size()) {
      out += s[i + 1];
      i += 2;
      continue;
    }
    ++i;
    if (c == '"') break;
  }
  return i;
}

}  // namespace

StudyCycleExportService& StudyCycleExportService::instance() {
  static StudyCycleExportService service;
  return service;
}

Json StudyCycleExportService::buildExportJson(
    const StudyCycleGroup& group, bool includePreferences, bool includeWindows,
    const StudyCycleState* state, const std::optional<std::vector<StudyWindow>>& windows,
    std::optional<std::string> exportedBy) const {
  StudyCycleExportFile file;
  // A blank name counts as no name; a name that is kept is stored as given, not trimmed.
  if (exportedBy && !trimUnicode(*exportedBy).empty()) file.exportedBy = std::move(exportedBy);
  // Stands in for the commitments when preferences are left out or there is no state.
  const std::vector<StudyCommitment> none;
  const auto& commitments = includePreferences && state ? state->commitments : none;
  file.group = StudyCycleExportGroup::fromGroup(group, commitments);
  if (includeWindows) file.windows = windows;
  // Daily minutes go out only for a flexible schedule without any window, so the document never
  // holds both non-empty windows and daily minutes from here.
  if (includeWindows && state && state->flexibleSchedule && (!windows || windows->empty()))
    file.dailyMinutes = state->availability;
  if (includePreferences && state) {
    StudyCycleExportPreferences p;
    p.blockMinutes = state->blockMinutes;
    p.breakMinutes = state->breakMinutes;
    p.dayStartMinute = state->dayStartMinute;
    p.reviewMinutes = state->reviewMinutes;
    p.sessionGroupBlocks = state->sessionGroupBlocks;
    file.preferences = p;
  }
  file.version = 3;
  file.scale = 10;
  file.exportedAt = DateTime::now();
  file.exportedWith = kAppVersionText;
  return file.toJson();
}

std::string StudyCycleExportService::buildExportBytes(
    std::optional<std::string> exportedBy, const StudyCycleGroup& group, bool includePreferences,
    bool includeWindows, const StudyCycleState* state,
    const std::optional<std::vector<StudyWindow>>& windows) const {
  return buildExportJson(group, includePreferences, includeWindows, state, windows,
                         std::move(exportedBy))
      .dump(2);
}

StudyCycleExportFile StudyCycleExportService::parseImportFile(std::string_view bytes) const {
  // Size and encoding are checked before the text is copied or parsed, so an oversized file costs
  // almost nothing.
  if (bytes.empty()) throw StudyCycleImportException("O arquivo está vazio.");
  if (bytes.size() > kMaxFileBytes)
    throw StudyCycleImportException(
        "Esse arquivo é grande demais para ser um ciclo exportado do Pexaro.");
  if (!isValidUtf8(bytes))
    throw StudyCycleImportException(
        "Não deu para ler esse arquivo. Verifique se é um .pxa válido.");
  std::vector<std::string> fixes;
  Json doc;
  const std::string text(bytes);
  // The strict reader refuses a byte order mark (the parser would skip it quietly).
  bool strict = text.rfind("\xEF\xBB\xBF", 0) != 0;
  if (strict) {
    try {
      doc = pxaParseStrict(text);
    } catch (const Json::parse_error&) {
      strict = false;
    }
  }
  if (!strict) {
    auto [cut, repaired] = relaxJson(text);
    try {
      doc = pxaParseStrict(repaired);
    } catch (const Json::parse_error& e) {
      // The parser's byte position counts from 1, and 0 means it has none, so no line can be
      // named.
      if (e.byte == 0)
        throw StudyCycleImportException("O arquivo tem um erro de digitação no JSON e não abre.");
      const std::size_t line = lineOf(repaired, e.byte - 1) + cut;
      throw StudyCycleImportException("O arquivo tem um erro de digitação no JSON perto da linha " +
                                      std::to_string(line) + " e não abre.");
    }
    fixes.push_back("o texto do arquivo (comentário e vírgula sobrando)");
  }
  // A bare array or number is valid JSON and gets this far, but a cycle document must be an
  // object.
  if (!doc.is_object()) throw StudyCycleImportException("Esse arquivo não é um .pxa válido.");
  return StudyCycleExportFile::fromJson(doc, std::move(fixes));
}

std::pair<std::size_t, std::string> StudyCycleExportService::relaxJson(std::string_view input) {
  // Every character the repair looks at is ASCII, so UTF-8 bytes walk as UTF-16 units would.
  std::string text(input);
  if (auto bom = text.find("\xEF\xBB\xBF"); bom != std::string::npos) text.erase(bom, 3);
  std::size_t cut = 0;
  // Keeps only the span from the first opening to the last closing brace. "Ciclo:\n{...}\nfim"
  // loses both outer lines and gives a cut of 1. Without such a span the text stays whole and is
  // left for the parser to judge.
  const auto first = text.find('{');
  const auto last = text.rfind('}');
  if (first != std::string::npos && last != std::string::npos && first < last) {
    cut = static_cast<std::size_t>(std::count(text.begin(), text.begin() + first, '\n'));
    text = text.substr(first, last - first + 1);
  }

  std::string pass1;
  pass1.reserve(text.size());
  const std::string_view s = text;
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '"') {
      i = pxaCopyString(s, i, pass1);
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      const auto nl = s.find('\n', i + 2);
      if (nl == std::string_view::npos) break;
      // Line breaks of removed comments are kept, here and in block comments, so that line numbers
      // in error messages still match the file.
      pass1 += '\n';
      i = nl + 1;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      i += 2;
      while (i < s.size() && !(s[i] == '*' && i + 1 < s.size() && s[i + 1] == '/')) {
        if (s[i] == '\n') pass1 += '\n';
        ++i;
      }
      if (i < s.size()) i += 2;
    } else {
      pass1 += c;
      ++i;
    }
  }

  // Trailing commas need a second pass: in "1, // nota" followed by "}", the comma stands next to
  // the brace only once the comment is gone.
  std::string pass2;
  pass2.reserve(pass1.size());
  const std::string_view p = pass1;
  for (std::size_t i = 0; i < p.size();) {
    const char c = p[i];
    if (c == '"') {
      i = pxaCopyString(p, i, pass2);
      continue;
    }
    if (c == ',') {
      std::size_t j = i + 1;
      while (j < p.size() && (p[j] == ' ' || p[j] == '\t' || p[j] == '\n' || p[j] == '\r')) ++j;
      // Only the comma directly before a closer is dropped, and the white space after it stays.
      // "[1,,]" becomes "[1,]", which the strict parser still refuses.
      if (j < p.size() && (p[j] == '}' || p[j] == ']')) {
        ++i;
        continue;
      }
    }
    pass2 += c;
    ++i;
  }
  return {cut, std::move(pass2)};
}

std::size_t StudyCycleExportService::lineOf(std::string_view text, std::size_t offset) {
  // Clamped so that a position past the end counts the whole text. Lines start at 1: offset 2 in
  // "a\nb" gives 2.
  offset = std::min(offset, text.size());
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
}

std::string pxaBaseName(std::string_view label) {
  // Trimmed first, so outer spaces do not turn into underscores.
  const std::string trimmed = trimUnicode(label);
  std::string out;
  for (char c : trimmed) {
    // Works byte by byte, so every byte of an accented letter is dropped: "Matemática 2" becomes
    // "Matemtica_2". A label with nothing left gets the fixed fallback name.
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
    if (keep)
      out += c;
    else if (c == ' ')
      out += '_';
  }
  return out.empty() ? "ciclo_pexaro" : out;
}

}  // namespace pexaro

/*
 * Rewrites LaTeX source in three regex passes, first environments, then commands, then noise, each
 * working on the result of the one before. All passes go through apply(), which calls a callback
 * for each match: what the callback appends takes the place of the match, and appending nothing
 * deletes it. The compiled patterns are built on first use and kept until the program ends.
 */
#include "core/utils/latex_sanitizer.h"

#include <glib.h>

#include <map>

namespace pexaro {

namespace {

GRegex* compile(const char* pattern) {
  // A pattern that does not compile gives null with the error discarded; apply() then returns its
  // text unchanged.
  return g_regex_new(pattern, G_REGEX_OPTIMIZE, GRegexMatchFlags(0), nullptr);
}

// Keys include the star, values never do. Only the tag is replaced, so the column count after
// alignat stays: \begin{alignat}{2} becomes \begin{alignedat}{2}.
const std::map<std::string, std::string>& environmentRewrites() {
  static const std::map<std::string, std::string> m{
      {"align", "aligned"},      {"align*", "aligned"},    {"eqnarray", "aligned"},
      {"eqnarray*", "aligned"},  {"split", "aligned"},     {"alignat", "alignedat"},
      {"alignat*", "alignedat"}, {"gather", "gathered"},   {"gather*", "gathered"},
      {"multline", "gathered"},  {"multline*", "gathered"}};
  return m;
}

// Only the \begin and \end tags of these are deleted; the formula between them stays.
bool isRemovedEnvironment(const std::string& name) {
  return name == "equation" || name == "equation*" || name == "displaymath" || name == "math";
}

// Each word in the command pattern of sanitizeLatex() needs a key here: replaceCommand() looks it
// up with at(), which throws on a missing key.
const std::map<std::string, std::string>& commandRewrites() {
  static const std::map<std::string, std::string> m{{"arcsen", "\\arcsin"},
                                                    {"arccossec", "\\operatorname{arccossec}"},
                                                    {"arccotg", "\\operatorname{arccot}"},
                                                    {"arctg", "\\arctan"},
                                                    {"cossec", "\\csc"},
                                                    {"cosec", "\\csc"},
                                                    {"cotg", "\\cot"},
                                                    {"senh", "\\sinh"},
                                                    {"tgh", "\\tanh"},
                                                    {"sen", "\\sin"},
                                                    {"tg", "\\tan"},
                                                    {"mdc", "\\operatorname{mdc}"},
                                                    {"mmc", "\\operatorname{mmc}"},
                                                    {"R", "\\mathbb{R}"},
                                                    {"N", "\\mathbb{N}"},
                                                    {"Z", "\\mathbb{Z}"},
                                                    {"Q", "\\mathbb{Q}"},
                                                    {"C", "\\mathbb{C}"}};
  return m;
}

gboolean replaceEnvironment(const GMatchInfo* info, GString* result, gpointer) {
  gchar* whole = g_match_info_fetch(info, 0);
  gchar* kind = g_match_info_fetch(info, 1);
  gchar* name = g_match_info_fetch(info, 2);
  std::string n = name;
  if (isRemovedEnvironment(n)) {
    // removed: nothing appended
  } else if (auto it = environmentRewrites().find(n); it != environmentRewrites().end()) {
    g_string_append_printf(result, "\\%s{%s}", kind, it->second.c_str());
  } else {
    // An environment in neither table, such as cases, must be appended again, or its tags would
    // vanish.
    g_string_append(result, whole);
  }
  g_free(whole);
  g_free(kind);
  g_free(name);
  // FALSE tells GLib to go on with the next match; TRUE would stop the replacing.
  return FALSE;
}

gboolean replaceCommand(const GMatchInfo* info, GString* result, gpointer) {
  gchar* word = g_match_info_fetch(info, 1);
  g_string_append(result, commandRewrites().at(word).c_str());
  g_free(word);
  return FALSE;
}

std::string apply(GRegex* re, const std::string& text, GRegexEvalCallback eval) {
  if (re == nullptr) return text;
  gchar* out = g_regex_replace_eval(re, text.c_str(), static_cast<gssize>(text.size()), 0,
                                    GRegexMatchFlags(0), eval, nullptr, nullptr);
  if (out == nullptr) return text;  // not valid UTF-8: left as it is
  std::string s(out);
  g_free(out);
  return s;
}

gboolean dropMatch(const GMatchInfo*, GString*, gpointer) {
  return FALSE;
}

}  // namespace

std::string sanitizeLatex(const std::string& source) {
  if (source.empty()) return source;
  static GRegex* environments = compile(R"(\\(begin|end)\s*\{([a-zA-Z]+\*?)\})");
  // Longest words first so that \senh is not read as \sen followed by h.
  static GRegex* commands = compile(
      R"(\\(arccossec|arccotg|arcsen|cossec|arctg|cosec|cotg|senh|tgh|sen|mdc|mmc|tg|R|N|Z|Q|C)(?![a-zA-Z]))");
  static GRegex* noise = compile(R"(\\label\s*\{[^}]*\}|\\(nonumber|notag)(?![a-zA-Z]))");
  std::string s = apply(environments, source, replaceEnvironment);
  // The lookahead at the end of the pattern demands that no letter follows, so \Rightarrow is not
  // taken for \R.
  s = apply(commands, s, replaceCommand);
  return apply(noise, s, dropMatch);
}

}  // namespace pexaro

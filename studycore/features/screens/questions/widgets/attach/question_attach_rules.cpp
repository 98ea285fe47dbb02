/*
 * Decides what can be attached and how it is labelled, without touching a widget. Both question
 * types are reduced to an attachment whose source and id form its key; AttachPicks compares keys
 * to add or remove a pick, and the controller wraps it with the limit and the notification. The
 * strip's state is then derived from a QuestionAttachMode, a snapshot of keys and limit.
 */
#include "features/screens/questions/widgets/attach/question_attach_rules.h"

#include <glib.h>

#include <algorithm>

#include "core/text/utf16.h"
#include "core/utils/unicode_trim.h"
#include "features/screens/questions/models/enem_models.h"
#include "features/screens/questions/models/question_model.h"

namespace pexaro {

namespace {

// On a pattern that does not compile or a failed replacement the text comes back unchanged. The
// literal variant of the replace call is used, so backslashes in the replacement have no special
// meaning.
std::string attachRegexReplace(const char* pattern, const std::string& text,
                               const char* replacement) {
  GError* error = nullptr;
  GRegex* re = g_regex_new(pattern, GRegexCompileFlags(0), GRegexMatchFlags(0), &error);
  if (!re) {
    if (error) g_error_free(error);
    return text;
  }
  gchar* out = g_regex_replace_literal(re, text.c_str(), static_cast<gssize>(text.size()), 0,
                                       replacement, GRegexMatchFlags(0), nullptr);
  g_regex_unref(re);
  if (!out) return text;
  std::string result(out);
  g_free(out);
  return result;
}

// Every run of Unicode white space as one space.
std::string attachCollapseSpace(const std::string& text) {
  // A space is written only once the next visible character arrives or the text ends: "  a \n b "
  // becomes " a b ". One space can remain at either end, which the caller trims.
  std::string out;
  out.reserve(text.size());
  bool inSpace = false;
  const char* p = text.c_str();
  const char* end = p + text.size();
  while (p < end) {
    const char* next = g_utf8_find_next_char(p, end);
    // GLib returns null when no further character starts before the end, so the last character
    // runs up to it.
    if (!next) next = end;
    const gunichar c = g_utf8_get_char_validated(p, static_cast<gssize>(next - p));
    // Malformed bytes give the two error values; they are not treated as space and are copied as
    // they are.
    const bool space = c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2) &&
                       (g_unichar_isspace(c) || c == 0x00A0 || c == 0x2007 || c == 0x202F);
    if (space) {
      inSpace = true;
    } else {
      if (inSpace) out.push_back(' ');
      inSpace = false;
      out.append(p, next);
    }
    p = next;
  }
  if (inSpace) out.push_back(' ');
  return out;
}

bool attachPresent(const std::optional<std::string>& s) {
  return s && !s->empty();
}

}  // namespace

std::string QuestionAttachMode::keyOf(std::string_view source, std::string_view id) {
  std::string key(source);
  key += ':';
  key += id;
  return key;
}

AttachStripState attachStripState(const QuestionAttachMode& mode,
                                  const AiQuestionAttachment& attachment) {
  // Selection is tested before the limit: with limit 1 and one pick, the picked card stays
  // selected and can be released, while the others are blocked.
  if (mode.isSelected(attachment.source, attachment.id)) return AttachStripState::selected;
  return mode.isFull() ? AttachStripState::blocked : AttachStripState::available;
}

std::string_view attachStripLabel(AttachStripState state) {
  switch (state) {
    case AttachStripState::selected:
      return "Anexada à conversa";
    case AttachStripState::blocked:
      return "Você atingiu o limite de anexos";
    case AttachStripState::available:
      break;
  }
  return "Anexar esta questão";
}

bool AttachPicks::toggle(const AiQuestionAttachment& attachment, int limit) {
  const std::string key = QuestionAttachMode::keyOf(attachment.source, attachment.id);
  auto it = std::find_if(picks_.begin(), picks_.end(), [&](const AiQuestionAttachment& a) {
    return QuestionAttachMode::keyOf(a.source, a.id) == key;
  });
  // Removal comes before the limit check, so it works when full: at 2 of 2, toggling a picked
  // question leaves 1, and toggling a new one returns false.
  if (it != picks_.end()) {
    picks_.erase(it);
    return true;
  }
  if (count() >= limit) return false;
  picks_.push_back(attachment);
  return true;
}

OrderedSet<std::string> AttachPicks::keys() const {
  OrderedSet<std::string> out;
  for (const auto& a : picks_) out.insert(QuestionAttachMode::keyOf(a.source, a.id));
  return out;
}

QuestionAttachMode QuestionAttachController::mode() {
  QuestionAttachMode m;
  m.selectedKeys = picks_.keys();
  m.limit = limit_;
  // Captures this, so the returned mode must not be used after the controller is gone. Its key set
  // is a copy and does not follow later picks.
  m.toggle = [this](const AiQuestionAttachment& a) { toggle(a); };
  return m;
}

bool QuestionAttachController::toggle(const AiQuestionAttachment& attachment) {
  if (!picks_.toggle(attachment, limit_)) return false;
  notifyListeners();
  return true;
}

std::string attachButtonLabel(int selected) {
  return selected > 0 ? "Anexar (" + std::to_string(selected) + ")" : "Anexar";
}

std::string attachPreviewOf(const std::optional<std::string>& text) {
  if (!text) return "";
  // Done first because GLib's regex functions expect valid UTF-8.
  std::string s = sanitizeUtf8(*text);
  s = attachRegexReplace(R"(!\[[^\]]*\]\([^)]*\))", s, "");
  // Runs before the collapse, which absorbs the added spaces: "Se $x$ é" becomes "Se … é".
  s = attachRegexReplace(R"(\$\$?[^$]*\$\$?)", s, " … ");
  std::erase_if(s, [](char c) {
    return c == '#' || c == '*' || c == '_' || c == '`' || c == '>' || c == '\\';
  });
  s = trimUnicode(attachCollapseSpace(s));
  // Lengths are in UTF-16 units, so many emoji count as two. Texts of 61 or 62 units stay whole;
  // 63 units are cut to 60 plus the ellipsis. The second trim removes a space left at the cut.
  if (utf16Length(s) <= 62) return s;
  return trimUnicode(truncateUtf16(s, 60)) + "…";
}

AiQuestionAttachment attachmentFromQuestion(const QuestionModel& q) {
  AiQuestionAttachment a;
  a.source = "olympiad";
  a.id = q.id;
  // An empty name counts as missing, so the choice falls from short name to full name to the
  // generic word.
  const std::string base = attachPresent(q.olympiad_short_name) ? *q.olympiad_short_name
                           : attachPresent(q.olympiad_name)     ? *q.olympiad_name
                                                                : "Olimpíada";
  a.label = q.question_number ? "Q" + std::to_string(*q.question_number) + " • " + base : base;
  a.preview = attachPreviewOf(q.statement);
  return a;
}

AiQuestionAttachment attachmentFromEnemQuestion(const EnemQuestionModel& q) {
  AiQuestionAttachment a;
  a.source = "enem";
  // The key uses the id, the label the index: id 5012 with index 7 and year 2020 gives "enem:5012"
  // and "Q7 • ENEM 2020".
  a.id = std::to_string(q.id);
  a.label = "Q" + std::to_string(q.index) + " • ENEM " + std::to_string(q.year);
  a.preview = attachPreviewOf(q.context);
  return a;
}

}  // namespace pexaro

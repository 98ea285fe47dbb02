/*
 * Turns the wizard's answers and the olympiad list into what the athlete card shows. Option values
 * become pointers into the static option tables and olympiad ids become coloured labels; the text
 * and progress methods then read just that resolved data. An id or value without a match is
 * dropped, so it counts as unanswered in the progress.
 */
#include "features/user/onboarding/models/athlete_card_data.h"

#include <glib.h>

#include <map>

#include "core/theme/app_theme.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace athlete_card_impl {

// Splits on Unicode white space and skips empty runs, so repeated spaces give no empty words.
// Bytes that do not decode as UTF-8 stay in the word.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  const char* p = text.c_str();
  const char* end = p + text.size();
  while (p < end) {
    const char* next = g_utf8_find_next_char(p, end);
    // GLib returns null once the last character is reached, so the end of the text stands in.
    if (!next) next = end;
    gunichar c = g_utf8_get_char_validated(p, static_cast<gssize>(next - p));
    if (c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2) && g_unichar_isspace(c)) {
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
    } else {
      cur.append(p, next);
    }
    p = next;
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

// The first user-perceived character: the first code point and the marks joined to it.
std::string firstCharacter(const std::string& word) {
  const char* p = word.c_str();
  const char* end = p + word.size();
  const char* next = g_utf8_find_next_char(p, end);
  if (!next) return word;
  while (next && next < end) {
    gunichar c = g_utf8_get_char(next);
    auto type = g_unichar_type(c);
    bool joins = type == G_UNICODE_NON_SPACING_MARK || type == G_UNICODE_SPACING_MARK ||
                 type == G_UNICODE_ENCLOSING_MARK || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
                 (c >= 0x1F3FB && c <= 0x1F3FF);
    if (!joins) break;
    next = g_utf8_find_next_char(next, end);
    // A zero-width joiner also takes in the code point after it: woman, joiner, rocket stay one
    // character.
    if (c == 0x200D && next && next < end) next = g_utf8_find_next_char(next, end);
  }
  return std::string(p, next ? next : end);
}

std::string upper(const std::string& text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  gchar* up = g_utf8_strup(text.data(), static_cast<gssize>(text.size()));
  std::string out(up);
  g_free(up);
  return out;
}

bool nonEmpty(const std::optional<std::string>& s) {
  return s && !trimUnicode(*s).empty();
}

}  // namespace athlete_card_impl
using namespace athlete_card_impl;

AthleteCardData AthleteCardData::from(const OnboardingData& data,
                                      const std::vector<Olympiad>& olympiads) {
  AthleteCardData c;
  // Points into the caller's list and is used only during this call; the tags copy the label out.
  // With duplicate ids the last entry wins.
  std::map<std::string, const Olympiad*> byId;
  for (const auto& o : olympiads) byId[o.id] = &o;
  // Tags follow the order of selection. Against an empty list no tag is made, whatever was
  // selected.
  for (const auto& id : data.selectedOlympics)
    if (auto it = byId.find(id); it != byId.end())
      c.olympiads.push_back(
          {AppTheme::olympiadAccent(it->second->shortName), it->second->shortName});
  c.experience = OnboardingOptions::find(OnboardingOptions::levels(), data.experience);
  c.dailyTime = OnboardingOptions::find(OnboardingOptions::plans(), data.dailyTime);
  // The table is the outer loop, which gives the goals its order, and the break keeps a repeated
  // answer from adding a row twice: learn, medal, learn becomes medal, learn.
  for (const auto& row : OnboardingOptions::goals())
    for (const auto& g : data.mainGoals)
      if (g == row.value) {
        c.goals.push_back(&row);
        break;
      }
  c.name = data.name;
  c.username = data.username;
  c.stateCode = data.stateCode;
  c.state = data.state;
  c.avatarConfig = data.avatarConfig;
  return c;
}

std::string AthleteCardData::firstName() const {
  auto w = words(trimUnicode(name.value_or("")));
  return w.empty() ? std::string() : w.front();
}

// First and last word only: "ana maria souza" gives "AS", "ana" gives "A", a missing or blank name
// gives an empty text.
std::string AthleteCardData::initials() const {
  auto w = words(trimUnicode(name.value_or("")));
  if (w.empty()) return {};
  std::string out = firstCharacter(w.front());
  if (w.size() >= 2) out += firstCharacter(w.back());
  return upper(out);
}

// Each condition adds 0 or 1; name and username together make one point.
int AthleteCardData::filled() const {
  int n = 0;
  n += nonEmpty(name) && nonEmpty(username);
  n += stateCode.has_value();
  n += !olympiads.empty();
  n += experience != nullptr;
  n += !goals.empty();
  n += dailyTime != nullptr;
  return n;
}

// The state is not required here, so a card can be ready with filled() at 5.
bool AthleteCardData::ready() const {
  return nonEmpty(name) && nonEmpty(username) && !olympiads.empty() && experience &&
         !goals.empty() && dailyTime;
}

std::string AthleteCardData::stripSummary() const {
  std::vector<std::string> parts;
  if (stateCode) parts.push_back(*stateCode);
  // At most two labels are spelled out and the rest become a count: SP with four olympiads starts
  // as "SP · A · B · +2".
  for (size_t i = 0; i < olympiads.size() && i < 2; ++i) parts.push_back(olympiads[i].label);
  if (olympiads.size() > 2) parts.push_back("+" + std::to_string(olympiads.size() - 2));
  if (experience) parts.push_back(experience->shortText);
  if (parts.empty()) return "Montando seu cartão";
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? " · " : "") + parts[i];
  return out;
}

}  // namespace pexaro

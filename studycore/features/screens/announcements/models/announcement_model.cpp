/*
 * Converts announcements between backend JSON and the model, and derives the short texts shown for
 * them. Reading is strict about id, title, content and the two times, where one bad value throws
 * and no model results, and lenient about the rest, which have defaults. The age and preview texts
 * come from free functions that take all their input as arguments; the model's methods only pass
 * in the current clock time or the content.
 */
#include "features/screens/announcements/models/announcement_model.h"

#include <glib.h>

#include <fmt/format.h>

#include "core/time/clock.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace jk = json_kinds;

AnnouncementActionType announcementActionTypeFromString(const std::optional<std::string>& text) {
  std::string upper;
  // ASCII-only uppercasing does not depend on the locale, so "router" and "ROUTER" match alike. No
  // text, or one not listed here, means no action.
  for (char c : text.value_or("")) upper += g_ascii_toupper(c);
  if (upper == "URL_LAUNCHER") return AnnouncementActionType::urlLauncher;
  if (upper == "ROUTER") return AnnouncementActionType::router;
  return AnnouncementActionType::noAction;
}

const char* announcementActionTypeText(AnnouncementActionType type) {
  switch (type) {
    case AnnouncementActionType::urlLauncher:
      return "URL_LAUNCHER";
    case AnnouncementActionType::router:
      return "ROUTER";
    case AnnouncementActionType::noAction:
      return "NO_ACTION";
  }
  return "NO_ACTION";
}

namespace {

std::string requiredText(const Json& map, const char* key) {
  const Json* v = jk::present(map, key);
  if (!v) throw RecordFormatError(std::string("missing \"") + key + "\"");
  return jk::text(*v, key);
}

DateTime requiredTime(const Json& map, const char* key) {
  auto parsed = DateTime::parseIso(requiredText(map, key));
  if (!parsed) throw RecordFormatError(std::string("not a date-time: ") + key);
  return *parsed;
}

Json optionalJson(const std::optional<std::string>& v) {
  return v ? Json(*v) : Json(nullptr);
}

// Replaces every match of `pattern` in `text`; a pattern error leaves the text unchanged.
std::string replaceAll(const std::string& text, const char* pattern, const char* replacement,
                       GRegexCompileFlags flags = GRegexCompileFlags(0)) {
  GRegex* re = g_regex_new(pattern, GRegexCompileFlags(flags | G_REGEX_OPTIMIZE),
                           GRegexMatchFlags(0), nullptr);
  if (!re) return text;
  gchar* out = g_regex_replace(re, text.c_str(), static_cast<gssize>(text.size()), 0, replacement,
                               GRegexMatchFlags(0), nullptr);
  g_regex_unref(re);
  // GLib returns null when the matching or replacement fails; the caller then goes on with the
  // unchanged text.
  if (!out) return text;
  std::string result(out);
  g_free(out);
  return result;
}

}  // namespace

AnnouncementModel AnnouncementModel::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("announcement is not an object");
  AnnouncementModel a;
  a.id = requiredText(map, "id");
  a.title = requiredText(map, "title");
  a.content = requiredText(map, "content");
  a.imageUrl = jk::optText(map, "image_url");
  a.actionType = announcementActionTypeFromString(jk::optText(map, "action_type"));
  a.actionValue = jk::optText(map, "action_value");
  // An announcement without this key counts as active.
  a.isActive = jk::optBool(map, "is_active").value_or(true);
  a.createdBy = jk::optText(map, "created_by");
  a.createdAt = requiredTime(map, "created_at");
  a.updatedAt = requiredTime(map, "updated_at");
  return a;
}

// Uses the same keys as fromJson, because the service caches this form and reads it back through
// fromJson. Optional fields without a value are written as null rather than left out.
Json AnnouncementModel::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["title"] = title;
  j["content"] = content;
  j["image_url"] = optionalJson(imageUrl);
  j["action_type"] = announcementActionTypeText(actionType);
  j["action_value"] = optionalJson(actionValue);
  j["is_active"] = isActive;
  j["created_by"] = optionalJson(createdBy);
  j["created_at"] = createdAt.toIso();
  j["updated_at"] = updatedAt.toIso();
  return j;
}

bool AnnouncementModel::hasAction() const {
  // An action type without a target does not count as an action.
  return actionType != AnnouncementActionType::noAction && actionValue && !actionValue->empty();
}

bool AnnouncementModel::hasImage() const {
  return imageUrl && !imageUrl->empty();
}

std::string AnnouncementModel::formattedDate() const {
  return announcementAgeText(createdAt, Clock::instance().nowMs());
}

std::string AnnouncementModel::contentPreview() const {
  return announcementPreviewText(content);
}

std::string announcementAgeText(const DateTime& createdAt, int64_t nowMs) {
  // Ages are whole elapsed units, not calendar days. 90 minutes give hours 1 and "há 1h", 59
  // seconds give "Agora", and 30 hours give days 1 and so "Ontem".
  int64_t diffMs = nowMs - createdAt.epochMs();
  int64_t minutes = diffMs / 60'000;
  int64_t hours = diffMs / 3'600'000;
  int64_t days = diffMs / 86'400'000;
  if (days == 0) {
    if (hours != 0) return fmt::format("há {}h", hours);
    if (minutes > 0) return fmt::format("há {}min", minutes);
    return "Agora";
  }
  if (days == 1) return "Ontem";
  if (days < 7) return fmt::format("há {} dias", days);
  static const char* const months[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                       "jul", "ago", "set", "out", "nov", "dez"};
  CivilDateTime f = createdAt.fields();
  int currentYear = DateTime::fromEpochMs(nowMs).fields().year;
  // From seven days on the date itself is shown, and the year only when it differs from the
  // current one: 20 December 2023 seen on 10 January 2024 reads "20 dez 2023". Months count from
  // 1, hence the index shift.
  if (f.year == currentYear) return fmt::format("{} {}", f.day, months[f.month - 1]);
  return fmt::format("{} {} {}", f.day, months[f.month - 1], f.year);
}

std::string announcementPreviewText(const std::string& markdown) {
  // The order of the steps matters. "## Prova\n\n- **Dia** [aqui](x)" loses its heading mark, then
  // the asterisks, then the link target, then the list dash, and ends as "Prova Dia aqui".
  std::string t = replaceAll(markdown, "#{1,6}\\s", "");
  t = replaceAll(t, "\\*\\*|\\*|__|_", "");
  t = replaceAll(t, "\\[([^\\]]*)\\]\\(([^)]*)\\)", "\\1");
  t = replaceAll(t, "`{1,3}[^`]*`{1,3}", "");
  // Has to run while the line breaks are still there, since it finds list marks at line starts.
  t = replaceAll(t, "^[ \\t]*[-*+]\\s", "", G_REGEX_MULTILINE);
  // A run of breaks becomes one space here; the next step alone would leave one space for each
  // break.
  t = replaceAll(t, "\\n{2,}", " ");
  t = replaceAll(t, "\\n", " ");
  return trimUnicode(t);
}

}  // namespace pexaro

#include "features/screens/timer/widgets/activity_form_rules.h"

#include <glib.h>

#include <fmt/format.h>

#include "core/text/utf16.h"
#include "core/utils/unicode_trim.h"
#include "features/screens/timer/widgets/timer_screen_rules.h"

namespace pexaro::activity_form {

std::string fitName(const std::string& typed) {
  return timer_ui::cleanTyped(typed, kMaxNameLength, false);
}

std::string counterText(const std::string& name) {
  return fmt::format("{}/{}", utf16Length(name), kMaxNameLength);
}

std::string previewLabel(const std::string& name) {
  std::string t = trimUnicode(name);
  return t.empty() ? "Atividade" : t;
}

std::string slugBase(const std::string& trimmedName) {
  // Lower case over the whole of Unicode (as the name was typed), then every UTF-8 byte
  // outside a-z/0-9 becomes "_": the bytes of one character collapse into one below.
  const std::string valid = sanitizeUtf8(trimmedName);
  gchar* lowered = g_utf8_strdown(valid.c_str(), static_cast<gssize>(valid.size()));
  const std::string lower = lowered ? lowered : "";
  g_free(lowered);
  std::string s;
  s.reserve(lower.size());
  for (unsigned char c : lower) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    const char out = keep ? static_cast<char>(c) : '_';
    if (out == '_' && !s.empty() && s.back() == '_') continue;
    s.push_back(out);
  }
  if (!s.empty() && s.front() == '_') s.erase(0, 1);
  if (!s.empty() && s.back() == '_') s.pop_back();
  if (s.size() > kMaxSlugLength) s.resize(kMaxSlugLength);
  return s;
}

std::string newActivityKey(const std::string& trimmedName, int64_t nowMs,
                           const std::set<std::string>& taken) {
  std::string base = slugBase(trimmedName);
  // The cut can end on a "_", which would double the separator.
  if (!base.empty() && base.back() == '_') base.pop_back();
  int64_t suffix = ((nowMs % 10000) + 10000) % 10000;
  std::string key;
  for (int tries = 0; tries < 10000; ++tries) {
    key = fmt::format("{}_{:04d}", base, (suffix + tries) % 10000);
    if (!taken.count(key)) return key;
  }
  return key;
}

}  // namespace pexaro::activity_form

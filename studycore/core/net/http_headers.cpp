/*
 * Stores headers as a flat list that is searched from the front, comparing names with a fold of
 * ASCII letters only, so the locale plays no part.
 */
#include "core/net/http_headers.h"

#include <algorithm>

namespace pexaro {
namespace {
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}
}  // namespace

void HttpHeaders::add(std::string name, std::string value) {
  entries_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::set(std::string name, std::string value) {
  // Must run before name is moved from. The new entry goes to the end of the list, not to the old
  // position.
  remove(name);
  add(std::move(name), std::move(value));
}

void HttpHeaders::remove(std::string_view name) {
  std::erase_if(entries_, [&](const Entry& e) { return sameName(e.first, name); });
}

bool HttpHeaders::contains(std::string_view name) const {
  // A header with an empty value still counts as present.
  return get(name).has_value();
}

std::optional<std::string> HttpHeaders::get(std::string_view name) const {
  for (const auto& e : entries_)
    if (sameName(e.first, name)) return e.second;
  return std::nullopt;
}

}  // namespace pexaro

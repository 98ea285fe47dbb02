/*
 * Converts an olympiad to and from JSON in a full and a light form. Both readers start from
 * readCommon, and the full one then adds the description and the two times; the light writer
 * builds the full object and erases those three members.
 */
#include "core/models/olympiad.h"

namespace pexaro {

using namespace json_kinds;

namespace {

// An absent key and a null one both count as missing, while an empty text is accepted.
std::string requiredString(const Json& m, const char* key) {
  const Json* v = present(m, key);
  if (v == nullptr) throw RecordFormatError(std::string("missing \"") + key + "\"");
  return text(*v, key);
}

std::optional<DateTime> optTime(const Json& m, const char* key) {
  auto t = optText(m, key);
  if (!t) return std::nullopt;
  auto parsed = DateTime::parseIso(*t);
  if (!parsed) throw RecordFormatError(std::string("\"") + key + "\" is not an ISO 8601 time");
  return parsed;
}

Olympiad readCommon(const Json& m) {
  if (!m.is_object()) throw RecordFormatError("olympiad is not a map");
  Olympiad o;
  o.id = requiredString(m, "id");
  o.slug = requiredString(m, "slug");
  o.name = requiredString(m, "name");
  o.shortName = requiredString(m, "short_name");
  o.area = optText(m, "area");
  o.officialUrl = optText(m, "official_url");
  // Absent or null flags fall back to the same defaults as the struct's initialisers, so change
  // both together. A flag of another kind, such as 1, throws instead of taking the default.
  o.active = optBool(m, "active").value_or(true);
  o.isFree = optBool(m, "is_free").value_or(false);
  o.inscAluno = optBool(m, "insc_aluno").value_or(false);
  o.inscEscola = optBool(m, "insc_escola").value_or(true);
  o.hasQuestions = optBool(m, "has_questions").value_or(false);
  return o;
}

// An empty optional is written as null, so its key stays in the object, and optText reads that
// null back as nullopt.
Json opt(const std::optional<std::string>& s) {
  return s ? Json(*s) : Json(nullptr);
}
Json opt(const std::optional<DateTime>& t) {
  return t ? Json(t->toIso()) : Json(nullptr);
}

}  // namespace

Olympiad Olympiad::fromJson(const Json& m) {
  Olympiad o = readCommon(m);
  o.descriptionMd = optText(m, "description_md");
  o.createdAt = optTime(m, "created_at");
  o.updatedAt = optTime(m, "updated_at");
  return o;
}

Olympiad Olympiad::fromJsonLight(const Json& m) {
  return readCommon(m);
}

Json Olympiad::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["slug"] = slug;
  j["name"] = name;
  j["short_name"] = shortName;
  j["area"] = opt(area);
  j["description_md"] = opt(descriptionMd);
  j["official_url"] = opt(officialUrl);
  j["active"] = active;
  j["is_free"] = isFree;
  j["insc_aluno"] = inscAluno;
  j["insc_escola"] = inscEscola;
  j["has_questions"] = hasQuestions;
  j["created_at"] = opt(createdAt);
  j["updated_at"] = opt(updatedAt);
  return j;
}

Json Olympiad::toJsonLight() const {
  Json j = toJson();
  j.erase("description_md");
  j.erase("created_at");
  j.erase("updated_at");
  return j;
}

}  // namespace pexaro

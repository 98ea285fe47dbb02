#include "core/services/reports/report_models.h"

#include "core/utils/unicode_trim.h"

namespace pexaro {
namespace {

using nlohmann::json;

const json* member(const json& map, const char* key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &*it;
}

std::string requiredText(const json& map, const char* key) {
  const json* v = member(map, key);
  if (!v || !v->is_string()) throw std::invalid_argument(std::string("missing text ") + key);
  return v->get<std::string>();
}

std::string optionalText(const json& map, const char* key) {
  const json* v = member(map, key);
  if (!v || v->is_null()) return {};
  if (!v->is_string()) throw std::invalid_argument(std::string("not a text: ") + key);
  return v->get<std::string>();
}

bool optionalFlag(const json& map, const char* key) {
  const json* v = member(map, key);
  if (!v || v->is_null()) return false;
  if (!v->is_boolean()) throw std::invalid_argument(std::string("not a flag: ") + key);
  return v->get<bool>();
}

// Objects of an optional list; other entries are skipped.
std::vector<const json*> objectsOf(const json& map, const char* key) {
  std::vector<const json*> out;
  const json* v = member(map, key);
  if (!v || v->is_null()) return out;
  if (!v->is_array()) throw std::invalid_argument(std::string("not a list: ") + key);
  for (const auto& e : *v)
    if (e.is_object()) out.push_back(&e);
  return out;
}

}  // namespace

std::string reportTargetTypeText(ReportTargetType type) {
  switch (type) {
    case ReportTargetType::question:
      return "question";
    case ReportTargetType::enemQuestion:
      return "enem_question";
    case ReportTargetType::aiMessage:
      return "ai_message";
    case ReportTargetType::profile:
      return "profile";
  }
  return "question";
}

ReportTarget ReportTarget::question(bool isEnem, const std::string& id, const std::string& title) {
  ReportTarget t;
  t.kind = "question";
  t.type = isEnem ? ReportTargetType::enemQuestion : ReportTargetType::question;
  t.title = title;
  t.targetId = id;
  // The routes the app really has for a question, so moderators can open it.
  t.route = (isEnem ? "/enem/" : "/questions/") + id;
  return t;
}

ReportTarget ReportTarget::aiMessage(const std::string& excerpt,
                                     const std::optional<std::string>& prompt) {
  ReportTarget t;
  t.kind = "ai";
  t.type = ReportTargetType::aiMessage;
  t.title = "Resposta da Pexaro AI";
  t.route = "/ai-chat";
  t.context["excerpt"] = excerpt;
  if (prompt && !trimUnicode(*prompt).empty()) t.context["prompt"] = *prompt;
  return t;
}

ReportTarget ReportTarget::profile(const std::string& handle) {
  ReportTarget t;
  t.kind = "profile";
  t.type = ReportTargetType::profile;
  t.title = "@" + handle;
  t.targetId = handle;
  t.route = "/profile/" + handle;
  return t;
}

const ReportKind* ReportCatalog::kind(const std::string& code) const {
  for (const auto& k : kinds)
    if (k.code == code) return &k;
  return nullptr;
}

ReportCatalog ReportCatalog::fromJson(const json& reply) {
  if (!reply.is_object()) throw std::invalid_argument("catalog is not an object");
  ReportCatalog catalog;
  for (const json* k : objectsOf(reply, "kinds")) {
    ReportKind kind;
    kind.code = requiredText(*k, "code");
    requiredText(*k, "label");  // required by the format although never shown
    kind.hint = optionalText(*k, "hint");
    for (const json* s : objectsOf(*k, "subkinds")) {
      ReportSubkind sub;
      sub.code = requiredText(*s, "code");
      sub.label = requiredText(*s, "label");
      sub.hint = optionalText(*s, "hint");
      sub.needsText = optionalFlag(*s, "needs_text");
      sub.urgent = optionalFlag(*s, "urgent");
      kind.subkinds.push_back(std::move(sub));
    }
    for (const json* t : objectsOf(*k, "tags"))
      kind.tags.push_back({requiredText(*t, "code"), requiredText(*t, "label")});
    catalog.kinds.push_back(std::move(kind));
  }
  return catalog;
}

std::string ReportException::message() const {
  static const std::map<std::string, std::string> messages = {
      {"already_reported", "Você já denunciou isso e a equipe ainda está analisando."},
      {"rate_limit_exceeded",
       "Você enviou muitas denúncias em pouco tempo. Tente de novo mais tarde."},
      {"target_not_found", "Não achamos mais o que você quis denunciar."},
      {"cannot_report_self", "Você não pode denunciar o seu próprio perfil."},
      {"description_required", "Conte o que aconteceu, com pelo menos 10 letras."},
      {"description_too_long", "A descrição passou de 1000 letras."},
      {"network_error", "Sem conexão. Confira a internet e tente de novo."},
  };
  auto it = messages.find(code_);
  return it != messages.end() ? it->second
                              : "Não deu para enviar agora. Tente de novo em instantes.";
}

}  // namespace pexaro

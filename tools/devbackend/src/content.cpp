// Content services of the app: announcements, the report catalog and reports, and the
// administrator dialogs, with seed rows for the demo accounts.

#include <glib.h>

#include <string>

#include "backend.h"
#include "crypto.h"
#include "registry.h"

namespace devbackend {
namespace {

// Shorthand for the table definitions below. The arguments are positional, so a column with a
// default must state nullable first, and a fixed default needs both Column::Default::value and the
// value after it, as is_active does with true.
Column contentCol(std::string name, ColumnType type, bool nullable = false,
                  Column::Default def = Column::Default::none, Json value = {}) {
  return Column{std::move(name), type, nullable, def, std::move(value)};
}

// ---- reports

Json reportCatalogJson() {
  // An empty hint is left out, so a client finds no hint key rather than an empty text.
  // submitReport reads needs_text too, so changing a flag here also changes which reports it
  // accepts without a description.
  auto sub = [](const char* code, const char* label, const char* hint, bool needsText,
                bool urgent) {
    Json s{{"code", code}, {"label", label}, {"needs_text", needsText}, {"urgent", urgent}};
    if (hint[0]) s["hint"] = hint;
    return s;
  };
  auto tag = [](const char* code, const char* label) {
    return Json{{"code", code}, {"label", label}};
  };
  // nlohmann makes an object of a brace list when each element is a pair that starts with a
  // string, and an array otherwise. The code and label pairs therefore become objects, while
  // kinds, subkinds and tags, whose elements are objects already, become arrays. A new kind needs
  // a subkinds list, because submitReport reads that key from a const Json, where a missing key is
  // undefined behavior. The hint and tags may be absent, as in the profile kind.
  return Json{
      {"kinds",
       {{{"code", "question"},
         {"label", "Questão"},
         {"hint", "Conte o que está errado nesta questão."},
         {"subkinds",
          {sub("wrong_answer", "Gabarito errado", "A alternativa marcada como certa não é.", true,
               false),
           sub("typo", "Erro de digitação", "", false, false),
           sub("bad_figure", "Figura errada ou faltando", "", false, false),
           sub("offensive", "Conteúdo ofensivo", "", true, false)}},
         {"tags",
          {tag("statement", "Enunciado"), tag("alternatives", "Alternativas"),
           tag("solution", "Resolução"), tag("figure", "Figura"), tag("math", "Fórmulas")}}},
        {{"code", "ai"},
         {"label", "Resposta da IA"},
         {"hint", "A resposta da Pexaro AI passou do ponto?"},
         {"subkinds",
          {sub("wrong_info", "Informação errada", "", true, false),
           sub("harmful", "Conteúdo perigoso", "Algo que pode machucar alguém.", false, true),
           sub("inappropriate", "Conteúdo impróprio", "", false, false)}},
         {"tags", {tag("math", "Contas"), tag("tone", "Tom"), tag("language", "Linguagem")}}},
        {{"code", "profile"},
         {"label", "Perfil"},
         {"subkinds",
          {sub("offensive_name", "Nome ou foto ofensivos", "", false, false),
           sub("impersonation", "Está se passando por outra pessoa", "", true, false),
           sub("harassment", "Assédio ou ameaça", "", true, true)}}}}}};
}

// The answer points into cat, so it is valid only as long as the caller keeps that catalog alive
// and unchanged. An unknown code gives null.
const Json* reportKindOf(const Json& cat, const std::string& code) {
  for (const auto& k : cat["kinds"])
    if (k["code"] == code) return &k;
  return nullptr;
}

// A missing key and a value of another type both read as an empty string, so the callers' own
// checks turn them down: a numeric p_choice ends as invalid_choice in dialogAnswer, not as a JSON
// type error.
std::string contentParam(const Json& p, const char* key) {
  auto it = p.find(key);
  return it != p.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The insert comes after the last check, so a refused report leaves no row behind. The order of
// the checks decides which error a client sees when several apply: a bad subkind is answered
// before a text that is too long.
Json submitReport(CallContext& ctx, const Json& p) {
  const std::string& uid = ctx.requireUser();
  // Built on the first call and kept for the life of the process, which is what lets k and s below
  // point into it.
  static const Json cat = reportCatalogJson();
  std::string kind = contentParam(p, "p_kind"), subkind = contentParam(p, "p_subkind");
  std::string targetType = contentParam(p, "p_target_type");
  const Json* k = reportKindOf(cat, kind);
  const Json* s = nullptr;
  if (k)
    for (const auto& e : (*k)["subkinds"])
      if (e["code"] == subkind) s = &e;
  // s is still null when the kind itself is unknown, so both cases give this error. A subkind
  // counts only within its kind: "typo" under "ai" fails here. The code below dereferences s and
  // relies on raise not returning.
  if (!s) raise("invalid_subkind");
  if (targetType != "question" && targetType != "enem_question" && targetType != "ai_message" &&
      targetType != "profile")
    raise("invalid_target_type");
  Json description = p.value("p_description", Json());
  std::string text = description.is_string() ? description.get<std::string>() : "";
  // Counts characters, not bytes, so an accented letter is one. A description that is absent or
  // not a string counts as 0. Where needs_text is set, 9 characters are refused and 10 accepted;
  // the upper limit of 1000 holds for each subkind.
  glong letters = g_utf8_strlen(text.c_str(), -1);
  if ((*s)["needs_text"].get<bool>() && letters < 10) raise("description_required");
  if (letters > 1000) raise("description_too_long");
  Json targetId = p.value("p_target_id", Json());
  // Profiles are reported by username while the session carries a user id, so the caller's own row
  // is fetched to compare the two names.
  if (targetType == "profile" && targetId.is_string()) {
    auto own = ctx.select("user_profiles", Json{{"user_id", uid}});
    if (!own.empty() && own[0].value("username", "") == targetId.get<std::string>())
      raise("cannot_report_self");
  }
  // A missing p_tags becomes an empty list, but an explicit null is kept as null and refused as
  // not being an array. Three tags pass, four do not.
  Json tags = p.value("p_tags", Json::array());
  if (!tags.is_array() || tags.size() > 3) raise("invalid_tags");
  // One open report per reporter and target.
  Json same =
      ctx.select("content_reports",
                 Json{{"reporter_id", uid}, {"target_type", targetType}, {"status", "open"}});
  // A repeat needs the same subkind as well as the same target, so one question can have an open
  // "typo" and an open "bad_figure" report from the same student. Reports without a target id are
  // not compared.
  for (const auto& r : same)
    if (r["target_id"] == targetId && r["subkind"] == subkind && !targetId.is_null())
      raise("already_reported");
  long long hourAgo = ctx.nowMs() - 3'600'000;
  int recent = 0;
  // Counts the caller's reports of the last 3,600,000 ms whatever their status, so closing one
  // does not free a place. With 9 recent reports a tenth is accepted; with 10 the next is refused.
  for (const auto& r : ctx.select("content_reports", Json{{"reporter_id", uid}}))
    if (r["created_ms"].is_number_integer() && r["created_ms"].get<long long>() > hourAgo) ++recent;
  if (recent >= 10) raise("rate_limit_exceeded");
  // The first 8 characters of a UUID come before its first dash and its version digit, so they are
  // 4 random bytes in hex: 3fa85f64 gives DEN-3FA85F64. This code is the table's primary key and
  // what the student gets back.
  std::string code = "DEN-" + crypto::uuid4().substr(0, 8);
  for (auto& c : code) c = g_ascii_toupper(c);
  // created_ms must come from the same clock as hourAgo above, since the hourly limit compares the
  // two.
  ctx.insert("content_reports", Json{{"code", code},
                                     {"reporter_id", uid},
                                     {"kind", kind},
                                     {"subkind", subkind},
                                     {"target_type", targetType},
                                     {"target_id", targetId},
                                     {"tags", tags},
                                     {"description", description},
                                     {"route", p.value("p_route", Json())},
                                     {"context", p.value("p_context", Json::object())},
                                     {"status", "open"},
                                     {"created_ms", ctx.nowMs()}});
  return Json{{"success", true}, {"code", code}};
}

// ---- administrator dialogs

Json adminDialogJson(const Json& row) {
  Json d{{"id", row["id"]},
         {"title", row["title"]},
         {"body", row["body"]},
         {"force", row["force"]},
         {"button_count", row["button_count"]},
         {"primary", row["primary_button"]}};
  // The key is absent, not null, for a dialog with a single button.
  if (!row["secondary_button"].is_null()) d["secondary"] = row["secondary_button"];
  return d;
}

// Picks the one dialog to show now: active, addressed to the caller or to nobody in particular,
// and not yet answered by them. It records nothing, so the same dialog comes back until
// dialogAnswer stores a choice.
Json dialogNext(CallContext& ctx, const Json&) {
  const std::string& uid = ctx.requireUser();
  Json rows = ctx.select("admin_dialogs", Json{{"active", true}});
  Json best;
  for (const auto& row : rows) {
    if (!row["target_user_id"].is_null() && row["target_user_id"] != uid) continue;
    auto answered =
        ctx.select("admin_dialog_receipts", Json{{"dialog_id", row["id"]}, {"user_id", uid}});
    // A receipt alone does not retire a dialog, because dialogShown creates one with a null
    // choice. Any stored choice does, "dismiss" included.
    if (!answered.empty() && !answered[0]["choice"].is_null()) continue;
    // The strict comparison keeps the earlier row on equal priorities, so a tie is settled by the
    // order select returns.
    if (best.is_null() || row["priority"].get<long long>() > best["priority"].get<long long>())
      best = row;
  }
  return best.is_null() ? Json() : adminDialogJson(best);
}

// Finds the caller's receipt or creates it with a count of 0, so the updates in dialogShown and
// dialogAnswer have a row to change. Checking the dialog first keeps receipts from being made for
// unknown ids.
Json dialogReceiptOf(CallContext& ctx, const std::string& uid, const std::string& id) {
  if (ctx.select("admin_dialogs", Json{{"id", id}}).empty()) raise("dialog_not_found");
  auto rows = ctx.select("admin_dialog_receipts", Json{{"dialog_id", id}, {"user_id", uid}});
  if (!rows.empty()) return rows[0];
  return ctx.insert("admin_dialog_receipts",
                    Json{{"dialog_id", id}, {"user_id", uid}, {"shown_count", 0}});
}

Json dialogShown(CallContext& ctx, const Json& p) {
  const std::string& uid = ctx.requireUser();
  std::string id = contentParam(p, "p_dialog_id");
  Json r = dialogReceiptOf(ctx, uid, id);
  // The new count is worked out from the receipt just read: a first showing goes from the inserted
  // 0 to 1. The choice is left alone.
  ctx.update("admin_dialog_receipts", Json{{"dialog_id", id}, {"user_id", uid}},
             Json{{"shown_count", r.value("shown_count", 0) + 1}, {"shown_at", ctx.nowIso()}});
  return Json{{"success", true}};
}

Json dialogAnswer(CallContext& ctx, const Json& p) {
  const std::string& uid = ctx.requireUser();
  std::string id = contentParam(p, "p_dialog_id"), choice = contentParam(p, "p_choice");
  // Checked before dialogReceiptOf, so an invalid choice creates no receipt.
  if (choice != "primary" && choice != "secondary" && choice != "dismiss") raise("invalid_choice");
  // Called for its effect: an answer may arrive with no showing recorded, and the update below
  // needs a row. Such a receipt keeps a shown_count of 0.
  dialogReceiptOf(ctx, uid, id);
  // A second answer overwrites the first. A platform or version the client did not send is stored
  // as an empty string, not null.
  ctx.update("admin_dialog_receipts", Json{{"dialog_id", id}, {"user_id", uid}},
             Json{{"choice", choice},
                  {"platform", contentParam(p, "p_platform")},
                  {"app_version", contentParam(p, "p_app_version")},
                  {"answered_at", ctx.nowIso()}});
  return Json{{"success", true}};
}

// ---- tables and seeds

void addContentTables(Registry& registry) {
  Table ann;
  ann.name = "announcements";
  ann.columns = {contentCol("id", ColumnType::uuid, false, Column::Default::uuid),
                 contentCol("title", ColumnType::text),
                 contentCol("content", ColumnType::text),
                 contentCol("image_url", ColumnType::text, true),
                 contentCol("action_type", ColumnType::text, true),
                 contentCol("action_value", ColumnType::text, true),
                 contentCol("is_active", ColumnType::boolean, false, Column::Default::value, true),
                 contentCol("created_by", ColumnType::text, true),
                 contentCol("created_at", ColumnType::timestamp, false, Column::Default::now),
                 contentCol("updated_at", ColumnType::timestamp, false, Column::Default::now)};
  ann.primaryKey = {"id"};
  ann.read = Access::anyone;
  ann.write = Access::nobody;
  ann.realtime = false;
  registry.addTable(ann);

  Table reports;
  reports.name = "content_reports";
  // created_ms repeats the time of created_at as an integer so that submitReport can compare it
  // without parsing text. It has no default, so the insert must supply it.
  reports.columns = {contentCol("code", ColumnType::text),
                     contentCol("reporter_id", ColumnType::uuid),
                     contentCol("kind", ColumnType::text),
                     contentCol("subkind", ColumnType::text),
                     contentCol("target_type", ColumnType::text),
                     contentCol("target_id", ColumnType::text, true),
                     contentCol("tags", ColumnType::json, true),
                     contentCol("description", ColumnType::text, true),
                     contentCol("route", ColumnType::text, true),
                     contentCol("context", ColumnType::json, true),
                     contentCol("status", ColumnType::text),
                     contentCol("created_ms", ColumnType::integer),
                     contentCol("created_at", ColumnType::timestamp, false, Column::Default::now)};
  reports.primaryKey = {"code"};
  reports.read = Access::owner;
  reports.ownerColumn = "reporter_id";
  reports.write = Access::nobody;
  reports.realtime = false;
  registry.addTable(reports);

  Table dialogs;
  dialogs.name = "admin_dialogs";
  // A null target_user_id addresses the dialog to all users. The defaults make a plain dialog: not
  // forced, one button, priority 0 and active, so dialogNext offers it as soon as it is inserted.
  dialogs.columns = {
      contentCol("id", ColumnType::uuid, false, Column::Default::uuid),
      contentCol("target_user_id", ColumnType::uuid, true),
      contentCol("title", ColumnType::text),
      contentCol("body", ColumnType::text),
      contentCol("force", ColumnType::boolean, false, Column::Default::value, false),
      contentCol("button_count", ColumnType::integer, false, Column::Default::value, 1),
      contentCol("primary_button", ColumnType::json),
      contentCol("secondary_button", ColumnType::json, true),
      contentCol("priority", ColumnType::integer, false, Column::Default::value, 0),
      contentCol("active", ColumnType::boolean, false, Column::Default::value, true),
      contentCol("created_at", ColumnType::timestamp, false, Column::Default::now)};
  dialogs.primaryKey = {"id"};
  dialogs.read = Access::nobody;
  dialogs.write = Access::nobody;
  dialogs.realtime = false;
  registry.addTable(dialogs);

  Table receipts;
  receipts.name = "admin_dialog_receipts";
  receipts.columns = {
      contentCol("dialog_id", ColumnType::uuid),
      contentCol("user_id", ColumnType::uuid),
      contentCol("shown_count", ColumnType::integer, false, Column::Default::value, 0),
      contentCol("shown_at", ColumnType::timestamp, true),
      contentCol("choice", ColumnType::text, true),
      contentCol("platform", ColumnType::text, true),
      contentCol("app_version", ColumnType::text, true),
      contentCol("answered_at", ColumnType::timestamp, true)};
  // One receipt per dialog and user, the pair by which dialogReceiptOf looks it up.
  receipts.primaryKey = {"dialog_id", "user_id"};
  receipts.read = Access::owner;
  receipts.write = Access::nobody;
  receipts.realtime = false;
  registry.addTable(receipts);
}

// Three days back is 3 * 86,400,000 = 259,200,000 ms before now; 0 gives the present moment.
std::string contentIsoDaysBefore(CallContext& ctx, long long days) {
  return Backend::isoSecondsFromMs(ctx.nowMs() - days * 86'400'000LL);
}

// The dates are relative to the time of seeding, so the first announcement is new and the second
// three days old whenever the database is made. Both leave is_active to its default of true.
void seedContent(CallContext& ctx) {
  std::string older = contentIsoDaysBefore(ctx, 3), newer = contentIsoDaysBefore(ctx, 0);
  ctx.insert("announcements",
             Json{{"id", "8f1d7c52-3b0a-4d7e-9a51-2f6c1e0b7a01"},
                  {"title", "Simulados semanais de volta!"},
                  {"content",
                   "## Toda sexta tem **desafio**\n\nO simulado semanal voltou com questões "
                   "novas de matemática e física. Confira em [Simulados](/simulados) e "
                   "chame a turma.\n\n- 20 questões\n- 90 minutos"},
                  {"image_url", ctx.baseUrl() + "/assets/questions/grafico_barras_consumo.png"},
                  {"action_type", "ROUTER"},
                  {"action_value", "/simulados"},
                  {"created_by", "Equipe Pexaro"},
                  {"created_at", newer},
                  {"updated_at", newer}});
  ctx.insert("announcements",
             Json{{"id", "8f1d7c52-3b0a-4d7e-9a51-2f6c1e0b7a02"},
                  {"title", "Calendário das olimpíadas 2026"},
                  {"content",
                   "As inscrições da OBMEP e da OBF já estão abertas. Veja as datas no site "
                   "oficial e não perca os prazos.\n\nBoa preparação!"},
                  {"action_type", "URL_LAUNCHER"},
                  {"action_value", "https://www.obmep.org.br"},
                  {"created_by", "Equipe Pexaro"},
                  {"created_at", older},
                  {"updated_at", older}});
  auto rows = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"});
  // The dialog is addressed to one demo account by its id. Without that account the announcements
  // stay and the dialog is skipped.
  if (rows.empty()) return;
  // button_count is stored apart from the buttons and must agree with them: 2 here, as a secondary
  // button is given. Priority 10 puts this dialog ahead of those with the default 0.
  ctx.insert(
      "admin_dialogs",
      Json{{"id", "5c2e9a10-7d44-4b8f-8e3a-1a9b6c0d2e01"},
           {"target_user_id", rows[0][0]},
           {"title", "Novidade: ciclos de estudo"},
           {"body",
            "Agora você pode montar um ciclo de estudos com as matérias da sua prova. "
            "Quer experimentar?"},
           {"button_count", 2},
           {"primary_button",
            {{"label", "Montar meu ciclo"}, {"action", "ROUTER"}, {"route", "/ciclo-de-estudos"}}},
           {"secondary_button", {{"label", "Agora não"}, {"action", "CLOSE"}}},
           {"priority", 10}});
}

}  // namespace

void registerContent(Registry& registry) {
  addContentTables(registry);
  // Serves the catalog from the same function submitReport checks against, so the codes a client
  // is offered are the ones accepted.
  registry.addProcedure("get_report_catalog", [](CallContext& ctx, const Json&) {
    ctx.requireUser();
    return reportCatalogJson();
  });
  registry.addProcedure("submit_report", submitReport);
  registry.addProcedure("me_dialog_next", dialogNext);
  registry.addProcedure("me_dialog_shown", dialogShown);
  registry.addProcedure("me_dialog_answer", dialogAnswer);
  registry.addSeed(seedContent);
}

}  // namespace devbackend

// Records of the report catalog, the announcements and the administrator dialogs.

#include <gtest/gtest.h>

#include "core/services/dialogs/admin_dialog_models.h"
#include "core/services/reports/report_models.h"
#include "features/screens/announcements/models/announcement_model.h"

namespace pexaro {
namespace {

using nlohmann::json;

TEST(ReportRecords, TargetsCarryTheRoutesTheAppHas) {
  // The first argument of question() picks the route family and the type text: false gives
  // "/questions/" with "question", true gives "/enem/" with "enem_question". The kind is still
  // "question" when the flag is true, so such a report is looked up under that catalog kind.
  auto olympiad = ReportTarget::question(false, "q1", "OBMEP 2024 · Questão 3");
  EXPECT_EQ(olympiad.route, "/questions/q1");
  EXPECT_EQ(reportTargetTypeText(olympiad.type), "question");
  auto enem = ReportTarget::question(true, "e9", "ENEM 2023 · Questão 45");
  EXPECT_EQ(enem.route, "/enem/e9");
  EXPECT_EQ(reportTargetTypeText(enem.type), "enem_question");
  EXPECT_EQ(enem.kind, "question");
  EXPECT_EQ(enem.targetId, "e9");

  // A prompt of three blanks has to count as no prompt. The whole context map is compared further
  // down, so a leftover "prompt" key would fail there, while a prompt with real text is kept under
  // that key.
  auto ai = ReportTarget::aiMessage("resposta", std::string("   "));
  EXPECT_EQ(ai.kind, "ai");
  EXPECT_EQ(ai.title, "Resposta da Pexaro AI");
  EXPECT_FALSE(ai.targetId);
  EXPECT_EQ(ai.context, (std::map<std::string, std::string>{{"excerpt", "resposta"}}));
  EXPECT_EQ(ReportTarget::aiMessage("r", std::string("por quê?")).context.at("prompt"), "por quê?");

  auto profile = ReportTarget::profile("joana");
  EXPECT_EQ(profile.title, "@joana");
  EXPECT_EQ(profile.route, "/profile/joana");
}

TEST(ReportRecords, CatalogReadsOptionalPartsAndRejectsWrongKinds) {
  // The 3 among the subkinds and the "x" among the tags are not objects. They are expected to be
  // skipped, which leaves two subkinds and one tag.
  auto catalog = ReportCatalog::fromJson(json::parse(R"({"kinds":[
    {"code":"question","label":"Questão","subkinds":[3,{"code":"a","label":"A"},
      {"code":"b","label":"B","hint":"h","needs_text":true,"urgent":true}],
     "tags":[{"code":"t","label":"T"},"x"]},
    {"code":"ai","label":"IA"}]})"));
  ASSERT_EQ(catalog.kinds.size(), 2u);
  const ReportKind* q = catalog.kind("question");
  ASSERT_TRUE(q);
  ASSERT_EQ(q->subkinds.size(), 2u);
  // Entry "a" gives only a code and a label, so its hint falls back to empty and both flags to
  // false; "b" sets all five.
  EXPECT_EQ(q->subkinds[0], (ReportSubkind{"a", "A", "", false, false}));
  EXPECT_EQ(q->subkinds[1], (ReportSubkind{"b", "B", "h", true, true}));
  EXPECT_EQ(q->tags, (std::vector<ReportTag>{{"t", "T"}}));
  EXPECT_EQ(q->hint, "");
  EXPECT_TRUE(catalog.kind("ai")->subkinds.empty());
  EXPECT_EQ(catalog.kind("profile"), nullptr);

  // A missing list and a null one both read as an empty catalog, whereas an object in the list's
  // place is refused below.
  EXPECT_TRUE(ReportCatalog::fromJson(json::object()).kinds.empty());
  EXPECT_TRUE(ReportCatalog::fromJson(json::parse(R"({"kinds":null})")).kinds.empty());
  // Each text breaks a single rule, such as a missing label, a number for a hint or a word for a
  // flag. Unlike the stray elements skipped above, an object with a missing or mistyped field
  // fails the whole read.
  for (const char* bad :
       {R"({"kinds":[{"code":"q"}]})", R"({"kinds":[{"code":"q","label":5}]})", R"({"kinds":{}})",
        R"([])", R"({"kinds":[{"code":"q","label":"Q","subkinds":[{"code":"a"}]}]})",
        R"({"kinds":[{"code":"q","label":"Q","hint":1}]})",
        R"({"kinds":[{"code":"q","label":"Q","subkinds":[
                               {"code":"a","label":"A","urgent":"yes"}]}]})"})
    EXPECT_THROW(ReportCatalog::fromJson(json::parse(bad)), std::invalid_argument) << bad;
}

TEST(ReportRecords, MessagesByCode) {
  // The last two rows fix the fallback: codes match by exact case, so "Already_Reported" gets the
  // general text, and so does an empty code.
  const std::pair<const char*, const char*> cases[] = {
      {"already_reported", "Você já denunciou isso e a equipe ainda está analisando."},
      {"rate_limit_exceeded",
       "Você enviou muitas denúncias em pouco tempo. Tente de novo mais tarde."},
      {"cannot_report_self", "Você não pode denunciar o seu próprio perfil."},
      {"network_error", "Sem conexão. Confira a internet e tente de novo."},
      {"Already_Reported", "Não deu para enviar agora. Tente de novo em instantes."},
      {"", "Não deu para enviar agora. Tente de novo em instantes."},
  };
  for (const auto& [code, message] : cases) EXPECT_EQ(ReportException(code).message(), message);
  EXPECT_STREQ(ReportException("x").what(), "ReportException(x)");
}

// Holds just the five keys the model insists on, so that the callers can add optional ones or
// break one at a time.
json announcementRow() {
  return json::parse(R"({"id":"a1","title":"T","content":"C",
    "created_at":"2025-03-05T10:00:00Z","updated_at":"2025-03-05T10:00:00Z"})");
}

TEST(AnnouncementRecords, ReadsDefaultsAndRoundTrips) {
  auto a = AnnouncementModel::fromJson(Json::parse(announcementRow().dump()));
  EXPECT_TRUE(a.isActive);
  EXPECT_EQ(a.actionType, AnnouncementActionType::noAction);
  EXPECT_FALSE(a.hasAction());
  EXPECT_FALSE(a.hasImage());
  auto back = AnnouncementModel::fromJson(a.toJson());
  EXPECT_EQ(back, a);
  EXPECT_EQ(back.createdAt, a.createdAt);
  EXPECT_EQ(back.toJson(), a.toJson());

  Json row = Json::parse(announcementRow().dump());
  row["action_type"] = "url_launcher";
  row["action_value"] = "https://pexaro.com.br";
  // An empty picture address means no picture, and a null is_active reads as true, the same as
  // when the key is absent.
  row["image_url"] = "";
  row["is_active"] = nullptr;
  auto b = AnnouncementModel::fromJson(row);
  EXPECT_EQ(b.actionType, AnnouncementActionType::urlLauncher);
  EXPECT_TRUE(b.hasAction());
  EXPECT_FALSE(b.hasImage());
  EXPECT_TRUE(b.isActive);
  // A type alone is not enough for an action: with an empty value hasAction() has to be false.
  row["action_type"] = "ROUTER";
  row["action_value"] = "";
  EXPECT_FALSE(AnnouncementModel::fromJson(row).hasAction());

  // Only updated_at changes here, so equality has to take it into account; an edited notice is not
  // equal to its earlier form.
  Json newer = Json::parse(announcementRow().dump());
  newer["updated_at"] = "2025-03-06T10:00:00Z";
  EXPECT_NE(AnnouncementModel::fromJson(newer), a);

  // Each key is tried twice from a fresh row, once erased and once holding the number 12. Both
  // must raise RecordFormatError and not fall back to a default.
  for (const char* key : {"id", "title", "content", "created_at", "updated_at"}) {
    Json missing = Json::parse(announcementRow().dump());
    missing.erase(key);
    EXPECT_THROW(AnnouncementModel::fromJson(missing), RecordFormatError) << key;
    Json wrong = Json::parse(announcementRow().dump());
    wrong[key] = 12;
    EXPECT_THROW(AnnouncementModel::fromJson(wrong), RecordFormatError) << key;
  }
  Json badDate = Json::parse(announcementRow().dump());
  badDate["created_at"] = "ontem";
  EXPECT_THROW(AnnouncementModel::fromJson(badDate), RecordFormatError);
}

TEST(AnnouncementRecords, AgeTexts) {
  auto created = *DateTime::parseIso("2025-03-05T10:00:00Z");
  int64_t t = created.epochMs();
  // The ages sit just past or before a change of wording: 59 s is still "Agora" and 61 s is a
  // minute, 30 h is over a day. 400 days after 5 March 2025 falls in 2026, so the year is added.
  const std::pair<int64_t, const char*> cases[] = {
      {59'000, "Agora"},
      {61'000, "há 1min"},
      {3 * 3'600'000, "há 3h"},
      {30 * 3'600'000, "Ontem"},
      {3 * 86'400'000LL, "há 3 dias"},
      {10 * 86'400'000LL, "5 mar"},
      {400 * 86'400'000LL, "5 mar 2025"},
  };
  for (const auto& [age, text] : cases) EXPECT_EQ(announcementAgeText(created, t + age), text);
}

TEST(AnnouncementRecords, PreviewIsOnePlainLine) {
  // A link keeps its label and loses its address, but inline code goes with its contents. The
  // blanks on both sides of it stay, hence the two spaces before "hoje".
  EXPECT_EQ(announcementPreviewText("## Novidade **grande**\n\nVeja o [site](https://x.y) e "
                                    "rode `make` hoje."),
            "Novidade grande Veja o site e rode  hoje.");
  EXPECT_EQ(announcementPreviewText("- um\n- dois\n+ três\n\n\n_fim_"), "um dois três fim");
}

TEST(AdminDialogRules, SafeRoutes) {
  // The last two rows mark the length limit: a slash and 199 letters make 200 characters and pass,
  // one more is refused. A query and a percent escape are allowed; a scheme, a doubled slash,
  // "..", a fragment and a trailing blank are not.
  const std::pair<std::string, bool> cases[] = {
      {"/simulados?tab=1", true},
      {"/ciclo-de-estudos", true},
      {"/a%20b", true},
      {"https://evil.example", false},
      {"//x", false},
      {"/a//b", false},
      {"/a/../b", false},
      {"simulados", false},
      {"/hoje#x", false},
      {"/hoje ", false},
      {"/" + std::string(199, 'a'), true},
      {"/" + std::string(200, 'a'), false},
  };
  for (const auto& [route, safe] : cases)
    EXPECT_EQ(AdminDialogButton::isSafeRoute(route), safe) << route;
}

TEST(AdminDialogRules, ReadingDialogsAndButtons) {
  // button_count is 1, so the secondary button is dropped although the JSON describes it.
  json base = json::parse(R"({"id":"d1","title":"Oi","body":"Texto",
    "primary":{"label":"Ir","action":"ROUTER","route":"/simulados?tab=1"},
    "secondary":{"label":"Depois"},"button_count":1})");
  auto d = AdminDialog::fromJson(base);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->primary.route, "/simulados?tab=1");
  EXPECT_FALSE(d->secondary);
  EXPECT_FALSE(d->force);

  // With a count of 2 the same secondary button appears. The text "true" does not switch force on;
  // only the JSON boolean does.
  base["button_count"] = 2;
  base["force"] = "true";
  d = AdminDialog::fromJson(base);
  ASSERT_TRUE(d && d->secondary);
  EXPECT_EQ(d->secondary->label, "Depois");
  EXPECT_FALSE(d->force);
  base["force"] = true;
  EXPECT_TRUE(AdminDialog::fromJson(base)->force);

  // An empty label costs the dialog its secondary button only, while an empty primary label makes
  // the whole dialog unreadable, as the list at the end shows.
  base["secondary"] = json::parse(R"({"label":""})");
  d = AdminDialog::fromJson(base);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->secondary);

  // A refused route does not refuse the dialog: it is still read, and its primary button simply
  // has no route.
  const char* routes[] = {"https://x.y", "//x", "/a/../b"};
  for (const char* r : routes) {
    json b = base;
    b["primary"]["route"] = r;
    EXPECT_FALSE(AdminDialog::fromJson(b)->primary.route) << r;
  }
  json other = base;
  // The route is still a valid one here, so it is the action that decides: a route is kept for
  // "ROUTER" and dropped for "URL".
  other["primary"]["action"] = "URL";
  EXPECT_FALSE(AdminDialog::fromJson(other)->primary.route);

  // Unreadable input gives an empty result and no exception, whether a required field is missing
  // or mistyped or the root is not an object.
  for (const char* broken : {R"({"id":"d","title":"t","body":"b","primary":{"label":""}})",
                             R"({"id":"d","title":"t","primary":{"label":"x"}})",
                             R"({"id":1,"title":"t","body":"b","primary":{"label":"x"}})",
                             R"({"id":"d","title":"t","body":"b"})", R"([1])", R"(null)"})
    EXPECT_FALSE(AdminDialog::fromJson(json::parse(broken))) << broken;
}

}  // namespace
}  // namespace pexaro

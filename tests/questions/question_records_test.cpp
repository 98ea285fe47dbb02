// Records, filter state, route parameters, failures and display settings of the question bank.

#include <gtest/gtest.h>

#include <functional>

#include "core/async/completer.h"
#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/net/http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "core/supabase/backend_exception.h"
#include "core/widgets/paint_cache.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/models/enem_models.h"
#include "features/screens/questions/models/question_filter_state.h"
#include "features/screens/questions/models/question_model.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/services/answer_state_store.h"
#include "features/screens/questions/services/discursive_answer_service.h"
#include "features/screens/questions/services/question_completion_service.h"
#include "features/screens/questions/services/questions_failure.h"
#include "features/screens/questions/services/questions_supabase_service.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

// Base record for the QuestionModel tests: an id and a statement, with the caller's fields merged
// on top. update() overwrites a key that already exists, so a test can replace the id or statement
// as well as add columns.
Json row(Json extra) {
  Json r = Json::parse(R"({"id": "q1", "statement": "Quanto é $2+2$?"})");
  r.update(extra);
  return r;
}

// Known type names are matched after trimming and ignoring case, in Portuguese or English, so "
// OBJETIVA " becomes "objective". A null type also reads as objective, while an unknown one such
// as "Enquete" passes through with its spelling intact.
TEST(QuestionModel, TypeNormalisationAndDifficultyWords) {
  struct Case {
    Json type;
    std::string expected;
  } types[] = {{" OBJETIVA ", "objective"},
               {"DISCURSIVE", "discursive"},
               {"dissertativa", "discursive"},
               {"Enquete", "Enquete"},
               {nullptr, "objective"}};
  for (const auto& c : types) {
    auto q = QuestionModel::fromJson(row(Json{{"question_type", c.type}}));
    EXPECT_EQ(q.question_type, c.expected) << c.type.dump();
  }
  // An unknown type must not fall back to objective, or the question would be handled as one with
  // alternatives to pick.
  EXPECT_FALSE(QuestionModel::fromJson(row(Json{{"question_type", "Enquete"}})).isObjective());
  // Numbers are cut to whole ones and held within 0 to 10: -3 gives 0, 14 gives 10 and 7.9 gives
  // 7. Numeric text is parsed, and the difficulty words are case sensitive, so "hard" is 8 but
  // "Hard" drops to the default 5, as do null, booleans and unknown words.
  struct D {
    Json value;
    int expected;
  } difficulties[] = {{nullptr, 5}, {-3, 0},     {14, 10},         {7.9, 7},        {"8", 8},
                      {"hard", 8},  {"Hard", 5}, {"very_easy", 2}, {"qualquer", 5}, {true, 5}};
  for (const auto& d : difficulties)
    EXPECT_EQ(QuestionModel::fromJson(row(Json{{"difficulty", d.value}})).difficulty, d.expected)
        << d.value.dump();
}

TEST(QuestionModel, AlternativesAsTextOrListDropMalformedEntries) {
  // Five entries, of which two survive. The bare 7 is not an object, one object has no id, and
  // {"id":3} has an id that is not text. Entry "a" shows that a missing order_index is no reason
  // to drop an alternative.
  Json list = Json::parse(
      R"([{"id":"b","text":"B","order_index":"2"},7,{"text":"sem id"},{"id":3},{"id":"a","text":"A"}])");
  auto q = QuestionModel::fromJson(row(Json{{"alternatives", list}}));
  // Fatal on purpose: the lines below index into the list, and a shorter result would be read out
  // of bounds.
  ASSERT_EQ(q.alternatives.size(), 2u);
  EXPECT_EQ(q.alternatives[0].id, "b");
  EXPECT_EQ(q.alternatives[0].order_index, 2);
  EXPECT_EQ(q.alternatives[1].id, "a");
  // The same column may arrive as JSON text instead of a list and must give the same two entries.
  // Text that does not parse yields no alternatives rather than an exception, so one bad column
  // does not lose the whole question.
  auto fromText = QuestionModel::fromJson(row(Json{{"alternatives", list.dump()}}));
  EXPECT_EQ(fromText.alternatives.size(), 2u);
  EXPECT_TRUE(
      QuestionModel::fromJson(row(Json{{"alternatives", "[nao json"}})).alternatives.empty());
}

TEST(QuestionModel, NestedJoinsTagsAndFailures) {
  // The joined olympiad's short_name wins over the flat column. An empty question_tags join gives
  // way to the flat tags list, where the number 2 turns into text. Level is held as text even when
  // sent as a number, and a year sent as text becomes an integer.
  auto q = QuestionModel::fromJson(row(Json::parse(
      R"({"olympiads":{"name":"Olimpíada","short_name":"OBF"},"olympiad_short_name":"X",
          "question_tags":[],"tags":["cinemática",2],"level":2,"year":"2021"})")));
  EXPECT_EQ(q.olympiad_short_name, "OBF");
  // The parentheses around the expected vector are needed: the preprocessor does not treat braces
  // as grouping, so the comma between the two tags would otherwise split the macro's arguments.
  EXPECT_EQ(q.tags, (std::vector<std::string>{"cinemática", "2"}));
  EXPECT_EQ(q.level, "2");
  EXPECT_EQ(q.levelNumber(), 2);
  EXPECT_EQ(q.year, 2021);
  // A join that is present but holds a null name counts as no name, so the flat column is used.
  auto flat = QuestionModel::fromJson(
      row(Json::parse(R"({"olympiads":{"short_name":null},"olympiad_short_name":"X"})")));
  EXPECT_EQ(flat.olympiad_short_name, "X");
  // Each join row wraps its tag in an object. A row whose tag is null is skipped and leaves no
  // empty name behind.
  auto nested = QuestionModel::fromJson(
      row(Json::parse(R"({"question_tags":[{"tags":{"name":"óptica"}},{"tags":null}]})")));
  EXPECT_EQ(nested.tags, std::vector<std::string>{"óptica"});
  // The strict side of the reader: a wrong type in the id, the olympiad join, the statement, the
  // creation time or the review flag rejects the record, whereas difficulty and alternatives above
  // are repaired.
  for (const char* bad :
       {R"({"id":5})", R"({"id":"q","olympiads":"OBF"})", R"({"id":"q","statement":3})",
        R"({"id":"q","created_at":17})", R"({"id":"q","is_review":"sim"})"})
    EXPECT_THROW(QuestionModel::fromJson(Json::parse(bad)), RecordFormatError) << bad;
  // Feed rows carry their id as question_id. The markdown flag and the attempt count are sent here
  // with non-default values to show that the feed reader does not take them over: they stay false
  // and 0, while the assets are read.
  auto feed = QuestionModel::fromFeedJson(Json::parse(
      R"({"question_id":"f1","markdown_content":true,"my_attempt_count":4,"assets":[{"id":"a","question_id":"f1","asset_url":"u"}]})"));
  EXPECT_EQ(feed.id, "f1");
  EXPECT_FALSE(feed.markdown_content);
  EXPECT_EQ(feed.my_attempt_count, 0);
  EXPECT_EQ(feed.question_assets.size(), 1u);
}

TEST(QuestionModel, ToJsonRoundTripsWithFixedKeyOrder) {
  auto q = QuestionModel::fromJson(row(Json::parse(
      R"({"olympiad_id":null,"created_at":"2024-03-05T10:20:30.123456-03:00","tags":["a"],
          "question_assets":[{"id":"x","question_id":"q1","asset_url":"http://f/1.svg","order_index":1}],
          "alternatives":[{"id":"a1","text":"$1$"}],"my_last_is_correct":false,
          "my_last_answered_at":"2024-03-06T00:00:00Z","my_attempt_count":2})")));
  Json j = q.toJson();
  // The size counts absent fields too: every key is written, with null where there is no value, as
  // subject_id shows. A field added to or removed from the output changes this number.
  ASSERT_EQ(j.size(), 25u);
  // Holds only if the Json type keeps insertion order; with sorted keys "alternatives" would come
  // before "id".
  EXPECT_EQ(j.begin().key(), "id");
  EXPECT_TRUE(j["subject_id"].is_null());
  auto back = QuestionModel::fromJson(j);
  EXPECT_EQ(back.toJson(), j);
  // Compares the instant in microseconds, not the text, so the offset may be written differently.
  // 10:20:30.123456-03:00 and 13:20:30.123456Z are equal here, but losing the fraction would fail.
  EXPECT_EQ(back.created_at.epochUs(), q.created_at.epochUs());
  EXPECT_EQ(back.my_last_is_correct, false);
  EXPECT_EQ(back.question_assets[0].asset_url, "http://f/1.svg");
}

TEST(QuestionFilter, CacheKeyActiveCountAndRouteRoundTrip) {
  // Both filters hold the same years added in opposite order. The key must not depend on that
  // order, or the same selection would be looked up under two keys. An empty filter still writes
  // its separators, so each group keeps its position in the key.
  QuestionFilterState a, b;
  a.selectedYears = {2019, 2020};
  b.selectedYears = {2020, 2019};
  EXPECT_EQ(a.cacheKey(), b.cacheKey());
  EXPECT_EQ(QuestionFilterState::empty().cacheKey(), "|||||||");
  QuestionFilterState f;
  f.selectedOlympiadIds = {"obmep", "OBF"};
  f.selectedStages = {OlympiadStage::fase2};
  // Counts groups in use, not chosen values: two olympiads and one stage make 2, not 3.
  EXPECT_EQ(f.activeCount(), 2);

  // Each list mixes a valid entry with one to discard. The encoded space before the 3 is trimmed,
  // while level 9, difficulty 11, type "x" and stage 4 match nothing and are dropped without
  // rejecting the rest. Difficulty 5 maps to medio, the band that covers it.
  auto p = QuestionsRouteParams::fromUri(
      "/questions?level=1,%203,9&difficulty=5,11&type=objetiva,x&stage=2,4&status=correct");
  EXPECT_EQ(p.filter.selectedLevels,
            (OrderedSet<OlympiadLevel>{OlympiadLevel::nivel1, OlympiadLevel::nivel3}));
  EXPECT_EQ(p.filter.selectedDifficulties,
            OrderedSet<OlympiadDifficulty>{OlympiadDifficulty::medio});
  EXPECT_EQ(p.filter.selectedQuestionTypes, OrderedSet<QuestionType>{QuestionType::objetiva});
  EXPECT_EQ(p.filter.selectedStages, OrderedSet<OlympiadStage>{OlympiadStage::fase2});
  EXPECT_EQ(p.filter.selectedStatuses, OrderedSet<QuestionStatus>{QuestionStatus::correct});

  // The limit is held between 1 and 3: 7 comes out as 3 and 0 as 1. For attach the value "1"
  // counts but "true" does not.
  struct Limit {
    const char* query;
    bool attach;
    int limit;
  } limits[] = {{"?attach=1&limit=7", true, 3},
                {"?attach=true", false, 1},
                {"?limit=0", false, 1},
                {"?attach=1&limit=2", true, 2}};
  for (const auto& l : limits) {
    auto r = QuestionsRouteParams::fromUri(std::string("/questions") + l.query);
    EXPECT_EQ(r.attach, l.attach) << l.query;
    EXPECT_EQ(r.limit, l.limit) << l.query;
  }
  // Default parameters add no query at all, not even a question mark.
  EXPECT_EQ(QuestionsRouteParams().toQueryString(), "/questions");
  QuestionsRouteParams s;
  s.search = "plano inclinado";
  EXPECT_EQ(s.toQueryString(), "/questions?search=plano+inclinado");

  QuestionsRouteParams full;
  // An empty id is different from no id. It has to survive the round trip as an engaged optional
  // holding "", not turn into nullopt.
  full.focusedQuestionId = "";
  // The ampersand must be percent-encoded when written, or it would end the search value and start
  // a new parameter. The accented letters check that UTF-8 survives the same trip.
  full.search = "ação & reação";
  full.attach = true;
  full.limit = 2;
  full.filter.selectedOlympiadIds = {"OBF", "a,b"};
  full.filter.selectedDifficulties = {OlympiadDifficulty::dificil, OlympiadDifficulty::facil};
  full.filter.selectedYears = {2024, 2019};
  full.filter.selectedStatuses = {QuestionStatus::incorrect};
  auto back = QuestionsRouteParams::fromUri(full.toQueryString());
  EXPECT_EQ(back.focusedQuestionId, std::optional<std::string>(""));
  EXPECT_EQ(back.search, full.search);
  EXPECT_TRUE(back.attach);
  EXPECT_EQ(back.limit, 2);
  EXPECT_EQ(back.filter.selectedDifficulties, full.filter.selectedDifficulties);
  EXPECT_EQ(back.filter.selectedYears, full.filter.selectedYears);
  // The list separator is encoded, but a comma inside an id still splits on the way back.
  EXPECT_EQ(back.filter.selectedOlympiadIds, (OrderedSet<std::string>{"OBF", "a", "b"}));
}

// An address may spell any bytes: the values come out as UTF-8 text (U+FFFD for each invalid
// sequence), and the name matching that walks them with GLib reads nothing past their end.
TEST(QuestionFilter, RouteValuesOfInvalidUtf8AreReplacedBeforeUse) {
  // %ED announces a longer sequence that the following "s" breaks, and %C3 is cut off by the end
  // of the value, so each leaves one U+FFFD. The cut-off %F0%9F also gives a single replacement,
  // which equals the one from %C3. The set therefore holds two olympiads from three entries.
  auto p = QuestionsRouteParams::fromUri(
      "/questions?search=f%EDsica%C3&olympiad=%C3,obf,%F0%9F&subject=Qu%C3%ADmica%E2%82&id=%80");
  EXPECT_EQ(p.search, std::optional<std::string>("f\uFFFDsica\uFFFD"));
  EXPECT_EQ(p.focusedQuestionId, std::optional<std::string>("\uFFFD"));
  EXPECT_EQ(p.filter.selectedOlympiadIds, (OrderedSet<std::string>{"\uFFFD", "obf"}));
  EXPECT_EQ(p.filter.selectedSubjectIds, OrderedSet<std::string>{"Qu\u00EDmica\uFFFD"});
  // Unlike the route reader, normalize drops invalid bytes instead of replacing them. It also
  // lowercases and strips accents, so a damaged "Química" still matches "quimica".
  EXPECT_EQ(QuestionsController::normalize("\xC3"), "");
  EXPECT_EQ(QuestionsController::normalize("\xF0\x9F"), "");
  EXPECT_EQ(QuestionsController::normalize("Qu\xC3\xADmica\xE2\x82"), "quimica");
  // The literal is split because a hex escape takes every hex digit that follows it: "\xFEep"
  // would swallow the "e" into the escape.
  EXPECT_EQ(QuestionsController::normalize("obm\xFF\xFE"
                                           "ep"),
            "obmep");
}

TEST(QuestionFilter, OptionsMergeAndParams) {
  // Two rows with the same id but different subjects, as a join returns them. Merging gives one
  // option with the subjects united and the years sorted newest first. The level 2.0 checks that a
  // whole number sent as a float is accepted.
  auto one = OlympiadOption::fromJson(Json::parse(
      R"({"id":"o","name":"N","short_name":"S","slug":null,"subject_id":"s1","levels":[1],"years":[2019,2021]})"));
  auto two = OlympiadOption::fromJson(Json::parse(
      R"({"id":"o","name":"N","short_name":"S","subject_id":"s2","levels":[2.0],"years":[2020]})"));
  auto merged = OlympiadOption::mergeRows({one, two});
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].years, (std::vector<int64_t>{2021, 2020, 2019}));
  EXPECT_EQ(merged[0].subject_ids, (OrderedSet<std::string>{"s1", "s2"}));
  // A merged option must survive being written and read again.
  EXPECT_EQ(OlympiadOption::fromJson(merged[0].toJson()).levels, merged[0].levels);
  EXPECT_THROW(OlympiadOption::fromJson(Json::parse(R"({"id":"o","name":1,"short_name":"S"})")),
               RecordFormatError);

  // Each difficulty stands for a band of the 0 to 10 scale: facil is 0 to 3 and dificil 7 to 10.
  // Choosing both leaves out 4, 5 and 6, so a list is sent and not a minimum and maximum.
  QuestionFilterState f;
  f.selectedDifficulties = {OlympiadDifficulty::facil, OlympiadDifficulty::dificil};
  auto params = QuestionsSupabaseService::filteredParams(f, 20, std::string("   "));
  EXPECT_EQ(params["p_difficulties"], nlohmann::json::parse("[0,1,2,3,7,8,9,10]"));
  // A search made of spaces and a group with nothing chosen are both sent as null. An empty list
  // for levels would be a different value from "no level filter".
  EXPECT_TRUE(params["p_search"].is_null());
  EXPECT_TRUE(params["p_levels"].is_null());
  EXPECT_EQ(params["p_offset"], 20);
  // Filter text travels as a value, never as part of a query's structure.
  f.selectedOlympiadIds = {"x'); drop table subjects; --"};
  EXPECT_EQ(QuestionsSupabaseService::filteredParams(f, 0, {})["p_olympiad_ids"][0],
            "x'); drop table subjects; --");
}

TEST(QuestionsFailure, KindsAndMessages) {
  // The generic lambda keeps the concrete exception type, because make_exception_ptr copies by
  // static type. Taking a common base by reference would slice off the fields the classification
  // reads.
  auto kindOf = [](auto error) {
    return QuestionsFailure::from(std::make_exception_ptr(error)).kind();
  };
  // The rate limit is spelled out in mixed case in the message alone. P0001 is PostgreSQL's code
  // for any error raised by a function, and status 400 is no more specific.
  EXPECT_EQ(kindOf(PostgrestException("Rate Limit exceeded", "P0001", "", "", 400)),
            QuestionsFailureKind::rateLimited);
  EXPECT_EQ(kindOf(PostgrestException("not_authenticated", "42501", "", "", 401)),
            QuestionsFailureKind::unauthorized);
  // A unique violation has no kind of its own and ends in unknown, the kind with the general
  // message.
  EXPECT_EQ(kindOf(PostgrestException("duplicate", "23505", "", "", 409)),
            QuestionsFailureKind::unknown);
  EXPECT_EQ(kindOf(AuthSessionMissingException()), QuestionsFailureKind::unauthorized);
  EXPECT_EQ(kindOf(HttpError(HttpError::Kind::connection, "socket")),
            QuestionsFailureKind::offline);
  QuestionsFailure f(QuestionsFailureKind::offline);
  EXPECT_EQ(f.message(), "Sem conexão. Verifique a internet e tente de novo.");
  EXPECT_EQ(f.toString(),
            "QuestionsFailure(offline: Sem conexão. Verifique a internet e tente de novo.)");
  EXPECT_EQ(QuestionsFailure(QuestionsFailureKind::unknown).message(),
            "Não foi possível carregar as questões.");
}

TEST(AnswerResult, ReadingStatsAndLimitMessages) {
  // Statistics and solution may be missing from a reply. A solution of blanks counts as none, so
  // no empty solution is offered.
  auto r =
      AnswerResult::fromJson(Json::parse(R"({"success":true,"is_correct":true,"xp_earned":10})"));
  EXPECT_FALSE(r.community_stats);
  EXPECT_FALSE(r.hasSolution());
  EXPECT_FALSE(AnswerResult::fromJson(Json::parse(R"({"solution":"   "})")).hasSolution());
  // The earned points are read strictly: even 10.0 is refused because it is a float, while the
  // community counts below accept text and fractions.
  EXPECT_THROW(AnswerResult::fromJson(Json::parse(R"({"xp_earned":10.0})")), RecordFormatError);
  EXPECT_EQ(r.toString(), "AnswerResult(success: true, isCorrect: true, xp: 10)");
  // "7" is parsed, 2.9 is cut to 2 and the boolean entry is left out. With nine attempts and no
  // correct count in the row, the incorrect rate is 1.0. Without attempts it is 0.0, which keeps a
  // division by zero out of the result.
  auto stats = CommunityStats::fromJson(
      Json::parse(R"({"alternative_counts":{"a":"7","b":2.9,"c":true},"total_attempts":"9"})"));
  EXPECT_EQ(stats.alternative_counts, (std::map<std::string, int64_t>{{"a", 7}, {"b", 2}}));
  EXPECT_EQ(stats.total_attempts, 9);
  EXPECT_DOUBLE_EQ(stats.incorrectRate(), 1.0);
  EXPECT_DOUBLE_EQ(CommunityStats().incorrectRate(), 0.0);
  EXPECT_EQ(answerLimitMessage("rate_limited"),
            "Calma, muitas respostas seguidas. Espere um minuto e tente de novo.");
  EXPECT_NE(answerLimitMessage("daily_limit_reached"), answerLimitMessage("rate_limited"));
  // Even when the server gives no reason there must be some text to show.
  EXPECT_FALSE(answerLimitMessage(std::nullopt).empty());
  // The score is cut, not rounded: 31.7 gives 31. maxScore is absent from the reply and takes its
  // default of 50, and a feedback item that is not text is turned into text.
  auto d = DiscursiveAnswerResult::fromJson(
      Json::parse(R"({"score":31.7,"feedback":{"good":["x",1]}})"));
  EXPECT_EQ(d.score, 31);
  EXPECT_EQ(d.maxScore, 50);
  EXPECT_EQ(d.feedback->good, (std::vector<std::string>{"x", "1"}));
  EXPECT_THROW(DiscursiveAnswerResult::fromJson(Json::parse(R"({"alreadyAwarded":"no"})")),
               RecordFormatError);
}

TEST(DiscursiveAnswer, ErrorMapping) {
  // Status and body code work together: a 403 differs by its code, and a weekly limit code leads
  // to creditLimit even with status 402. A 500 shows the body's error text when there is one. For
  // "oops", which is not JSON, and for a reply without a status, the fallback text passed to
  // mapError is used.
  struct Case {
    std::optional<int> status;
    const char* body;
    DiscursiveFailureKind kind;
    const char* message;
  } cases[] = {
      {400, "{}", DiscursiveFailureKind::missingInput,
       "Escreva sua resolução ou anexe uma imagem antes de enviar."},
      {403, R"({"code":"level_required","requiredLevel":7})", DiscursiveFailureKind::levelRequired,
       "A correção por IA libera no Nível 5. Continue praticando!"},
      {403, R"({"code":"banned"})", DiscursiveFailureKind::generic,
       "Você não tem acesso a este recurso."},
      {404, "", DiscursiveFailureKind::questionNotFound, "Questão não encontrada."},
      {409, "", DiscursiveFailureKind::noSolution,
       "Esta questão ainda não possui gabarito oficial disponível."},
      {429, "", DiscursiveFailureKind::creditLimit, "Limite diário de créditos de IA atingido."},
      {402, R"({"code":"weekly_limit_reached"})", DiscursiveFailureKind::creditLimit,
       "Limite diário de créditos de IA atingido."},
      {500, R"({"error":"modelo indisponível"})", DiscursiveFailureKind::generic,
       "modelo indisponível"},
      {500, "oops", DiscursiveFailureKind::generic, "Internal Server Error"},
      {std::nullopt, "", DiscursiveFailureKind::generic, "Internal Server Error"},
  };
  for (const auto& c : cases) {
    try {
      // mapError returns an exception pointer, so rethrowing is the way to reach its type. An
      // exception of another type leaves this handler and fails the test.
      std::rethrow_exception(
          DiscursiveAnswerService::mapError(c.status, c.body, "Internal Server Error"));
    } catch (const DiscursiveAnswerException& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.body;
      EXPECT_EQ(e.message(), c.message) << c.body;
    }
  }
}

// The run goes 1, 2, 3, 4, then 0 after the miss, then 1, 2, 3. The flag is true at each 3 and
// false again at 4, so it describes the latest answer and has to be read after every record().
TEST(BankSession, CelebratesEveryThirdCorrectInARow) {
  BankSession s;
  std::vector<bool> expected;
  for (bool correct : {true, true, true, true, false, true, true, true}) {
    s.record({correct});
    expected.push_back(s.justHitCelebration());
  }
  EXPECT_EQ(expected, (std::vector<bool>{false, false, true, false, false, false, false, true}));
}

// Stands in for the streak, profile and achievement services; logs every call in order.
class ScriptedCompletionHooks : public AnswerCompletionHooks {
 public:
  // What adoptServerStreak returns. An empty value means the server's streak was not taken over,
  // which sends the service on to activateStreak.
  std::optional<AnswerStreakOutcome> adopted;
  AnswerStreakOutcome activated;
  // Each flag makes its step fail after the step has been logged, so the log shows that it was
  // attempted.
  bool adoptThrows = false, activateThrows = false, sheetThrows = false, checksThrow = false;
  bool mounted = true;
  int64_t total = 0;
  // When set, the sheet stays open until the test completes this gate. When null, the sheet closes
  // at once.
  std::shared_ptr<Completer<void>> sheetGate;
  std::vector<std::string> log;

  // A status that is missing or not text is logged as "?", so the fake itself accepts a malformed
  // streak and leaves the decision to the scripted result.
  Task<std::optional<AnswerStreakOutcome>> adoptServerStreak(Json streak) override {
    auto status = streak.find("status");
    log.push_back("adopt " + (status != streak.end() && status->is_string()
                                  ? status->get<std::string>()
                                  : std::string("?")));
    if (adoptThrows) throw std::runtime_error("streak cache unreadable");
    co_return adopted;
  }
  Task<AnswerStreakOutcome> activateStreak() override {
    log.push_back("activate");
    if (activateThrows) throw HttpError(HttpError::Kind::connection, "sem rede");
    co_return activated;
  }
  void onStreakDays(int days) override { log.push_back("days " + std::to_string(days)); }
  bool screenMounted() const override { return mounted; }
  Task<void> showStreakSheet(AnswerStreakOutcome outcome) override {
    log.push_back("sheet " + std::to_string(outcome.days));
    if (sheetThrows) throw std::runtime_error("no window");
    if (sheetGate) co_await sheetGate->future();
    log.push_back("sheet closed");
  }
  int64_t answeredQuestionsTotal() const override { return total; }
  // A plain function, unlike the coroutine steps above: its exception comes straight out of the
  // call, with no task to carry it.
  void triggerAnswerChecks(int streakDays, int64_t totalAnswered) override {
    log.push_back("checks " + std::to_string(streakDays) + " " + std::to_string(totalAnswered));
    if (checksThrow) throw std::runtime_error("achievements offline");
  }
};

TEST(QuestionCompletion, StreakSheetAndAchievementChecksInOrder) {
  using S = AnswerStreakStatus;
  const Json streak = Json{{"status", "updated"}, {"new_streak", 5}};
  // The third case sets an adopted value of 9 days that must not appear: with no server streak the
  // adopt step is skipped. Its alreadyUpdated status still reports the days but opens no sheet. An
  // unmounted screen suppresses just the sheet, and the achievement checks run in every case.
  struct Case {
    const char* name;
    std::optional<Json> serverStreak;
    std::optional<AnswerStreakOutcome> adopted;
    AnswerStreakOutcome activated;
    bool mounted;
    std::vector<std::string> expected;
  } cases[] = {
      {"adopted server streak",
       streak,
       AnswerStreakOutcome{S::updated, 5},
       {},
       true,
       {"adopt updated", "days 5", "sheet 5", "sheet closed", "checks 5 43"}},
      {"server streak not adoptable falls back",
       Json{{"status", 7}},
       std::nullopt,
       AnswerStreakOutcome{S::reset, 1},
       true,
       {"adopt ?", "activate", "days 1", "sheet 1", "sheet closed", "checks 1 43"}},
      {"no server streak, already active today",
       std::nullopt,
       AnswerStreakOutcome{S::updated, 9},
       AnswerStreakOutcome{S::alreadyUpdated, 3},
       true,
       {"activate", "days 3", "checks 3 43"}},
      {"screen gone: no sheet",
       streak,
       AnswerStreakOutcome{S::updated, 5},
       {},
       false,
       {"adopt updated", "days 5", "checks 5 43"}},
  };
  for (const auto& c : cases) {
    auto hooks = std::make_shared<ScriptedCompletionHooks>();
    hooks->adopted = c.adopted;
    hooks->activated = c.activated;
    hooks->mounted = c.mounted;
    // The total is the count before this answer and the service adds one, which is why the
    // expected logs say 43.
    hooks->total = 42;
    test::runTask(QuestionCompletionService::handleAnswerCompleted(hooks, c.serverStreak));
    EXPECT_EQ(hooks->log, c.expected) << c.name;
  }

  // The sheet is waited for: the checks start only once it has closed.
  auto hooks = std::make_shared<ScriptedCompletionHooks>();
  hooks->activated = {S::updated, 2};
  hooks->sheetGate = std::make_shared<Completer<void>>();
  // Started without waiting so that the state in between can be inspected. Draining the main
  // context runs everything that is ready, after which the task can only be parked at the gate,
  // with "sheet 2" as its last entry.
  auto run = test::launch(QuestionCompletionService::handleAnswerCompleted(hooks));
  test::drainMainContext();
  EXPECT_FALSE(run.done());
  EXPECT_EQ(hooks->log.back(), "sheet 2");
  hooks->sheetGate->complete();
  // Completing the gate may need more turns of the main loop before the task resumes. A fatal
  // check keeps the lines below from reading the result of an unfinished run.
  ASSERT_TRUE(test::runUntil([&] { return run.done(); }));
  EXPECT_FALSE(run.failed());
  EXPECT_EQ(hooks->log.back(), "checks 2 1");
}

// The callers start this without waiting, right after the card showed the result: a broken
// streak or achievement step must neither escape nor skip the steps after it.
TEST(QuestionCompletion, FailingStepsAreSwallowed) {
  using S = AnswerStreakStatus;
  // The adopted value is left empty throughout, so activation follows even where adopting does not
  // throw. When activation fails too, the outcome counts as already updated with 0 days: no sheet,
  // but the checks still get 0 and the new total, 7 + 1 = 8.
  struct Case {
    const char* name;
    bool adoptThrows, activateThrows, sheetThrows, checksThrow;
    std::vector<std::string> expected;
  } cases[] = {
      {"adopting fails: activate instead",
       true,
       false,
       false,
       false,
       {"adopt updated", "activate", "days 4", "sheet 4", "sheet closed", "checks 4 8"}},
      {"activating fails: already updated, no streak",
       true,
       true,
       false,
       false,
       {"adopt updated", "activate", "days 0", "checks 0 8"}},
      {"sheet fails: checks still run",
       false,
       false,
       true,
       false,
       {"adopt updated", "activate", "days 4", "sheet 4", "checks 4 8"}},
      {"checks fail",
       false,
       false,
       false,
       true,
       {"adopt updated", "activate", "days 4", "sheet 4", "sheet closed", "checks 4 8"}},
  };
  for (const auto& c : cases) {
    auto hooks = std::make_shared<ScriptedCompletionHooks>();
    hooks->activated = {S::updated, 4};
    hooks->total = 7;
    hooks->adoptThrows = c.adoptThrows;
    hooks->activateThrows = c.activateThrows;
    hooks->sheetThrows = c.sheetThrows;
    hooks->checksThrow = c.checksThrow;
    EXPECT_NO_THROW(test::runTask(
        QuestionCompletionService::handleAnswerCompleted(hooks, Json{{"status", "updated"}})))
        << c.name;
    EXPECT_EQ(hooks->log, c.expected) << c.name;
  }
}

TEST(AnswerStateStore, ReadWriteAndAClearThatAKeptCardStillHears) {
  AnswerStateStore<std::string, QuestionAnswerState> store;
  // Reading an unknown key returns a default state without creating an entry, hence the size of 0
  // that follows.
  EXPECT_FALSE(store.read("q").selectedAlternativeId);
  EXPECT_EQ(store.size(), 0u);
  // A card kept across a reload follows the notifier it got when it was built.
  auto kept = store.notifierFor("q");
  int heard = 0;
  std::optional<std::string> shown;
  auto sub = kept->addListener([&] {
    ++heard;
    shown = kept->value().selectedAlternativeId;
  });
  QuestionAnswerState s;
  s.selectedAlternativeId = "a";
  store.write("q", s);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(shown, "a");
  { auto unfollowed = store.notifierFor("other"); }
  // The notifier for "other" was released at the end of its block, so the store alone holds this
  // state. The write must not reach the listener on "q" either.
  store.write("other", s);
  store.clear();
  // Two calls in total: the write to "q" and the clear. The followed notifier is reset in place,
  // which is why a later lookup returns the same object.
  EXPECT_EQ(heard, 2) << "the reset reaches the card";
  EXPECT_FALSE(shown);
  EXPECT_FALSE(store.read("q").selectedAlternativeId);
  EXPECT_EQ(store.size(), 1u) << "a state nobody follows is let go";
  // A choice after the reset shows on the kept card: it would otherwise keep an empty
  // "Confirmar" while the store held the choice.
  s.selectedAlternativeId = "b";
  store.write("q", s);
  EXPECT_EQ(shown, "b");
  EXPECT_EQ(store.notifierFor("q"), kept);
}

TEST(EnemModels, RowsAlternativesFilesTagsAndFilter) {
  // The id comes as text, the year as a float and the alternatives as JSON text in the order E, C,
  // A. They are sorted by letter, and an A without text is kept with an empty one. Blank tags and
  // tags that are not text are dropped.
  auto q = EnemQuestionModel::fromRpc(Json::parse(
      R"({"id":"123","year":2020.0,"alternatives":"[{\"letter\":\"E\",\"text\":\"e\"},{\"letter\":\"C\",\"text\":\"c\"},{\"letter\":\"A\"}]",
          "files":"[\"u\",\"\"]","tags":["funcao-afim","  ",3]})"));
  EXPECT_EQ(q.id, 123);
  EXPECT_EQ(q.year, 2020);
  ASSERT_EQ(q.alternatives.size(), 3u);
  EXPECT_EQ(q.alternatives[0].letter, "A");
  EXPECT_EQ(q.alternatives[0].text, "");
  EXPECT_EQ(q.files, (std::vector<std::string>{"u", ""}));
  EXPECT_EQ(q.tags, std::vector<std::string>{"funcao-afim"});
  EXPECT_FALSE(q.difficulty);
  // With an empty alternatives list the columns alt_a to alt_e are used, and the blank alt_b is
  // left out, giving ACDE. An unreadable difficulty becomes 0 while a missing one stays empty.
  // Files sent as a real list lose their blank entry, which the JSON text form above keeps.
  auto cols = EnemQuestionModel::fromRpc(Json::parse(
      R"({"id":123.9,"alternatives":[],"alt_a":"2","alt_b":"","alt_c":"c","alt_d":"d","alt_e":"e","difficulty":"x","files":["u",""]})"));
  EXPECT_EQ(cols.id, 123);
  EXPECT_EQ(cols.difficulty, 0);
  EXPECT_EQ(cols.files, std::vector<std::string>{"u"});
  std::string letters;
  for (const auto& a : cols.alternatives) letters += a.letter;
  EXPECT_EQ(letters, "ACDE");
  EXPECT_THROW(EnemQuestionModel::fromRpc(Json::parse(R"({"id":1,"context":5})")),
               RecordFormatError);
  auto back = EnemQuestionModel::fromRpc(cols.toJson());
  EXPECT_EQ(back.toJson(), cols.toJson());
  // A question without a language must still have none after being written and read back.
  EXPECT_FALSE(EnemQuestionModel::fromRpc(q.toJson()).language);

  auto r = EnemAnswerResult::fromJson(
      Json::parse(R"({"success":true,"is_correct":false,"correct_letter":"C","xp_earned":2})"));
  EXPECT_FALSE(r.community_stats);
  EXPECT_FALSE(r.limit_reached);
  EXPECT_THROW(EnemAnswerResult::fromJson(Json::parse(R"({"success":"true"})")), RecordFormatError);
  EXPECT_EQ((EnemTagOption{"a-b-c", 1}.label()), "A b c");
  EXPECT_EQ((EnemTagOption{"", 0}.label()), "");

  EnemFilterState f;
  f.selectedYears = {2020, 2019};
  f.selectedDisciplines = {EnemDiscipline::matematica};
  f.selectedDifficulties = {OlympiadDifficulty::medio};
  // Years are sorted and medio is written out as its values 4, 5 and 6. Unused groups leave empty
  // slots, so a language, in the third slot, cannot be confused with a discipline in the second.
  EXPECT_EQ(f.cacheKey(), "2019,2020|matematica|||4,5,6|");
  EXPECT_EQ(EnemFilterState::empty().cacheKey(), "|||||");
  EnemFilterState lang;
  lang.language = EnemLanguage::ingles;
  EXPECT_EQ(lang.cacheKey(), "||ingles|||");
  EXPECT_EQ(lang.activeCount(), 1);
  EnemFilterState::Changes c;
  c.language = EnemLanguage::espanhol;
  // Clearing wins when a new language is given in the same change. A flag is needed because an
  // empty language in Changes means "leave as it is".
  c.clearLanguage = true;
  EXPECT_FALSE(lang.copyWith(c).language);
}

class DisplaySettingsTest : public ::testing::Test {
 protected:
  // Points the preferences at a file in this test's own temporary directory, so stored settings do
  // not leak between tests. It has to run before a notifier loads or saves anything.
  void SetUp() override { PreferencesStore::useFileForTesting(dir_.path() / "prefs.json"); }
  test::TempDir dir_;
};

// Cards keep painted images keyed without their colours: a new look must make them all stale.
TEST_F(DisplaySettingsTest, ANewThemeOrCardStyleStalesEveryPaintedImageOtherChangesDoNot) {
  QuestionsDisplayNotifier n;
  // Puts one image in the cache under a fixed key. Run before every step, it guarantees there is
  // something to lose; with an empty cache the count check could not tell a flush from no change.
  auto badge = [] {
    paintcache::image("look-test-badge", 8, 8, 1, [](cairo_t* cr) { cairo_paint(cr); });
  };
  // The steps share one notifier and build on each other: "same theme again" is no change only
  // because the step before set light, and the stored light look is a change because dark came
  // just before it.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool stale;
  } steps[] = {
      {"light theme", [&] { n.setThemeMode(QuestionsThemeMode::light); }, true},
      {"same theme again", [&] { n.setThemeMode(QuestionsThemeMode::light); }, false},
      {"simple cards", [&] { n.setCardStyle(QuestionsCardStyle::simple); }, true},
      {"font size", [&] { n.setFontSize(QuestionsFontSize::large); }, false},
      {"single column", [&] { n.setDesktopSingleColumn(true); }, false},
      {"dark theme", [&] { n.setThemeMode(QuestionsThemeMode::dark); }, true},
      {"stored light look loaded",
       [&] {
         // Writes the preference behind the notifier's back, so the change of look comes from
         // load() and not from a setter.
         PreferencesStore::instance().setString("questions_theme_mode", "light");
         n.load();
       },
       true},
      {"stored look loaded again", [&] { n.load(); }, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    badge();
    const int images = paintcache::imageCount();
    const std::uint64_t before = paintcache::generation();
    step.change();
    // The generation and the image count must agree: a new look both moves the generation and
    // empties the cache, and any other change leaves both as they were.
    EXPECT_EQ(paintcache::generation() != before, step.stale);
    EXPECT_EQ(paintcache::imageCount() == 0, step.stale);
    if (!step.stale) EXPECT_EQ(paintcache::imageCount(), images);
  }
}

TEST_F(DisplaySettingsTest, LoadsSavesAndDerivesColours) {
  auto& prefs = PreferencesStore::instance();
  // "Light" with a capital is not a known value, so the theme loads as dark. Both tabs stored as
  // hidden would leave nothing to show, so both load as visible.
  prefs.setString("questions_theme_mode", "Light");
  prefs.setString("questions_font_size", "large");
  prefs.setBool("questions_show_olympiads", false);
  prefs.setBool("questions_show_enem", false);
  QuestionsDisplayNotifier n;
  int notified = 0;
  auto sub = n.addListener([&] { ++notified; });
  n.load();
  // One load sends one notification, however many settings it changes.
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(n.settings().themeMode, QuestionsThemeMode::dark);
  EXPECT_EQ(n.settings().fontSize, QuestionsFontSize::large);
  EXPECT_TRUE(n.settings().showOlympiads && n.settings().showEnem);
  // Large scales by 1.15, so 16 gives 18.4; small scales by 0.88, so 16 gives 14.08.
  EXPECT_DOUBLE_EQ(n.scaledFont(16), 18.4);
  // Setting the value already in force notifies nobody. The change to small below is also written
  // to the preferences at once, without a separate save.
  n.setFontSize(QuestionsFontSize::large);
  EXPECT_EQ(notified, 1);
  n.setFontSize(QuestionsFontSize::small);
  EXPECT_NEAR(n.scaledFont(16), 14.08, 1e-9);
  EXPECT_EQ(prefs.getString("questions_font_size"), "small");
  EXPECT_EQ(n.cardBackground().argb(), 0xFF242424u);
  n.setThemeMode(QuestionsThemeMode::light);
  struct C {
    Color got;
    uint32_t want;
  } light[] = {{n.primaryAccent(), 0xFF8B45A3},      {n.accentWarm(), 0xFF8A6200},
               {n.scaffoldBackground(), 0xFFF2F2ED}, {n.cardBackground(), 0xFFFFFFFF},
               {n.surfaceMedium(), 0xFFE5E5E0},      {n.borderDefault(), 0xFFD8D8DC},
               {n.textPrimary(), 0xFF1C1C2E},        {n.textTertiary(), 0xFF9898A8}};
  for (const auto& c : light) EXPECT_EQ(c.got.argb(), c.want);
  EXPECT_EQ(n.dialogPalette().raisedSurface.argb(), 0xFFE5E5E0u);
  // The first call leaves only the olympiads tab. The second asks to hide that one too, and the
  // ENEM tab comes back instead, so at least one tab stays visible.
  n.setTabVisibility(true, false);
  n.setTabVisibility(false, false);
  EXPECT_FALSE(n.settings().showOlympiads);
  EXPECT_TRUE(n.settings().showEnem);
  // The fallback is one shared object with its own settings: it is still dark although the
  // notifier in this test was switched to light.
  EXPECT_EQ(&QuestionsDisplayNotifier::fallback(), &QuestionsDisplayNotifier::fallback());
  EXPECT_TRUE(QuestionsDisplayNotifier::fallback().isDark());
}

}  // namespace
}  // namespace pexaro

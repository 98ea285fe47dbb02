// The public library's records as replies give them, the counts and labels they show, the
// publish form's tags, the install flow's steps and choices, and the library controller's
// searches on a fake clock: debounce, answer order, next pages dropped after a filter change.

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "core/async/completer.h"
#include "features/screens/study_cycle/controllers/study_cycle_library_controller.h"
#include "features/screens/study_cycle/models/study_cycle_library.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "features/screens/study_cycle/widgets/library/library_rules.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using library::InstallChoicesState;
using library::InstallStep;

// The unit is chosen from the raw count, before rounding: thousands start at 1000 and millions at
// 1000000. That is why 999500, still below a million, reads "1000 mil" and not "1 mi". Counts
// under 1000, negative ones included, are printed as they are.
TEST(LibraryRecords, CompactCountsAndLabels) {
  // One decimal is kept while the scaled number is below 100, and a zero decimal is dropped: 12340
  // is 12.34 thousand and gives "12,3 mil", while 99950 is 99.95, rounds to 100.0 and gives "100
  // mil". From 100 upward there is no decimal, since 100499 would otherwise read "100,5 mil".
  const std::pair<int64_t, const char*> counts[] = {{-7, "-7"},           {0, "0"},
                                                    {999, "999"},         {1000, "1 mil"},
                                                    {1500, "1,5 mil"},    {12340, "12,3 mil"},
                                                    {99950, "100 mil"},   {100499, "100 mil"},
                                                    {999500, "1000 mil"}, {1000000, "1 mi"},
                                                    {2300000, "2,3 mi"},  {10050000, "10,1 mi"}};
  for (const auto& [n, text] : counts) EXPECT_EQ(LibraryItem::compactCount(n), text) << n;

  LibraryItem item;
  item.id = "i";
  // Each row holds subjects, topics, downloads, then the two labels expected. Zero takes the
  // plural, only 1 the singular, and the topics part disappears with its separator when there are
  // none. Downloads pass through the compact form, so 1500 is "1,5 mil downloads".
  const std::tuple<int64_t, int64_t, int64_t, const char*, const char*> labels[] = {
      {1, 0, 1, "1 matéria", "1 download"},
      {0, 0, 0, "0 matérias", "0 downloads"},
      {3, 1, 1500, "3 matérias · 1 conteúdo", "1,5 mil downloads"},
      {2, 14, 2, "2 matérias · 14 conteúdos", "2 downloads"}};
  for (const auto& [subjects, topics, downloads, size, down] : labels) {
    // The same item serves all four rows, so the three counts are set together each time; a count
    // left out here would carry over from the row before.
    item.subjectsCount = subjects;
    item.topicsCount = topics;
    item.downloadsCount = downloads;
    EXPECT_EQ(item.sizeLabel(), size);
    EXPECT_EQ(item.downloadsLabel(), down);
  }

  // A colour needs seven characters whose last six are hex digits in either case; the first is not
  // compared with "#", so "x1e88e5" is accepted. Six characters, a short code, a non-hex digit or
  // no value at all give the fallback 0xFF8B45A3. Alpha is FF in each result.
  const std::pair<std::optional<std::string>, uint32_t> colours[] = {
      {"#1E88E5", 0xFF1E88E5}, {"x1e88e5", 0xFF1E88E5}, {"1E88E5", 0xFF8B45A3},
      {"#1E88E", 0xFF8B45A3},  {"#GGGGGG", 0xFF8B45A3}, {std::nullopt, 0xFF8B45A3}};
  for (const auto& [hex, argb] : colours) {
    item.colorHex = hex;
    EXPECT_EQ(item.color().argb(), argb) << hex.value_or("none");
  }
}

// Two kinds of bad data are kept apart. A missing or null optional field takes its default, and a
// list entry of the wrong kind is skipped, but a typed field holding another kind throws and takes
// the whole reply with it.
TEST(LibraryRecords, RepliesAreReadWithTheirDefaultsAndAWrongKindFailsTheReply) {
  const Json reply = Json::parse(R"({
    "items": [
      {"id": "a", "author_kind": "pexaro", "author_name": null, "slug": "x", "status": null},
      "not an item",
      {"id": "b", "title": "FUVEST", "category": "concurso", "mode": "lista",
       "tags": ["fuvest", 3, "reta final"], "is_verified": "true", "installed": true,
       "subjects_count": 4.9, "downloads_count": 12, "author_name": "ana"},
      {"id": "c", "category": "xyz", "mode": "rodizio"}
    ],
    "has_more": true,
    "categories": {"xyz": 3, "outros": 5, "enem": null}
  })");
  const LibraryPage page = LibraryPage::fromJson(reply);
  // Four entries go in and three come out, because the bare string is skipped. The indexes below
  // therefore mean a = 0, b = 1 and c = 2.
  ASSERT_EQ(page.items.size(), 3u);
  const LibraryItem& a = page.items[0];
  EXPECT_TRUE(a.isOfficial);
  // An official item shows this name although author_name is null in the reply; the author kind
  // alone makes it official. Item b has a name but no kind, and is not official.
  EXPECT_EQ(a.authorName, "Pexaro");
  EXPECT_EQ(a.category, LibraryCategory::outros);
  EXPECT_EQ(a.mode, StudyGroupMode::planejado);
  EXPECT_EQ(a.title, "");
  const LibraryItem& b = page.items[1];
  EXPECT_FALSE(b.isOfficial);
  EXPECT_FALSE(b.isVerified) << "only JSON true counts";
  EXPECT_TRUE(b.installed);
  EXPECT_EQ(b.category, LibraryCategory::concurso);
  EXPECT_EQ(b.mode, StudyGroupMode::lista);
  // The number 3 inside the tag list is dropped and the strings around it keep their order. A tags
  // field that is not a list at all is treated differently: it throws, as the broken replies below
  // show.
  EXPECT_EQ(b.tags, (std::vector<std::string>{"fuvest", "reta final"}));
  EXPECT_EQ(b.subjectsCount, 4) << "truncated towards zero";
  // The unknown category "xyz" falls back to outros instead of failing, so a category this reader
  // does not know still yields a usable item.
  EXPECT_EQ(page.items[2].category, LibraryCategory::outros);
  EXPECT_EQ(page.items[2].mode, StudyGroupMode::rodizio);
  EXPECT_TRUE(page.hasMore);
  ASSERT_TRUE(page.categories);
  // The keys "xyz" and "outros" both land on outros. The counts are not added up: "xyz" writes 3,
  // then "outros" overwrites it with 5, where a sum would give 8.
  EXPECT_EQ(page.categories->at(LibraryCategory::outros), 5) << "a later key replaces";
  EXPECT_EQ(page.categories->at(LibraryCategory::enem), 0);
  // The same two keys in the other order leave 3, the value read last. This holds only while the
  // parsed object keeps the order of the text; sorted keys would give one answer for both replies.
  EXPECT_EQ(LibraryPage::fromJson(Json::parse(R"({"categories": {"outros": 5, "xyz": 3}})"))
                .categories->at(LibraryCategory::outros),
            3);
  // Categories of the wrong kind count as no categories, not as an error and not as an empty map.
  // The difference matters to the controller, which keeps its old counts when a reply has none and
  // replaces them when the map is empty.
  EXPECT_FALSE(LibraryPage::fromJson(Json::parse(R"({"categories": [1]})")).categories);
  EXPECT_TRUE(LibraryPage::fromJson(Json::object()).items.empty());

  // Each text breaks a single rule, so a field that became lenient would be named by the failing
  // case. The id is the one field whose absence is an error, and one bad item fails the page
  // instead of being skipped like the bare string above.
  const char* broken[] = {
      R"({"items": [{"id": 5}]})",
      R"({"items": [{"title": "sem id"}]})",
      R"({"items": [{"id": "a", "title": 3}]})",
      R"({"items": [{"id": "a", "subjects_count": "3"}]})",
      R"({"items": [{"id": "a", "tags": {"a": 1}}]})",
      R"({"items": [{"id": "a", "status": 2}]})",
      R"({"items": {"id": "a"}})",
  };
  for (const char* text : broken)
    EXPECT_THROW(LibraryPage::fromJson(Json::parse(text)), RecordFormatError) << text;
}

TEST(LibraryRecords, DetailSubjectsAndTopics) {
  // The detail is one flat object: the item's own fields, such as id, sit beside can_manage and
  // subjects. The null exam_minutes must pass without an error.
  const Json reply = Json::parse(R"({
    "id": "d", "can_manage": true, "exam_minutes": null,
    "subjects": [
      {"name": "Física", "difficulty": 0, "is_exam_phase_2": true, "weight": 7,
       "topics": [{"name": "Ondas"}, {"name": "Óptica", "priority": 9, "size": 3}, 4]},
      {"difficulty": 15}, {"difficulty": 7.9}, {"difficulty": null}, "x"
    ]
  })");
  const LibraryItemDetail d = LibraryItemDetail::fromJson(reply);
  EXPECT_TRUE(d.canManage);
  EXPECT_EQ(d.item.id, "d");
  // Five entries give four subjects, since "x" is skipped; a null difficulty does not remove its
  // subject. The topic list follows the same rule and drops the 4.
  ASSERT_EQ(d.subjects.size(), 4u);
  // Difficulty is held to 1..10 and truncated, with 5 when null: 0 becomes 1, 15 becomes 10 and
  // 7.9 becomes 7, where rounding would give 8.
  EXPECT_EQ(d.subjects[0].difficulty, 1);
  EXPECT_TRUE(d.subjects[0].isExamPhase2);
  ASSERT_EQ(d.subjects[0].topics.size(), 2u);
  // A topic without a priority gets 2. Unlike a subject's difficulty, a priority that is present
  // passes through unchanged, so code using these records has to expect values such as 9.
  EXPECT_EQ(d.subjects[0].topics[0].priority, 2);
  EXPECT_EQ(d.subjects[0].topics[1].priority, 9) << "not clamped";
  EXPECT_EQ(d.subjects[1].difficulty, 10);
  EXPECT_EQ(d.subjects[2].difficulty, 7);
  EXPECT_EQ(d.subjects[3].difficulty, 5);
  EXPECT_EQ(d.subjects[1].name, "");
  EXPECT_THROW(
      LibraryItemDetail::fromJson(Json::parse(R"({"id": "d", "subjects": [{"name": 1}]})")),
      RecordFormatError);
  // The strictness reaches the deepest level: a priority sent as text inside a topic inside a
  // subject still fails the whole detail.
  EXPECT_THROW(LibraryItemDetail::fromJson(
                   Json::parse(R"({"id": "d", "subjects": [{"topics": [{"priority": "3"}]}]})")),
               RecordFormatError);
}

TEST(LibraryRules, TagsAreSplitTrimmedLoweredAndDeduplicated) {
  // "#" separates tags just as a comma does, so "#ENEM#Redação" is two tags. Single characters and
  // blanks are dropped, and after six tags the rest are ignored. Lowering comes before the
  // duplicate check and covers accented letters, which is how "Ém" and "ém" become one tag.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"Exatas, #exatas, a, 3º ano, , reta final", {"exatas", "3º ano", "reta final"}},
      {"#ENEM#Redação", {"enem", "redação"}},
      {"um,dois,três,quatro,cinco,seis,sete,oito",
       {"um", "dois", "três", "quatro", "cinco", "seis"}},
      {"  ,  # ", {}},
      {"Ém, ém", {"ém"}},
  };
  for (const auto& [text, tags] : cases) EXPECT_EQ(library::parseTags(text), tags) << text;

  EXPECT_EQ(library::publishCategoryFor("enem"), LibraryCategory::enem);
  EXPECT_EQ(library::publishCategoryFor("olympiad"), LibraryCategory::olimpiada);
  // A custom focus suggests no category, and a form without a category is not valid, so here the
  // user has to pick one before publishing.
  EXPECT_EQ(library::publishCategoryFor("custom"), std::nullopt);
  // The title is trimmed before it is measured: "  ab  " has six characters but only two count,
  // while the three of " abc " are enough.
  EXPECT_FALSE(library::publishValid("  ab  ", LibraryCategory::enem));
  EXPECT_TRUE(library::publishValid(" abc ", LibraryCategory::enem));
  EXPECT_FALSE(library::publishValid("abc", std::nullopt));

  // A 1280 window (page area 947 at scale 1.2) has three columns; 600 one.
  EXPECT_EQ(library::resultColumns(947, 1.2), 3);
  EXPECT_EQ(library::resultColumns(700, 1.2), 2);
  EXPECT_EQ(library::resultColumns(600, 1.0), 1);
  // Three is the most columns used here: 2000 at the same scale gives no more than 947 does.
  EXPECT_EQ(library::resultColumns(2000, 1.2), 3);
}

// What goes to the library: the structure always, the routine on request, the exam date never.
TEST(LibraryRules, APublishedDocumentCarriesNoExamDate) {
  const Json stateJson = Json::parse(R"({
    "groups": [{"id": "g1", "label": "ENEM", "focus_kind": "enem", "is_active": true,
                "target_date": "2026-11-08", "weight": 8, "mode": "planejado",
                "subjects": [{"id": "s1", "name": "Matemática", "weight": 9, "difficulty": 7,
                              "topics": [{"id": "t1", "name": "Funções", "size": 2,
                                          "priority": 3}]}]}],
    "commitments": [{"id": "c1", "subject_id": "s1", "group_id": "g1", "weekday": 1,
                     "minutes": 60, "intent": "questoes", "frequency": "weekly"}],
    "block_minutes": 45
  })");
  const StudyCycleState state = StudyCycleState::fromJson(stateJson);
  ASSERT_EQ(state.groups.size(), 1u);
  const StudyCycleGroup& group = state.groups[0];
  // The date must really have been read here. Otherwise the checks that it is absent from the
  // document would pass for a group that never had one.
  ASSERT_TRUE(group.targetDate);
  const std::vector<StudyWindow> windows{StudyWindow{1, 1140, 1260, std::nullopt}};

  // The state and the windows are passed even with the routine off, so their absence from the
  // document comes from the flag and not from missing input.
  const Json plain = library::publishDocument(group, false, &state, windows);
  EXPECT_EQ(plain["format"], "pxa");
  EXPECT_FALSE(plain["group"].contains("targetDate"));
  EXPECT_EQ(plain["group"]["subjects"][0]["name"], "Matemática");
  EXPECT_FALSE(plain.contains("routine")) << "no windows, minutes or preferences";
  EXPECT_FALSE(plain["group"]["subjects"][0].contains("commitments"));

  const Json routine = library::publishDocument(group, true, &state, windows);
  EXPECT_FALSE(routine["group"].contains("targetDate"));
  EXPECT_EQ(routine["routine"]["windows"].size(), 1u);
  EXPECT_EQ(routine["routine"]["preferences"]["blockMinutes"], 45);
  // The state keeps commitments in one list beside the groups; the document nests each under its
  // subject, matched by subject_id. The block length likewise moves from the state into the
  // routine's preferences.
  EXPECT_EQ(routine["group"]["subjects"][0]["commitments"].size(), 1u);
}

// Builds a detail from topic names: one inner list per subject, and an empty inner list for a
// subject without topics. The item's counts are filled from the same lists, so the size line in
// the summary agrees with the contents.
LibraryItemDetail detailOf(StudyGroupMode mode, std::vector<std::vector<std::string>> subjects,
                           std::string title = "ENEM em 20 semanas", bool routine = false) {
  LibraryItemDetail d;
  d.item.id = "item";
  d.item.title = std::move(title);
  d.item.mode = mode;
  d.item.hasRoutine = routine;
  d.item.subjectsCount = int64_t(subjects.size());
  int i = 0;
  for (auto& topics : subjects) {
    LibrarySubject s;
    s.name = "Matéria " + std::to_string(++i);
    // The counter was already raised while naming the subject, so the difficulties run 5, 6, 7 and
    // so on. The tests below rely on these as the author's values.
    s.difficulty = 4 + i;
    for (auto& t : topics) s.topics.push_back({t, 2});
    d.item.topicsCount += int64_t(topics.size());
    d.subjects.push_back(std::move(s));
  }
  return d;
}

// The difficulty step needs a subject and a mode other than lista, the known step needs at least
// one topic in any subject, and the confirm step is there in each case. With confirm alone the
// counter is empty, as there is no progress to show.
TEST(LibraryInstallChoices, StepsFollowTheItem) {
  using S = InstallStep;
  struct Case {
    LibraryItemDetail detail;
    std::vector<S> steps;
    const char* counter;
  };
  const Case cases[] = {
      {detailOf(StudyGroupMode::lista, {{"a", "b"}}), {S::known, S::confirm}, "Passo 1 de 2"},
      {detailOf(StudyGroupMode::planejado, {{}, {}}), {S::difficulty, S::confirm}, "Passo 1 de 2"},
      {detailOf(StudyGroupMode::rodizio, {{"a"}, {}}),
       {S::difficulty, S::known, S::confirm},
       "Passo 1 de 3"},
      {detailOf(StudyGroupMode::planejado, {}), {S::confirm}, ""},
  };
  for (const Case& c : cases) {
    InstallChoicesState st(c.detail);
    EXPECT_EQ(st.steps(), c.steps);
    EXPECT_EQ(st.counter(), c.counter);
  }
  auto d = detailOf(StudyGroupMode::planejado, {{"a"}});
  InstallChoicesState st(d);
  // Going back from the first step returns false and leaves the position alone: one next()
  // afterwards still leads to step 2 of 3.
  EXPECT_FALSE(st.back()) << "the first step hands back to the detail";
  EXPECT_TRUE(st.next());
  EXPECT_EQ(st.counter(), "Passo 2 de 3");
  EXPECT_TRUE(st.next());
  EXPECT_TRUE(st.lastStep());
  EXPECT_FALSE(st.next()) << "the last step installs";
}

TEST(LibraryInstallChoices, ChoicesAndSummary) {
  // A checklist never sends difficulties, and counts what is done.
  auto list = detailOf(StudyGroupMode::lista, {{"a", "b", "c"}, {}, {"d"}});
  InstallChoicesState checklist(list);
  // The call is accepted for a checklist, but the value is left out when the choices are built.
  // The mode decides that, not whether a difficulty was changed.
  checklist.setDifficulty(0, 9);
  checklist.setKnown(0, 2, true);
  checklist.setKnown(2, 0, true);
  checklist.setKnown(0, 0, true);
  LibraryInstallChoices c = checklist.choices();
  EXPECT_FALSE(c.difficulties);
  EXPECT_EQ(c.knownTopics, (std::vector<std::pair<int64_t, int64_t>>{{0, 2}, {2, 0}, {0, 0}}))
      << "in marking order, subject positions counting the subject without topics";
  EXPECT_EQ(checklist.summary(),
            (std::vector<std::string>{"3 matérias · 4 conteúdos", "3 já feitos"}));

  // Marking every topic one by one, then the header unmarks all; unmarking keeps the order.
  InstallChoicesState header(list);
  header.setKnown(0, 0, true);
  header.setKnown(0, 1, true);
  EXPECT_EQ(header.knownIn(0), 2);
  // The header marks what is still missing while any topic is unmarked, and clears only a subject
  // that is fully marked: 2 of 3 becomes 3, then 0.
  header.toggleSubject(0);
  EXPECT_EQ(header.knownIn(0), 3);
  header.toggleSubject(0);
  EXPECT_EQ(header.knownIn(0), 0);
  header.setKnown(2, 0, true);
  // Marking a topic twice stores it once. The single entry left is this one, because the header
  // has just emptied subject 0.
  header.setKnown(2, 0, true);
  EXPECT_EQ(header.known().size(), 1u);

  // A difficulty set back to the author's sends none.
  auto planned = detailOf(StudyGroupMode::planejado, {{"a"}, {"b"}});
  InstallChoicesState st(planned);
  EXPECT_TRUE(st.usingDefaults());
  st.setDifficulty(1, 2);
  // One changed difficulty sends the full list, with the author's value in the untouched place:
  // {5, 6} becomes {5, 2}. The position in the list is what ties a value to its subject.
  EXPECT_EQ(st.choices().difficulties, (std::vector<int64_t>{5, 2}));
  EXPECT_EQ(st.summary()[1], "Dificuldade do jeito que você marcou");
  // 6 is the author's value for the second subject. Whether defaults are in use is decided by
  // comparing values, not by remembering that something was touched.
  st.setDifficulty(1, 6);
  EXPECT_TRUE(st.usingDefaults());
  EXPECT_FALSE(st.choices().difficulties);
  EXPECT_EQ(st.summary()[1], "Dificuldade padrão do ciclo");
  st.setKnown(1, 0, true);
  EXPECT_EQ(st.summary()[2], "1 conteúdo vai direto para a revisão");
  st.setKnown(0, 0, true);
  EXPECT_EQ(st.summary()[2], "2 conteúdos vão direto para a revisão");

  // The name: the title, none when equal or cleared; the routine only for an item that has one.
  EXPECT_EQ(st.name, "ENEM em 20 semanas");
  EXPECT_FALSE(st.choices().label);
  st.name = "  ";
  EXPECT_FALSE(st.choices().label);
  st.name = " Meu ENEM ";
  EXPECT_EQ(st.choices().label, "Meu ENEM");
  // The flag itself can be set on any item; choices() is where it is held back when the item has
  // no routine.
  st.applyRoutine = true;
  EXPECT_FALSE(st.choices().applyRoutine);
  auto routine = detailOf(StudyGroupMode::planejado, {{"a"}}, "Com horários", true);
  InstallChoicesState withRoutine(routine);
  withRoutine.applyRoutine = true;
  EXPECT_TRUE(withRoutine.choices().applyRoutine);
}

TEST(LibraryInstallChoices, ALongTitleIsCutBetweenCharacters) {
  // 39 letters then an emoji (two UTF-16 units): the emoji does not fit in 40 and is left out.
  const std::string title = std::string(39, 'a') + "\xF0\x9F\x93\x9A" + " livro";
  auto d = detailOf(StudyGroupMode::planejado, {{"a"}}, title);
  InstallChoicesState st(d);
  EXPECT_EQ(st.name, std::string(39, 'a'));
  EXPECT_EQ(st.choices().label, std::string(39, 'a')) << "the cut title differs: it is sent";
  // Here the cut falls exactly on the limit: 38 letters, "ç" and "ã" are 40 units, so only the "o"
  // goes. Counted in UTF-8 bytes, "ç" alone would already reach 40 and "ã" would be lost.
  auto exact = detailOf(StudyGroupMode::planejado, {{"a"}}, std::string(38, 'b') + "ção");
  InstallChoicesState cut(exact);
  EXPECT_EQ(cut.name, std::string(38, 'b') + "çã");
}

// ---- the controller

LibraryItem itemNamed(const std::string& id) {
  LibraryItem i;
  i.id = id;
  i.title = id;
  return i;
}

// Leaving out the counts stands for a reply without categories, which is not the same as passing
// an empty map.
LibraryPage pageOf(std::vector<std::string> ids, bool more,
                   std::optional<std::map<LibraryCategory, int64_t>> counts = std::nullopt) {
  LibraryPage p;
  for (auto& id : ids) p.items.push_back(itemNamed(id));
  p.hasMore = more;
  p.categories = std::move(counts);
  return p;
}

// A backend whose searches wait until the test answers them, in any order.
struct ScriptedBackend {
  struct Call {
    LibrarySearchArgs args;
    std::shared_ptr<Completer<LibraryPage>> reply;
  };
  std::deque<Call> calls;
  int accessCalls = 0;

  LibraryBackend backend() {
    return {[this](LibrarySearchArgs a) {
              auto c = std::make_shared<Completer<LibraryPage>>();
              // The call is recorded in the plain function, before the coroutine is created, so it
              // counts as soon as the search is requested. The completer is shared between this
              // list and the waiting task.
              calls.push_back({a, c});
              return waitFor(c);
            },
            [](std::string id) { return detail(std::move(id)); },
            [this]() {
              ++accessCalls;
              return access();
            }};
  }
  // A separate static coroutine takes the completer by value, which keeps it alive in the
  // coroutine's frame. Captures of a coroutine lambda would live in the lambda object and could be
  // gone when the task resumes.
  static Task<LibraryPage> waitFor(std::shared_ptr<Completer<LibraryPage>> c) {
    co_return co_await c->future();
  }
  static Task<LibraryItemDetail> detail(std::string id) {
    LibraryItemDetail d;
    d.item.id = id;
    co_return d;
  }
  static Task<LibraryAccess> access() { co_return LibraryAccess{true, false}; }
};

// Member order matters. The clock and the backend are built before the controller and destroyed
// after it, and the subscription, declared last, is released first, while the controller and the
// counter its listener writes to still exist.
class LibraryControllerTest : public ::testing::Test {
 protected:
  test::FakeClock clock_;
  ScriptedBackend backend_;
  std::unique_ptr<StudyCycleLibraryController> lib_ =
      std::make_unique<StudyCycleLibraryController>(backend_.backend());
  int notified_ = 0;
  Subscription sub_ = lib_->addListener([this] { ++notified_; });

  // Completing a reply only makes the waiting task ready; draining the loop lets the controller
  // take it in before the test looks. A search that was never made throws from at() instead of
  // being passed over.
  void answer(size_t call, LibraryPage page) {
    backend_.calls.at(call).reply->complete(std::move(page));
    test::drainMainContext();
  }
  // Leaves call 0, the first search, waiting for its answer, so a test that starts here numbers
  // its own searches from 1.
  void start() {
    spawn(lib_->start());
    test::drainMainContext();
  }
};

TEST_F(LibraryControllerTest, TypingSearchesOnce320msAfterTheLastKey) {
  start();
  EXPECT_EQ(backend_.accessCalls, 1);
  ASSERT_EQ(backend_.calls.size(), 1u);
  answer(0, pageOf({"a1"}, false));
  const int before = notified_;
  // Keys fall at 0, 200 and 400 ms, each restarting the wait, so the search is due at 720. At 719
  // nothing has gone out. Without the restart the first key would have searched at 320 with the
  // text of that moment.
  lib_->setQuery("a");
  clock_.advance(std::chrono::milliseconds(200));
  lib_->setQuery("ab");
  clock_.advance(std::chrono::milliseconds(200));
  lib_->setQuery("abc");
  EXPECT_EQ(notified_, before) << "typing alone tells no listener";
  clock_.advance(std::chrono::milliseconds(319));
  test::drainMainContext();
  EXPECT_EQ(backend_.calls.size(), 1u);
  clock_.advance(std::chrono::milliseconds(1));
  test::drainMainContext();
  ASSERT_EQ(backend_.calls.size(), 2u);
  EXPECT_EQ(backend_.calls[1].args.query, "abc");
  EXPECT_EQ(backend_.calls[1].args.offset, 0);
  EXPECT_EQ(backend_.calls[1].args.limit, 20);
  EXPECT_TRUE(lib_->loading());
  // Another search cancels a pending one and uses the text stored.
  lib_->setQuery("abcd");
  // The sort searches at once, without the debounce, and takes "abcd" along. Moving 400 ms past
  // the 320 ms wait shows the typed search did not also go out: there are three calls, not four.
  lib_->setSort(LibrarySort::recent);
  clock_.advance(std::chrono::milliseconds(400));
  test::drainMainContext();
  ASSERT_EQ(backend_.calls.size(), 3u);
  EXPECT_EQ(backend_.calls[2].args.query, "abcd");
  EXPECT_EQ(backend_.calls[2].args.sort, LibrarySort::recent);
}

TEST_F(LibraryControllerTest, OnlyTheLatestSearchIsAppliedAndLoadingLastsUntilIt) {
  start();
  lib_->setCategory(LibraryCategory::enem);
  lib_->setCategory(LibraryCategory::olimpiada);
  ASSERT_EQ(backend_.calls.size(), 3u);
  // The newest search, call 2, is answered first. The two older ones then end in both ways, with a
  // page and with an error, and neither may touch the items, the has-more flag or the error.
  answer(2, pageOf({"obmep"}, false,
                   std::map<LibraryCategory, int64_t>{{LibraryCategory::olimpiada, 1}}));
  EXPECT_FALSE(lib_->loading());
  answer(0, pageOf({"first"}, true));
  backend_.calls.at(1).reply->failWith(std::runtime_error("late"));
  test::drainMainContext();
  ASSERT_EQ(lib_->items().size(), 1u);
  EXPECT_EQ(lib_->items()[0].id, "obmep");
  EXPECT_FALSE(lib_->hasMore());
  EXPECT_FALSE(lib_->error());
  EXPECT_EQ(lib_->totalCount(), 1);

  // Setting a value it already has starts nothing; clearing always searches.
  lib_->setCategory(LibraryCategory::olimpiada);
  lib_->setSort(LibrarySort::popular);
  lib_->setVerifiedOnly(false);
  lib_->setTag(std::nullopt);
  EXPECT_EQ(backend_.calls.size(), 3u);
  // This makes call 3 and clearing makes call 4, so the last index shows what clearing sent: the
  // category gone, the verified flag kept.
  lib_->setVerifiedOnly(true);
  lib_->clearFilters();
  EXPECT_EQ(backend_.calls.size(), 5u);
  EXPECT_TRUE(backend_.calls[4].args.verifiedOnly) << "clearing keeps the verified filter";
  EXPECT_FALSE(backend_.calls[4].args.category);
}

TEST_F(LibraryControllerTest, FailuresKeepTheResultsAndCountsFollowTheReplies) {
  start();
  answer(0, pageOf({"a", "b"}, false,
                   std::map<LibraryCategory, int64_t>{{LibraryCategory::enem, 2},
                                                      {LibraryCategory::outros, 1}}));
  EXPECT_EQ(lib_->totalCount(), 3);
  lib_->refresh();
  answer(1, pageOf({"a"}, false));
  EXPECT_EQ(lib_->totalCount(), 3) << "a reply without counts keeps them";
  lib_->refresh();
  // An empty map is a reply with counts, all of them zero, so it replaces the 3 kept until now.
  answer(2, pageOf({"a"}, false, std::map<LibraryCategory, int64_t>{}));
  EXPECT_EQ(lib_->totalCount(), 0);

  lib_->refresh();
  // A StudyCycleException brings a message chosen by its code; other exceptions, as in the next
  // failure, give the general connection text. Both leave the loaded items on screen.
  backend_.calls.at(3).reply->failWith(StudyCycleException("forbidden"));
  test::drainMainContext();
  EXPECT_EQ(lib_->error(), "Você não tem permissão para isso.");
  EXPECT_EQ(lib_->items().size(), 1u);
  lib_->refresh();
  EXPECT_FALSE(lib_->error()) << "a new search clears the error";
  backend_.calls.at(4).reply->failWith(std::runtime_error("offline"));
  test::drainMainContext();
  EXPECT_EQ(lib_->error(), "Não deu para carregar a biblioteca. Confira sua conexão.");
  EXPECT_FALSE(lib_->loading());

  lib_->setQuery("   ");
  EXPECT_FALSE(lib_->hasFilters()) << "blank text is no filter";
  lib_->setTag("exatas");
  EXPECT_TRUE(lib_->hasFilters());

  // Taken after the tag's own search has notified, so the difference below belongs to dropItem
  // alone. It tells listeners even when no item has that id.
  const int before = notified_;
  lib_->dropItem("missing");
  EXPECT_EQ(lib_->items().size(), 1u);
  EXPECT_EQ(notified_, before + 1);
  lib_->dropItem("a");
  EXPECT_TRUE(lib_->items().empty());
}

TEST_F(LibraryControllerTest, NextPagesAppendAndOneStartedBeforeAFilterChangeIsDropped) {
  start();
  lib_->loadMore();
  EXPECT_EQ(backend_.calls.size(), 1u) << "no next page while the first loads";
  std::vector<std::string> first;
  // Twenty items fill a page at the limit of 20. The next offset is then also 20, the number of
  // items already held.
  for (int i = 0; i < 20; ++i) first.push_back("p" + std::to_string(i));
  answer(0, pageOf(first, true));
  lib_->loadMore();
  lib_->loadMore();
  ASSERT_EQ(backend_.calls.size(), 2u) << "one next page at a time";
  EXPECT_EQ(backend_.calls[1].args.offset, 20);
  EXPECT_TRUE(lib_->loadingMore());
  // 20 and 2 items make 22, the last at index 21. The 99 would show up in the total if a next
  // page's counts were used; the first page brought none, so the total stays 0.
  answer(1, pageOf({"p20", "p21"}, true,
                   std::map<LibraryCategory, int64_t>{{LibraryCategory::enem, 99}}));
  EXPECT_EQ(lib_->items().size(), 22u);
  EXPECT_EQ(lib_->items()[21].id, "p21");
  EXPECT_EQ(lib_->totalCount(), 0) << "a next page's counts are ignored";

  lib_->loadMore();
  ASSERT_EQ(backend_.calls.size(), 3u);
  // Call 2 is a next page for the old filter and call 3 the new first page. The old one is
  // answered last, when appending it would put "stale" behind "e1". The loading-more flag must end
  // up false as well, or later pages would stay blocked.
  lib_->setCategory(LibraryCategory::enem);
  answer(3, pageOf({"e1"}, false));
  answer(2, pageOf({"stale"}, false));
  ASSERT_EQ(lib_->items().size(), 1u);
  EXPECT_EQ(lib_->items()[0].id, "e1");
  EXPECT_FALSE(lib_->loadingMore());

  // A failed next page is dropped quietly; scrolling again retries.
  lib_->refresh();
  answer(4, pageOf(first, true));
  lib_->loadMore();
  backend_.calls.at(5).reply->failWith(std::runtime_error("offline"));
  test::drainMainContext();
  EXPECT_EQ(lib_->items().size(), 20u);
  EXPECT_FALSE(lib_->error());
  lib_->loadMore();
  EXPECT_EQ(backend_.calls.size(), 7u);
  // The failed page added nothing, so the retry asks for offset 20 again and no items are skipped.
  EXPECT_EQ(backend_.calls[6].args.offset, 20);
}

TEST_F(LibraryControllerTest, NothingIsToldAfterDispose) {
  start();
  lib_->setQuery("x");
  lib_->dispose();
  // 400 ms is past the 320 ms debounce, so the typed search would have gone out by now had dispose
  // left its timer running.
  clock_.advance(std::chrono::milliseconds(400));
  test::drainMainContext();
  EXPECT_EQ(backend_.calls.size(), 1u) << "the pending search is cancelled";
  const int before = notified_;
  // The first search was still waiting when dispose was called and its task finishes normally. The
  // controller object must therefore still exist after dispose; only the telling of listeners
  // stops.
  answer(0, pageOf({"late"}, false));
  EXPECT_EQ(notified_, before);
  EXPECT_EQ(lib_->items().size(), 1u) << "the late reply is still written";
}

}  // namespace
}  // namespace pexaro

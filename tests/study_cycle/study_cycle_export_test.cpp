// The ".pxa" file: what the tolerant reader makes of documents (values, caps and notes), what
// it refuses and with which words, the text repair, and the round trip from a live group.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "features/screens/study_cycle/models/study_cycle_export.h"
#include "features/screens/study_cycle/services/study_cycle_export_service.h"
#include "features/screens/study_cycle/sharing/cycle_start_sheet.h"
#include "features/screens/study_cycle/sharing/import_group_sheet.h"
#include "features/screens/study_cycle/sharing/import_texts.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

// Builds a current-version document around a group. The keys of extra are written last and at the
// top level, so they replace the defaults: passing {"version", 1} turns the document into version
// 1, while "scale" or "routine" is simply added.
Json doc(Json group, Json extra = Json::object()) {
  Json d = {{"format", "pxa"}, {"version", 3}, {"group", std::move(group)}};
  for (auto& [k, v] : extra.items()) d[k] = v;
  return d;
}

// A group with exactly one subject. The argument replaces the whole default subject and is not
// merged with it, so a caller that passes only a name gets a subject without a "topics" key.
Json oneSubject(Json subject = Json{{"name", "Física"}, {"topics", Json::array()}}) {
  return Json{{"label", "ENEM"}, {"subjects", Json::array({std::move(subject)})}};
}

StudyCycleExportFile read(const Json& d) {
  return StudyCycleExportFile::fromJson(d);
}

// Turns a refusal into its text so that tests can compare plain strings. "(lido)" stands for a
// file that was read, so a missing refusal shows up as a mismatch. Any other exception passes
// through and fails the test.
std::string refusal(std::string_view bytes) {
  try {
    StudyCycleExportService::instance().parseImportFile(bytes);
  } catch (const StudyCycleImportException& e) {
    return e.message();
  }
  return "(lido)";
}

TEST(StudyCycleExportReadTest, WeightScaleFollowsVersionAndScale) {
  // One row gives the keys added to the document, the subject's weight as written and both weights
  // expected after reading. Version 1 and scale 5 double a weight, so 4 becomes 8 and 3 becomes 6;
  // scale 6 leaves 3 as it is. Results are held between 1 and 10.
  struct Case {
    Json extra;
    Json subjectWeight;
    int64_t subject, group;
  } cases[] = {
      {Json{{"version", 1}}, 4, 8, 10},  // version 1: doubled, absent group weight 5 → 10
      {Json{{"version", 1}}, 5, 10, 10},
      {Json{{"version", 1}}, nullptr, 10, 10},  // absent: 6 × 2, clamped
      {Json{{"version", 3}, {"scale", 5}}, 3, 6, 10},
      {Json{{"version", 3}, {"scale", 6}}, 3, 3, 5},
      {Json{{"version", 2}}, "7.9", 7, 5},   // a decimal text's integer part
      {Json{{"version", 3}}, "0x3", 3, 5},   // hexadecimal text
      {Json{{"version", 3}}, 1e300, 10, 5},  // finite but past 64 bits: held, then clamped
      {Json{{"version", 3}}, "-1e300", 1, 5},
  };
  for (const auto& c : cases) {
    Json subject = {{"name", "Física"}, {"topics", Json::array()}};
    // A null in the table means that the key is left out, not that a JSON null is written.
    if (!c.subjectWeight.is_null()) subject["weight"] = c.subjectWeight;
    Json d = doc(oneSubject(subject), c.extra);
    auto f = read(d);
    EXPECT_EQ(f.group.subjects[0].weight, c.subject) << d.dump();
    EXPECT_EQ(f.group.weight, c.group) << d.dump();
  }
  // A present but unreadable group weight is 6 times the factor.
  Json g = oneSubject();
  // An unreadable weight starts from 6 and an absent one from 5. In version 1 this gives 6 × 2 =
  // 12, held at 10; without a factor it stays 6, where the absent weight in the table above stays
  // 5.
  g["weight"] = "muito";
  EXPECT_EQ(read(doc(g, {{"version", 1}})).group.weight, 10);
  EXPECT_EQ(read(doc(g)).group.weight, 6);
}

TEST(StudyCycleExportReadTest, GroupValuesAndTheirNotes) {
  // Notes are for text that was meant as a value and could not be used, such as "purple" or an
  // unknown icon. A number, a blank text or null counts as absent and takes the default silently.
  // Mode, phase mode and focus fall back silently too, and letter case matters there: "ENEM" is
  // not "enem", though blanks around it are trimmed.
  struct Case {
    const char* key;
    Json value;
    std::string expected;
    std::vector<std::string> notes;
  } cases[] = {
      {"colorHex", "#abc", "#AABBCC", {}},
      {"colorHex", " #1e88e5 ", "#1E88E5", {}},
      {"colorHex", "purple", "#8B45A3", {"a cor do grupo"}},
      {"colorHex", 12, "#8B45A3", {}},
      {"colorHex", "   ", "#8B45A3", {}},
      {"iconName", "foguete-inexistente", "target", {"o ícone do grupo"}},
      {"iconName", nullptr, "target", {}},
      {"iconName", "trophy", "trophy", {}},
      {"mode", "Lista", "planejado", {}},
      {"mode", "rodizio", "rodizio", {}},
      {"phaseMode", "OFF", "auto", {}},
      {"phaseMode", "off", "off", {}},
      {"focusKind", "ENEM", "custom", {}},
      {"focusKind", " enem ", "enem", {}},
  };
  for (const auto& c : cases) {
    Json g = oneSubject();
    g[c.key] = c.value;
    auto f = read(doc(g));
    // Picks the field that belongs to the row's key. The last branch takes whatever is left as
    // focusKind, so a row with a new key needs a branch of its own or it is compared with the
    // wrong field.
    const std::string got = std::string(c.key) == "colorHex"    ? f.group.colorHex
                            : std::string(c.key) == "iconName"  ? f.group.iconName
                            : std::string(c.key) == "mode"      ? f.group.mode
                            : std::string(c.key) == "phaseMode" ? f.group.phaseMode
                                                                : f.group.focusKind;
    EXPECT_EQ(got, c.expected) << c.key << " " << c.value.dump();
    EXPECT_EQ(f.fixes(), c.notes) << c.key << " " << c.value.dump();
  }
  // The icon note comes before the colour note.
  Json g = oneSubject();
  g["iconName"] = "x";
  g["colorHex"] = "y";
  EXPECT_EQ(read(doc(g)).fixes(), (std::vector<std::string>{"o ícone do grupo", "a cor do grupo"}));
  // An olympiad id only stays with the olympiad focus.
  g = oneSubject();
  g["focusKind"] = "enem";
  g["focusOlympiadId"] = "obmep";
  EXPECT_FALSE(read(doc(g)).group.focusOlympiadId);
  // With the right focus the id may stay, but a blank one still counts as none.
  g["focusKind"] = "olympiad";
  g["focusOlympiadId"] = "  ";
  EXPECT_FALSE(read(doc(g)).group.focusOlympiadId);
}

TEST(StudyCycleExportReadTest, NamesAreCutOnCharacterBoundaries) {
  Json g = oneSubject();
  // Labels hold 40 units, subject names 60 and topic names 80. Blank or missing labels get the
  // default name, and a number is taken as its digits.
  g["label"] = std::string(50, 'a');
  EXPECT_EQ(read(doc(g)).group.label, std::string(40, 'a'));
  g["label"] = "   ";
  EXPECT_EQ(read(doc(g)).group.label, "Meu ciclo");
  g.erase("label");
  EXPECT_EQ(read(doc(g)).group.label, "Meu ciclo");
  g["label"] = 2024;
  EXPECT_EQ(read(doc(g)).group.label, "2024");
  // 39 letters and an emoji (two UTF-16 units) across the 40th: the emoji goes whole.
  g["label"] = std::string(39, 'b') + "\U0001F680" + "c";
  // The emoji would fill units 40 and 41, and a cut at 40 would split it in half. It is dropped
  // whole, and the "c" behind it does not move up into the free place.
  EXPECT_EQ(read(doc(g)).group.label, std::string(39, 'b'));
  // Accented letters count one unit each, whatever their bytes.
  std::string accents;
  for (int i = 0; i < 70; ++i) accents += "é";
  // Of 70 letters 60 remain, each two bytes long in UTF-8, hence 120 bytes. A limit counted in
  // bytes would have kept only half as many.
  auto f = read(doc(oneSubject({{"name", accents}})));
  EXPECT_EQ(f.group.subjects[0].name.size(), 60u * 2);
  std::string topic = std::string(79, 'x') + "\U0001F4DA";
  f = read(doc(oneSubject({{"name", "F"}, {"topics", {{{"name", topic}}}}})));
  // 79 letters and two units for the emoji make 81, one more than a topic name may hold, so again
  // the whole emoji goes.
  EXPECT_EQ(f.group.subjects[0].topics[0].name, std::string(79, 'x'));
}

TEST(StudyCycleExportReadTest, PreferencesSnapWithArrowNotes) {
  // Mixes the ways a preference can be off: a number written as text, values between or beyond the
  // allowed steps, one that fits and a start past the end of the day.
  Json prefs = {{"blockMinutes", "40"},
                {"breakMinutes", 30},
                {"reviewMinutes", 15},
                {"sessionGroupBlocks", 9},
                {"dayStartMinute", 5000}};
  auto f = read(doc(oneSubject(), {{"routine", {{"preferences", prefs}}}}));
  ASSERT_TRUE(f.preferences);
  EXPECT_EQ(f.preferences->blockMinutes, 45);
  EXPECT_EQ(f.preferences->breakMinutes, 20);
  EXPECT_EQ(f.preferences->reviewMinutes, 15);
  EXPECT_EQ(f.preferences->sessionGroupBlocks, 4);
  // Held at the last minute of the day, 24 × 60 − 1 = 1439. This correction leaves no note, unlike
  // the three values that are moved to an allowed step.
  EXPECT_EQ(f.preferences->dayStartMinute, 1439);
  EXPECT_EQ(f.fixes(),
            (std::vector<std::string>{"a duração do bloco (40 → 45)", "a pausa (30 → 20)",
                                      "os blocos seguidos (9 → 4)"}));
  // Ties go to the smaller value; a break of 12 reads as 10.
  f = read(doc(oneSubject(),
               {{"routine", {{"preferences", {{"blockMinutes", 55}, {"breakMinutes", 12}}}}}}));
  EXPECT_EQ(f.preferences->blockMinutes, 50);
  EXPECT_EQ(f.fixes(),
            (std::vector<std::string>{"a duração do bloco (55 → 50)", "a pausa (12 → 10)"}));
  // The older layout: the routine's keys at the top level.
  f = read(doc(oneSubject(), {{"windows", {{{"weekday", 1}, {"start_minute", 60}}}}}));
  ASSERT_TRUE(f.windows);
  // The window names no end, so 600 is the reader's own default and not something from the file.
  EXPECT_EQ(f.windows->at(0).startMinute, 60);
  EXPECT_EQ(f.windows->at(0).endMinute, 600);
}

TEST(StudyCycleExportReadTest, SubjectsTopicsAndCommitments) {
  // One subject that gathers the odd values, so each check below belongs to one entry here. The
  // positions matter: entries that are dropped shift the index of those after them.
  Json subject = {{"name", "Matemática"},
                  {"blockMinutes", 40},  // not snapped: dropped silently
                  {"lockedMinutesWeek", 5},
                  {"sessionsPerRound", 50},
                  {"examPhase", 1},
                  {"commitments",
                   {"texto",
                    {{"weekday", 7}, {"minutes", 60}},
                    {{"weekday", 1}},
                    {{"weekday", 1}, {"minutes", 5}, {"intent", "dormir"}},
                    {{"weekday", 2}, {"minutes", 500}, {"frequency", "monthly"}},
                    {{"weekday", 3}, {"minutes", 60}},
                    {{"weekday", 4}, {"minutes", 60}},
                    {{"weekday", 5}, {"minutes", 60}}}},
                  {"topics",
                   {{{"name", "A"}, {"difficulty", 7}},
                    {{"name", "B"}, {"weight", 8}, {"size", "9"}},
                    {{"name", "C"}, {"note", "   "}, {"link", "http://x.com"}, {"archived", 1}},
                    {{"name", "D"},
                     {"note", std::string(300, 'n')},
                     {"link", "https://exemplo.com/a b"},
                     {"archived", "true"}},
                    {{"name", "E"}, {"link", "https://" + std::string(292, 'l')}},
                    {{"name", "F"}, {"link", "https://" + std::string(293, 'l')}},
                    {{"name", "G"}, {"link", "HTTPS://exemplo.com"}},
                    "texto",
                    {{"name", "H"}, {"link", " https://exemplo.com/?q=1 "}, {"priority", 0}}}}};
  Json g = oneSubject(subject);
  g["examEvent"] = {{"weekday", 6}, {"minutes", 180}, {"intent", "simulado"}};
  auto f = read(doc(g));
  const auto& s = f.group.subjects[0];
  EXPECT_FALSE(s.blockMinutes);
  // The lock is raised to its minimum and the sessions are cut to their maximum, both without
  // being dropped, while an unusable block length and an exam phase of 1 disappear altogether.
  EXPECT_EQ(s.lockedMinutesWeek, 15);
  EXPECT_EQ(s.sessionsPerRound, 20);
  EXPECT_FALSE(s.examPhase);
  // Of the first seven elements: a text, weekday 7 and no minutes drop; four remain.
  ASSERT_EQ(s.commitments.size(), 4u);
  // The limit of seven counts the elements as written, dropped ones included, so the eighth, on
  // weekday 5, is not read although it is valid. The first survivor has its 5 minutes raised to
  // 15, its unknown intent replaced and its missing frequency filled in as weekly.
  EXPECT_EQ(s.commitments[0].minutes, 15);
  EXPECT_EQ(s.commitments[0].intent, "questoes");
  EXPECT_EQ(s.commitments[0].frequency, "weekly");
  EXPECT_EQ(s.commitments[1].minutes, 360);
  EXPECT_EQ(s.commitments[1].frequency, "monthly");
  ASSERT_TRUE(f.group.examEvent);
  // The exam event has another default than a subject's commitment: without a frequency it becomes
  // "auto", not "weekly". It also counts in the total, 4 + 1 = 5.
  EXPECT_EQ(f.group.examEvent->frequency, "auto");
  EXPECT_EQ(f.group.commitmentsCount(), 5);

  // Nine elements were written; the plain text among them is skipped, so H ends up at index 7.
  ASSERT_EQ(s.topics.size(), 8u);
  // An older topic has a difficulty in place of a size, and 7 maps to 3. In the same way a weight
  // of 8 stands in for the priority and gives 3, while A, with neither, gets the middle value 2.
  EXPECT_EQ(s.topics[0].size, 3);  // difficulty 7
  EXPECT_EQ(s.topics[0].priority, 2);
  EXPECT_EQ(s.topics[1].size, 4);      // "9" clamped
  EXPECT_EQ(s.topics[1].priority, 3);  // weight 8
  EXPECT_FALSE(s.topics[2].note);
  EXPECT_FALSE(s.topics[2].link);
  // The number 1 does not count as archived, but the text "true" on the next topic does.
  EXPECT_FALSE(s.topics[2].archived);
  EXPECT_EQ(s.topics[3].note->size(), 280u);
  EXPECT_FALSE(s.topics[3].link);
  EXPECT_TRUE(s.topics[3].archived);
  EXPECT_EQ(s.topics[4].link->size(), 300u);  // 300 characters is still a link
  EXPECT_FALSE(s.topics[5].link);             // 301 is not
  // The scheme is compared as written, so capital letters are refused, as are plain http and an
  // address with a blank inside. Blanks around a link are only trimmed.
  EXPECT_FALSE(s.topics[6].link);
  EXPECT_EQ(s.topics[7].link, "https://exemplo.com/?q=1");
  EXPECT_EQ(s.topics[7].priority, 1);
  EXPECT_EQ(f.group.archivedCount(), 1);
  // Version 1: difficulty 7 doubles to 14, clamped to 10, size 4.
  auto v1 =
      read(doc(oneSubject({{"name", "F"}, {"topics", {{{"difficulty", 7}}}}}), {{"version", 1}}));
  // The topic was written without a name, which is allowed: it is kept under a default one.
  EXPECT_EQ(v1.group.subjects[0].topics[0].size, 4);
  EXPECT_EQ(v1.group.subjects[0].topics[0].name, "Conteúdo");
}

TEST(StudyCycleExportReadTest, CapsOnSubjectsAndTopics) {
  // Builds a subject with the given number of distinctly named topics, so that only the caps can
  // shorten the lists.
  auto subjectWith = [](int topics) {
    Json ts = Json::array();
    for (int i = 0; i < topics; ++i) ts.push_back({{"name", "T" + std::to_string(i)}});
    return Json{{"name", "S"}, {"topics", ts}};
  };
  Json many = Json::array();
  for (int i = 0; i < 31; ++i) many.push_back(subjectWith(0));
  EXPECT_EQ(read(doc({{"subjects", many}})).group.subjects.size(), 30u);
  EXPECT_EQ(read(doc(oneSubject(subjectWith(200)))).group.subjects[0].topics.size(), 150u);
  // Six subjects of 150 ask for 900 topics. The first five take 750 and the sixth gets the
  // remaining 50, which reaches the total of 800.
  Json six = Json::array();
  for (int i = 0; i < 6; ++i) six.push_back(subjectWith(150));
  six.push_back(subjectWith(0));
  six.push_back(subjectWith(3));
  auto f = read(doc({{"subjects", six}}));
  // Once the total is used up the reader takes no further subject, not even the seventh, which has
  // no topics at all. The caps cut silently, so no note appears.
  ASSERT_EQ(f.group.subjects.size(), 6u);
  EXPECT_EQ(f.group.subjects[5].topics.size(), 50u);
  EXPECT_EQ(f.group.topicsCount(), 800);
  EXPECT_TRUE(f.fixes().empty());
}

TEST(StudyCycleExportReadTest, RoutineWindowsAndDaysAreKeptWithinTheWeek) {
  // Ten entries, of which four remain: the first one and three on weekday 4. Each of the others
  // breaks one rule, named beside it where that is not plain.
  Json windows = {
      {{"weekday", 1}, {"start_minute", 1140}, {"end_minute", 1260}},
      {{"weekday", 1}, {"start_minute", 1200}, {"end_minute", 1300}},  // over the first
      {{"weekday", 2}, {"start_minute", 600}, {"end_minute", 600}},    // empty
      {{"weekday", 9}, {"start_minute", 60}, {"end_minute", 120}},     // no such day
      {{"weekday", 3}, {"start_minute", 1400}, {"end_minute", 1500}},  // past midnight
      {{"weekday", 4}, {"start_minute", "60"}, {"end_minute", 120.9}},
      {{"weekday", 4}, {"start_minute", 200}, {"end_minute", 260}},
      {{"weekday", 4}, {"start_minute", 300}, {"end_minute", 360}},
      {{"weekday", 4}, {"start_minute", 400}, {"end_minute", 460}},  // a fourth on Thursday
      "não é janela"};
  // Nine entries with an impossible day at the head. Here a weekday out of range is moved to the
  // nearest one, while a window with such a day is left out.
  Json days = Json::array();
  days.push_back({{"weekday", 9}, {"minutes", 2000}});
  for (int i = 0; i < 8; ++i) days.push_back({{"weekday", i}, {"minutes", 30}});
  auto f = read(doc(oneSubject(), {{"routine", {{"windows", windows}, {"dailyMinutes", days}}}}));
  ASSERT_TRUE(f.windows);
  ASSERT_EQ(f.windows->size(), 4u);
  EXPECT_EQ(f.windows->at(0).startMinute, 1140);
  EXPECT_EQ(f.windows->at(1).startMinute, 60);
  // A fraction is cut and not rounded, so 120.9 gives 120; the start written as the text "60" is
  // read as a number.
  EXPECT_EQ(f.windows->at(1).endMinute, 120);
  // Five windows are counted: the overlap, the empty one, the unknown day, the one past midnight
  // and the fourth on its day. The entry that is plain text is not a window and stays out of the
  // number.
  EXPECT_EQ(f.fixes(), std::vector<std::string>{"os horários de estudo (5 ficaram de fora)"});
  ASSERT_TRUE(f.dailyMinutes);
  ASSERT_EQ(f.dailyMinutes->size(), 7u);
  // Weekday 9 became 6 and 2000 minutes became 960, the most a day may hold. The entry is still in
  // first place, so the order of the file is kept.
  EXPECT_EQ(f.dailyMinutes->at(0), (StudyAvailabilityDay{6, 960}));
  EXPECT_TRUE(f.hasRoutine());
  // The normalised document carries only the windows that may be applied.
  EXPECT_EQ(f.toJson()["routine"]["windows"].size(), 4u);
}

TEST(StudyCycleExportReadTest, NumbersThatAreNotFiniteAreNotConverted) {
  // Not a refusal of the file: the sheet shows its general message for this.
  for (Json bad : {Json("NaN"), Json("-Infinity"), Json("1e999")}) {
    // These texts do parse as numbers, but as no finite ones, so clamping cannot give them a
    // meaning. The text "-1e300" in the weight table is finite and is clamped instead.
    Json g = oneSubject({{"name", "F"}, {"weight", bad}});
    EXPECT_THROW(read(doc(g)), std::domain_error) << bad.dump();
  }
  // Nesting deeper than any cycle is refused the same way, before the reader walks it.
  const std::string deep =
      "{\"format\": \"pxa\", \"x\": " + std::string(200, '[') + std::string(200, ']') + "}";
  // The first handler that matches is taken, so the one for file faults has to stand before the
  // general one. The empty handler at the end is the expected way out.
  try {
    StudyCycleExportService::instance().parseImportFile(deep);
    ADD_FAILURE() << "read";
  } catch (const StudyCycleImportException&) {
    ADD_FAILURE() << "refused as a file fault";
  } catch (const std::exception&) {
  }
  const std::string huge =
      R"({"format":"pxa","version":3,"group":{"weight":1e400,"subjects":[{}]}})";
  // 1e400 is past the range of a double, so it is written as raw text and has to go through the
  // parser rather than through a Json value built here.
  try {
    StudyCycleExportService::instance().parseImportFile(huge);
    ADD_FAILURE() << "read";
  } catch (const StudyCycleImportException&) {
    ADD_FAILURE() << "refused as a file fault";
  } catch (const std::exception&) {
  }
}

// The nesting is measured over the bytes outside strings, in the strict and the repaired text
// alike: 64 levels (the document's own object the first) are read, 65 are refused as the deep
// file above is.
TEST(StudyCycleExportReadTest, NestingCountedOutsideStrings) {
  // n brackets opened and closed again: an empty array nested n levels deep.
  auto arrays = [](std::size_t n) { return std::string(n, '[') + std::string(n, ']'); };
  // The inside of a document that reads well, without its outer braces, so that each row can add
  // its own extra key. Its group and subject nest only a few levels, so the depth is decided by
  // what the row adds.
  const std::string valid = R"("format": "pxa", "version": 3, "group": {"label": "ENEM", )"
                            R"("subjects": [{"name": "F"}]})";
  struct Case {
    std::string bytes;
    bool read;
  } cases[] = {
      {"{" + valid + ", \"x\": " + arrays(63) + "}", true},
      {"{" + valid + ", \"x\": " + arrays(64) + "}", false},
      // Brackets in a label, after an escaped quote and an escaped backslash, are text.
      {"{" + valid + R"(, "x": "\" \\ )" + std::string(300, '[') + "\"}", true},
      {"{" + valid + R"(, "x": "\\" , "y": )" + arrays(64) + "}", false},
      // The repaired text (a comment, a trailing comma) is held to the same depth.
      {"{" + valid + ", // à mão\n \"x\": " + arrays(200) + ",}", false},
      {"{" + valid + ", // à mão\n \"x\": " + arrays(9) + ",}", true},
  };
  for (const auto& c : cases) {
    // Rows hold hundreds of brackets, so a failure shows only the start of the text.
    SCOPED_TRACE(c.bytes.substr(0, 160));
    // Two flags, because a refusal can come in two ways: too much depth has to end in a general
    // exception and not in one that blames the file's content.
    bool read = false, fileFault = false;
    try {
      StudyCycleExportService::instance().parseImportFile(c.bytes);
      read = true;
    } catch (const StudyCycleImportException& e) {
      fileFault = true;
      ADD_FAILURE() << e.message();
    } catch (const std::exception&) {
    }
    EXPECT_EQ(read, c.read);
    EXPECT_FALSE(fileFault);
  }
}

TEST(StudyCycleExportReadTest, RefusalsInTheirOrder) {
  // Several rows have more than one fault, and the message shows which check comes first: format,
  // then version, then group, then subjects. The version written as the text "3" is accepted,
  // since that row gets as far as the complaint about its group.
  struct Case {
    Json d;
    std::string message;
  } cases[] = {
      {Json{{"format", "PXA"}, {"version", 3}}, "Esse arquivo não é um .pxa válido."},
      {Json{{"version", 3}, {"group", oneSubject()}}, "Esse arquivo não é um .pxa válido."},
      {Json{{"format", "pxa"}, {"version", 4}, {"group", oneSubject()}},
       "Esse arquivo foi criado por uma versão do Pexaro que não reconhecemos."},
      {Json{{"format", "pxa"}, {"group", oneSubject()}},
       "Esse arquivo foi criado por uma versão do Pexaro que não reconhecemos."},
      {Json{{"format", "pxa"}, {"version", "3"}, {"group", "ENEM"}},
       "O arquivo não tem um grupo válido dentro dele."},
      {Json{{"format", "pxa"}, {"version", 3}, {"group", {{"subjects", {1, "a"}}}}},
       "Esse arquivo não tem nenhuma matéria/conteúdo para importar."},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.d.dump()), c.message) << c.d.dump();
}

TEST(StudyCycleExportReadTest, ByteLevelChecks) {
  EXPECT_EQ(refusal(""), "O arquivo está vazio.");
  const std::string base = doc(oneSubject()).dump();
  // Blanks after the closing brace are valid JSON, so padding reaches the limit to the byte
  // without changing the content. The limit itself is still read; one more blank is refused.
  std::string exact = base + std::string(StudyCycleExportService::kMaxFileBytes - base.size(), ' ');
  ASSERT_EQ(exact.size(), 1'048'576u);
  EXPECT_EQ(refusal(exact), "(lido)");
  EXPECT_EQ(refusal(exact + " "),
            "Esse arquivo é grande demais para ser um ciclo exportado do Pexaro.");
  // Latin-1 accents are not UTF-8.
  std::string latin1 = doc(oneSubject({{"name", "Fsica"}})).dump();
  // 0xED is the accented letter in Latin-1, but in UTF-8 it opens a sequence of several bytes, and
  // the "s" behind it cannot continue one. The byte is put in after dump(), so the rest of the
  // document is sound.
  latin1.replace(latin1.find("Fsica"), 5, "F\xEDsica");
  EXPECT_EQ(refusal(latin1), "Não deu para ler esse arquivo. Verifique se é um .pxa válido.");
  // A byte order mark reads through the repair, with its note.
  auto f = StudyCycleExportService::instance().parseImportFile("\xEF\xBB\xBF" + base);
  // The note has one fixed wording for any repair, so it speaks of comments and commas although
  // only the mark was removed.
  EXPECT_EQ(f.fixes(),
            std::vector<std::string>{"o texto do arquivo (comentário e vírgula sobrando)"});
  // Well-formed JSON whose top level is a list gets the message about the format, not the one
  // about a typing mistake.
  EXPECT_EQ(refusal("[{\"name\": \"Física\"}]"), "Esse arquivo não é um .pxa válido.");
  EXPECT_EQ(refusal("{\"format\": \"pxa\""),
            "O arquivo tem um erro de digitação no JSON perto da linha 1 e não abre.");
}

TEST(StudyCycleExportRepairTest, RelaxJsonCases) {
  // cut is the number of line feeds dropped ahead of the first brace: the chat text in the first
  // row has three. Text after the last brace goes too. A comma before a closing bracket is removed
  // but the white space after it stays, and whatever stands inside a string is untouched.
  struct Case {
    std::string in;
    std::size_t cut;
    std::string out;
  } cases[] = {
      {"Aqui está:\n\n```json\n{\"a\": 1}\n```\nBoa sorte!", 3, "{\"a\": 1}"},
      {"{\"a\": 1, // nota\n\"b\": 2}", 0, "{\"a\": 1, \n\"b\": 2}"},
      {"{/* um\ndois */\"a\": [1, 2, ]\n,}", 0, "{\n\"a\": [1, 2 ]\n}"},
      {"{\"link\": \"https://x.com//y\", \"b\": \"/* não */\"}", 0,
       "{\"link\": \"https://x.com//y\", \"b\": \"/* não */\"}"},
      {"{\"q\": \"diz \\\"oi\\\", // ok\", \"n\": [1,\n\t ]}", 0,
       "{\"q\": \"diz \\\"oi\\\", // ok\", \"n\": [1\n\t ]}"},
      {"{\"a\": 1} // fim sem quebra", 0, "{\"a\": 1}"},
      {"{\"a\": 1, /* aberto\n\n", 0, "{\"a\": 1, \n\n"},  // no closing brace at all
      {"\xEF\xBB\xBF{\"a\": 1,}", 0, "{\"a\": 1}"},
      {"{\"a\": 2 / 1}", 0, "{\"a\": 2 / 1}"},
  };
  for (const auto& c : cases) {
    auto [cut, out] = StudyCycleExportService::relaxJson(c.in);
    // The two results belong together: cut, added to a line of the repaired text, gives the line
    // in the file as the user sees it.
    EXPECT_EQ(cut, c.cut) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
  }
  // An unclosed block comment swallows the rest, its line feeds kept.
  auto [cut, out] = StudyCycleExportService::relaxJson("{\"a\": 1 /* x\ny\n}");
  EXPECT_EQ(cut, 0u);
  EXPECT_EQ(out, "{\"a\": 1 \n\n");
}

TEST(StudyCycleExportRepairTest, ErrorsNameTheLineAsWritten) {
  // Chat text, a comment block and blank lines above; the missing comma is on line 12.
  const std::string text =
      "Claro! Segue o arquivo:\n"  // 1
      "\n"                         // 2
      "{\n"                        // 3
      "  // feito à mão\n"         // 4
      "  /* várias\n"              // 5
      "     linhas */\n"           // 6
      "  \"format\": \"pxa\",\n"   // 7
      "  \"version\": 3,\n"        // 8
      "\n"                         // 9
      "  \"group\": {\n"           // 10
      "    \"label\": \"ENEM\"\n"  // 11
      "    \"subjects\": []\n"     // 12
      "  },\n"                     // 13
      "}\n";
  EXPECT_EQ(refusal(text),
            "O arquivo tem um erro de digitação no JSON perto da linha 12 e não abre.");
  const std::string fine =
      "{\n"
      "  \"format\": \"pxa\", // comentário\n"
      "  \"version\": 3,\n"
      "  \"group\": {\"subjects\": [{\"name\": \"Física\", \"topics\": [\"x\",],},],},\n"
      "}";
  // A comment and several trailing commas, some of them nested, lead to one note and not to one
  // for each repair.
  auto f = StudyCycleExportService::instance().parseImportFile(fine);
  EXPECT_EQ(f.fixes(),
            std::vector<std::string>{"o texto do arquivo (comentário e vírgula sobrando)"});
  EXPECT_EQ(f.group.subjects[0].name, "Física");
  // The same without comment or comma: no note.
  const std::string clean =
      "{\"format\": \"pxa\", \"version\": 3, \"group\": {\"subjects\": [{\"name\": \"Física\"}]}}";
  // The note depends on whether the text needed a repair, not on the content, so a strict document
  // must come back without it.
  EXPECT_TRUE(StudyCycleExportService::instance().parseImportFile(clean).fixes().empty());
}

// A live group as the cycle state gives it: a second-phase subject with a commitment and a lock,
// an archived and an implicit topic, the mock-exam subject and its event.
StudyCycleState liveState() {
  // Listed out of display order on purpose: sorted, they are t3, t1, t2, which the export has to
  // restore. t4 is the implicit topic, with the subject's own name and no order, and must not
  // reach the file.
  Json topics = Json::array({
      {{"id", "t2"},
       {"name", "Cinemática"},
       {"size", 3},
       {"priority", 3},
       {"display_order", 2},
       {"note", "Revisar gráficos"},
       {"link_url", "https://pexaro.dev/cinematica"}},
      {{"id", "t1"}, {"name", "Vetores"}, {"size", 1}, {"priority", 1}, {"display_order", 1}},
      {{"id", "t3"}, {"name", "Óptica"}, {"display_order", 0}, {"is_archived", true}},
      {{"id", "t4"}, {"name", "Física"}, {"is_implicit", true}},
  });
  // Every setting of the group has a value that is readable within the limits, so an export and
  // import can be expected to give no notes.
  Json group = {
      {"id", "g1"},
      {"label", "Reta final ENEM 2025!"},
      {"focus_kind", "enem"},
      {"icon_name", "atom"},
      {"color_hex", "#3B82F6"},
      {"weight", 8},
      {"mode", "planejado"},
      {"phase_mode", "off"},
      {"exam_minutes", 300},
      {"target_date", "2026-11-08"},
      {"subjects",
       {{{"id", "s1"},
         {"name", "Física"},
         {"weight", 7},
         {"difficulty", 9},
         {"locked_minutes_week", 120},
         {"block_minutes", 45},
         {"exam_phase", 2},
         {"topics", topics}},
        {{"id", "sx"}, {"name", "Simulado"}, {"is_exam", true}, {"topics", Json::array()}}}}};
  // Holds the routine around the group. The flexible schedule with its day minutes is what gets
  // exported when there are no windows. The second commitment belongs to the mock-exam subject and
  // is expected back as the group's exam event, not as a commitment of a subject.
  Json state = {{"groups", {group}},
                {"block_minutes", 45},
                {"break_minutes", 15},
                {"day_start_minute", 420},
                {"review_minutes", 20},
                {"session_group_blocks", 3},
                {"flexible_schedule", true},
                {"availability", {{{"weekday", 1}, {"minutes", 90}}}},
                {"commitments",
                 {{{"id", "c1"},
                   {"subject_id", "s1"},
                   {"group_id", "g1"},
                   {"weekday", 1},
                   {"minutes", 60},
                   {"intent", "teoria"},
                   {"frequency", "weekly"}},
                  {{"id", "c2"},
                   {"subject_id", "sx"},
                   {"group_id", "g1"},
                   {"weekday", 6},
                   {"minutes", 180},
                   {"intent", "simulado"},
                   {"frequency", "biweekly"},
                   {"is_exam", true}}}}};
  return StudyCycleState::fromJson(state);
}

TEST(StudyCycleExportWriteTest, ExportReadsBackUnchangedAndWithoutNotes) {
  const auto state = liveState();
  // A reference into state, which therefore has to outlive each use of the group.
  const auto& g = state.groups.at(0);
  auto& service = StudyCycleExportService::instance();
  const std::vector<StudyWindow> windows = {{1, 1140, 1260, "Noite"}, {3, 420, 480, std::nullopt}};
  const std::string bytes = service.buildExportBytes("  Lia  ", g, true, true, &state, windows);
  // Position 1 is directly behind the opening brace, so this pins the indent and also that
  // "format" is the first key.
  EXPECT_EQ(bytes.find("\n  \"format\": \"pxa\""), 1u);  // two blanks of indent
  EXPECT_NE(bytes.back(), '\n');
  EXPECT_NE(bytes.find("\"Cinemática\""), std::string::npos);  // UTF-8 as it is
  // Ids, progress and the mock-exam subject belong to the sender's account and stay out of the
  // file. The quotes around the ids keep the search from hitting longer words that contain the
  // same letters.
  for (const char* never : {"\"id\"", "invested", "is_active", "Simulado", "\"t1\""})
    EXPECT_EQ(bytes.find(never), std::string::npos) << never;

  auto f = service.parseImportFile(bytes);
  EXPECT_TRUE(f.fixes().empty());
  // Written as typed, read back trimmed.
  EXPECT_NE(bytes.find("\"exportedBy\": \"  Lia  \""), std::string::npos);
  EXPECT_EQ(f.exportedBy, "Lia");
  EXPECT_EQ(f.exportedWith, "5.0.0+83");
  EXPECT_EQ(f.group.label, "Reta final ENEM 2025!");
  EXPECT_EQ(f.group.phaseMode, "off");
  EXPECT_EQ(f.group.targetDate->toIso().substr(0, 10), "2026-11-08");
  // The state has two subjects; the mock-exam one is carried only by the exam event checked below.
  ASSERT_EQ(f.group.subjects.size(), 1u);
  const auto& s = f.group.subjects[0];
  // Visible and archived topics by display order; the implicit one stays home.
  ASSERT_EQ(s.topics.size(), 3u);
  EXPECT_EQ(s.topics[0].name, "Óptica");
  EXPECT_TRUE(s.topics[0].archived);
  EXPECT_EQ(s.topics[1].name, "Vetores");
  EXPECT_EQ(s.topics[2].link, "https://pexaro.dev/cinematica");
  EXPECT_EQ(s.examPhase, 2);
  // One commitment here and one as the exam event: each of the two in the state arrives once, in
  // its own place.
  EXPECT_EQ(s.commitments.size(), 1u);
  ASSERT_TRUE(f.group.examEvent);
  EXPECT_EQ(f.group.examEvent->frequency, "biweekly");
  EXPECT_EQ(f.windows, windows);
  EXPECT_FALSE(f.dailyMinutes);  // there are windows
  EXPECT_EQ(f.preferences->reviewMinutes, 20);
  // Read again from the normalised document: the same records.
  auto again = StudyCycleExportFile::fromJson(f.toJson());
  // The time is copied over before comparing, so the equality speaks for all the other fields of
  // the record.
  again.exportedAt = f.exportedAt;
  EXPECT_EQ(again, f);
}

// The export's time is the local wall time with its zone, read back as the same instant, on
// both sides of midnight in Brasília.
TEST(StudyCycleExportWriteTest, ExportedAtKeepsItsZone) {
  // The two instants are 01:18 and 03:30 UTC on the same day. At three hours behind, they are
  // 22:18 of the day before and 00:30, so a mix-up of local and UTC time would show in the date as
  // well as in the hour.
  for (long long ms : {1798679880000LL, 1798687800000LL}) {
    StudyCycleExportFile f;
    f.exportedAt = DateTime::fromEpochMs(ms);
    const std::string text = f.toJson()["exportedAt"].get<std::string>();
    // Milliseconds and a signed offset are both required; a time ending in "Z" would not match.
    EXPECT_TRUE(
        std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)")))
        << text;
    // The first 19 characters run from the year to the seconds, which is the wall time without
    // fraction and zone.
    EXPECT_EQ(text.substr(0, 19), DateTime::fromEpochMs(ms).toLocal().toIso().substr(0, 19));
    auto back = DateTime::parseIso(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(back->epochMs(), ms) << text;
  }
}

TEST(StudyCycleExportWriteTest, WhatTheTwoSwitchesPutInTheFile) {
  const auto state = liveState();
  const auto& g = state.groups.at(0);
  auto& service = StudyCycleExportService::instance();
  // given tells two things apart: no value means the windows are not known, so no "windows" key is
  // written, while an empty list is a known answer and is written as one. Day minutes join in both
  // cases, but only with the windows switch on. Commitments follow the preferences switch.
  struct Case {
    bool prefs, windows;
    std::optional<std::vector<StudyWindow>> given;
    std::vector<std::string> routineKeys;  // empty: no "routine"
    bool commitments;
  } cases[] = {
      {false, false, std::vector<StudyWindow>{{1, 60, 120, std::nullopt}}, {}, false},
      {true, false, std::nullopt, {"applyByDefault", "preferences"}, true},
      {false,
       true,
       std::vector<StudyWindow>{{1, 60, 120, std::nullopt}},
       {"applyByDefault", "windows"},
       false},
      // Flexible schedule without windows: the day minutes travel instead.
      {false,
       true,
       std::vector<StudyWindow>{},
       {"applyByDefault", "windows", "dailyMinutes"},
       false},
      {true, true, std::nullopt, {"applyByDefault", "dailyMinutes", "preferences"}, true},
  };
  for (const auto& c : cases) {
    // The name consists of blanks only, which counts as no name, so "exportedBy" is left out
    // altogether.
    Json d = service.buildExportJson(g, c.prefs, c.windows, &state, c.given, "   ");
    EXPECT_FALSE(d.contains("exportedBy"));
    std::vector<std::string> keys;
    if (d.contains("routine"))
      for (auto& [k, v] : d["routine"].items()) keys.push_back(k);
    // The keys are compared in order. "windows" stands before "dailyMinutes", so this relies on
    // Json keeping the order of insertion and not sorting its keys.
    EXPECT_EQ(keys, c.routineKeys) << c.prefs << c.windows;
    EXPECT_EQ(d["group"].contains("examEvent"), c.commitments);
    EXPECT_EQ(d["group"]["subjects"][0].contains("commitments"), c.commitments);
  }
  Json d = service.buildExportJson(g, false, true, &state, std::vector<StudyWindow>{});
  EXPECT_EQ(d["routine"]["windows"], Json::array());
  EXPECT_EQ(d["routine"]["dailyMinutes"][0]["minutes"], 90);
  // No state: nothing but the structure.
  d = service.buildExportJson(g, true, true, nullptr, std::nullopt);
  EXPECT_FALSE(d.contains("routine"));
}

TEST(StudyCycleExportWriteTest, BaseNames) {
  // Blanks at the ends are trimmed and each inner one becomes an underscore, so two in a row give
  // two. Accented letters are dropped, not replaced by plain ones, and dots and slashes vanish,
  // which leaves no path in the name. If nothing remains, the default name is used.
  struct Case {
    const char* label;
    const char* base;
  } cases[] = {
      {"Reta final ENEM 2025!", "Reta_final_ENEM_2025"},
      {"Matemática Básica", "Matemtica_Bsica"},
      {"  OBMEP  nível-2 ", "OBMEP__nvel-2"},
      {"!!!", "ciclo_pexaro"},
      {"áéíóú", "ciclo_pexaro"},
      {"../../etc/passwd", "etcpasswd"},
  };
  for (const auto& c : cases) EXPECT_EQ(pxaBaseName(c.label), c.base) << c.label;
}

TEST(StudyCycleImportSheetTextTest, SummaryNoticeChipsAndToasts) {
  // Goes through the reader, so the texts are tested on groups with defaults filled in, as an
  // import would show them.
  auto group = [](Json g) { return read(doc(g)).group; };
  Json topics = Json::array();
  for (int i = 0; i < 20; ++i) topics.push_back({{"name", "T" + std::to_string(i)}});
  // The mode and the two counts are in every line, the other parts only when there is something to
  // say. In the third row the fixed commitments are the two of subject B and the exam event, 2 + 1
  // = 3, and the archived topic counts both among the topics and as left out of the cycle.
  struct Case {
    Json g;
    std::string line;
  } cases[] = {
      {oneSubject(), "Planejado · 1 matérias · 0 conteúdos"},
      {Json{{"mode", "lista"},
            {"targetDate", "2026-11-08"},
            {"subjects", {{{"name", "A"}, {"commitments", {{{"weekday", 1}, {"minutes", 60}}}}}}}},
       "Lista · 1 matérias · 0 conteúdos · com data da prova · 1 compromisso fixo"},
      {Json{{"mode", "rodizio"},
            {"examEvent", {{"weekday", 6}, {"minutes", 180}}},
            {"subjects",
             {{{"name", "A"}, {"examPhase", 2}, {"topics", {{{"name", "x"}, {"archived", true}}}}},
              {{"name", "B"},
               {"commitments",
                {{{"weekday", 1}, {"minutes", 60}}, {{"weekday", 2}, {"minutes", 60}}}}}}}},
       "Rodízio · 2 matérias · 1 conteúdos · 3 compromissos fixos · com simulado · 1 da 2ª fase · "
       "1 fora do ciclo"},
      {Json{{"examEvent", {{"weekday", 6}, {"minutes", 180}}}, {"subjects", {{{"name", "A"}}}}},
       "Planejado · 1 matérias · 0 conteúdos · 1 compromisso fixo · com simulado"},
  };
  for (const auto& c : cases) EXPECT_EQ(importSummaryLine(group(c.g)), c.line) << c.g.dump();

  const auto twenty = group(oneSubject({{"name", "Física"}, {"topics", topics}}));
  const auto chips = importTopicChips(twenty.subjects[0]);
  // Twelve topics get a chip and the last chip sums up the rest: 20 − 12 = 8, so 13 chips in all.
  // A subject without topics gets none, not even a "+0".
  ASSERT_EQ(chips.size(), 13u);
  EXPECT_EQ(chips[11], "T11");
  EXPECT_EQ(chips[12], "+8");
  EXPECT_EQ(importTopicChips(group(oneSubject()).subjects[0]).size(), 0u);

  // Names are compared whole, ignoring letter case and blanks at the ends; a longer name that
  // merely starts the same is no match.
  EXPECT_EQ(importSameNameNotice("Matemática", {"ENEM", "  matemática "}),
            "Você já tem um ciclo chamado \"Matemática\". Importar cria outro, o que já existe "
            "continua igual.");
  EXPECT_FALSE(importSameNameNotice("Matemática", {"Matemática Básica"}));
  EXPECT_EQ(importFixesLine({"o ícone do grupo", "a pausa (12 → 10)"}),
            "Ajustamos o ícone do grupo, a pausa (12 → 10) para caber no app.");
  EXPECT_FALSE(importFixesLine({}));
  // The counts come from a JSON reply, where 3.0 is a valid way to write 3, and it must show
  // without the fraction. Missing counts read as 0.
  EXPECT_EQ(importSuccessToast("ENEM", Json{{"group_id", "g"}, {"subjects", 3.0}, {"topics", 41}}),
            "\"ENEM\" importado: 3 matérias, 41 conteúdos.");
  EXPECT_EQ(importSuccessToast("ENEM", Json{{"group_id", "g"}}),
            "\"ENEM\" importado: 0 matérias, 0 conteúdos.");
}

TEST(StudyCycleImportSheetTextTest, StartChoicesFollowTheTutorsPermission) {
  using C = CycleStartChoice;
  EXPECT_EQ(CycleStartSheet::choices(true),
            (std::vector<C>{C::library, C::blank, C::ai, C::import}));
  EXPECT_EQ(CycleStartSheet::choices(false), (std::vector<C>{C::library, C::blank, C::import}));
  // The second argument governs the library entry on its own; blank and import remain whatever the
  // two flags say.
  EXPECT_EQ(CycleStartSheet::choices(false, false), (std::vector<C>{C::blank, C::import}));
}

TEST(StudyCycleImportSheetTextTest, APickedFileIsRefusedByItsSizeBeforeItIsRead) {
  test::TempDir dir{"pexaro-pxa"};
  // A sparse file of 8 GiB: reading it whole would take the machine's memory.
  const auto huge = dir.path() / "enorme.pxa";
  { std::ofstream(huge, std::ios::binary) << ""; }
  // Sets the length without writing any data. The shift is done on an unsigned long long, since 8
  // GiB does not fit into 32 bits.
  std::filesystem::resize_file(huge, 8ull << 30);
  try {
    // Has to throw on the file's size alone, with the same words the parser uses for bytes over
    // the limit.
    ImportGroupSheet::readPicked(huge.string());
    ADD_FAILURE() << "read";
  } catch (const StudyCycleImportException& e) {
    EXPECT_EQ(e.message(), "Esse arquivo é grande demais para ser um ciclo exportado do Pexaro.");
  }
  const auto exact = dir.path() / "exato.pxa";
  {
    std::ofstream(exact, std::ios::binary)
        << std::string(StudyCycleExportService::kMaxFileBytes, 'a');
  }
  // Exactly the limit is accepted and comes back whole. The content is a run of one letter and no
  // JSON, so reading a picked file judges the size only and leaves the format to the parser.
  EXPECT_EQ(ImportGroupSheet::readPicked(exact.string()).size(),
            StudyCycleExportService::kMaxFileBytes);
  // A file that cannot be opened is an error as well, and must not come back as empty content,
  // which the parser would report as an empty file.
  EXPECT_THROW(ImportGroupSheet::readPicked((dir.path() / "nao-existe.pxa").string()),
               std::runtime_error);
}

}  // namespace
}  // namespace pexaro

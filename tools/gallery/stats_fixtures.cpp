/*
 * Makes up the replies that feed the statistics pages, with the same numbers on every run.
 * fixtureMix turns two integers into a repeatable draw, and roomReply uses it to fill one table of
 * answers per member and question. The leaderboard, question statistics, user's answers and answer
 * key are all derived from that table, so they agree with each other. The insights of the solo
 * exam are mostly typed by hand, but take the time of each question from the same draw as the
 * room's reply.
 */
#include "stats_fixtures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pexaro::gallery {

namespace {

// Options are handled as indexes into this array, so a room can have at most five of them.
const char* const kLabels[] = {"A", "B", "C", "D", "E"};

// Deterministic spread: every value the same on every run.
int fixtureMix(int a, int b) {
  // Unsigned arithmetic is needed, since the products wrap around where int would overflow, which
  // is undefined. The result lies between 0 and 99. The second argument separates the series drawn
  // for a question, such as 3 for the key and 5 for the difficulty, so changing one of these
  // numbers changes the fixtures.
  std::uint32_t h =
      static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<int>(h % 100);
}

// username may be null, and the leaderboard row then has no such field. One member per list should
// have me set: that row supplies the user's result, and without it the rank stays 0.
struct Member {
  const char* id;
  const char* name;
  const char* username;
  int skill;  // out of 100
  bool me;
};

Json roomOf(const std::string& id, const std::string& title, const std::string& olympiad,
            int questions, int duration, int members, const char* started) {
  Json room = {{"id", id},
               {"title", title},
               {"olympiad_name", olympiad},
               {"total_questions", questions},
               {"duration_seconds", duration},
               {"members_count", members}};
  // A null start leaves the field out altogether, which is how statsBlankRoom gets a room with no
  // start time.
  if (started) room["started_at"] = started;
  return room;
}

// A room where each member answers each question by skill; the user's answers, the per-question
// statistics and the answer key follow from the same draws.
Json roomReply(const Json& room, const std::vector<Member>& members, int questions, int options,
               int blankEvery) {
  // Holds the index of the chosen option, or -1 for a blank. The code below needs at least one
  // question, because it divides by their number, and at least two options, because a wrong answer
  // is drawn from options - 1.
  std::vector<std::vector<int>> picks(members.size(), std::vector<int>(questions, -1));
  std::vector<int> key(questions);
  for (int q = 0; q < questions; ++q) key[q] = fixtureMix(q, 3) % options;
  for (std::size_t m = 0; m < members.size(); ++m)
    for (int q = 0; q < questions; ++q) {
      // Only the user leaves blanks. With blankEvery at 9 and 20 questions these are questions 9
      // and 18; 0 turns blanks off and is tested first, so the remainder is never taken by zero.
      if (blankEvery > 0 && members[m].me && (q + 1) % blankEvery == 0) continue;
      const int difficulty = fixtureMix(q, 5);
      // A harder question takes up to 33 points off the chance. For skill 62 the limit is 82; a
      // difficulty of 60 adds 20 to the draw, so draws from 0 to 61 are right.
      const bool right =
          fixtureMix(q, static_cast<int>(m) + 9) + difficulty / 3 < members[m].skill + 20;
      // A wrong answer is the key moved on by 1 to options - 1 places, so it can never land on the
      // key again. With key 3, five options and a draw of 6, the move is 1 + 6 % 4 = 3, and (3 +
      // 3) % 5 gives option 1.
      picks[m][q] =
          right ? key[q]
                : (key[q] + 1 + fixtureMix(q, static_cast<int>(m)) % (options - 1)) % options;
    }
  Json leaderboard = Json::array(), stats = Json::array(), mine = Json::array(),
       gabarito = Json::array();
  struct Row {
    std::size_t m;
    int correct, seconds;
  };
  std::vector<Row> rows;
  for (std::size_t m = 0; m < members.size(); ++m) {
    int correct = 0;
    // A blank is -1 and the key is never negative, so blanks count as not correct.
    for (int q = 0; q < questions; ++q) correct += picks[m][q] == key[q];
    rows.push_back({m, correct, questions * (40 + fixtureMix(static_cast<int>(m), 2) % 50)});
  }
  // More correct answers come first and less time breaks a tie. Members equal in both keep their
  // order in the list, because the sort is stable.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.correct != b.correct ? a.correct > b.correct : a.seconds < b.seconds;
  });
  int myRank = 0, myCorrect = 0, mySeconds = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Member& mem = members[rows[i].m];
    // The percentage is cut, not rounded: 10 of 15 gives 66.
    Json e = {{"user_id", mem.id},
              {"name", mem.name},
              {"score_pct", rows[i].correct * 100 / questions},
              {"total_correct", rows[i].correct},
              {"total_questions", questions},
              {"time_spent", rows[i].seconds},
              {"is_me", mem.me}};
    if (mem.username) e["username"] = mem.username;
    leaderboard.push_back(e);
    if (mem.me) {
      myRank = static_cast<int>(i) + 1;
      myCorrect = rows[i].correct;
      mySeconds = rows[i].seconds;
    }
  }
  for (int q = 0; q < questions; ++q) {
    int answered = 0, right = 0;
    std::vector<int> counts(options, 0);
    for (std::size_t m = 0; m < members.size(); ++m) {
      // Blanks are left out of the counts, and skipping them also keeps -1 from being used as an
      // index.
      if (picks[m][q] < 0) continue;
      ++answered;
      right += picks[m][q] == key[q];
      ++counts[picks[m][q]];
    }
    // Accuracy is taken over the answers given, not over the members. When the only student of a
    // solo exam leaves a question blank, nobody answered, and the test gives 0 instead of dividing
    // by zero.
    stats.push_back({{"question_order", q + 1},
                     {"total_answers", answered},
                     {"correct_count", right},
                     {"accuracy_pct", answered ? right * 100 / answered : 0},
                     {"avg_time_seconds", 35 + fixtureMix(q, 4) % 90},
                     {"correct_label", kLabels[key[q]]}});
    Json dist = Json::array();
    for (int o = 0; o < options; ++o)
      dist.push_back({{"label", kLabels[o]}, {"count", counts[o]}, {"is_correct", o == key[q]}});
    gabarito.push_back(
        {{"question_order", q + 1}, {"correct_label", kLabels[key[q]]}, {"distribution", dist}});
  }
  for (std::size_t m = 0; m < members.size(); ++m) {
    if (!members[m].me) continue;
    for (int q = 0; q < questions; ++q) {
      if (picks[m][q] < 0) continue;
      // Blank questions have no entry here. The time comes out between 20 and 119 seconds, and
      // statsSoloOlympiadInsights repeats the same expression, so the two must be changed
      // together.
      mine.push_back({{"question_order", q + 1},
                      {"is_correct", picks[m][q] == key[q]},
                      {"time_spent_seconds", 20 + fixtureMix(q, 8) % 130},
                      {"selected_label", kLabels[picks[m][q]]}});
    }
  }
  return {{"room", room},
          {"my_result",
           {{"score_pct", myCorrect * 100 / questions},
            {"total_correct", myCorrect},
            {"total_questions", questions},
            {"time_spent", mySeconds},
            {"rank", myRank},
            {"timed_out", false}}},
          {"leaderboard", leaderboard},
          {"question_stats", stats},
          {"my_answers", mine},
          {"gabarito", gabarito}};
}

}  // namespace

Json statsSoloOlympiadRoom() {
  // The number of questions is given to both roomOf and roomReply and has to be the same in each.
  return roomReply(roomOf("sala-obf-solo", "OBF 2025 · Fase 2 (nível 3)", "OBF", 20, 5400, 1,
                          "2026-12-10T18:30:00Z"),
                   {{"u-aluna", "Aluna Pexaro", "aluna", 62, true}}, 20, 5, 9);
}

Json statsSoloOlympiadInsights() {
  Json questions = Json::array();
  const char* groups[] = {"cinematica", "dinamica", "energia", "optica", "termologia"};
  for (int q = 0; q < 20; ++q) {
    // Five groups in turn give each of them 4 of the 20 questions. Difficulty runs from 2 to 9 and
    // global_pct from 30 to 89; every third question, starting with the first, has "dificuldade"
    // as its source.
    Json item = {{"order", q + 1},
                 {"time_spent", 20 + fixtureMix(q, 8) % 130},
                 {"group", groups[q % 5]},
                 {"difficulty", 2 + fixtureMix(q, 5) % 8},
                 {"global_pct", 30 + fixtureMix(q, 6) % 60},
                 {"global_source", q % 3 ? "comunidade" : "dificuldade"}};
    questions.push_back(item);
  }
  // These figures are typed around a score of 65: the average 58 plus 7, the expected 54 plus 11,
  // and the current trend entry. They do not follow the room's draws. Some groups have no
  // history_pct, to cover subjects without earlier results.
  return {
      {"run", {{"xp_earned", 140}}},
      {"personal",
       {{"previous_best", 70},
        {"previous_avg", 58},
        {"delta_vs_avg", 7},
        {"is_new_record", false},
        {"is_first_attempt", false}}},
      {"difficulty", {{"expected_pct", 54}, {"delta", 11}, {"rated_questions", 20}}},
      {"pace", {{"history_seconds_per_question", 71}}},
      {"trend", Json::array({{{"title", "OBF 2024 · Fase 1"}, {"score_pct", 45}},
                             {{"title", "Treino de cinemática"}, {"score_pct", 60}},
                             {{"title", "OBF 2023 · Fase 2"}, {"score_pct", 52}},
                             {{"title", "Simulado relâmpago"}, {"score_pct", 71}},
                             {{"title", "OBF 2024 · Fase 2"}, {"score_pct", 58}},
                             {{"score_pct", 65}, {"is_current", true}}})},
      {"by_group",
       Json::array(
           {{{"name", "cinematica"},
             {"correct", 3},
             {"total", 4},
             {"pct", 75},
             {"history_pct", 64}},
            {{"name", "dinamica"}, {"correct", 1}, {"total", 4}, {"pct", 25}, {"history_pct", 48}},
            {{"name", "energia"}, {"correct", 3}, {"total", 4}, {"pct", 75}},
            {{"name", "optica"}, {"correct", 2}, {"total", 3}, {"pct", 67}, {"history_pct", 70}},
            {{"name", "termologia"}, {"correct", 1}, {"total", 1}, {"pct", 100}},
            {{"name", "ondulatoria"}, {"correct", 0}, {"total", 1}, {"pct", 0}}})},
      {"questions", questions},
      {"group_axis", "tag"},
      {"tags_overlap", true}};
}

Json statsSixMemberRoom() {
  // The members cover awkward names: a very long one, one without a username, and one made only of
  // spaces.
  return roomReply(
      roomOf("sala-3b", "Revisão de sexta do 3º B", "OBMEP", 15, 3600, 6, "2026-12-11T21:10:00Z"),
      {{"u-aluna", "Aluna Pexaro", "aluna", 58, true},
       {"u-bia", "Beatriz Nogueira Lima", "bia.nogueira", 74, false},
       {"u-caio", "Caio Henrique", "caiohenrique", 66, false},
       {"u-duda", "Maria Eduarda dos Santos Albuquerque", "duda", 45, false},
       {"u-enzo", "Enzo", nullptr, 38, false},
       {"u-gabi", "  ", "gabi.r", 52, false}},
      15, 5, 0);
}

Json statsEnem90Room() {
  return roomReply(roomOf("sala-enem", "ENEM 2024 · 1º dia: Linguagens e Humanas", "ENEM", 90,
                          19800, 4, "2026-11-29T12:00:00Z"),
                   {{"u-aluna", "Aluna Pexaro", "aluna", 60, true},
                    {"u-rafa", "Rafael Costa", "rafa", 70, false},
                    {"u-lu", "Luana Prado", "luprado", 55, false},
                    {"u-teo", "Téo Martins", "teo", 48, false}},
                   90, 5, 0);
}

Json statsBlankRoom() {
  // With blankEvery at 2 the user leaves every even question blank, 6 of 12. Four options mean
  // that the label E does not occur.
  Json reply =
      roomReply(roomOf("sala-branco", "Desafio relâmpago de química", "OBQ", 12, 900, 3, nullptr),
                {{"u-aluna", "Aluna Pexaro", "aluna", 40, true},
                 {"u-ana", "Ana Lúcia", "analucia", 60, false},
                 {"u-joao", "João Pedro", "joaop", 50, false}},
                12, 4, 2);
  // The clock ran out: the whole time was used.
  reply["my_result"]["timed_out"] = true;
  // Replaces the drawn time with the 900 seconds given to roomOf as the duration, so the two must
  // stay equal.
  reply["my_result"]["time_spent"] = 900;
  return reply;
}

}  // namespace pexaro::gallery

// The identity, choice and athlete-card rules of the onboarding steps.

#include <gtest/gtest.h>

#include "features/user/onboarding/models/athlete_card_data.h"
#include "features/user/onboarding/models/choice_rules.h"
#include "features/user/onboarding/models/identity_rules.h"

namespace pexaro {
namespace {

using identity::FieldCheck;

// A check gives a verdict plus an optional message. Empty input is the special case: not valid,
// yet without a message, so an untouched field blocks the step without showing an error.
TEST(IdentityRules, NameChecks) {
  // One text covers every problem of characters or structure: doubled or trailing separators, a
  // leading hyphen, digits alone, emoji and letters of another script. Only the two length limits,
  // 3 and 40, have messages of their own.
  const std::string symbols = "Use letras e números, com espaço, ponto, ' ou -";
  const std::pair<std::string, FieldCheck> cases[] = {
      {"", {false, std::nullopt}},
      {"Ana", {true, std::nullopt}},
      {"João D'Ávila-Souza Jr.", {false, symbols}},  // ". " then end: separator at the end
      {"João D'Ávila-Souza", {true, std::nullopt}},
      {"Ana  Maria", {false, symbols}},
      {"-Ana", {false, symbols}},
      {"12345", {false, symbols}},
      {"Al", {false, "Mínimo de 3 caracteres"}},
      {std::string(41, 'a'), {false, "Máximo de 40 caracteres"}},
      {"Ana 😀", {false, symbols}},
      {"אנה כהן", {false, symbols}},
      {std::string("An\na"), {false, symbols}},
      {std::string("Ana\0x", 5), {false, symbols}},
  };
  // The text with the embedded NUL was built with an explicit length of 5. From a plain literal it
  // would stop at "Ana" and pass as a valid name.
  for (const auto& [text, expected] : cases) EXPECT_EQ(identity::checkName(text), expected) << text;
}

// Length is judged apart from shape: "ma" and 21 letters get the length messages. The rest must
// match as a whole, so a trailing newline is refused, as are accents, a leading digit and two
// separators in a row.
TEST(IdentityRules, UsernameShapes) {
  const std::string shape = "Comece com letra. Use letras, números, . e _ sem repetir";
  const std::pair<std::string, FieldCheck> cases[] = {
      {"maria_s", {true, std::nullopt}},
      {"Maria.S2", {true, std::nullopt}},
      {"ma", {false, "Mínimo de 3 caracteres"}},
      {std::string(21, 'a'), {false, "Máximo de 20 caracteres"}},
      {"ma__ria", {false, shape}},
      {"1maria", {false, shape}},
      {"maria_", {false, shape}},
      {"ma._ria", {false, shape}},
      {"maría", {false, shape}},
      {"maria\n", {false, shape}},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(identity::checkUsernameShape(text), expected) << text;
  // These texts belong to reason codes, not to the local shape check, which is why
  // "invalid_format" is worded differently from `shape` above.
  EXPECT_EQ(identity::usernameReasonMessage("taken"), "Username já em uso");
  EXPECT_EQ(identity::usernameReasonMessage("reserved"), "Esse nome de usuário é reservado");
  EXPECT_EQ(identity::usernameReasonMessage("invalid_format"),
            "Letras, números, . e _ (sem repetição)");
  EXPECT_EQ(identity::usernameReasonMessage("not_authenticated"),
            "Sessão expirada. Entre novamente");
  EXPECT_EQ(identity::usernameReasonMessage("error"), "Erro ao verificar disponibilidade");
  EXPECT_EQ(identity::usernameReasonMessage("network"),
            "Sem conexão para conferir o @. Tentamos de novo sozinhos.");
}

TEST(IdentityRules, BioLimits) {
  EXPECT_EQ(identity::bioError(std::string(201, 'a')), "Máximo de 200 caracteres");
  // Seven letters are joined by six newlines, one more than the limit of five.
  EXPECT_EQ(identity::bioError("a\nb\nc\nd\ne\nf\ng"), "Máximo de 5 quebras de linha");
  EXPECT_FALSE(identity::bioError(std::string(200, 'a')));
  // 100 emoji are 200 UTF-16 units: at the limit, not over it.
  std::string emoji;
  // Each of these emoji takes four UTF-8 bytes but two UTF-16 units. A byte count would see 400
  // and refuse the text; counted in units it is exactly 200, and one more letter makes 201.
  for (int i = 0; i < 100; ++i) emoji += "😀";
  EXPECT_FALSE(identity::bioError(emoji));
  EXPECT_TRUE(identity::bioError(emoji + "a"));
  // A bio of blanks alone is accepted, in line with the bio being optional.
  EXPECT_TRUE(identity::bioAcceptable("   "));
}

// Only month and year are known, so the birthday is taken as the last day of the month. The age
// can therefore be too low for a few weeks, but never too high. Today is passed in, which keeps
// the results independent of the real date.
TEST(IdentityRules, AgeFromMonthAndYear) {
  const identity::Today mid{2026, 6, 15};
  EXPECT_FALSE(identity::previewAge(6, std::nullopt, mid));
  EXPECT_EQ(identity::previewAge(6, 2014, mid), 11) << "birthday counts as 30 June";
  EXPECT_EQ(identity::previewAge(6, 2014, identity::Today{2026, 6, 30}), 12);
  EXPECT_EQ(identity::previewAge(5, 2014, mid), 12);
  EXPECT_EQ(identity::previewAge(7, 2014, mid), 11);
  // February 2012 had 29 days, but 2026 has no 29 February. The last day has to be taken from the
  // current year, or the age would still read 13 on the 28th.
  EXPECT_EQ(identity::previewAge(2, 2012, identity::Today{2026, 2, 28}), 14);  // 2012 is leap
  EXPECT_TRUE(identity::tooYoung(11));
  EXPECT_FALSE(identity::tooYoung(12));
  const std::pair<int, AgeBracket> brackets[] = {
      {12, AgeBracket::under14},   {13, AgeBracket::under14},   {14, AgeBracket::age14to15},
      {15, AgeBracket::age14to15}, {16, AgeBracket::age16to17}, {18, AgeBracket::adult}};
  for (auto [age, b] : brackets) EXPECT_EQ(identity::bracketForAge(age), b) << age;
  // The years run downwards from 2014, the year of those who turn 12 in 2026, to 1938. That is
  // 2014 - 1938 + 1 = 77 entries.
  auto years = identity::birthYears(2026);
  ASSERT_EQ(years.size(), 77u);
  EXPECT_EQ(years.front(), 2014);
  EXPECT_EQ(years.back(), 1938);
}

// Uses the sigla as the id as well, so a test state needs only three values.
BrazilianState st(const char* nome, const char* sigla, std::optional<std::string> regiao) {
  return {sigla, nome, sigla, std::move(regiao)};
}

TEST(StateRules, RegionsGroupInFixedOrder) {
  std::vector<BrazilianState> states{
      st("Amazonas", "AM", "Região NORTE"), st("Bahia", "BA", "nordeste"),
      st("Goiás", "GO", "Centro-Oeste"),    st("Ilha", "IL", ""),
      st("Paraná", "PR", "Sul do Brasil"),  st("São Paulo", "SP", " Sudeste "),
      st("Atlântida", "AT", "Mar"),
  };
  // Region names arrive in mixed forms and are normalised before grouping: "Região NORTE" becomes
  // Norte and "Sul do Brasil" becomes Sul. An empty region goes to Outros, and an unknown one such
  // as "Mar" keeps its name and comes after it.
  auto groups = choices::groupStates(states, "");
  std::vector<std::string> order;
  for (const auto& g : groups) order.push_back(g.region);
  EXPECT_EQ(order, (std::vector<std::string>{"Norte", "Nordeste", "Centro-Oeste", "Sudeste", "Sul",
                                             "Outros", "Mar"}));
  // searchQuery turns " SUL " into the trimmed lower-case form that the match expects. Paraná is
  // found through its region, since neither its name nor its sigla contains "sul".
  auto sul = choices::groupStates(states, choices::searchQuery(" SUL "));
  ASSERT_EQ(sul.size(), 1u);
  EXPECT_EQ(sul[0].states[0].sigla, "PR");
  // Here the sigla matches. at() throws if nothing was found, so a miss fails the test cleanly
  // where [] would be undefined behaviour.
  EXPECT_EQ(choices::groupStates(states, "sp").at(0).states.at(0).nome, "São Paulo");
  EXPECT_TRUE(choices::groupStates(states, "goias").empty()) << "accents are not folded";
}

// Uses the slug as the id too, so tests can select an olympiad by the same short text.
Olympiad ol(const char* slug, const char* shortName, std::optional<std::string> area,
            const char* name = "Olimpíada") {
  Olympiad o;
  o.id = slug;
  o.slug = slug;
  o.shortName = shortName;
  o.name = name;
  o.area = std::move(area);
  return o;
}

TEST(OlympiadRules, AreaLabelsIconsAndFilter) {
  // A blank area and the bare word "Olimpíada" say nothing about a subject, so both become
  // "Geral". Other labels get a capital first letter, which has to work for a two-byte "é" as
  // well.
  EXPECT_EQ(choices::areaLabel(ol("x", "X", "  ")), "Geral");
  EXPECT_EQ(choices::areaLabel(ol("x", "X", "Olimpíada")), "Geral");
  EXPECT_EQ(choices::areaLabel(ol("x", "X", "matemática")), "Matemática");
  EXPECT_EQ(choices::areaLabel(ol("x", "X", "ética")), "Ética");
  // Without an area the icon is still found from the olympiad's own identifiers, so "obmep" gets
  // the same one as a mathematics area.
  EXPECT_EQ(choices::olympiadIcon(ol("x", "X", "Matemática Aplicada")),
            choices::olympiadIcon(ol("obmep", "OBMEP", std::nullopt)));
  EXPECT_EQ(choices::olympiadIcon(ol("x", "X", "Culinária")), U'\uE373');

  std::vector<Olympiad> list{ol("obf", "OBF", "Física", "Olimpíada Brasileira de Física"),
                             ol("obmep", "OBMEP", "Matemática", "Escolas Públicas"),
                             ol("obm", "OBM", "Matemática", "Brasileira de Matemática")};
  EXPECT_EQ(choices::areaLabels(list), (std::vector<std::string>{"Física", "Matemática"}));
  // Area and search text must both match. Two entries are in Matemática, but only OBM also has
  // "brasileira" in its name; nullopt lifts the area condition.
  EXPECT_EQ(choices::filterOlympics(list, "Matemática", "").size(), 2u);
  EXPECT_EQ(choices::filterOlympics(list, "Matemática", "brasileira").size(), 1u);
  EXPECT_EQ(choices::filterOlympics(list, std::nullopt, "física").size(), 1u);
  EXPECT_TRUE(choices::filterOlympics(list, std::nullopt, "quimica").empty());
  // An empty area and the unaccented "olimpiada" both end up as "Geral", so the list of labels
  // holds it once.
  EXPECT_EQ(choices::areaLabels({ol("a", "A", ""), ol("b", "B", "olimpiada")}).size(), 1u);
}

TEST(OlympiadRules, CounterAndNotes) {
  // Up to 14 the text only counts, with a singular for 1. From 15 on it also shows the limit of
  // 20, the same cap the controller enforces.
  const std::pair<size_t, const char*> cases[] = {{0, "0 marcadas"}, {1, "1 marcada"},
                                                  {2, "2 marcadas"}, {14, "14 marcadas"},
                                                  {15, "15 de 20"},  {20, "20 de 20"}};
  for (auto [n, text] : cases) EXPECT_EQ(choices::counterText(n), text);
  // The closing sentence appears only when the flag is true. It uses the first word of the trimmed
  // name, so "  Ana Maria " becomes "Ana", and it drops the name when there is none.
  EXPECT_EQ(choices::dailyTimeNote("60+", true, std::string("  Ana Maria ")),
            "Dá para encaixar simulado e revisão de erro. Tudo pronto, Ana. É só concluir.");
  EXPECT_EQ(choices::dailyTimeNote("60+", true, std::nullopt),
            "Dá para encaixar simulado e revisão de erro. Tudo pronto. É só concluir.");
  EXPECT_EQ(choices::dailyTimeNote("60+", false, "Ana"),
            "Dá para encaixar simulado e revisão de erro.");
  EXPECT_EQ(choices::tierColour("zero").argb(), 0xFFAB68C4u);
}

TEST(AthleteCardRules, FillsLineByLine) {
  OnboardingData d;
  auto fresh = AthleteCardData::from(d, {});
  EXPECT_EQ(fresh.filled(), 0);
  EXPECT_FALSE(fresh.ready());
  EXPECT_EQ(fresh.stripSummary(), "Montando seu cartão");

  std::vector<Olympiad> list;
  for (const char* s : {"A1", "B2", "C3", "D4", "E5", "F6", "G7"}) list.push_back(ol(s, s, "x"));
  d.name = "Ana";
  EXPECT_EQ(AthleteCardData::from(d, list).filled(), 0) << "a name without @ fills nothing";
  d.username = "ana";
  EXPECT_EQ(AthleteCardData::from(d, list).filled(), 1);
  // A selected id that is not in the loaded list yields no entry, so the card never shows a blank
  // olympiad.
  d.selectedOlympics = {"missing"};
  EXPECT_TRUE(AthleteCardData::from(d, list).olympiads.empty());
  d.selectedOlympics = {"G7", "A1", "B2", "C3", "D4", "E5", "F6"};
  d.experience = "advanced";
  d.mainGoals = {"university", "medal"};
  d.dailyTime = "2+";
  auto card = AthleteCardData::from(d, list);
  // Five lines count: identity, olympiads, level, goals and daily time. The card is ready without
  // the state because that answer is optional; adding it below gives the sixth.
  EXPECT_EQ(card.filled(), 5);
  EXPECT_TRUE(card.ready());
  // The chosen olympiads keep the order of selection: G7 is last in the list but was picked first.
  EXPECT_EQ(card.olympiads.front().label, "G7");
  ASSERT_EQ(card.goals.size(), 2u);
  EXPECT_EQ(card.goals[0]->shortText, "Pódio");
  // The summary has room for two olympiads and counts the rest: seven chosen, G7 and A1 shown,
  // hence "+5". The level's label closes it.
  EXPECT_EQ(card.stripSummary(), "G7 · A1 · +5 · Medalhista");
  d.stateCode = "BA";
  d.state = "Bahia";
  EXPECT_EQ(AthleteCardData::from(d, list).filled(), 6);
}

TEST(AthleteCardRules, NamesAndInitials) {
  auto cardOf = [](std::optional<std::string> name) {
    OnboardingData d;
    d.name = std::move(name);
    return AthleteCardData::from(d, {});
  };
  EXPECT_EQ(cardOf("ana").initials(), "A");
  // Takes the first letters of the first and last words, so "maria" is skipped. Extra blanks and
  // tabs do not create empty words, and a single word gives a single letter.
  EXPECT_EQ(cardOf("  ana maria  souza ").initials(), "AS");
  EXPECT_EQ(cardOf("   ").initials(), "");
  EXPECT_EQ(cardOf("élia \t ñuño").initials(), "ÉÑ");
  // The emoji consists of two code points, a figure and a skin tone. An initial is a whole visible
  // character, so the two must stay together.
  EXPECT_EQ(cardOf("👩🏽 Ana").initials(), "👩🏽A");
  EXPECT_EQ(cardOf(" Ana Maria").firstName(), "Ana");
  EXPECT_EQ(cardOf(std::nullopt).firstName(), "");
}

}  // namespace
}  // namespace pexaro

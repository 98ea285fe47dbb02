/*
 * Narrows the onboarding wizard to the steps of one profile section and builds the texts of the
 * rows that open it. A section selects a list of step numbers, pages are positions in that list,
 * and the current page is translated back to its step before the forward check or its warning is
 * chosen. Row texts come from the loaded card, or from a fixed description while there is no card.
 */
#include "features/user/settings/profile_update.h"

#include <glib.h>

namespace pexaro {

const std::vector<int>& profileUpdateSteps(ProfileUpdateSection section) {
  // Static storage keeps the returned references valid for the whole run; the controller still
  // takes its own copy.
  static const std::vector<int> kLocation{1}, kOlympics{2}, kExperience{3}, kGoals{4},
      kAvailability{5}, kFull{1, 2, 3, 4, 5};
  switch (section) {
    case ProfileUpdateSection::location:
      return kLocation;
    case ProfileUpdateSection::olympics:
      return kOlympics;
    case ProfileUpdateSection::experience:
      return kExperience;
    case ProfileUpdateSection::goals:
      return kGoals;
    case ProfileUpdateSection::availability:
      return kAvailability;
    case ProfileUpdateSection::full:
      return kFull;
  }
  return kFull;
}

std::string profileUpdateTitle(ProfileUpdateSection section) {
  switch (section) {
    case ProfileUpdateSection::location:
      return "Estado";
    case ProfileUpdateSection::olympics:
      return "Competições";
    case ProfileUpdateSection::experience:
      return "Nível";
    case ProfileUpdateSection::goals:
      return "Objetivos";
    case ProfileUpdateSection::availability:
      return "Meta diária";
    case ProfileUpdateSection::full:
      return "Atualizar tudo";
  }
  return "Atualizar tudo";
}

ProfileUpdateController::ProfileUpdateController(ProfileUpdateSection section,
                                                 std::shared_ptr<OnboardingPageController> pages)
    : OnboardingController(std::move(pages)),
      section_(section),
      steps_(profileUpdateSteps(section)) {}

// Translates a page position into an onboarding step. In the goals section page 0 is step 4; in
// the full update page 2 is step 3. A page outside the list gives -1, which canAdvanceAtStep
// refuses and forwardWarning has no text for.
int ProfileUpdateController::currentActualStep() const {
  const int page = currentStep();
  return page >= 0 && page < totalPages() ? steps_[static_cast<std::size_t>(page)] : -1;
}

bool ProfileUpdateController::canAdvanceAtStep(const OnboardingData& d, int step) {
  switch (step) {
    case 0:
      return d.name && !d.name->empty() && d.username && !d.username->empty();
    // The state is optional, so this step lets the student pass without an answer.
    case 1:
      return true;
    case 2:
      return !d.selectedOlympics.empty();
    case 3:
      return d.experience.has_value();
    case 4:
      return !d.mainGoals.empty();
    case 5:
      return d.dailyTime.has_value();
    default:
      return false;
  }
}

bool ProfileUpdateController::canGoForward() const {
  return canAdvanceAtStep(data(), currentActualStep());
}

// The text depends on the step alone and not on whether it is answered, so it makes sense only
// after canGoForward has returned false.
std::optional<std::string> ProfileUpdateController::forwardWarning() const {
  switch (currentActualStep()) {
    case 2:
      return "Escolha pelo menos uma competição.";
    case 3:
      return "Escolha o degrau em que você está.";
    case 4:
      return "Marque pelo menos um objetivo.";
    case 5:
      return "Escolha sua meta diária.";
    default:
      return std::nullopt;
  }
}

void ProfileUpdateController::prePopulateFrom(const OnboardingData& a) {
  if (a.name || a.username) {
    // One of the two is enough to fill the fields, but they are marked valid only when both are
    // non-empty. A name without a username goes in with an empty username and valid set to false.
    const bool valid = a.name && !a.name->empty() && a.username && !a.username->empty();
    setNameUsernameAndBio(a.name.value_or(""), a.username.value_or(""), a.bio, valid);
  }
  // The name and code of the state are set together or not at all, so one never arrives without
  // the other.
  if (a.state && a.stateCode) setState(*a.state, *a.stateCode);
  setBirthDate(a.birthMonth, a.birthYear);
  // An empty list is skipped and does not overwrite a selection already made; the goals below are
  // treated the same way.
  if (!a.selectedOlympics.empty()) setSelectedOlympics(a.selectedOlympics);
  if (a.experience) setExperience(*a.experience);
  if (!a.mainGoals.empty()) setMainGoals(a.mainGoals);
  if (a.dailyTime) setDailyTime(*a.dailyTime);
}

std::string competitionList(const std::vector<std::string>& names) {
  if (names.empty()) return "Nenhuma competição";
  if (names.size() == 1) return names[0];
  std::string out;
  if (names.size() <= 3) {
    // Stops before the last name, which is joined with " e ": A, B and C become "A, B" and then
    // "A, B e C".
    for (std::size_t i = 0; i + 1 < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out + " e " + names.back();
  }
  // From four names on, three are shown and the rest counted, so five names end in "e mais 2".
  for (std::size_t i = 0; i < 3; ++i) out += (i ? ", " : "") + names[i];
  return out + " e mais " + std::to_string(names.size() - 3);
}

namespace {
std::string lowered(const std::string& text) {
  // GLib lowers whole UTF-8 characters, so accented capitals change too, which a byte-by-byte
  // conversion would miss. The result is a new allocation that must be released with g_free once
  // copied.
  gchar* low = g_utf8_strdown(text.c_str(), -1);
  std::string out = low ? low : text;
  g_free(low);
  return out;
}
}  // namespace

// A null card means the profile has not arrived, which is different from a card with an empty
// field. The first gives a line about the purpose of the section, the second says that nothing is
// set.
AcademicRowText academicRowText(ProfileUpdateSection section, const AthleteCardData* card) {
  AcademicRowText t{profileUpdateTitle(section), {}};
  switch (section) {
    case ProfileUpdateSection::location:
      if (!card)
        t.value = "Para o ranking estadual (opcional)";
      else if (card->state && !card->state->empty())
        t.value = *card->state;
      else
        t.value = "Nenhum estado. Você fica fora do ranking estadual.";
      break;
    case ProfileUpdateSection::olympics:
      if (!card) {
        t.value = "As olimpíadas que você treina";
      } else {
        std::vector<std::string> names;
        // Only the labels are passed on, so competitionList decides how many of them are shown.
        for (const auto& tag : card->olympiads) names.push_back(tag.label);
        t.value = competitionList(names);
      }
      break;
    case ProfileUpdateSection::experience:
      if (!card)
        t.value = "Seu ponto de partida";
      else if (card->experience)
        t.value = card->experience->label + ": " + lowered(card->experience->description);
      else
        t.value = "Não definido";
      break;
    case ProfileUpdateSection::goals:
      if (!card) {
        t.value = "O que te move";
      } else if (card->goals.empty()) {
        t.value = "Nenhum objetivo";
      } else {
        for (std::size_t i = 0; i < card->goals.size(); ++i)
          t.value += (i ? ", " : "") + card->goals[i]->label;
      }
      break;
    case ProfileUpdateSection::availability:
      if (!card)
        t.value = "Quanto você treina por dia";
      else if (card->dailyTime)
        t.value = card->dailyTime->label + ", " + card->dailyTime->description + " por dia";
      else
        t.value = "Não definida";
      break;
    case ProfileUpdateSection::full:
      // This row reads the same with or without a card.
      t.value = "Refaça o cartão do começo, menos nome e @";
      break;
  }
  return t;
}

}  // namespace pexaro

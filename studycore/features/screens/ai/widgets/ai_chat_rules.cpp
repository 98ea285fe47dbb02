/*
 * Computes what the chat screen shows from plain values: labels, ratios, groupings, menu and
 * drawer positions. The functions keep no state between calls, and those that depend on the
 * present take `now` as an argument, so a caller can use one moment for a whole redraw. Quota
 * resets follow Brasília's calendar, while history groups and displayed clock times follow the
 * device's local zone. Several results feed others, such as the used ratio into the percentage and
 * the drawer's edge into its dimming and settling.
 */
#include "features/screens/ai/widgets/ai_chat_rules.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/theme/palette.h"
#include "core/utils/study_day.h"

namespace pexaro::aichat {

namespace {
constexpr int64_t kUsPerMinute = 60'000'000;
constexpr int64_t kUsPerHour = 60 * kUsPerMinute;
constexpr int64_t kUsPerDay = 24 * kUsPerHour;

// Drops the time of day in the device's zone, so two moments on the same local date give the same
// number.
int64_t localMidnightUs(DateTime t) {
  CivilDateTime f = t.toLocal().fields();
  return DateTime::local(f.year, f.month, f.day).epochUs();
}
}  // namespace

CreditsChip creditsChip(int64_t creditsRemaining, int64_t messagesRemaining,
                        int64_t messagesTotal) {
  CreditsChip chip;
  // Exhaustion is judged by credits, the ring and label by messages, so the two can differ.
  chip.exhausted = creditsRemaining < 1;
  chip.label = messagesTotal < 1 ? std::to_string(creditsRemaining)
                                 : fmt::format("{}/{}", messagesRemaining, messagesTotal);
  chip.ratio =
      messagesTotal < 1
          ? 0.0
          : std::clamp(static_cast<double>(messagesRemaining) / static_cast<double>(messagesTotal),
                       0.0, 1.0);
  // 3 of 20 messages gives 0.15 and counts as low, 4 of 20 does not. With a total below 1 the
  // ratio is 0, so the chip is low as long as credits remain.
  chip.low = !chip.exhausted && chip.ratio <= 0.15;
  return chip;
}

double usedRatio(const AiLimitWindow& w) {
  // A window without a limit counts as fully used, which also keeps the division below from a zero
  // divisor.
  if (w.limit < 1) return 1;
  return std::clamp(1.0 - static_cast<double>(w.remaining) / static_cast<double>(w.limit), 0.0,
                    1.0);
}

int64_t messagesLeft(const AiLimitWindow& w, int64_t costPerMessage) {
  // A cost below 1 gives no messages instead of dividing by zero. The division rounds down: 25
  // credits at 10 each leave 2 messages.
  if (costPerMessage < 1 || w.remaining < 1) return 0;
  return w.remaining / costPerMessage;
}

int usedPercent(const AiLimitWindow& w) {
  if (w.remaining <= 0) return 100;
  // 100 is kept for a window with nothing left. With 1 of 1000 remaining, 99.9 rounds to 100 and
  // is held at 99.
  return static_cast<int>(std::clamp<long>(std::lround(usedRatio(w) * 100), 0, 99));
}

std::string limitName(AiLimitKind kind) {
  switch (kind) {
    case AiLimitKind::daily:
      return "Limite diário";
    case AiLimitKind::weekly:
      return "Limite semanal";
    case AiLimitKind::monthly:
      return "Limite mensal";
  }
  return {};
}

std::string messagesLeftText(const AiLimitWindow& w, int64_t costPerMessage) {
  // Tests the credits, not the message count, so 5 credits at 10 per message read "0 mensagens".
  if (w.remaining < 1) return "Sem mensagens";
  int64_t m = messagesLeft(w, costPerMessage);
  return fmt::format("{} {}", m, m == 1 ? "mensagem" : "mensagens");
}

DateTime limitResetAt(AiLimitKind kind, DateTime now) {
  // Brasília's calendar read as UTC fields, the next boundary built there, moved back to UTC.
  const CivilDateTime b = StudyDay::at(now);
  int64_t day = daysFromCivil(b.year, b.month, b.day);
  int64_t next = 0;
  switch (kind) {
    case AiLimitKind::daily:
      next = day + 1;
      break;
    case AiLimitKind::weekly:
      // Weekdays run from 1 for Monday to 7 for Sunday, so the result lies 1 to 7 days ahead:
      // Wednesday (3) adds 5, Sunday adds 1, and Monday adds 7, never landing on the current day.
      next = day - b.weekday + 8;
      break;
    case AiLimitKind::monthly:
      next =
          b.month == 12 ? daysFromCivil(b.year + 1, 1, 1) : daysFromCivil(b.year, b.month + 1, 1);
      break;
  }
  const CivilDateTime n = civilFromDays(next);
  return StudyDay::instant(n.year, n.month, n.day);
}

std::string aiLimitResetText(DateTime resetAt, DateTime now) {
  const int64_t d = resetAt.epochUs() - now.epochUs();
  const int64_t minutes = d / kUsPerMinute;
  // Also covers a reset moment already past, where the difference is negative.
  if (minutes < 1) return "Reinicia em instantes";
  const int64_t hours = d / kUsPerHour;
  if (hours >= 24) {
    CivilDateTime f = resetAt.toLocal().fields();
    // Whole days are compared, so the date form starts at eight full days; nearer resets show the
    // weekday and time.
    if (d / kUsPerDay > 7) return fmt::format("Reinicia {:02}/{:02}", f.day, f.month);
    static const char* const kDays[] = {"seg.", "ter.", "qua.", "qui.", "sex.", "sáb.", "dom."};
    return fmt::format("Reinicia {}, {:02}:{:02}", kDays[std::clamp(f.weekday, 1, 7) - 1], f.hour,
                       f.minute);
  }
  // 135 minutes give 2 hours and a remainder of 15, worded "Reinicia em 2 h 15 min". Below one
  // hour the remainder is the whole count.
  const int64_t r = minutes % 60;
  if (hours == 0) return fmt::format("Reinicia em {} min", r);
  if (r == 0) return fmt::format("Reinicia em {} h", hours);
  return fmt::format("Reinicia em {} h {} min", hours, r);
}

std::string doneLabel(std::optional<int64_t> thinkingMs,
                      const std::optional<std::string>& autoLevelLabel) {
  const std::string suffix = autoLevelLabel ? " · Auto: " + *autoLevelLabel : std::string();
  // A missing or under-half-second thinking time gets the general wording, which avoids labels
  // such as "0,1s".
  if (thinkingMs && *thinkingMs >= 500) {
    const double seconds = static_cast<double>(*thinkingMs) / 1000.0;
    std::string number;
    // The branch is chosen before rounding: 1250 ms gives 13 tenths and "1,3", 9960 ms still takes
    // the decimal form and reads "10,0", and 10500 ms reads "11".
    if (seconds >= 10) {
      number = std::to_string(std::llround(seconds));
    } else {
      // One decimal, halves away from zero, a comma for the point.
      long long tenths = std::llround(seconds * 10);
      number = fmt::format("{},{}", tenths / 10, tenths % 10);
    }
    return "Pensou por " + number + "s" + suffix;
  }
  return "Como cheguei nisso" + suffix;
}

// Groups by calendar date, not elapsed time: a chat updated at 23:50 and viewed at 00:10 is under
// "Ontem". The groups hold pointers into `conversations`, so that vector must outlive the result
// and not be changed meanwhile. Order inside a group is the input's.
std::vector<ConversationGroup> groupByAge(const std::vector<AiConversation>& conversations,
                                          DateTime now) {
  const int64_t today = localMidnightUs(now);
  const int64_t yesterday = today - kUsPerDay;
  const int64_t week = today - 7 * kUsPerDay;
  std::vector<ConversationGroup> groups{
      {"Hoje", {}}, {"Ontem", {}}, {"Últimos 7 dias", {}}, {"Anteriormente", {}}};
  for (const auto& c : conversations) {
    const int64_t d = localMidnightUs(c.updatedAt);
    const int g = d >= today ? 0 : d >= yesterday ? 1 : d >= week ? 2 : 3;
    groups[static_cast<std::size_t>(g)].conversations.push_back(&c);
  }
  // Empty groups go only after the filling, since the loop addresses them by fixed position.
  std::erase_if(groups, [](const ConversationGroup& g) { return g.conversations.empty(); });
  return groups;
}

std::vector<const AiConversation*> filterByTitle(const std::vector<AiConversation>& conversations,
                                                 const std::string& query) {
  auto lower = [](const std::string& s) {
    // `g_utf8_strdown` needs valid UTF-8, so broken bytes are replaced first. Both calls return
    // new buffers, freed after the copy into `out`.
    gchar* valid = g_utf8_make_valid(s.c_str(), static_cast<gssize>(s.size()));
    gchar* down = g_utf8_strdown(valid, -1);
    std::string out = down;
    g_free(down);
    g_free(valid);
    return out;
  };
  std::string q = query;
  // For a blank query the search returns npos and the erase clears the string; the next line then
  // erases from 0, which is harmless. The empty needle matches every conversation.
  q.erase(0, q.find_first_not_of(" \t\n"));
  q.erase(q.find_last_not_of(" \t\n") + 1);
  std::vector<const AiConversation*> out;
  const std::string needle = lower(q);
  for (const auto& c : conversations)
    if (needle.empty() || lower(c.title).find(needle) != std::string::npos) out.push_back(&c);
  return out;
}

std::string relativeTime(DateTime time, DateTime now) {
  const int64_t diff = now.epochUs() - time.epochUs();
  const int64_t minutes = diff / kUsPerMinute;
  // A time in the future gives a negative difference and lands here too.
  if (minutes < 1) return "agora";
  if (minutes < 60) return fmt::format("há {}m", minutes);
  const int64_t hours = diff / kUsPerHour;
  if (hours < 24) return fmt::format("há {}h", hours);
  const int64_t days = diff / kUsPerDay;
  if (days < 7) return fmt::format("há {}d", days);
  // Units are cut down, not rounded: 13 days read "há 1sem". A month is 30 days, so 59 days are
  // still "há 1 mês" and 60 become "há 2 meses".
  if (days < 30) return fmt::format("há {}sem", days / 7);
  const int64_t months = days / 30;
  return months > 1 ? fmt::format("há {} meses", months) : "há 1 mês";
}

std::string greetingTitle(int localHour, const std::optional<std::string>& firstName) {
  std::string g = localHour < 12 ? "Bom dia" : localHour < 18 ? "Boa tarde" : "Boa noite";
  if (firstName && !firstName->empty()) g += ", " + *firstName;
  return g + ".";
}

DropdownPlacement placeDropdown(const DropdownRequest& r, double W, double H,
                                double naturalHeight) {
  const DropdownRect& a = r.anchor;
  const double minTop = r.safeTop + 12;
  // Height available on the asked side, with 8 between menu and anchor and 12 to the window's
  // edge. The next line raises it to at least 120, but not above the overlay's height.
  double limit = r.side == AiDropdownSide::above ? a.top - 8 - minTop
                                                 : H - r.bottomInset - 12 - a.bottom() - 8;
  limit = std::min(std::max(limit, 120.0), H);
  const double w = std::min(r.width, W);
  const double h = std::min(naturalHeight, limit);
  const double bottomLimit = H - r.bottomInset - r.safeBottom - 12;
  const double aboveTop = a.top - 8 - h, belowTop = a.bottom() + 8;
  const bool fitsAbove = aboveTop >= minTop, fitsBelow = belowTop + h <= bottomLimit;
  AiDropdownSide placed = r.side;
  // The side changes only when the asked one does not fit and the other does; if neither fits, the
  // asked side stays and the clamp below moves the menu. In an 800-high window without insets, an
  // anchor at 700 that is 40 high leaves 40 below, raised to 120. A 300-high menu is cut to 120,
  // would end at 868 past 788, and so goes above at 572.
  if (r.side == AiDropdownSide::below && !fitsBelow && fitsAbove) placed = AiDropdownSide::above;
  if (r.side == AiDropdownSide::above && !fitsAbove && fitsBelow) placed = AiDropdownSide::below;
  double top = placed == AiDropdownSide::above ? aboveTop : belowTop;
  // `std::clamp` needs its lower bound not above the upper, hence the inner `max`. When the menu
  // is too tall for the space, its top stays at `minTop`. The horizontal clamp follows the same
  // pattern.
  top = std::clamp(top, minTop, std::max(minTop, bottomLimit - h));
  double left = r.alignment == AiDropdownAlignment::centreRight ? a.right() - w
                : r.alignment == AiDropdownAlignment::centre    ? a.left + a.width / 2 - w / 2
                                                                : a.left;
  left = std::clamp(left, 12.0, std::max(12.0, W - w - 12));
  return {{left, top, w, h}, placed, limit};
}

std::string cyclePlanCardTitle(StudyCyclePlanKind kind) {
  return std::string(studyCyclePlanTitle(kind));
}

namespace {
std::string counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

std::vector<std::string> cyclePlanCardChips(const StudyCyclePlan& plan) {
  std::vector<std::string> chips;
  // Group chips come before the change count, and zero counts are skipped, so `counted` is not
  // asked to word a zero here.
  if (plan.group) {
    chips.push_back(plan.group->label);
    if (!plan.group->subjects.empty())
      chips.push_back(counted(plan.group->subjects.size(), "matéria", "matérias"));
    if (const auto topics = plan.group->topicCount(); topics > 0)
      chips.push_back(counted(static_cast<std::size_t>(topics), "conteúdo", "conteúdos"));
  }
  if (const auto changes = plan.applicableChanges().size(); changes > 0)
    chips.push_back(counted(changes, "ajuste", "ajustes"));
  return chips;
}

bool cyclePlanCardOffersReview(const StudyCyclePlan& plan, bool applied) {
  return plan.canApply() && !applied;
}

bool showsCyclePlanCard(bool isLatestCyclePlan, bool hasPlan, bool asksPermission,
                        const std::optional<std::string>& permissionOutcome) {
  if (!isLatestCyclePlan || !hasPlan) return false;
  // An absent outcome compares unequal to "granted", so a permission still waiting for an answer
  // hides the card just as a denied one does.
  return !asksPermission || permissionOutcome == "granted";
}

uint32_t insightAccentColour(const std::string& accent) {
  if (accent == "gold") return palette::kAccentGold.argb();
  if (accent == "blue") return palette::kInfo.argb();
  if (accent == "green") return palette::kSuccess.argb();
  return palette::kBrandPurple.argb();
}

std::optional<std::string> difficultyLabel(const std::optional<std::string>& difficulty) {
  if (!difficulty || difficulty->empty()) return std::nullopt;
  std::string lower = *difficulty;
  // Folds ASCII letters only, which is enough to match the three English words whatever the
  // locale.
  for (char& ch : lower) ch = static_cast<char>(g_ascii_tolower(ch));
  if (lower == "easy") return "Fácil";
  if (lower == "medium") return "Médio";
  if (lower == "hard") return "Difícil";
  // Any other word is lowered again from the original text, this time with Unicode rules, so
  // capitals such as "É" change too.
  gchar* folded = g_utf8_strdown(difficulty->c_str(), -1);
  std::string out = folded ? folded : lower;
  g_free(folded);
  return out;
}

DraftCard draftCard(const SimulationDraft& d, const std::optional<SimulationState>& state) {
  DraftCard c;
  c.title = d.title.empty() ? "Proposta de Simulado" : d.title;
  c.ready = state ? state->readyToCreate : d.ready;
  // A reference, not a copy: it points into `state` or `d`, both of which outlive this call. A
  // present state wins even when its own list is empty.
  const std::vector<std::string>& missing = state ? state->missingContext : d.missingContext;
  if (d.questionCount > 0)
    c.chips.push_back({DraftChipKind::count, std::to_string(d.questionCount) + " questões"});
  auto add = [&c](DraftChipKind kind, const std::optional<std::string>& text) {
    if (text && !text->empty()) c.chips.push_back({kind, *text});
  };
  add(DraftChipKind::subject, d.subject);
  add(DraftChipKind::topic, d.topic);
  add(DraftChipKind::olympiad, d.olympiad);
  add(DraftChipKind::difficulty, difficultyLabel(d.difficulty));
  // Any mode other than exactly "individual" gets the multiplayer chip, so one of the two is
  // present on each card.
  if (d.mode == "individual")
    c.chips.push_back({DraftChipKind::individual, "Individual"});
  else
    c.chips.push_back({DraftChipKind::multiplayer, "Multiplayer"});
  if (!missing.empty()) {
    c.missing = "Ainda preciso saber: ";
    for (std::size_t i = 0; i < missing.size(); ++i) c.missing += (i ? ", " : "") + missing[i];
  }
  c.buttonLabel = d.buttonLabel && !d.buttonLabel->empty() ? *d.buttonLabel : "Criar simulado";
  return c;
}

bool timelineExpanded(std::optional<bool> chosen, bool processing, AiLayout layout) {
  if (chosen) return *chosen;
  return processing && layout == AiLayout::wide;
}

ShimmerStops shimmerStops(double t) {
  // The centre runs from -0.5 to 1.5, past both ends. At phase 0 the three stops are all 0, at 0.5
  // they are 0.28, 0.5 and 0.72, and at 1 they are all 1, so the band has left the text before the
  // cycle restarts.
  const double v = 2 * t - 0.5;
  auto clamp01 = [](double x) { return std::clamp(x, 0.0, 1.0); };
  return {clamp01(v - 0.22), clamp01(v), clamp01(v + 0.22)};
}

double drawerLeftEdge(double dragOffset) {
  // Offset 0 puts the panel at -328, fully hidden, and 328 puts it at 0; dragging further does not
  // move it.
  return std::clamp(dragOffset - kDrawerTravel, -kDrawerTravel, 0.0);
}

double drawerDim(double leftEdge) {
  // Follows the edge linearly: 0 when hidden, 0.5 at -164, 1 when fully open.
  return std::clamp(1 + leftEdge / kDrawerTravel, 0.0, 1.0);
}

bool drawerSettlesOpen(double dragOffset, double velocity) {
  // A fast fling decides by direction alone, wherever the panel is. At 300 or slower the position
  // decides: an offset above 164 stays open, exactly 164 closes.
  if (std::abs(velocity) > 300) return velocity > 0;
  return drawerLeftEdge(dragOffset) > -kDrawerTravel / 2;
}

}  // namespace pexaro::aichat

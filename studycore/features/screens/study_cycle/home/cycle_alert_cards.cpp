/*
 * Builds the home's alert widgets once from the data passed to their constructors; nothing here
 * refreshes them later, so new data needs new widgets. The cards keep copies of the callbacks, and
 * taps spawn the tasks those return, or do nothing when a callback is empty. The AI nudge and the
 * first-use tip also decide at construction whether they are visible, from a stored flag.
 * Dismissing either one clears its children just before the next frame and stores the flag, so the
 * widget itself stays in its parent as an empty box.
 */
#include "features/screens/study_cycle/home/cycle_alert_cards.h"

#include <gtkmm.h>

#include "core/models/json_kinds.h"
#include "core/prefs/preferences_store.h"
#include "core/router/router.h"
#include "core/services/acquisition/acquisition_service.h"
#include "core/theme/app_theme.h"
#include "core/user/ai_access.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/home/cycle_cards.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/study_cycle/screens/cycle_screen_rules.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro {

namespace {

constexpr Color kAcBlue{palette::kInfo};
constexpr Color kAcOrange{palette::kWarning};
constexpr Color kAcGold{palette::kAccentGold};
constexpr Color kAcLilac{palette::kLightPurple};
constexpr Color kAcGrey{palette::kSecondaryText};
constexpr Color kAcMuted{palette::kTertiaryText};
constexpr Color kAcWhite{palette::kWhite};
constexpr Color kAcFace{palette::kSurface};
constexpr Color kAcEdge{palette::kRaisedSurface};
constexpr char32_t kAcIconQuestion = 0xE116;  // message-circle
constexpr char32_t kAcIconFlag = 0xE0D1;      // flag
constexpr char32_t kAcIconChevron = 0xE06F;   // chevron-right
constexpr char32_t kAcIconToday = 0xE2B7;     // calendar-check
constexpr char32_t kAcIconTomorrow = 0xE2B9;  // calendar-days
constexpr char32_t kAcIconAi = 0xE412;        // sparkles
constexpr char32_t kAcIconClose = 0xE1B2;     // x
constexpr char32_t kAcIconChat = 0xE116;      // message-circle
constexpr char32_t kAcIconTip = 0xE0F9;       // info

// The box of the nudge and the tip: #242424, a #2E2E2E line, corners of 16.
Surface* acQuietBox() {
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 10);
  box->setPadding(EdgeInsets::all(16));
  box->setPainter(
      [](cairo_t* c, double w, double h) { canvas::borderedRect(c, w, h, 16, kAcFace, kAcEdge); });
  return box;
}

// A flat button that draws no background at rest. The widget name is passed in because the
// check-ins card and the tip both use this helper.
Surface* acTextButton(const std::string& name, const std::string& label, Color colour,
                      std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  b->set_name(name);
  b->setPadding({10, 6, 10, 6});
  b->setHoverable(true);
  b->setCursorName("pointer");
  // The painter holds a plain pointer to the button that owns it, so it reads the live hover state
  // at each draw.
  b->setPainter([b, colour](cairo_t* c, double w, double h) {
    // A disabled button gets no hover fill, so it does not look as if it would react.
    if (!b->hovered() || !b->tappable()) return;
    canvas::roundedRect(c, 0, 0, w, h, 8);
    canvas::setColour(c, colour.withOpacity(0.12));
    cairo_fill(c);
  });
  b->box().pack_start(*cycle::viewLabel(label, 13, 700, colour), Gtk::PACK_SHRINK);
  b->setOnTap(std::move(onTap));
  return b;
}

// One possible reply to a check-in: `label` is what the user reads, while `value` is what goes to
// the answer callback and into the button's widget name.
struct AcAnswer {
  const char* label;
  const char* value;
  Color colour;
};

// The array order is the order of the buttons from left to right. Changing a value changes what
// onAnswerCheckin receives, whereas a label can change freely.
const AcAnswer kAcAnswers[] = {
    {"Não entendi", "no", palette::kErrorRed},
    {"Preciso revisar", "partial", palette::kWarning},
    {"Dominei", "yes", palette::kSuccess},
};

Surface* acAnswerButton(const AcAnswer& a, bool enabled, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  // Gives names such as "checkins-card-partial". They repeat in each question's row, so a lookup
  // has to go through the row, whose name carries the block id.
  b->set_name(std::string("checkins-card-") + a.value);
  b->setPadding({8, 10, 8, 10});
  b->setHoverable(true);
  b->setCursorName("pointer");
  const Color colour = a.colour;
  b->setPainter([colour, b](cairo_t* c, double w, double h) {
    // Half a pixel of inset keeps the 1-pixel stroke whole: at a width of 100 the path runs from
    // 0.5 to 99.5, and the line covers 0 to 1 and 99 to 100 instead of being cut at the edge.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 12);
    canvas::setColour(c, colour.withOpacity(b->hovered() && b->tappable() ? 0.16 : 0.08));
    // Keeps the path after filling, since the stroke below draws along the same one; a plain
    // cairo_fill would clear it and the border would vanish.
    cairo_fill_preserve(c);
    canvas::setColour(c, colour.withOpacity(0.35));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  // Only the text takes the colour adjusted for dark backgrounds; fill and border use the plain
  // colour at low opacity.
  auto* l = cycle::viewLabel(a.label, 13, 700, AppTheme::readableOnDark(colour));
  l->set_xalign(0.5);
  b->box().pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
  b->setEnabled(enabled);
  b->setOnTap(std::move(onTap));
  return b;
}

}  // namespace

// ---- check-ins

CycleCheckinsCard::CycleCheckinsCard(const std::vector<StudyPendingCheckin>& checkins,
                                     const CycleHomeActions& actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), actions_(actions) {
  set_name("cycle-checkins");
  CyclePanelStyle style;
  style.border = kAcBlue.withOpacity(0.3);
  auto* panel = Gtk::make_managed<CyclePanel>(style);
  panel->box().set_spacing(6);
  // Read once here: the buttons do not follow a later change of `busy`, so the card has to be
  // built again to enable or disable them.
  const bool enabled = !actions_.busy;
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->pack_start(*Gtk::make_managed<GlyphIcon>(kAcIconQuestion, 18, kAcBlue), Gtk::PACK_SHRINK);
  auto* title = cycle::viewLabel(cycleCheckinsTitle(checkins.size()), 15, 700, kAcWhite);
  title->set_name("checkins-title");
  head->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  // The lambda reads the card's own copy of the actions, so the object passed to the constructor
  // may go away after it returns.
  Surface* later = acTextButton("checkins-later", "Agora não", kAcGrey, [this] {
    if (actions_.onDismissCheckins) spawn(actions_.onDismissCheckins());
  });
  later->setEnabled(enabled);
  head->pack_end(*later, Gtk::PACK_SHRINK);
  panel->box().pack_start(*head, Gtk::PACK_SHRINK);
  panel->box().pack_start(
      *cycle::viewLabel("Sua resposta ajusta quanto tempo cada conteúdo recebe.", 12.5, 400,
                        kAcGrey, cycle::kWrapped),
      Gtk::PACK_SHRINK);
  for (const StudyPendingCheckin& c : checkins) {
    auto* q = cycle::viewLabel(cycleCheckinQuestion(c), 14.5, 600, kAcWhite, cycle::kWrapped);
    q->set_margin_top(10);
    panel->box().pack_start(*q, Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    // Gives the three answers equal widths, however long their labels are.
    row->set_homogeneous(true);
    row->set_name("checkin-row-" + c.blockId);
    // Each button's lambda copies the check-in and the answer value, because the loop variables
    // and the caller's vector may be gone when the tap comes. With two pending check-ins this
    // makes six buttons, each tied to its own pair.
    for (const AcAnswer& a : kAcAnswers)
      row->pack_start(*acAnswerButton(a, enabled,
                                      [this, c, value = std::string(a.value)] {
                                        if (actions_.onAnswerCheckin)
                                          spawn(actions_.onAnswerCheckin(c, value));
                                      }),
                      Gtk::PACK_EXPAND_WIDGET);
    panel->box().pack_start(*row, Gtk::PACK_SHRINK);
  }
  pack_start(*panel, Gtk::PACK_SHRINK);
  show_all();
}

// ---- banners

Gtk::Widget* cycleExamNoticeBanner(const StudyExamNotice& notice) {
  // The group's colour tints the border at half opacity; the icon below takes a version of it
  // readable on the dark panel, so a dark group colour does not hide the icon.
  const Color colour = parseHexColor(notice.groupColor);
  CyclePanelStyle style;
  style.border = colour.withOpacity(0.5);
  style.padding = EdgeInsets::all(14);
  auto* panel = Gtk::make_managed<CyclePanel>(style);
  panel->set_name(notice.isExamDay ? "exam-notice-today" : "exam-notice-tomorrow");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->pack_start(*Gtk::make_managed<GlyphIcon>(notice.isExamDay ? kAcIconToday : kAcIconTomorrow,
                                                20, AppTheme::readableOnDark(colour)),
                  Gtk::PACK_SHRINK);
  row->pack_start(
      *cycle::viewLabel(cycleExamNoticeText(notice), 14, 600, kAcWhite, cycle::kWrapped),
      Gtk::PACK_EXPAND_WIDGET);
  panel->box().pack_start(*row, Gtk::PACK_SHRINK);
  return panel;
}

// The banner knows nothing of how a deadline gets resolved: it only draws the text and hands the
// tap to `onTap`. `withLabel` goes unchanged to the function that words the text.
Gtk::Widget* cycleDeadlinePassedBanner(const StudyCycleGroup& group, bool withLabel,
                                       std::function<void()> onTap) {
  CyclePanelStyle style;
  style.border = kAcOrange.withOpacity(0.5);
  style.padding = EdgeInsets::all(14);
  auto* panel = Gtk::make_managed<CyclePanel>(style);
  // The group id keeps the names apart when several groups have a passed date.
  panel->set_name("deadline-banner-" + group.id);
  panel->setHoverable(true);
  panel->setCursorName("pointer");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->pack_start(*Gtk::make_managed<GlyphIcon>(kAcIconFlag, 20, kAcOrange), Gtk::PACK_SHRINK);
  row->pack_start(*cycle::viewLabel(cycleDeadlineBannerText(group, withLabel), 14, 600, kAcWhite,
                                    cycle::kWrapped),
                  Gtk::PACK_EXPAND_WIDGET);
  auto* chevron = Gtk::make_managed<GlyphIcon>(kAcIconChevron, 18, kAcMuted);
  chevron->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*chevron, Gtk::PACK_SHRINK);
  panel->box().pack_start(*row, Gtk::PACK_SHRINK);
  panel->setOnTap(std::move(onTap));
  return panel;
}

CycleHomeAlerts::CycleHomeAlerts(const CycleHomeData& data, const CycleHomeActions& actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), actions_(actions) {
  set_name("cycle-alerts");
  // Every banner goes through this helper, so `count_` matches what was packed and empty() stays
  // right. The 12-pixel gap belongs to the banner and not to the box, so a box without banners
  // adds no gap.
  auto add = [this](Gtk::Widget* w) {
    w->set_margin_bottom(12);
    pack_start(*w, Gtk::PACK_SHRINK);
    ++count_;
  };
  // Without a loaded today there are no exam notices, but the deadline banners below are still
  // added.
  if (const StudyCycleToday* today = data.today())
    for (const StudyExamNotice& n : today->examNotices) add(cycleExamNoticeBanner(n));
  for (const StudyCycleGroup& g : data.deadlineGroups())
    add(cycleDeadlinePassedBanner(g, true, [this, g] {
      if (actions_.onResolveDeadline) spawn(actions_.onResolveDeadline(g));
    }));
  show_all();
}

// ---- AI nudge

bool CycleAiNudgeCard::shouldConsider(const StudyCycleState& state) {
  // Passes the current time in, so the rule itself does not have to read the clock.
  return cycleAiNudgeConsider(state, DateTime::now());
}

// Key and text are worked out from the state here and kept, since the state is not stored. The
// router is held as a plain pointer and may be null, in which case the chat button does nothing.
CycleAiNudgeCard::CycleAiNudgeCard(const StudyCycleState& state, Router* router)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      key_(cycleAiNudgeKey(state)),
      text_(cycleAiNudgeText(state)),
      router_(router) {
  set_name("cycle-ai-nudge");
  // The store is read once at start-up and answers from memory.
  visible_ = !PreferencesStore::instance().getBool(key_).value_or(false);
  rebuild();
}

// Empties the card and fills it again if it may still show. The constructor uses it to build the
// content, dismiss() to take it away.
void CycleAiNudgeCard::rebuild() {
  // get_children() returns a separate list, so removing children does not disturb the loop. Each
  // child is taken out of the box before it is deleted.
  for (Gtk::Widget* child : get_children()) {
    remove(*child);
    delete child;
  }
  // Comes after the clearing, so a hidden card ends up empty. AI access is asked for at each
  // rebuild and is not part of `visible_`.
  if (!visible_ || !AiAccess::allowed()) return;
  Surface* box = acQuietBox();
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  head->pack_start(*Gtk::make_managed<GlyphIcon>(kAcIconAi, 18, kAcLilac), Gtk::PACK_SHRINK);
  head->pack_start(*cycle::viewLabel("A semana está apertada", 15, 700, kAcWhite),
                   Gtk::PACK_EXPAND_WIDGET);
  auto* close = Gtk::make_managed<Surface>();
  close->set_name("ai-nudge-dismiss");
  close->setPadding(EdgeInsets::all(4));
  close->setHoverable(true);
  close->setCursorName("pointer");
  close->box().pack_start(*Gtk::make_managed<GlyphIcon>(kAcIconClose, 16, kAcMuted),
                          Gtk::PACK_SHRINK);
  // The handler sits on a widget that a rebuild deletes, which is why dismiss() puts the rebuild
  // off.
  close->setOnTap([this] { dismiss(); });
  OverlayHost::attachTooltip(*close, "Dispensar");
  head->pack_end(*close, Gtk::PACK_SHRINK);
  box->box().pack_start(*head, Gtk::PACK_SHRINK);
  auto* text = cycle::viewLabel(text_, 13.5, 400, kAcGrey, cycle::kWrapped);
  text->set_name("ai-nudge-text");
  box->box().pack_start(*text, Gtk::PACK_SHRINK);
  auto* chat = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  chat->set_name("ai-nudge-chat");
  chat->set_halign(Gtk::ALIGN_START);
  chat->setPadding({14, 9, 14, 9});
  chat->setHoverable(true);
  chat->setCursorName("pointer");
  chat->setPainter([chat](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 12,
                         chat->hovered() ? kAcLilac.withOpacity(0.1) : palette::kTransparent,
                         palette::kOutline);
  });
  chat->box().pack_start(*Gtk::make_managed<GlyphIcon>(kAcIconChat, 16, kAcLilac),
                         Gtk::PACK_SHRINK);
  chat->box().pack_start(*cycle::viewLabel("Conversar sobre meu ciclo", 13.5, 700, kAcLilac),
                         Gtk::PACK_SHRINK);
  chat->setOnTap([this] {
    // Opens the chat with a prepared first message, passed as route data.
    if (router_) router_->push("/ai-chat", Json{{"initialMessage", kCycleAiNudgeMessage}});
  });
  box->box().pack_start(*chat, Gtk::PACK_SHRINK);
  pack_start(*box, Gtk::PACK_SHRINK);
  show_all();
}

// The order matters: `visible_` is cleared first, so the later rebuild() stops after removing the
// children.
void CycleAiNudgeCard::dismiss() {
  visible_ = false;
  const std::string key = key_;
  // Rebuilding at once would delete the close button while its own tap handler is still running.
  // The lifetime check covers a card destroyed before that frame, when `this` must not be touched.
  beforeNextFrame([alive = widgetLifetime(*this), this] {
    if (alive) rebuild();
  });
  // Stored under the key the constructor reads, so a card built later with the same key starts
  // hidden.
  PreferencesStore::instance().setBool(key, true);
}

// ---- first-use tip

CycleFirstUseTip::CycleFirstUseTip(std::function<void()> onHowItWorks)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), onHowItWorks_(std::move(onHowItWorks)) {
  set_name("cycle-first-use-tip");
  // The same key is marked as seen in dismiss(), which ties the two calls together.
  visible_ = AppTourService::shouldShowFeatureTour(kCycleFirstUseKey);
  // Leaves the box without children. Nothing fills it later, so a tip that starts hidden stays
  // hidden for this widget's life.
  if (!visible_) return;
  Surface* box = acQuietBox();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* icon = Gtk::make_managed<GlyphIcon>(kAcIconTip, 20, kAcGold);
  icon->set_valign(Gtk::ALIGN_START);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  row->pack_start(
      *cycle::viewLabel("Toque em Estudar: o Modo Foco abre no conteúdo certo e o tempo entra "
                        "sozinho na roda. Cada volta completa é uma rodada fechada.",
                        14, 400, kAcWhite, cycle::kWrapped),
      Gtk::PACK_EXPAND_WIDGET);
  box->box().pack_start(*row, Gtk::PACK_SHRINK);
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  buttons->set_halign(Gtk::ALIGN_END);
  // Opening the explanation does not dismiss the tip; only the "Entendi" button does.
  buttons->pack_start(*acTextButton("tip-how", "Como funciona", kAcGold,
                                    [this] {
                                      if (onHowItWorks_) onHowItWorks_();
                                    }),
                      Gtk::PACK_SHRINK);
  buttons->pack_start(*acTextButton("tip-ok", "Entendi", kAcGrey, [this] { dismiss(); }),
                      Gtk::PACK_SHRINK);
  box->box().pack_start(*buttons, Gtk::PACK_SHRINK);
  pack_start(*box, Gtk::PACK_SHRINK);
  show_all();
}

// Hides the tip without waiting for the seen mark to be written, which runs as a task of its own.
void CycleFirstUseTip::dismiss() {
  visible_ = false;
  // Put off for the same reason as in the nudge: the tapped button is among the children deleted
  // here.
  beforeNextFrame([alive = widgetLifetime(*this), this] {
    if (!alive) return;
    for (Gtk::Widget* child : get_children()) {
      remove(*child);
      delete child;
    }
  });
  spawn(AppTourService::markFeatureTourSeen(kCycleFirstUseKey));
}

}  // namespace pexaro

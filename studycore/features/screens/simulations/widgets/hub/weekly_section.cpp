/*
 * Builds the hub's weekly section: a header with the time left, over one card for each challenge.
 * SimWeeklySection owns the current data, and each card gets a copy of its challenge and draws
 * itself once in its constructor. A card is not altered afterwards, so a new state means new
 * cards, which update() makes only when the compared data differ. Taps go two ways: a card opens
 * the ranking sheet itself, while a start goes back through the section to the host's callback.
 * The wording and the choice of button come from the hubweekly rules.
 */
#include "features/screens/simulations/widgets/hub/weekly_section.h"

#include <algorithm>

#include <glibmm/main.h>
#include <gtkmm/fixed.h>
#include <gtkmm/label.h>

#include "core/theme/app_theme.h"
#include "core/user/user_avatar_widget.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/widgets/hub/hub_hero.h"
#include "features/screens/simulations/widgets/hub/hub_weekly_rules.h"
#include "features/screens/simulations/widgets/hub/weekly_ranking_sheet.h"
#include "features/screens/simulations/widgets/shared/sim_blocks.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"
#include "features/screens/simulations/widgets/shared/sim_kit_rules.h"

namespace pexaro {

namespace {

constexpr char32_t kHubWeeklyEnemIcon = 0xE234;     // graduation-cap
constexpr char32_t kHubWeeklyTrophyIcon = 0xE373;   // trophy
constexpr char32_t kHubWeeklyRankingIcon = 0xE2A3;  // bar-chart-3
constexpr char32_t kHubWeeklyStartIcon = 0xE13C;    // play
constexpr char32_t kHubWeeklyUsersIcon = 0xE1A4;    // users
constexpr char32_t kHubWeeklyClockIcon = 0xE087;    // clock
constexpr Color kHubWeeklyInk{palette::kGrey14};
constexpr Color kHubWeeklyGreen{palette::kSuccess};

// With ellipsize on, the text is held to one line and cut when space runs out. Without it the
// label keeps its full width, as the score does.
Gtk::Label* hubWeeklyLabel(const std::string& text, double size, int weight, Color colour,
                           bool ellipsize = true) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.ellipsize = ellipsize;
  auto* l = styledLabel(text, st);
  if (ellipsize) l->set_single_line_mode(true);
  return l;
}

Color hubWeeklyLighter(Color c, double t) {
  auto ch = [t](int v) { return static_cast<int>(v + (255 - v) * t); };
  return Color::fromRgbo(ch(c.red()), ch(c.green()), ch(c.blue()), c.opacity());
}

// The section's header: the weekly mode's icon, title and subtitle, and the time-left tag.
SimSectionHeader* hubWeeklyHeader(SimTag*& tagOut, const std::string& ends) {
  // Handed out through tagOut because the section changes the label later, while the header takes
  // the tag as its trailing widget.
  tagOut = Gtk::make_managed<SimTag>(ends, palette::kGreyBD, kHubWeeklyClockIcon);
  tagOut->set_name("weekly-ends");
  // Keeps an empty tag hidden when the section's constructor shows all its children.
  tagOut->set_no_show_all(ends.empty());
  SimSectionHeaderArgs args;
  args.title = "Desafio da semana";
  args.subtitle = "Mesma prova pra todo mundo, uma tentativa.";
  args.icon = simModeStyle(SimulationMode::weekly).icon;
  args.iconColour = kHubWeeklyGreen;
  args.trailing = tagOut;
  return Gtk::make_managed<SimSectionHeader>(std::move(args));
}

// Two rows are equal only if all the compared fields match, the avatar config included, so a
// changed face also counts as a change.
bool hubWeeklySameRow(const WeeklyRankRow& a, const WeeklyRankRow& b) {
  return a.rank == b.rank && a.userId == b.userId && a.name == b.name &&
         a.avatarConfig == b.avatarConfig && a.scorePct == b.scorePct &&
         a.timeSpent == b.timeSpent && a.isMe == b.isMe;
}

// Decides whether update() may keep its cards. Challenges and top rows are compared by position,
// so the same ones in another order count as changed. The end time is left out because update()
// refreshes its tag on every call.
bool hubWeeklySame(const WeeklyChallenges& a, const WeeklyChallenges& b) {
  if (a.challenges.size() != b.challenges.size()) return false;
  for (std::size_t i = 0; i < a.challenges.size(); ++i) {
    const WeeklyChallenge &x = a.challenges[i], &y = b.challenges[i];
    if (x.track != y.track || x.title != y.title || x.olympiadName != y.olympiadName ||
        x.questionCount != y.questionCount || x.durationSeconds != y.durationSeconds ||
        x.participants != y.participants || x.my.has_value() != y.my.has_value() ||
        x.top.size() != y.top.size())
      return false;
    // Testing x.my is enough before reading y.my, since the check above has already returned if
    // only one side has an entry.
    if (x.my && (x.my->status != y.my->status || x.my->scorePct != y.my->scorePct ||
                 x.my->rank != y.my->rank))
      return false;
    // The tops have equal sizes by now, so one index serves both.
    for (std::size_t k = 0; k < x.top.size(); ++k)
      if (!hubWeeklySameRow(x.top[k], y.top[k])) return false;
  }
  return true;
}

}  // namespace

// Puts the card together from header, middle line and button. The challenge and the starting flag
// are fixed from here on; the section replaces the card when either changes.
SimWeeklyCard::SimWeeklyCard(WeeklyChallenge challenge, bool starting,
                             std::function<void()> onStart)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      challenge_(std::move(challenge)),
      starting_(starting),
      onStart_(std::move(onStart)) {
  set_name("sim-weekly-card");
  const Color accent = simWeeklyAccent(challenge_);
  auto* card = Gtk::make_managed<HubHoverSurface>(Gtk::ORIENTATION_VERTICAL, 14);
  body_ = card;
  card->setPadding(EdgeInsets::all(16));
  card->setPainter([card, accent](cairo_t* c, double w, double h) {
    const double t = card->hoverT();
    // Inset by half a unit so that the 1-wide border, which straddles its path, stays inside the
    // card and falls on whole pixels.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 18);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    const Color top = accent.withOpacity(0.13), bottom = accent.withOpacity(0.04);
    cairo_pattern_add_color_stop_rgba(g, 0, top.redF(), top.greenF(), top.blueF(), top.opacity());
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.redF(), bottom.greenF(), bottom.blueF(),
                                      bottom.opacity());
    // One path is painted three times: the opaque surface, the accent gradient over it, then the
    // border. The preserving fills keep the path for the next step; a plain fill would clear it
    // and leave the stroke nothing to draw.
    canvas::setColour(c, palette::kSurface);
    cairo_fill_preserve(c);
    cairo_set_source(c, g);
    cairo_fill_preserve(c);
    // Only this function's reference is released. Cairo holds its own while the pattern is the
    // current source.
    cairo_pattern_destroy(g);
    canvas::setColour(c, accent.withOpacity(0.24 + 0.3 * t));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  card->box().pack_start(*buildHeader(), Gtk::PACK_SHRINK);
  // One of the two is built. buildMyResult() reads the own entry without a check, so
  // showsMyResult() has to stay true only for challenges that have one.
  card->box().pack_start(*(hubweekly::showsMyResult(challenge_) ? buildMyResult() : buildCrowd()),
                         Gtk::PACK_SHRINK);
  card->box().pack_start(*buildCta(), Gtk::PACK_SHRINK);
  // Only a done card opens the ranking from its body; others take no pointer input there.
  if (hubweekly::cardOpensRanking(challenge_)) card->setOnTap([this] { openRanking(); });
  pack_start(*card, Gtk::PACK_SHRINK);
  show_all_children();
}

// Asks the rules and not the label widget, which is not created while the spinner is shown.
std::string SimWeeklyCard::buttonLabel() const {
  return hubweekly::weeklyCta(challenge_, starting_).label;
}

// The sheet receives its own copy of the challenge, so it does not depend on this card, which may
// be rebuilt while the sheet is open.
void SimWeeklyCard::openRanking() {
  WeeklyRankingSheet::show(*this, challenge_);
}

// Lays out the icon tile, the two lines of text and the ranking button. The text expands between
// the fixed ends, so a long track name is cut and does not push the button out.
Gtk::Widget* SimWeeklyCard::buildHeader() {
  const Color accent = simWeeklyAccent(challenge_);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* tile = Gtk::make_managed<Surface>();
  tile->set_size_request(44, 44);
  tile->set_valign(Gtk::ALIGN_CENTER);
  tile->setPainter([accent](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 12, accent.withOpacity(0.16), accent.withOpacity(0.32));
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(
      challenge_.isEnem() ? kHubWeeklyEnemIcon : kHubWeeklyTrophyIcon, 20, accent);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  tile->box().set_center_widget(*glyph);
  row->pack_start(*tile, Gtk::PACK_SHRINK);

  auto* words = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  words->set_valign(Gtk::ALIGN_CENTER);
  auto* track = hubWeeklyLabel(challenge_.trackLabel(), 15, 700, palette::kWhite);
  track->set_name("weekly-track");
  words->pack_start(*track, Gtk::PACK_SHRINK);
  words->pack_start(
      *hubWeeklyLabel(hubweekly::metaLine(challenge_), 12, 400, palette::kSecondaryText),
      Gtk::PACK_SHRINK);
  row->pack_start(*words, Gtk::PACK_EXPAND_WIDGET);

  auto* icon = Gtk::make_managed<HubHoverSurface>();
  rankingIcon_ = icon;
  icon->set_name("weekly-ranking-icon");
  icon->set_size_request(36, 36);
  icon->set_valign(Gtk::ALIGN_CENTER);
  icon->setPainter([icon, accent](cairo_t* c, double w, double h) {
    const double t = icon->hoverT();
    canvas::borderedRect(c, w, h, 10, palette::kWhite.withOpacity(0.04 + 0.06 * t),
                         accent.withOpacity(0.2 + 0.3 * t));
  });
  auto* rank = Gtk::make_managed<GlyphIcon>(kHubWeeklyRankingIcon, 17, accent);
  rank->set_halign(Gtk::ALIGN_CENTER);
  rank->set_valign(Gtk::ALIGN_CENTER);
  icon->box().set_center_widget(*rank);
  // Set whatever the card's state, so the ranking can be opened here even before the student has
  // taken the challenge.
  icon->setOnTap([this] { openRanking(); });
  OverlayHost::attachTooltip(*icon, "Ver ranking");
  row->pack_end(*icon, Gtk::PACK_SHRINK);
  return row;
}

// Shows up to three faces beside the number of participants, or a generic icon when no top row has
// a user id. The text appears either way.
Gtk::Widget* SimWeeklyCard::buildCrowd() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_name("weekly-crowd");
  const auto faces = hubweekly::crowdFaces(challenge_);
  if (faces.empty()) {
    auto* icon = Gtk::make_managed<GlyphIcon>(kHubWeeklyUsersIcon, 18, palette::kSecondaryText);
    icon->set_name("weekly-crowd-icon");
    icon->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*icon, Gtk::PACK_SHRINK);
  } else {
    // Overlapping faces, left to right, each on a disc of the card's dark so they read apart.
    constexpr int kFace = 26, kDisc = 30, kStep = 20;
    auto* stack = Gtk::make_managed<Gtk::Fixed>();
    // Each further face adds only the step: three take 30 + 20 * 2 = 70, with discs at x 0, 20 and
    // 40. The subtraction needs at least one face, which this branch guarantees.
    stack->set_size_request(kDisc + kStep * static_cast<int>(faces.size() - 1), kDisc);
    stack->set_valign(Gtk::ALIGN_CENTER);
    int x = 0;
    for (std::size_t i : faces) {
      // crowdFaces() returns positions in top and not a plain count, because rows without a user
      // id are skipped.
      const WeeklyRankRow& r = challenge_.top[i];
      UserAvatarOptions o;
      if (!r.avatarConfig.empty()) o.avatarConfig = r.avatarConfig;
      auto* disc = Gtk::make_managed<Surface>();
      disc->set_size_request(kDisc, kDisc);
      disc->setPainter([](cairo_t* c, double w, double h) {
        cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 6.283185307179586);
        canvas::setColour(c, Color(0xFF262330));  // One-off: an empty week bar.
        cairo_fill(c);
      });
      // A face of 26 on a disc of 30 leaves a ring of 2 all round, which separates it from its
      // neighbour.
      auto* face = Gtk::make_managed<UserAvatarWidget>(r.userId, r.name, kFace, o);
      face->set_name("weekly-face");
      face->set_halign(Gtk::ALIGN_CENTER);
      face->set_valign(Gtk::ALIGN_CENTER);
      disc->box().set_center_widget(*face);
      disc->box().set_valign(Gtk::ALIGN_CENTER);
      stack->put(*disc, x, 0);
      x += kStep;
    }
    row->pack_start(*stack, Gtk::PACK_SHRINK);
  }
  auto* text = hubWeeklyLabel(hubweekly::crowdText(challenge_.participants), 13, 500,
                              palette::kSecondaryText);
  text->set_name("weekly-crowd-text");
  text->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

// Must be called only when the challenge has an own entry, as it is dereferenced without a check.
// The constructor ensures this through showsMyResult().
Gtk::Widget* SimWeeklyCard::buildMyResult() {
  const Color accent = simWeeklyAccent(challenge_);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_name("weekly-my-result");
  const WeeklyMyEntry& mine = *challenge_.my;
  auto* score = hubWeeklyLabel(hubweekly::myScoreText(mine), 26, 700, accent, false);
  score->set_name("weekly-my-score");
  row->pack_start(*score, Gtk::PACK_SHRINK);
  // The rank is optional. Without one the row holds only the score.
  if (auto rank = hubweekly::myRankText(mine, challenge_.participants)) {
    auto* r = hubWeeklyLabel(*rank, 13, 600, palette::kSecondaryText);
    r->set_name("weekly-my-rank");
    r->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*r, Gtk::PACK_SHRINK);
  }
  return row;
}

// Turns the button's rules into a widget: outlined or filled, spinner or icon with label, and what
// a tap does. It reads the same weeklyCta() as buttonLabel(), so the two agree.
Surface* SimWeeklyCard::buildCta() {
  const Color accent = simWeeklyAccent(challenge_);
  const hubweekly::WeeklyCta cta = hubweekly::weeklyCta(challenge_, starting_);
  auto* b = Gtk::make_managed<HubHoverSurface>();
  button_ = b;
  b->set_name("weekly-cta");
  b->set_size_request(-1, 44);
  // Copied into a plain bool because the painter runs after this function has returned and cta is
  // gone.
  const bool outlined = cta.outlined;
  b->setPainter([b, accent, outlined](cairo_t* c, double w, double h) {
    const double t = b->hoverT();
    if (outlined) {
      canvas::borderedRect(c, w, h, 12, accent.withOpacity(0.06 + 0.08 * t),
                           accent.withOpacity(0.55 + 0.3 * t));
    } else {
      canvas::roundedRect(c, 0, 0, w, h, 12);
      // At full hover the fill is 16% of the way to white. The outlined form raises its opacities
      // instead.
      canvas::setColour(c, hubWeeklyLighter(accent, 0.16 * t));
      cairo_fill(c);
    }
  });
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  content->set_halign(Gtk::ALIGN_CENTER);
  content->set_valign(Gtk::ALIGN_CENTER);
  // The outlined button has hardly any fill, so its text takes the accent; on the filled one dark
  // ink stands out against the accent.
  const Color ink = outlined ? accent : kHubWeeklyInk;
  // While busy there is no label, and buttonText_ is assigned only in the other branch.
  if (cta.busy) {
    auto* spin = Gtk::make_managed<ArcSpinner>(18, 2.4, kHubWeeklyInk);
    spin->set_name("weekly-cta-spinner");
    content->pack_start(*spin, Gtk::PACK_SHRINK);
  } else {
    auto* icon = Gtk::make_managed<GlyphIcon>(
        outlined ? kHubWeeklyRankingIcon : kHubWeeklyStartIcon, 16, ink);
    icon->set_valign(Gtk::ALIGN_CENTER);
    content->pack_start(*icon, Gtk::PACK_SHRINK);
    buttonText_ = hubWeeklyLabel(cta.label, 14, 700, ink);
    buttonText_->set_valign(Gtk::ALIGN_CENTER);
    content->pack_start(*buttonText_, Gtk::PACK_SHRINK);
  }
  b->box().set_center_widget(*content);
  // With no action the button gets no tap handler, so a second tap cannot start the challenge
  // again while a start is under way.
  switch (cta.action) {
    case hubweekly::WeeklyAction::none:
      break;
    case hubweekly::WeeklyAction::ranking:
      b->setOnTap([this] { openRanking(); });
      break;
    case hubweekly::WeeklyAction::start:
      b->setOnTap([this] {
        // The callback may be empty; a tap then does nothing.
        if (onStart_) onStart_();
      });
      break;
  }
  return b;
}

// The header comes first because hubWeeklyHeader() fills ends_, which update() uses without a
// check. cardsBox_ is a member that stays for the section's life; only the cards inside it are
// replaced.
SimWeeklySection::SimWeeklySection(WeeklyChallenges challenges,
                                   std::optional<std::string> startingTrack, OnStart onStart)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      challenges_(std::move(challenges)),
      startingTrack_(std::move(startingTrack)),
      onStart_(std::move(onStart)),
      cardsBox_(Gtk::ORIENTATION_VERTICAL, 10) {
  set_name("sim-weekly-section");
  pack_start(*hubWeeklyHeader(ends_, endsLabel()), Gtk::PACK_SHRINK);
  pack_start(cardsBox_, Gtk::PACK_SHRINK);
  rebuildCards();
  show_all_children();
}

void SimWeeklySection::update(WeeklyChallenges challenges,
                              std::optional<std::string> startingTrack) {
  // The hub calls this on every change of its controller: the cards (their faces, their hover)
  // are kept unless what they show changed.
  const bool same = hubWeeklySame(challenges, challenges_) && startingTrack == startingTrack_;
  // The comparison above needed the old values. From here the new ones must be in place, since
  // endsLabel() and rebuildCards() read the members.
  challenges_ = std::move(challenges);
  startingTrack_ = std::move(startingTrack);
  const std::string ends = endsLabel();
  ends_->setLabel(ends);
  // The order matters: show_all() skips a widget whose no-show-all flag is set, so the flag is
  // cleared before the tag is shown. The flag alone does not hide a tag that is already visible,
  // hence set_visible().
  ends_->set_no_show_all(ends.empty());
  ends_->set_visible(!ends.empty());
  // Also shows the tag's inner widgets, which the first pass skipped if the section began without
  // an end time.
  if (!ends.empty()) ends_->show_all();
  if (!same) rebuildCards();
}

// Worked out against the clock on each call, so the text can change between two updates even when
// the end time has not.
std::string SimWeeklySection::endsLabel() const {
  return simWeeklyEndsLabel(challenges_.endsAtMs);
}

void SimWeeklySection::rebuildCards() {
  // The old cards go at idle: a card's own tap may be what led here.
  std::vector<SimWeeklyCard*> old = std::move(cards_);
  // A moved-from vector has no guaranteed content, so it is cleared before the new cards are
  // added.
  cards_.clear();
  // The old cards leave the box now, so only the new ones are laid out. Their deletion waits, and
  // that lambda holds its own list without touching the section.
  for (SimWeeklyCard* card : old) cardsBox_.remove(*card);
  if (!old.empty())
    beforeNextFrame([old] {
      for (SimWeeklyCard* card : old) delete card;
    });
  for (const WeeklyChallenge& c : challenges_.challenges) {
    // Only the card whose track is being started shows the spinner. With no starting track all of
    // them are ready.
    const bool starting = startingTrack_ && *startingTrack_ == c.track;
    // The track is captured by value because c refers into challenges_, which the next update()
    // replaces. The lookup takes the first match, and a track no longer in the list makes the tap
    // do nothing.
    auto* card = Gtk::make_managed<SimWeeklyCard>(c, starting, [this, track = c.track] {
      // The card's own copy may be gone by the time the host acts; hand over the current one.
      for (const WeeklyChallenge& w : challenges_.challenges)
        if (w.track == track) {
          if (onStart_) onStart_(w);
          // Leaves the loop at once, since the callback may lead to update(), which replaces the
          // list being walked.
          return;
        }
    });
    cardsBox_.pack_start(*card, Gtk::PACK_SHRINK);
    cards_.push_back(card);
  }
  // Cards made after the constructor's first pass start hidden and would not appear without this.
  cardsBox_.show_all_children();
}

}  // namespace pexaro

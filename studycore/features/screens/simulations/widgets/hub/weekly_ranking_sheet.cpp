/*
 * Shows one challenge's ranking in a modal and fetches it when the modal is built. The constructor
 * puts the same body box into either a dialog or a bottom sheet, then calls load(), which shows
 * the spinner and spawns the coroutine that awaits the reply. The reply comes back through
 * finish(), which stores it and refreshes the subtitle and the body. What the body shows follows
 * from two fields, loading_ and ranking_, so they must be set before buildBody() runs. A
 * generation number and a lifetime observer keep late replies from reaching a newer load or a
 * closed sheet.
 */
#include "features/screens/simulations/widgets/hub/weekly_ranking_sheet.h"

#include <glibmm/main.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "core/async/lifetime.h"
#include "core/theme/app_theme.h"
#include "core/user/user_avatar_widget.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/hub/hub_hero.h"
#include "features/screens/simulations/widgets/hub/hub_weekly_rules.h"

namespace pexaro {

namespace {

constexpr char32_t kHubRankTrophyIcon = 0xE373;   // trophy
constexpr char32_t kHubRankRetryIcon = 0xE145;    // refresh-cw
constexpr char32_t kHubRankOfflineIcon = 0xE1AF;  // wifi-off
constexpr Color kHubRankDivider{palette::kRaisedSurface};
constexpr Color kHubRankLightGrey{palette::kGreyBD};

// With ellipsize on, the label may shrink below its text's width and is held to one line. Ranks,
// scores and times pass false so that they keep their full width and the name beside them gives
// way instead.
Gtk::Label* hubRankLabel(const std::string& text, double size, int weight, Color colour,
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

// Both alignments are needed for centred text: xalign places the block inside the label, while the
// justification centres the wrapped lines against each other.
Gtk::Label* hubRankCentredText(const std::string& text) {
  LabelStyle st;
  st.size = 13.5;
  st.colour = kHubRankLightGrey;
  st.wrap = true;
  st.lineHeight = 1.4;
  st.xalign = 0.5;
  auto* l = styledLabel(text, st);
  l->set_justify(Gtk::JUSTIFY_CENTER);
  l->set_max_width_chars(42);
  return l;
}

// Builds one line of the ranking: place, face, name, then score over time. The listed rows and the
// student's appended row both come from here, so a change of layout reaches both.
Surface* hubRankTile(const WeeklyRankRow& row) {
  auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  tile->set_name(row.isMe ? "weekly-rank-me" : "weekly-rank-row");
  tile->setPadding(EdgeInsets::symmetric(14, 10));
  // Copied out because the painter runs long after this call, when the row reference may no longer
  // be valid.
  const bool me = row.isMe;
  tile->setPainter([me](cairo_t* c, double w, double h) {
    if (me)
      canvas::borderedRect(c, w, h, 14, palette::kBrandPurple.withOpacity(0.2),
                           palette::kBrandPurple.withOpacity(0.5));
    else
      canvas::borderedRect(c, w, h, 14, palette::kWhiteA0A, palette::kWhiteA0F);
  });
  auto* rank =
      hubRankLabel(hubweekly::rankText(row.rank), 14, 700, hubweekly::rankColour(row.rank), false);
  rank->set_name("weekly-rank-place");
  // A fixed width for the place keeps the next column aligned whether the text is short or long,
  // such as 1st against 10th place.
  rank->set_size_request(38, -1);
  rank->set_xalign(0);
  rank->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*rank, Gtk::PACK_SHRINK);
  // Without a user id there is no avatar and no gap for one, so the name moves left. An empty
  // avatar config leaves the option at its default.
  if (!row.userId.empty()) {
    UserAvatarOptions o;
    if (!row.avatarConfig.empty()) o.avatarConfig = row.avatarConfig;
    auto* face = Gtk::make_managed<UserAvatarWidget>(row.userId, row.name, 32, o);
    face->set_name("weekly-rank-avatar");
    face->set_valign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*face, Gtk::PACK_SHRINK);
  }
  auto* name = hubRankLabel(hubweekly::rankName(row), 14, me ? 700 : 500, palette::kWhite);
  name->set_name("weekly-rank-name");
  name->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
  auto* figures = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  figures->set_valign(Gtk::ALIGN_CENTER);
  auto* score = hubRankLabel(std::to_string(row.scorePct) + "%", 14.5, 700, palette::kWhite, false);
  score->set_xalign(1);
  figures->pack_start(*score, Gtk::PACK_SHRINK);
  // A time of 754 s reads "12min 34s". From kNoTime on the text is empty, and the score then
  // stands alone, centred in the row.
  const std::string time = hubweekly::rankTime(row.timeSpent);
  if (!time.empty()) {
    auto* t = hubRankLabel(time, 11.5, 400, palette::kTertiaryText, false);
    t->set_name("weekly-rank-time");
    t->set_xalign(1);
    figures->pack_start(*t, Gtk::PACK_SHRINK);
  }
  // Packed from the end while the name expands, so the figures sit at the right edge whatever the
  // name's length.
  tile->box().pack_end(*figures, Gtk::PACK_SHRINK);
  return tile;
}

// The label of `header` that reads `text`, searched depth first.
Gtk::Label* hubRankFindLabel(Gtk::Widget& root, const std::string& text) {
  // A label ends the search of its branch whether it matches or not. The comparison is exact, so
  // the caller must pass the text as it was last set.
  if (auto* l = dynamic_cast<Gtk::Label*>(&root)) return l->get_text() == text ? l : nullptr;
  if (auto* c = dynamic_cast<Gtk::Container*>(&root))
    for (Gtk::Widget* child : c->get_children())
      if (Gtk::Label* found = hubRankFindLabel(*child, text)) return found;
  return nullptr;
}

// Returns the first header found, depth first, or null when the tree holds none.
DesktopDialogHeader* hubRankFindHeader(Gtk::Widget& root) {
  if (auto* h = dynamic_cast<DesktopDialogHeader*>(&root)) return h;
  if (auto* c = dynamic_cast<Gtk::Container*>(&root))
    for (Gtk::Widget* child : c->get_children())
      if (DesktopDialogHeader* found = hubRankFindHeader(*child)) return found;
  return nullptr;
}

}  // namespace

// Builds the wide or the narrow frame around the same body_, then starts the first load. The form
// is fixed here: exactly one of dialog_ and subtitle_ is set, and showSubtitle() tells the forms
// apart by that.
WeeklyRankingSheet::WeeklyRankingSheet(WeeklyChallenge challenge, bool desktop, Fetch fetch)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      challenge_(std::move(challenge)),
      desktop_(desktop),
      fetch_(std::move(fetch)),
      body_(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8)) {
  set_name("weekly-ranking-sheet");
  // An empty fetch means the backend call. After this fetch_ can be called without a check.
  if (!fetch_)
    fetch_ = [](std::string track) {
      return SimulationService::instance().getWeeklyRanking(std::move(track));
    };
  // Set before either frame is built, since both show this text and showSubtitle() later finds the
  // dialog's label by it.
  shownSubtitle_ = subtitle();
  body_->set_name("weekly-ranking-body");
  if (desktop_) {
    DesktopDialogConfig config;
    config.icon = kHubRankTrophyIcon;
    config.accent = palette::kBrandPurple;
    config.title = challenge_.title;
    config.subtitle = shownSubtitle_;
    config.child = body_;
    auto* close = Gtk::make_managed<HubHoverSurface>();
    close->set_name("weekly-ranking-close");
    close->setPadding(EdgeInsets::symmetric(20, 9));
    // The fill's opacity goes from 0.04 at hoverT 0 to 0.10 at hoverT 1, the border's from 0.16 to
    // 0.30.
    close->setPainter([close](cairo_t* c, double w, double h) {
      const double t = close->hoverT();
      canvas::borderedRect(c, w, h, 10, palette::kWhite.withOpacity(0.04 + 0.06 * t),
                           palette::kWhite.withOpacity(0.16 + 0.14 * t));
    });
    close->box().pack_start(*hubRankLabel("Fechar", 14, 600, palette::kWhite, false),
                            Gtk::PACK_SHRINK);
    close->setOnTap([this] { OverlayHost::closeModalOf(*this); });
    config.actions = {close};
    config.maxWidth = 520;
    config.scrollable = true;
    config.bodyPadding = EdgeInsets{20, 16, 20, 20};
    auto* dialog = Gtk::make_managed<DesktopDialog>(config);
    dialog_ = dialog;
    pack_start(*dialog, Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* sheet = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    sheet->setPadding({20, 26, 20, 18});
    sheet->setPainter([](cairo_t* c, double w, double h) {
      // The panel is drawn 24 taller than the surface, so its lower edge falls outside it. The
      // handle is 36 wide and centred: at a width of 400 it runs from x 182 to 218.
      canvas::roundedRect(c, 0, 0, w, h + 24, canvas::Radii{24, 24, 0, 0});
      canvas::setColour(c, palette::kPanel);
      cairo_fill(c);
      canvas::roundedRect(c, w / 2 - 18, 10, 36, 4, 2);
      canvas::setColour(c, palette::kHandle);
      cairo_fill(c);
    });
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    auto* title = hubRankLabel(challenge_.title, 18, 700, palette::kWhite, false);
    title->set_line_wrap(true);
    title->set_name("weekly-ranking-title");
    column->pack_start(*title, Gtk::PACK_SHRINK);
    LabelStyle st;
    st.size = 12.5;
    st.colour = palette::kSecondaryText;
    st.wrap = true;
    st.lineHeight = 1.4;
    subtitle_ = styledLabel(shownSubtitle_, st);
    subtitle_->set_name("weekly-ranking-subtitle");
    subtitle_->set_margin_top(4);
    subtitle_->set_margin_bottom(16);
    column->pack_start(*subtitle_, Gtk::PACK_SHRINK);
    column->pack_start(*body_, Gtk::PACK_SHRINK);
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    // With no horizontal scrolling the title and subtitle must wrap to the width. Passing on the
    // natural height lets a short ranking make a short sheet, and scrolling starts only once the
    // height is limited.
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll->set_propagate_natural_height(true);
    scroll->add(*column);
    sheet->box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
    auto* cap = Gtk::make_managed<MaxWidthBox>(*sheet, 640);
    pack_start(*cap, Gtk::PACK_EXPAND_WIDGET);
  }
  // Comes after both frames, because load() fills body_ at once and its reply updates the subtitle
  // widget.
  load();
  show_all_children();
}

WeeklyRankingSheet::~WeeklyRankingSheet() = default;

// Picks the form from the context's size, builds the sheet and hands it to the overlay host. The
// choice is passed to the constructor so that content and modal agree.
PushResult WeeklyRankingSheet::show(Gtk::Widget& context, WeeklyChallenge challenge, Fetch fetch) {
  auto* host = OverlayHost::of(context);
  // Without an overlay host nothing is built or fetched, and the caller gets a default result.
  if (!host) return PushResult();
  const bool desktop = DesktopDialog::applies(context);
  auto* content =
      Gtk::make_managed<WeeklyRankingSheet>(std::move(challenge), desktop, std::move(fetch));
  if (desktop) {
    DialogOptions o;
    // The dialog itself is 520 wide; the extra on both sides is room for its shadow.
    o.maxWidth = 520 + 2 * DesktopDialog::kShadowRoom;
    return host->showDialog(*content, o);
  }
  SheetOptions o;
  o.barrier = palette::kBlackA8C;
  o.maxHeightFraction = 0.85;
  return host->showSheet(*content, o);
}

// Until a reply arrives, and again after a failure, the count comes from the challenge the sheet
// was opened with. If that says 12 and the reply says 14, the subtitle changes to 14 when the load
// ends.
std::string WeeklyRankingSheet::subtitle() const {
  return hubweekly::rankingSubtitle(ranking_ ? ranking_->participants : challenge_.participants);
}

// Ignored during a load, so repeated taps cause one fetch. It does not ask for a failure first:
// after a success it drops the shown ranking and loads anew.
void WeeklyRankingSheet::retry() {
  if (loading_) return;
  load();
}

// The old reply is cleared before buildBody(), so the body shows the spinner and not the previous
// rows or error.
void WeeklyRankingSheet::load() {
  loading_ = true;
  ranking_.reset();
  const int generation = ++generation_;
  buildBody();
  // The coroutine takes its own copies of the fetch function and the track, so it needs nothing
  // from the sheet while it is suspended.
  spawn(fetchInto(this, widgetLifetime(*this), generation, fetch_, challenge_.track));
}

// Static, with the sheet as a plain pointer, because the sheet can be destroyed during the await.
// self may be used only after the check of alive.
Task<void> WeeklyRankingSheet::fetchInto(WeeklyRankingSheet* self, LifetimeObserver alive,
                                         int generation, Fetch fetch, std::string track) {
  std::optional<WeeklyRanking> ranking;
  try {
    ranking = co_await fetch(std::move(track));
  } catch (const std::exception&) {
    // An exception ends up the same as an empty reply: finish() gets none and the error with its
    // retry button appears.
    ranking.reset();
  }
  // Closed while loading: the reply is dropped.
  if (!alive) co_return;
  self->finish(generation, std::move(ranking));
}

void WeeklyRankingSheet::finish(int generation, std::optional<WeeklyRanking> ranking) {
  // Only the newest load may write. If load 1 answers when generation_ is already 2, its reply is
  // dropped and loading_ stays as load 2 set it.
  if (generation != generation_) return;
  // Both fields are stored before the two calls below, which read them.
  ranking_ = std::move(ranking);
  loading_ = false;
  showSubtitle();
  buildBody();
}

void WeeklyRankingSheet::showSubtitle() {
  const std::string next = subtitle();
  if (next == shownSubtitle_) return;
  // The narrow form holds its label directly. The dialog builds its own, so that label is looked
  // up by the text it shows now; if it isn't found, the header stays as it is.
  if (subtitle_) {
    subtitle_->set_text(next);
  } else if (dialog_) {
    if (DesktopDialogHeader* header = hubRankFindHeader(*dialog_))
      if (Gtk::Label* l = hubRankFindLabel(*header, shownSubtitle_)) l->set_text(next);
  }
  // Updated last, since the search above needs the old text.
  shownSubtitle_ = next;
}

void WeeklyRankingSheet::buildBody() {
  // The old content goes at idle: the retry button's own tap may be what led here.
  std::vector<Gtk::Widget*> old = body_->get_children();
  for (Gtk::Widget* child : old) body_->remove(*child);
  // The lambda carries its own list of pointers and doesn't touch the sheet. The widgets have
  // already left body_, so the new content can go in straight away.
  if (!old.empty())
    beforeNextFrame([old] {
      for (Gtk::Widget* child : old) delete child;
    });
  // The old button is about to be deleted, so the pointer is cleared here and set again only in
  // the failed case.
  retry_ = nullptr;
  // Points into ranking_, so it is valid only as long as ranking_ is not replaced.
  const WeeklyRanking* reply = ranking_ ? &*ranking_ : nullptr;
  switch (hubweekly::rankingBody(loading_, reply)) {
    case hubweekly::RankingBody::loading: {
      auto* spin = Gtk::make_managed<ArcSpinner>(30, 3, palette::kBrandPurple);
      spin->set_name("weekly-ranking-spinner");
      spin->set_halign(Gtk::ALIGN_CENTER);
      spin->set_margin_top(36);
      spin->set_margin_bottom(36);
      body_->pack_start(*spin, Gtk::PACK_SHRINK);
      break;
    }
    case hubweekly::RankingBody::failed: {
      auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
      col->set_name("weekly-ranking-error");
      col->set_margin_top(24);
      col->set_margin_bottom(24);
      auto* icon = Gtk::make_managed<GlyphIcon>(kHubRankOfflineIcon, 28, palette::kErrorRed);
      icon->set_halign(Gtk::ALIGN_CENTER);
      col->pack_start(*icon, Gtk::PACK_SHRINK);
      col->pack_start(*hubRankCentredText(hubweekly::kRankingFailed), Gtk::PACK_SHRINK);
      auto* button = Gtk::make_managed<HubHoverSurface>(Gtk::ORIENTATION_HORIZONTAL, 8);
      button->set_name("weekly-ranking-retry");
      button->set_halign(Gtk::ALIGN_CENTER);
      button->set_margin_top(6);
      button->setPadding(EdgeInsets::symmetric(18, 10));
      button->setPainter([button](cairo_t* c, double w, double h) {
        const double t = button->hoverT();
        canvas::borderedRect(c, w, h, 12, palette::kLightPurple.withOpacity(0.1 + 0.1 * t),
                             palette::kLightPurple.withOpacity(0.45 + 0.3 * t));
      });
      auto* glyph = Gtk::make_managed<GlyphIcon>(kHubRankRetryIcon, 15, palette::kLightPurple);
      glyph->set_valign(Gtk::ALIGN_CENTER);
      button->box().pack_start(*glyph, Gtk::PACK_SHRINK);
      button->box().pack_start(
          *hubRankLabel("Tentar de novo", 14, 600, palette::kLightPurple, false), Gtk::PACK_SHRINK);
      button->setOnTap([this] { retry(); });
      retry_ = button;
      col->pack_start(*button, Gtk::PACK_SHRINK);
      body_->pack_start(*col, Gtk::PACK_SHRINK);
      break;
    }
    case hubweekly::RankingBody::empty: {
      auto* text = hubRankCentredText(hubweekly::kRankingEmpty);
      text->set_name("weekly-ranking-empty");
      text->set_margin_top(28);
      text->set_margin_bottom(28);
      body_->pack_start(*text, Gtk::PACK_SHRINK);
      break;
    }
    case hubweekly::RankingBody::rows: {
      for (const WeeklyRankRow& row : reply->rows)
        body_->pack_start(*hubRankTile(row), Gtk::PACK_SHRINK);
      // The own row is read through reply->me below, which relies on appendsMe() being true only
      // when the reply has one. The divider sets it apart from the list, as its place need not
      // follow the last row's.
      if (hubweekly::appendsMe(*reply)) {
        auto* divider = Gtk::make_managed<Surface>();
        divider->set_name("weekly-ranking-divider");
        divider->set_size_request(-1, 1);
        divider->set_margin_top(4);
        divider->set_margin_bottom(4);
        divider->setPainter([](cairo_t* c, double w, double h) {
          canvas::setColour(c, kHubRankDivider);
          cairo_rectangle(c, 0, 0, w, h);
          cairo_fill(c);
        });
        body_->pack_start(*divider, Gtk::PACK_SHRINK);
        body_->pack_start(*hubRankTile(*reply->me), Gtk::PACK_SHRINK);
      }
      break;
    }
  }
  // New GTK widgets start hidden, and the constructor's own call covers only the first build.
  // Without this a later result would stay invisible.
  body_->show_all_children();
}

}  // namespace pexaro

/*
 * Builds and drives the weekly focus ranking of a study timer, shown as a two-pane dialog or a
 * bottom sheet with a state board and a national board. Opening it draws the widgets once and
 * starts both loads; each reply is stored in the sheet's fields and followed by a full rebuild.
 * The widgets hold no lasting state, so tab, shown state, loading flags and boards live in those
 * fields. Coroutines and deferred callbacks carry an observer of the sheet's lifetime and test it
 * before touching the sheet again. States already seen are answered from memory unless a refresh
 * is forced.
 */
#include "features/screens/timer/ranking/timer_weekly_ranking_sheet.h"

#include <glib.h>

#include <glibmm/main.h>
#include <gtkmm/scrolledwindow.h>

#include "core/app/my_app.h"
#include "core/theme/palette.h"
#include "core/user/user_avatar_widget.h"
#include "core/user/user_name_widget.h"
#include "core/utils/app_assets.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "core/widgets/svg_image.h"
#include "features/pages/liga/models/br_states.h"
#include "features/pages/study/br_state_picker.h"
#include "features/screens/timer/history/widgets/focus_panel_rules.h"
#include "features/screens/timer/history/widgets/focus_panels.h"
#include "features/screens/timer/ranking/timer_weekly_ranking_service.h"
#include "features/screens/timer/ranking/weekly_ranking_summary.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/widgets/weekly_goal_card.h"

namespace pexaro {

namespace {

const Color kWhite(palette::kWhite), kGold(palette::kAccentGold), kGrey(palette::kTertiaryText),
    kLightGrey(palette::kSecondaryText), kDark(palette::kRaisedSurface),
    kPurple(palette::kBrandPurple), kBlue(palette::kInfo), kOrange(palette::kWarning),
    kPanel(palette::kSurface);
constexpr char32_t kRankingIcon = 0xE373, kStateIcon = 0xE111, kSwapIcon = 0xE211;

// Returns a managed label, so the container it is packed into owns it. Ellipsizing is off by
// default; the second line of a ranking row turns it on, since a long username there would
// otherwise widen the row.
Gtk::Label* text(double size, int weight, Color colour, const std::string& s,
                 bool ellipsize = false) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.ellipsize = ellipsize;
  return styledLabel(s, st);
}

Gtk::Widget* emptyMsg(char32_t icon, const std::string& message) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  box->set_name("ranking-empty");
  box->set_valign(Gtk::ALIGN_CENTER);
  box->set_halign(Gtk::ALIGN_CENTER);
  auto* ic = Gtk::make_managed<GlyphIcon>(icon, 38, kGrey);
  ic->set_halign(Gtk::ALIGN_CENTER);
  box->pack_start(*ic, false, false);
  LabelStyle st;
  st.size = 13;
  st.colour = kGrey;
  st.lineHeight = 1.5;
  st.xalign = 0.5;
  st.wrap = true;
  auto* l = styledLabel(message, st);
  l->set_justify(Gtk::JUSTIFY_CENTER);
  box->pack_start(*l, false, false);
  box->set_margin_top(40);
  box->set_margin_bottom(40);
  return box;
}

// Placeholder for a board that is still loading: eight static rows, 64 px high, drawn by hand. The
// shapes follow the order of a real tile: a 32 px block from x = 16 to 48, a 12 px gap, a 42 px
// circle from 60 to 102, another 12 px gap, and the text bars from 114. A change to the tile's
// layout should be mirrored here, or the content jumps when the data arrives.
Gtk::Widget* shimmer() {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->set_name("ranking-shimmer");
  for (int i = 0; i < 8; ++i) {
    auto* row = Gtk::make_managed<Gtk::DrawingArea>();
    row->set_size_request(-1, 64);
    row->signal_draw().connect([row](const Cairo::RefPtr<Cairo::Context>& cr) {
      cairo_t* c = cr->cobj();
      const double w = row->get_allocated_width(), h = row->get_allocated_height();
      canvas::setColour(c, kDark);
      const double y = h / 2;
      canvas::roundedRect(c, 16, y - 16, 32, 32, 4);
      cairo_fill(c);
      // The fill before this call emptied the path. Without that, the arc would be joined to the
      // previous shape by a straight line, so each shape is filled before the next one starts.
      cairo_arc(c, 60 + 21, y, 21, 0, 2 * M_PI);
      cairo_fill(c);
      canvas::roundedRect(c, 114, y - 15, 140, 13, 4);
      cairo_fill(c);
      canvas::roundedRect(c, 114, y + 4, 90, 11, 4);
      cairo_fill(c);
      canvas::roundedRect(c, w - 16 - 55, y - 13, 55, 26, 6);
      cairo_fill(c);
      return true;
    });
    col->pack_start(*row, false, false);
  }
  return col;
}

// One row of a board.
class RankingTile : public Surface {
 public:
  // The painter is installed once and reads the highlight flag at draw time, so show() only has to
  // set the flag and queue a redraw. The highlight is a faint gold wash with a 3 px bar on the
  // left; the divider on the bottom pixel row comes last so that it stays visible over both.
  RankingTile() : Surface(Gtk::ORIENTATION_HORIZONTAL, 12) {
    set_name("ranking-tile");
    setPadding(EdgeInsets::symmetric(16, 10));
    setPainter([this](cairo_t* cr, double w, double h) {
      if (highlight_) {
        canvas::setColour(cr, kGold.withOpacity(0.07));
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        canvas::setColour(cr, kGold);
        cairo_rectangle(cr, 0, 0, 3, h);
        cairo_fill(cr);
      }
      canvas::setColour(cr, kDark);
      cairo_rectangle(cr, 0, h - 1, w, 1);
      cairo_fill(cr);
    });
  }

  // Replaces the tile's whole content with one entry. The highlight flag is settled first because
  // the avatar border, name colour, "você" tag and pill colour below all depend on it.
  void show(const TimerWeeklyRankingEntry& e, bool own, std::function<void()> onTap) {
    for (auto* ch : box().get_children()) {
      box().remove(*ch);
      delete ch;
    }
    // Two ways lead to a highlighted row: the entry is flagged as the current user inside the
    // board, or the caller passes own for the row appended below the separator, whose entry then
    // needs no flag.
    highlight_ = own || e.isCurrentUser;
    auto* place = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    place->set_size_request(38, -1);
    if (e.position > 3) {
      auto* l = text(13, 600, kGrey, "#" + std::to_string(e.position));
      l->set_halign(Gtk::ALIGN_CENTER);
      place->pack_start(*l, true, true);
    } else {
      const char* asset = e.position == 1   ? "assets/bradges/medal-gold.svg"
                          : e.position == 2 ? "assets/bradges/medal-silver.svg"
                                            : "assets/bradges/medal-bronze.svg";
      // If the medal image can't be read, the place is written out instead, such as "2º" in gold,
      // so the column is never left blank. Both variants share the name and alignment set
      // afterwards.
      auto bytes = readAsset(asset);
      Gtk::Widget* medal = nullptr;
      if (bytes) {
        auto* svg = Gtk::make_managed<SvgImage>(*bytes, 28, 28);
        medal = svg;
      } else {
        medal = text(13, 700, kGold, std::to_string(e.position) + "º");
      }
      medal->set_name("ranking-medal");
      medal->set_halign(Gtk::ALIGN_CENTER);
      medal->set_valign(Gtk::ALIGN_CENTER);
      place->pack_start(*medal, true, true);
    }
    place->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*place, false, false);
    UserAvatarOptions opts;
    if (highlight_) {
      opts.showBorder = true;
      opts.borderColor = kGold;
      opts.borderWidth = 2;
    }
    auto* avatar = Gtk::make_managed<UserAvatarWidget>(e.userId, e.displayName(), 42, opts);
    avatar->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*avatar, false, false);
    auto* mid = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
    mid->set_valign(Gtk::ALIGN_CENTER);
    auto* nameRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    NameTextSettings ns;
    ns.cssClass = "title-small";
    if (highlight_) ns.colour = kGold;
    auto* name = Gtk::make_managed<UserNameWidget>(e.displayName(), e.nameStyle, ns);
    name->set_name("ranking-name");
    nameRow->pack_start(*name, false, true);
    if (highlight_) {
      auto* tag = Gtk::make_managed<Surface>();
      tag->setPadding(EdgeInsets::symmetric(6, 1));
      tag->setPainter([](cairo_t* cr, double w, double h) {
        canvas::roundedRect(cr, 0, 0, w, h, h / 2);
        canvas::setColour(cr, kGold.withOpacity(0.18));
        cairo_fill(cr);
      });
      tag->box().pack_start(*text(10, 700, kGold, "você"), false, false);
      tag->set_valign(Gtk::ALIGN_CENTER);
      nameRow->pack_start(*tag, false, false);
    }
    mid->pack_start(*nameRow, false, false);
    // Joins the username and state code, with the dot only between two present parts: "@ana" and
    // "SP" give "@ana · SP", a missing username gives "SP", and with neither the label is left
    // out, so the name sits alone in the middle.
    std::string second;
    if (!e.username.empty()) second = "@" + e.username;
    if (e.stateCode && !e.stateCode->empty())
      second += (second.empty() ? "" : " · ") + *e.stateCode;
    if (!second.empty()) mid->pack_start(*text(11.5, 400, kGrey, second, true), false, false);
    box().pack_start(*mid, true, true);
    auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
    right->set_valign(Gtk::ALIGN_CENTER);
    const Color accent = highlight_ ? kGold : kPurple;
    auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
    pill->setPadding(EdgeInsets::symmetric(9, 4));
    // The accent is captured by value because the painter runs long after show() has returned and
    // its locals are gone.
    pill->setPainter([accent](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, h / 2);
      canvas::setColour(cr, accent.withOpacity(0.16));
      cairo_fill(cr);
    });
    pill->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE087, 12, accent), false, false);
    pill->box().pack_start(*text(12, 700, highlight_ ? kGold : palette::kSheetLilac, e.timeLabel()),
                           false, false);
    pill->set_halign(Gtk::ALIGN_END);
    right->pack_start(*pill, false, false);
    if (e.currentStreak > 0) {
      auto* streak = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 3);
      streak->pack_start(*Gtk::make_managed<GlyphIcon>(0xE0D2, 11, kOrange), false, false);
      streak->pack_start(*text(11, 600, kOrange, std::to_string(e.currentStreak) + "d"), false,
                         false);
      streak->set_halign(Gtk::ALIGN_END);
      right->pack_start(*streak, false, false);
    }
    box().pack_end(*right, false, false);
    // A row without a username can't be opened. The else branch clears cursor, hover and handler
    // explicitly, so showing such an entry in a tile that was tappable before does not leave the
    // earlier entry's action behind.
    if (!e.username.empty() && onTap) {
      setCursorName("pointer");
      setHoverable(true);
      setOnTap(std::move(onTap));
    } else {
      setCursorName("");
      setHoverable(false);
      setOnTap({});
    }
    box().show_all();
    queue_draw();
  }

 private:
  // Written by show() and read by the painter on each draw.
  bool highlight_ = false;
};

// The separator before the user's own row.
Gtk::Widget* ownSeparator() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_name("ranking-own-separator");
  row->set_margin_top(10);
  row->set_margin_bottom(6);
  // Makes a fresh line for each call, since a GTK widget can have only one parent and the
  // separator needs a line on both sides. Both expand equally, which keeps the label centred.
  auto line = [] {
    auto* d = Gtk::make_managed<Gtk::DrawingArea>();
    d->set_size_request(-1, 1);
    d->set_valign(Gtk::ALIGN_CENTER);
    d->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
      canvas::setColour(cr->cobj(), kDark);
      cr->paint();
      return true;
    });
    return d;
  };
  row->pack_start(*line(), true, true);
  row->pack_start(*text(11.5, 500, kGrey, "Sua posição"), false, false);
  row->pack_start(*line(), true, true);
  return row;
}

}  // namespace

// The dialog flag is fixed here and decides the layout for the sheet's whole life. The rebuild
// comes before the loads so that the window has content to show while they wait.
TimerWeeklyRankingSheet::TimerWeeklyRankingSheet(bool dialog)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), dialog_(dialog) {
  set_name(dialog ? "ranking-dialog" : "ranking-sheet");
  FocusCockpitService::instance().ensure();
  rebuild();
  spawn(loadAll());
}

// Turns every observer handed out by this sheet false. Loads still waiting for a reply and idle
// callbacks still queued hold a plain pointer to the sheet, and this is how they learn not to use
// it.
TimerWeeklyRankingSheet::~TimerWeeklyRankingSheet() {
  lifetime_.invalidate();
}

// Creates the sheet in one of two frames and returns the host's push result. The layout flag
// passed to the constructor must match the frame: true for the dialog panel, false for the bottom
// sheet.
PushResult TimerWeeklyRankingSheet::show(Gtk::Widget& context) {
  auto* host = OverlayHost::of(context);
  const auto metrics = windowMetricsOf(context);
  if (DesktopDialog::applies(context)) {
    auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    panel->set_name("ranking-dialog-panel");
    panel->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 16, kPanel, palette::kOutline);
    });
    auto* sheet = Gtk::make_managed<TimerWeeklyRankingSheet>(true);
    panel->box().pack_start(*sheet, true, true);
    // The height is 88% of the window, held between 420 and 760, then cut so that 48 px stay free.
    // A window of 1280 by 800 gives 980 by 704. At a height of 450, 396 is raised to 420 and then
    // cut to 402, so the window's limit wins over the minimum.
    const double height = std::clamp(metrics.height * 0.88, 420.0, 760.0);
    panel->set_size_request(static_cast<int>(std::min(980.0, metrics.width - 64)),
                            static_cast<int>(std::min(height, metrics.height - 48)));
    panel->show_all();
    DialogOptions options;
    return host->showDialog(*panel, options);
  }
  auto* frame = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  frame->set_name("ranking-sheet-frame");
  frame->setPainter([](cairo_t* cr, double w, double h) {
    // The rectangle is drawn 24 px taller than the frame, the same as its corner radius, so the
    // lower corners fall outside and only the top ones look round.
    canvas::roundedRect(cr, 0, 0, w, h + 24, 24);
    canvas::setColour(cr, kPanel);
    cairo_fill(cr);
  });
  auto* sheet = Gtk::make_managed<TimerWeeklyRankingSheet>(false);
  frame->box().pack_start(*sheet, true, true);
  // 87% of the window height stays below the 0.9 given as the maximum fraction: in an 800 px
  // window that is 696 against 720. Raise both together if the sheet should grow.
  frame->set_size_request(-1, static_cast<int>(metrics.height * 0.87));
  frame->show_all();
  SheetOptions options;
  options.maxHeightFraction = 0.9;
  return host->showSheet(*frame, options);
}

// Tab 0 is the state board and tab 1 the national one; other values are ignored. Nothing is loaded
// here, because both boards are requested at construction and kept in separate fields. Tapping the
// current tab returns early, which avoids a rebuild that would lose the list's scroll position.
void TimerWeeklyRankingSheet::selectTab(int tab) {
  if (tab == tab_ || tab < 0 || tab > 1) return;
  tab_ = tab;
  rebuild();
}

// A tap's work runs on the next turn: it rebuilds the sheet, the tapped control included.
void TimerWeeklyRankingSheet::later(std::function<void()> work) {
  // The work usually captures a bare pointer to the sheet, so the observer is tested right before
  // it runs: the sheet may be closed between the tap and the idle turn.
  Glib::signal_idle().connect_once([alive = lifetime_.observer(), work = std::move(work)] {
    if (alive) work();
  });
}

// True only when both states are known and differ: own "SP" with shown "RJ" is true, while an
// unknown own state gives false, so the notice is not shown to a user whose state isn't known.
bool TimerWeeklyRankingSheet::browsingOtherState() const {
  return ownState_ && shownState_ && *ownState_ != *shownState_;
}

// While a refresh runs, the button is a spinner without a tap handler. It follows the flag only
// through a rebuild, so code that changes refreshing_ must rebuild afterwards.
Gtk::Widget* TimerWeeklyRankingSheet::refreshButton() {
  auto* b = Gtk::make_managed<Surface>();
  b->set_name("ranking-refresh");
  b->setPadding(EdgeInsets::all(8));
  b->set_valign(Gtk::ALIGN_CENTER);
  if (refreshing_) {
    b->box().pack_start(*Gtk::make_managed<ArcSpinner>(15, 2, kLightGrey), false, false);
  } else {
    b->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE145, 18, kLightGrey), false, false);
    b->setHoverable(true);
    b->setCursorName("pointer");
    b->setOnTap([this] { later([this] { spawn(handleRefresh()); }); });
  }
  OverlayHost::attachTooltip(*b, "Atualizar");
  return b;
}

Gtk::Widget* TimerWeeklyRankingSheet::header() {
  const std::string week = weeklyRankingWeekLabelFor(national_, state_, DateTime::now());
  if (dialog_)
    return Gtk::make_managed<DesktopDialogHeader>(kRankingIcon, kGold, "Ranking Semanal", week,
                                                  refreshButton());
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_margin_start(20);
  row->set_margin_end(12);
  row->set_margin_top(6);
  row->set_margin_bottom(10);
  auto* tile = Gtk::make_managed<Surface>();
  tile->setPadding(EdgeInsets::all(9));
  tile->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 12);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 0xEC / 255.0, 0xC8 / 255.0, 0x55 / 255.0, 0.25);
    cairo_pattern_add_color_stop_rgba(g, 1, 0x8B / 255.0, 0x45 / 255.0, 0xA3 / 255.0, 0.25);
    // cairo takes its own reference to the pattern here, so the destroy after the fill releases
    // just the one held by this painter. Leaving it out would leak a gradient on each draw.
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  });
  tile->box().pack_start(*Gtk::make_managed<GlyphIcon>(kRankingIcon, 20, kGold), false, false);
  row->pack_start(*tile, false, false);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  titles->set_valign(Gtk::ALIGN_CENTER);
  titles->pack_start(*text(17, 700, kWhite, "Ranking Semanal"), false, false);
  auto* wl = text(12, 400, kLightGrey, week);
  wl->set_name("ranking-week");
  titles->pack_start(*wl, false, false);
  row->pack_start(*titles, true, true);
  row->pack_end(*refreshButton(), false, false);
  return row;
}

// Describes the user's standing on the board of the current tab. Returns null while that board is
// loading or when there is none, so callers must test the result before packing it.
Gtk::Widget* TimerWeeklyRankingSheet::summary(bool sectionTitle) {
  const auto& data = tab_ == 0 ? state_ : national_;
  const bool loading = tab_ == 0 ? stateLoading_ : nationalLoading_;
  if (loading || !data) return nullptr;
  const auto line = WeeklyRankingLine::fromData(*data, weeklyRankingPlace(tab_ == 1, data));
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  if (sectionTitle) col->pack_start(*Gtk::make_managed<DesktopDialogSection>("Você"), false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name("ranking-summary");
  auto* badge = Gtk::make_managed<Surface>();
  badge->set_size_request(40, 40);
  badge->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 8, kGold.withOpacity(0.14), kGold.withOpacity(0.3));
  });
  // The cast gives both branches one type: a label pointer and an icon pointer have no common type
  // that the conditional operator could pick by itself.
  Gtk::Widget* inner =
      line.badge
          ? static_cast<Gtk::Widget*>(text(14, 800, kGold, "#" + std::to_string(*line.badge)))
          : Gtk::make_managed<GlyphIcon>(kRankingIcon, 18, kGold);
  inner->set_halign(Gtk::ALIGN_CENTER);
  inner->set_valign(Gtk::ALIGN_CENTER);
  badge->box().pack_start(*inner, true, true);
  badge->set_valign(Gtk::ALIGN_START);
  row->pack_start(*badge, false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  LabelStyle ts;
  ts.size = 13.5;
  ts.weight = 700;
  ts.wrap = true;
  texts->pack_start(*styledLabel(line.title, ts), false, false);
  LabelStyle bs;
  bs.size = 12;
  bs.colour = kLightGrey;
  bs.wrap = true;
  bs.lineHeight = 1.35;
  auto* body = styledLabel(line.body, bs);
  body->set_name("ranking-summary-body");
  texts->pack_start(*body, false, false);
  row->pack_start(*texts, true, true);
  col->pack_start(*row, false, false);
  return col;
}

void TimerWeeklyRankingSheet::openProfile(const TimerWeeklyRankingEntry& entry) {
  const auto location = weeklyRankingProfileLocation(entry);
  // An entry without a profile location does nothing, and the ranking stays open.
  if (!location) return;
  OverlayHost::closeModalOf(*this);
  // Navigation waits for the next idle turn, after the modal has been told to close. The callback
  // carries the location and the own flag by value and not the sheet, so it doesn't depend on the
  // sheet still existing.
  Glib::signal_idle().connect_once([location = *location, own = entry.isCurrentUser] {
    if (own)
      appRouter().go(location);
    else
      appRouter().push(location);
  });
}

// The loading flag is tested first because the previous board stays in its field during a reload
// and would otherwise still be shown. No reply and a board without entries both give the same
// message, even if the board holds a row for the user.
Gtk::Widget* TimerWeeklyRankingSheet::board(const std::optional<TimerWeeklyRankingData>& data,
                                            bool loading) {
  if (loading) return shimmer();
  if (!data || data->entries.empty())
    return emptyMsg(kRankingIcon, "Nenhum estudo registrado\nnesta semana ainda.");
  // The list asks for rows long after this call, and the field behind the data is overwritten when
  // a new reply comes. The shared copy keeps the rows and the counts below consistent for as long
  // as the list lives.
  auto rows = std::make_shared<TimerWeeklyRankingData>(*data);
  const bool apart = data->currentUser && !data->currentUserInEntries();
  const int n = static_cast<int>(rows->entries.size());
  // A user outside the entries adds two slots, the separator and the own row. With 30 entries and
  // the user in place 57, the count is 32: slots 0 to 29 are entries, 30 is the separator and 31
  // the own row. If the user is among the entries, the count stays 30 and slot n is never asked
  // for.
  const int count = n + (apart ? 2 : 0);
  auto* list = Gtk::make_managed<LazyList>(
      LazyListModel{[count] { return count; }, [] { return Gtk::make_managed<Gtk::Box>(); },
                    [this, rows, n](Gtk::Widget& w, int i) {
                      // The cast holds because the factory above makes plain boxes. A slot may
                      // arrive with the content of an earlier row, so it is emptied before it is
                      // filled.
                      auto& slot = static_cast<Gtk::Box&>(w);
                      for (auto* ch : slot.get_children()) {
                        slot.remove(*ch);
                        delete ch;
                      }
                      if (i == n) {
                        slot.pack_start(*ownSeparator(), true, true);
                      } else {
                        const bool own = i > n;
                        const auto& e = own ? *rows->currentUser : rows->entries[i];
                        auto* tile = Gtk::make_managed<RankingTile>();
                        // The entry is copied into the handler, so a tap opens the profile of the
                        // row as it was drawn.
                        tile->show(e, own, [this, e] { openProfile(e); });
                        slot.pack_start(*tile, true, true);
                      }
                      slot.show_all();
                    }},
      64);
  list->set_name("ranking-list");
  list->setPadding({0, 32, 0});
  return list;
}

Gtk::Widget* TimerWeeklyRankingSheet::stateTab() {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  // Only the bottom sheet needs this pill; in the dialog, the left pane offers the state choice
  // and the notice about another state.
  if (!dialog_) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_margin_start(16);
    row->set_margin_top(12);
    auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
    pill->set_name("ranking-state-pill");
    pill->setPadding(EdgeInsets::symmetric(12, 6));
    pill->setHoverable(true);
    pill->setCursorName("pointer");
    pill->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, h / 2, kGold.withOpacity(0.12), kGold.withOpacity(0.5));
    });
    pill->box().pack_start(*Gtk::make_managed<GlyphIcon>(kStateIcon, 14, kGold), false, false);
    pill->box().pack_start(
        *text(13, 600, kGold, shownState_ ? brStateName(*shownState_) : "Selecionar estado"), false,
        false);
    pill->box().pack_start(*Gtk::make_managed<GlyphIcon>(kSwapIcon, 13, kGold), false, false);
    pill->setOnTap([this] { later([this] { openStatePicker(); }); });
    row->pack_start(*pill, false, false);
    if (browsingOtherState()) {
      auto* tag = text(11.5, 600, kBlue, "Você não é deste estado");
      tag->set_name("ranking-other-state");
      row->pack_start(*tag, false, false);
    }
    col->pack_start(*row, false, false);
  }
  // While the first load runs no state is known yet, and the loading flag is what brings up the
  // placeholder rows instead of the message about the profile. The message appears once loading
  // has ended without a state.
  if (shownState_ || stateLoading_)
    col->pack_start(*board(state_, stateLoading_), true, true);
  else
    col->pack_start(
        *emptyMsg(kStateIcon, "Cadastre seu estado no perfil\npara ver o ranking estadual."), true,
        true);
  return col;
}

// Throws away all children and builds them again from the fields. Scroll positions and pointers to
// inner widgets don't survive it, and it must not run inside a tap handler of one of its own
// controls, which is why those handlers go through later().
void TimerWeeklyRankingSheet::rebuild() {
  for (auto* ch : get_children()) {
    remove(*ch);
    delete ch;
  }
  if (dialog_) {
    pack_start(*header(), false, false);
    auto* panes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    auto* leftScroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    leftScroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    leftScroll->set_size_request(330, -1);
    auto* left = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 10);
    left->setPadding(EdgeInsets::all(16));
    left->setPainter([](cairo_t* cr, double w, double h) {
      canvas::setColour(cr, palette::kPageBackground);
      cairo_rectangle(cr, 0, 0, w, h);
      cairo_fill(cr);
    });
    left->box().pack_start(*Gtk::make_managed<WeeklyGoalCard>(false), false, false);
    left->box().pack_start(*Gtk::make_managed<DesktopDialogSection>("Ranking"), false, false);
    left->box().pack_start(*Gtk::make_managed<DesktopDialogOption>(
                               kStateIcon, kGold, "Estadual",
                               std::string(shownState_ ? brStateName(*shownState_) : "Sem estado"),
                               tab_ == 0, true, [this] { later([this] { selectTab(0); }); }),
                           false, false);
    left->box().pack_start(*Gtk::make_managed<DesktopDialogOption>(
                               0xE0D1, kGold, "Nacional", std::string("Brasil todo"), tab_ == 1,
                               true, [this] { later([this] { selectTab(1); }); }),
                           false, false);
    if (tab_ == 0) {
      auto* other = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
      other->set_name("ranking-other-state-button");
      other->setPadding(EdgeInsets::symmetric(10, 6));
      other->setHoverable(true);
      other->setCursorName("pointer");
      other->box().pack_start(*Gtk::make_managed<GlyphIcon>(kSwapIcon, 14, kGold), false, false);
      other->box().pack_start(*text(12.5, 600, kGold, "Ver outro estado"), false, false);
      other->setOnTap([this] { later([this] { openStatePicker(); }); });
      other->set_halign(Gtk::ALIGN_START);
      left->box().pack_start(*other, false, false);
      if (browsingOtherState()) {
        auto* note = text(12, 600, kBlue, "Você não é deste estado");
        note->set_name("ranking-other-state");
        left->box().pack_start(*note, false, false);
      }
    }
    if (auto* s = summary(true)) left->box().pack_start(*s, false, false);
    leftScroll->add(*left);
    panes->pack_start(*leftScroll, false, false);
    auto* vdiv = Gtk::make_managed<Gtk::DrawingArea>();
    vdiv->set_size_request(1, -1);
    vdiv->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
      canvas::setColour(cr->cobj(), kDark);
      cr->paint();
      return true;
    });
    panes->pack_start(*vdiv, false, false);
    Gtk::Widget* right = tab_ == 0 ? stateTab() : board(national_, nationalLoading_);
    panes->pack_start(*right, true, true);
    pack_start(*panes, true, true);
  } else {
    auto* handle = Gtk::make_managed<Gtk::DrawingArea>();
    handle->set_size_request(-1, 20);
    handle->signal_draw().connect([handle](const Cairo::RefPtr<Cairo::Context>& cr) {
      canvas::roundedRect(cr->cobj(), handle->get_allocated_width() / 2.0 - 20, 8, 40, 4, 2);
      canvas::setColour(cr->cobj(), kDark);
      cairo_fill(cr->cobj());
      return true;
    });
    pack_start(*handle, false, false);
    pack_start(*header(), false, false);
    {
      auto* goal = Gtk::make_managed<WeeklyGoalCard>(true);
      goal->set_margin_start(20);
      goal->set_margin_end(20);
      goal->set_margin_bottom(12);
      pack_start(*goal, false, false);
    }
    // The sheet leaves its summary out in wide windows: a width of 1023 shows it, 1024 does not.
    // The dialog has no such limit and shows it whenever there is one.
    if (windowMetricsOf(*this).width < 1024)
      if (auto* s = summary(false)) {
        s->set_margin_start(20);
        s->set_margin_end(20);
        s->set_margin_bottom(12);
        pack_start(*s, false, false);
      }
    auto* tabs = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    tabs->set_homogeneous(true);
    for (int i = 0; i < 2; ++i) {
      const bool sel = tab_ == i;
      auto* t = Gtk::make_managed<Surface>();
      t->set_name(sel ? "ranking-tab-selected" : "ranking-tab");
      t->set_size_request(-1, 44);
      auto* l = text(14, sel ? 700 : 500, sel ? kGold : kGrey, i == 0 ? "Estadual" : "Nacional");
      l->set_halign(Gtk::ALIGN_CENTER);
      t->box().pack_start(*l, true, true);
      // The grey base line is drawn under both tabs first, so the two join into one line; the
      // selected tab then paints its 2.5 px gold bar over it. Swapping the order would cut a grey
      // line through the gold.
      t->setPainter([sel](cairo_t* cr, double w, double h) {
        canvas::setColour(cr, kDark);
        cairo_rectangle(cr, 0, h - 1, w, 1);
        cairo_fill(cr);
        if (!sel) return;
        canvas::setColour(cr, kGold);
        cairo_rectangle(cr, 16, h - 2.5, w - 32, 2.5);
        cairo_fill(cr);
      });
      t->setCursorName("pointer");
      t->setOnTap([this, i] { later([this, i] { selectTab(i); }); });
      tabs->pack_start(*t, true, true);
    }
    pack_start(*tabs, false, false);
    pack_start(*(tab_ == 0 ? stateTab() : board(national_, nationalLoading_)), true, true);
  }
  // In GTK 3 new widgets start hidden, so without this call the rebuilt sheet would be empty.
  show_all();
}

// Stores the reply whatever it is, so a reply without data replaces the earlier board. The loading
// flag is cleared here but not set; a caller that wants placeholder rows during a reload sets it
// beforehand.
Task<void> TimerWeeklyRankingSheet::loadNacional(bool force) {
  auto alive = lifetime_.observer();
  auto reply = co_await TimerWeeklyRankingService::instance().getRanking(force, "nacional");
  if (!alive) co_return;
  national_ = std::move(reply);
  nationalLoading_ = false;
  rebuild();
}

// Without a code, the request leaves the state open and the code in the reply becomes both the own
// and the shown state. With a code, only the shown state changes. The code is taken by value
// because the coroutine uses it again after waiting, when the caller's string may be gone.
Task<void> TimerWeeklyRankingSheet::loadEstadual(std::optional<std::string> code, bool force) {
  auto alive = lifetime_.observer();
  auto& service = TimerWeeklyRankingService::instance();
  if (!code) {
    auto reply = co_await service.getRanking(force, "estadual");
    if (!alive) co_return;
    std::optional<std::string> replyCode = reply ? reply->stateCode : std::nullopt;
    ownState_ = replyCode;
    shownState_ = replyCode;
    // The copy for the visited states must be taken before the next line moves the reply away.
    if (replyCode) visited_[*replyCode] = reply;
    state_ = std::move(reply);
    stateLoading_ = false;
    rebuild();
    co_return;
  }
  if (!force) {
    // Going from SP to RJ and back to SP needs no third request: the SP board kept from the first
    // load is shown at once. Kept boards last as long as the sheet and are replaced only by a
    // later load of that state, such as a forced refresh.
    auto it = visited_.find(*code);
    if (it != visited_.end()) {
      shownState_ = code;
      state_ = it->second;
      rebuild();
      co_return;
    }
  }
  // The shown state is left alone until the reply is in, so the state name and its board change in
  // the same rebuild, with placeholder rows in between.
  stateLoading_ = true;
  rebuild();
  auto reply = co_await service.getRanking(force, "estadual", code);
  if (!alive) co_return;
  shownState_ = code;
  visited_[*code] = reply;
  state_ = std::move(reply);
  stateLoading_ = false;
  rebuild();
}

// The state load is spawned and the national one awaited, so both run side by side. Each rebuilds
// by itself when its reply arrives, and the order of the replies doesn't matter.
Task<void> TimerWeeklyRankingSheet::loadAll() {
  auto alive = lifetime_.observer();
  spawn(loadEstadual(std::nullopt, false));
  co_await loadNacional(false);
  (void)alive;
}

Task<void> TimerWeeklyRankingSheet::handleRefresh() {
  // Two quick taps can both be queued before the first one turns the button into a spinner; the
  // second then ends here.
  if (refreshing_) co_return;
  auto alive = lifetime_.observer();
  refreshing_ = true;
  rebuild();
  // The tab and state are fixed before the first wait. If the user changes tab in the meantime,
  // the waiting time and the reload still concern the board that was on screen at the tap.
  const bool stateTab = tab_ == 0;
  const std::string scope = stateTab ? "estadual" : "nacional";
  const std::optional<std::string> code = stateTab ? shownState_ : std::nullopt;
  const int64_t wait =
      co_await TimerWeeklyRankingService::instance().secondsUntilRefresh(scope, code);
  if (!alive) co_return;
  // A positive number of seconds means it is too early: with 12 left, the user reads "Aguarde 12s
  // para atualizar." and nothing is fetched. The flag must be cleared on this way out too, or the
  // button would stay a spinner and later refreshes would stop at the guard.
  if (wait > 0) {
    AppMessage::warning(*this, "Aguarde " + std::to_string(wait) + "s para atualizar.");
    refreshing_ = false;
    rebuild();
    co_return;
  }
  if (stateTab) {
    co_await loadEstadual(code, true);
  } else {
    // The national loader doesn't raise its flag itself, so it is done here. The state loader
    // raises its own when it is given a code.
    nationalLoading_ = true;
    rebuild();
    co_await loadNacional(true);
  }
  // The awaited loader also returns normally when the sheet has gone, so its return proves nothing
  // and the observer is tested once more.
  if (!alive) co_return;
  refreshing_ = false;
  // The loader's own rebuild ran while the refresh flag was still set and drew the spinner; this
  // one brings the button back.
  rebuild();
}

void TimerWeeklyRankingSheet::openStatePicker() {
  auto alive = lifetime_.observer();
  // Shared by both pickers. It loads without force, so a visited state is answered from memory,
  // and choosing the state already shown does nothing. It needs no later(), because the tapped
  // control belongs to the picker and not to the sheet being rebuilt.
  auto pick = [this, alive](const std::string& code) {
    if (!alive || code == shownState_.value_or("")) return;
    spawn(loadEstadual(code, false));
  };
  if (DesktopDialog::applies(*this)) {
    showBrStatePickerDialog(*this, shownState_, ownState_).then([pick](const std::any& v) {
      // The pointer form of any_cast gives null instead of throwing when the result holds no
      // string, so a dialog closed without a choice changes nothing.
      if (const auto* code = std::any_cast<std::string>(&v)) pick(*code);
    });
    return;
  }
  auto* sheet = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  sheet->set_name("ranking-state-sheet");
  sheet->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h + 20, 20);
    canvas::setColour(cr, kPanel);
    cairo_fill(cr);
    canvas::roundedRect(cr, w / 2 - 18, 8, 36, 4, 2);
    canvas::setColour(cr, kDark);
    cairo_fill(cr);
  });
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->set_margin_top(24);
  head->set_margin_start(20);
  head->set_margin_end(20);
  head->set_margin_bottom(12);
  head->pack_start(*Gtk::make_managed<GlyphIcon>(kStateIcon, 18, kGold), false, false);
  head->pack_start(*text(16, 700, kWhite, "Selecionar estado"), true, true);
  auto choose = [sheet, pick](const std::string& code) {
    OverlayHost::closeModalOf(*sheet);
    pick(code);
  };
  if (ownState_) {
    auto* mine = Gtk::make_managed<Surface>();
    mine->setPadding(EdgeInsets::symmetric(6, 4));
    mine->setCursorName("pointer");
    mine->box().pack_start(*text(13, 600, kGold, "Meu estado"), false, false);
    mine->setOnTap([choose, code = *ownState_] { choose(code); });
    head->pack_end(*mine, false, false);
  }
  sheet->box().pack_start(*head, false, false);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (const auto& st : brStates) {
    const std::string code(st.code);
    // An optional without a value is unequal to any string, so with no shown state no row is
    // marked. The same holds for the own state tag below.
    const bool shown = shownState_ == code;
    auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
    row->set_name("ranking-state-" + code);
    row->setPadding(EdgeInsets::symmetric(20, 12));
    row->setHoverable(true);
    row->setCursorName("pointer");
    // Unmarked rows keep a transparent icon of the same size, so the state names line up in one
    // column.
    auto* mark = Gtk::make_managed<GlyphIcon>(0xE07C, 16, shown ? kGold : palette::kTransparent);
    row->box().pack_start(*mark, false, false);
    row->box().pack_start(
        *text(14, shown ? 700 : 400, shown ? kGold : kWhite, std::string(st.name)), false, false);
    if (ownState_ == code) {
      auto* tag = text(10.5, 700, kPurple, "meu estado");
      row->box().pack_start(*tag, false, false);
    }
    row->box().pack_end(*text(12, 500, kGrey, code), false, false);
    row->setOnTap([choose, code] { choose(code); });
    list->pack_start(*row, false, false);
  }
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_size_request(-1, static_cast<int>(windowMetricsOf(*this).height * 0.6));
  scroll->add(*list);
  sheet->box().pack_start(*scroll, true, true);
  sheet->show_all();
  // The returned result isn't used: unlike the dialog, this picker reports its choice through the
  // tap handlers of its rows.
  OverlayHost::of(*this)->showSheet(*sheet, SheetOptions{});
}

}  // namespace pexaro

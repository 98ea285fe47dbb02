/*
 * Builds the GTK widgets that present one saved timer session: a reusable list card, a line of the
 * wide table and a details modal. The list card creates its widgets once and then rebinds them, so
 * its painters read the current accent and hover value at draw time. Table lines are instead torn
 * down and rebuilt on each bind, and share one set of column widths with the table's titles
 * through a small custom container. The details entry point picks a dialog or a sheet, assembles
 * it from shared card helpers, and wires its buttons to close the modal before running the
 * caller's action.
 */
#include "features/screens/timer/history/widgets/session_views.h"

#include <fmt/format.h>

#include <algorithm>

#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/container.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/scrolledwindow.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/utils/study_day.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "features/screens/timer/widgets/activity_icons.h"

namespace pexaro {

namespace fp = focus_panels;

namespace {

const Color kWhite(palette::kWhite);

Gtk::Label* text(double size, int weight, Color colour, const std::string& s,
                 bool ellipsize = false) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.ellipsize = ellipsize;
  return styledLabel(s, st);
}

// Children laid out in one line: a positive width is fixed, a negative one a share of what the
// fixed ones leave.
class ShareRow : public Gtk::Container {
 public:
  explicit ShareRow(std::vector<double> widths) : widths_(std::move(widths)) {
    // Without a window of its own the row draws on its parent's, so child allocations are in the
    // parent's coordinates. That is why on_size_allocate starts from a.get_x() and a.get_y() and
    // not from zero.
    set_has_window(false);
    set_redraw_on_allocate(false);
  }
  ~ShareRow() override {
    // set_parent tied each child to this row, so the tie has to be undone before the row goes.
    // unparent does not pass through on_remove, so children_ stays unchanged during the loop.
    for (auto* c : children_) c->unparent();
  }
  // Order matters: the n-th child added takes the n-th entry of widths_.
  void addChild(Gtk::Widget& w) {
    children_.push_back(&w);
    w.set_parent(*this);
  }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    return Gtk::SIZE_REQUEST_CONSTANT_SIZE;
  }
  // Only fixed columns ask for width, so a long text in a share column cannot widen the table.
  // With tableColumns(1) the request is 110 + 80 + 74 + 36 = 300, whatever the texts are.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    double fixed = 0;
    for (double w : widths_) fixed += std::max(0.0, w);
    minimum = natural = static_cast<int>(fixed);
  }
  // The tallest visible child sets the row's height. Heights are asked for without a width, in
  // line with the constant-size request mode, so a label here is expected to stay on one line.
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    minimum = natural = 0;
    for (auto* c : children_) {
      if (!c->get_visible()) continue;
      int m = 0, n = 0;
      c->get_preferred_height(m, n);
      minimum = std::max(minimum, m);
      natural = std::max(natural, n);
    }
  }
  // Two passes: first sum the fixed widths and the shares, then place the children from left to
  // right. With tableColumns(1) and 800 px, the fixed part is 300 and the shares add up to 10, so
  // 500 px are split into 150, 150 and 200. The columns then start at 0, 110, 260, 340, 490, 690
  // and 764. Below 300 px the free space is clamped to 0 and the fixed columns run past the edge.
  void on_size_allocate(Gtk::Allocation& a) override {
    set_allocation(a);
    double fixed = 0, shares = 0;
    for (double w : widths_) (w >= 0 ? fixed : shares) += std::abs(w);
    const double free = std::max(0.0, a.get_width() - fixed);
    double x = a.get_x();
    // Stops at the shorter of the two lists: a child without a width entry gets no allocation, and
    // a width without a child is left blank.
    for (size_t i = 0; i < children_.size() && i < widths_.size(); ++i) {
      const double w = widths_[i] >= 0 ? widths_[i] : free * (-widths_[i]) / std::max(1.0, shares);
      int m = 0, n = 0;
      children_[i]->get_preferred_height(m, n);
      // Each child gets its natural height, centred vertically, and 6 px less than its column as a
      // gap to the next one. The lower limit of 1 keeps the width positive when a share column has
      // shrunk to nothing.
      Gtk::Allocation ca(static_cast<int>(x), a.get_y() + (a.get_height() - n) / 2,
                         std::max(1, static_cast<int>(w) - 6), n);
      children_[i]->size_allocate(ca);
      // Advances by the exact column width, not the truncated one given to the child, so rounding
      // does not add up along the row.
      x += w;
    }
  }
  // Walks a copy because the callback may remove the child it is given. Destroying a container
  // does so, and on_remove would then erase from the list being walked.
  void forall_vfunc(gboolean, GtkCallback callback, gpointer data) override {
    for (auto* c : std::vector<Gtk::Widget*>(children_)) callback(c->gobj(), data);
  }
  // A widget that is not in the list is ignored. After unparent the child may already be freed, so
  // the erase goes through the iterator and does not touch the widget.
  void on_remove(Gtk::Widget* child) override {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    child->unparent();
    children_.erase(it);
  }

 private:
  std::vector<double> widths_;
  std::vector<Gtk::Widget*> children_;
};

// The seven slots are time, activity, duration, tags, note, origin and delete button.
// sessionTableColumnHeader and showSession must add their children in this same order and number,
// or titles and cells drift apart. Shares are not scaled because only their ratio, 3 : 3 : 4,
// counts.
std::vector<double> tableColumns(double s) {
  return {110 * s, -3, 80 * s, -3, -4, 74 * s, 36 * s};
}

}  // namespace

// ---- List item

SessionListItem::SessionListItem() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("focus-session-item");
  // Has to exist before hover_, which is built on it. The header declares it first too, so hover_
  // is destroyed before the ticker it uses.
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  hover_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(150), 0.0);
  // Redrawing the card is enough for the icon tile and the duration chip as well, since their
  // painters read the same hover value.
  hover_->signalValue().connect([this] { card_.queue_draw(); });
  LabelStyle st;
  st.size = 11.5;
  st.weight = 700;
  st.colour = Color(fp::kGrey);
  applyLabelStyle(header_, st);
  header_.set_xalign(0);
  header_.set_margin_bottom(8);
  // Keeps a show_all from an ancestor from revealing an empty day header; show() alone decides
  // whether it is seen.
  header_.set_no_show_all(true);
  pack_start(header_, false, false);
  card_.set_name("focus-session-card");
  // A long list's row: a scroll blits the painted card instead of laying out its texts again.
  card_.setRasterCached(true);
  card_.setPadding(EdgeInsets::all(14));
  card_.setHoverable(true);
  card_.setCursorName("pointer");
  card_.setShadowClip(18);
  // Runs at each draw and takes accent_ from the item, so a rebind needs a redraw but no new
  // painter. Between rest and full hover the fill's opacity goes from 1.0 to 0.85 and the border's
  // from 0.25 to 0.55.
  card_.setPainter([this](cairo_t* cr, double w, double h) {
    const double t = hover_->value();
    // A soft glow of the activity's colour comes in with the hover.
    if (t > 0)
      canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(14),
                        BoxShadow{accent_.withOpacity(0.18 * t), 14, 0, 4, 0});
    // The half-pixel inset puts the 1 px border on whole pixels; on integer edges it would blur
    // over two.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 14);
    canvas::setColour(cr, Color(fp::kDark).withOpacity(1.0 - 0.15 * t));
    // Keeps the path, which the stroke below needs for the border.
    cairo_fill_preserve(cr);
    canvas::setColour(cr, accent_.withOpacity(0.25 + 0.30 * t));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  card_.signalHover().connect([this](bool on) { hover_->setTarget(on ? 1.0 : 0.0); });
  // The press shrinks the row over 100 ms instead of at once.
  LookMotion& press =
      LookMotion::attach(card_, "press", std::chrono::milliseconds(100), curves::easeOut, 0);
  // At full press the card is drawn at 1 - 0.012 = 0.988 of its size. This changes the drawing,
  // not the layout, so neighbouring rows do not move. The lambdas hold the motion by reference, so
  // it has to last as long as the card's handlers.
  press.onStep([this, &press] { card_.setDrawTransform(1.0 - 0.012 * press.value()); });
  card_.signalPress().connect([&press](bool down) { press.setTarget(down ? 1 : 0); });
  pack_start(card_, false, false);

  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* tile = Gtk::make_managed<Surface>();
  tile->setPadding(EdgeInsets::all(9));
  tile->setPainter([this](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    canvas::setColour(cr, accent_.withOpacity(0.12 + 0.08 * hover_->value()));
    cairo_fill(cr);
  });
  // The glyph and accent are placeholders until show() sets those of the session's activity.
  icon_ = Gtk::make_managed<GlyphIcon>(0xE0B0, 18, accent_);
  tile->box().pack_start(*icon_, false, false);
  tile->set_valign(Gtk::ALIGN_CENTER);
  top->pack_start(*tile, false, false);
  auto* mid = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  // Ellipsized and placed in the expanding middle column, so a long activity name gives way to the
  // duration chip instead of pushing it out.
  name_ = text(14, 600, kWhite, "", true);
  mid->pack_start(*name_, false, false);
  auto* times = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 5);
  times->pack_start(*Gtk::make_managed<GlyphIcon>(0xE087, 12, Color(fp::kLightGrey)), false, false);
  times_ = text(12, 400, Color(fp::kLightGrey), "");
  times->pack_start(*times_, false, false);
  auto* badge = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 3);
  badge->setPadding(EdgeInsets::symmetric(6, 1));
  badge->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, Color(fp::kBlue).withOpacity(0.15));
    cairo_fill(cr);
  });
  badge->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE1E0, 10, Color(fp::kBlue)), false,
                          false);
  badgeText_ = text(10.5, 600, Color(fp::kBlue), "");
  badge->box().pack_start(*badgeText_, false, false);
  badge->set_margin_start(4);
  // The order matters: show_all makes the badge's contents visible, and no_show_all then shields
  // the badge from the card's own show_all below. From there on, show() toggles just the outer
  // widget. The notes row is set up the same way.
  badge->show_all();
  badge->set_no_show_all(true);
  badge_ = badge;
  times->pack_start(*badge, false, false);
  mid->pack_start(*times, false, false);
  top->pack_start(*mid, true, true);
  auto* chip = Gtk::make_managed<Surface>();
  chip->setPadding(EdgeInsets::symmetric(10, 5));
  chip->setPainter([this](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, accent_.withOpacity(0.10 + 0.08 * hover_->value()));
    cairo_fill(cr);
  });
  duration_ = text(13, 700, accent_, "");
  chip->box().pack_start(*duration_, false, false);
  chip->set_valign(Gtk::ALIGN_CENTER);
  top->pack_start(*chip, false, false);
  card_.box().pack_start(*top, false, false);
  tags_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  // Once this is set, show_all on the box has no effect, so show() makes each chip visible itself
  // and sets the box's visibility apart.
  tags_->set_no_show_all(true);
  card_.box().pack_start(*tags_, false, false);
  notes_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  notes_->pack_start(*Gtk::make_managed<GlyphIcon>(0xE0CC, 12, Color(fp::kGrey)), false, false);
  notesText_ = text(12, 400, Color(fp::kLightGrey), "", true);
  notesText_->set_single_line_mode(true);
  notes_->pack_start(*notesText_, true, true);
  notes_->show_all();
  notes_->set_no_show_all(true);
  card_.box().pack_start(*notes_, false, false);
  card_.box().show_all();
}

// Defined here and not in the header, where the ticker and hover types are only declared:
// unique_ptr needs the complete types to delete them.
SessionListItem::~SessionListItem() = default;

// Binds the card to a session. The widgets may still carry the previous session's state, so each
// optional part is explicitly hidden when absent as well as shown when present. A new optional
// part must handle both branches too.
void SessionListItem::show(const TimerSessionEntry& s, const std::optional<std::string>& dayHeader,
                           std::function<void()> onTap) {
  if (dayHeader) {
    header_.set_text(*dayHeader);
    header_.show();
  } else {
    header_.hide();
  }
  const ActivityItem activity = UserActivityService::instance().resolve(s.activityType);
  accent_ = activity.color;
  icon_->setCodePoint(activityIconGlyph(activity.iconName));
  icon_->setColour(accent_);
  name_->set_text(activity.label);
  times_->set_text(fp::sessionTimes(s));
  // The badge needs both the pomodoro mode and a number; a pomodoro session saved without a number
  // gets none.
  if (s.mode == TimerMode::pomodoro && s.pomodoroSessionNumber) {
    badgeText_->set_text(fmt::format("#{}", *s.pomodoroSessionNumber));
    badge_->show();
  } else {
    badge_->hide();
  }
  // The accent is part of the label's style, so a change of activity means applying the whole
  // style again. Size and weight repeat the constructor's 13 and 700 and must be kept equal to
  // them.
  LabelStyle chipStyle;
  chipStyle.size = 13;
  chipStyle.weight = 700;
  chipStyle.colour = accent_;
  applyLabelStyle(*duration_, chipStyle);
  duration_->set_text(fp::sessionRowDuration(s.durationSeconds / 60));
  // Chips are the costly part of a bind, so equal tags leave them alone. Both shownTags_ and the
  // box start empty, so a first session without tags correctly skips the rebuild.
  if (s.tags != shownTags_) {
    shownTags_ = s.tags;
    destroyChildren(*tags_);
    // At most four chips, then a count of the rest: six tags give four chips and "+2", while
    // exactly four give no count.
    for (size_t i = 0; i < s.tags.size() && i < 4; ++i) {
      auto* t = Gtk::make_managed<Surface>();
      t->setPadding(EdgeInsets::symmetric(8, 2));
      t->setPainter([](cairo_t* cr, double w, double h) {
        canvas::roundedRect(cr, 0, 0, w, h, 6);
        canvas::setColour(cr, Color(fp::kGold).withOpacity(0.08));
        cairo_fill(cr);
      });
      t->box().pack_start(*text(11, 500, Color(fp::kGold), "#" + s.tags[i], true), false, false);
      tags_->pack_start(*t, false, false);
      t->show_all();
    }
    if (s.tags.size() > 4) {
      auto* more = text(11, 500, Color(fp::kGrey), fmt::format("+{}", s.tags.size() - 4));
      // The label's style is an attribute list, which markup would not reach: italic joins it.
      PangoAttrList* attrs = pango_attr_list_copy(gtk_label_get_attributes(more->gobj()));
      // The list returned by the label belongs to the label, so the italic goes into a copy.
      // Copying a null list gives null, in which case a fresh list is started.
      if (!attrs) attrs = pango_attr_list_new();
      pango_attr_list_insert(attrs, pango_attr_style_new(PANGO_STYLE_ITALIC));
      gtk_label_set_attributes(more->gobj(), attrs);
      // The label took its own reference and the list owns the inserted attribute, so only the
      // local reference is left to release.
      pango_attr_list_unref(attrs);
      more->set_name("focus-session-more-tags");
      tags_->pack_start(*more, false, false);
      more->show();
    }
  }
  tags_->set_visible(!s.tags.empty());
  if (s.notes && !s.notes->empty()) {
    notesText_->set_text(*s.notes);
    notes_->show();
  } else {
    notes_->hide();
  }
  // The tap action belongs to the session being shown, so it has to be replaced with each bind;
  // otherwise a reused card would open the earlier one.
  card_.setOnTap(std::move(onTap));
  // The accent is a plain field read by the painters, so changing it does not cause a redraw by
  // itself.
  card_.queue_draw();
}

// ---- Table

Gtk::Widget* sessionTableColumnHeader(const Responsive& r) {
  const double s = r.scaleFactor();
  auto* row = Gtk::make_managed<ShareRow>(tableColumns(s));
  row->set_name("focus-table-header");
  // The last title is empty but still needed: it fills the slot above the delete button and keeps
  // the children matched to the seven widths.
  for (const char* h : {"HORÁRIO", "ATIVIDADE", "DURAÇÃO", "TAGS", "ANOTAÇÃO", "ORIGEM", ""}) {
    LabelStyle st;
    st.size = r.text(10);
    st.weight = 600;
    st.colour = Color(fp::kGrey);
    st.letterSpacing = 0.4;
    auto* l = styledLabel(h, st);
    row->addChild(*l);
  }
  // Equals the horizontal padding of the rows in showSession, so titles and cells start at the
  // same x.
  row->set_margin_start(static_cast<int>(12 * s));
  row->set_margin_end(static_cast<int>(12 * s));
  row->set_margin_top(static_cast<int>(8 * s));
  row->set_margin_bottom(static_cast<int>(8 * s));
  return row;
}

SessionTableLine::SessionTableLine() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("focus-table-line");
}

// Turns this line into a day header, whatever it showed before. The scale is read again on each
// call, so a line rebound after a resize gets the new sizes.
void SessionTableLine::showHeader(const fp::TableDayHeader& header, bool first) {
  destroyChildren(*this);
  const Responsive r = responsiveFor(*this);
  const double s = r.scaleFactor();
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  box->set_name("focus-table-day");
  box->setPadding(EdgeInsets::symmetric(12 * s, 7 * s));
  box->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 8);
    canvas::setColour(cr, Color(fp::kDark).withOpacity(0.5));
    cairo_fill(cr);
  });
  box->box().pack_start(*text(r.text(12), 700, kWhite, header.title), false, false);
  box->box().pack_end(*text(r.text(11), 400, Color(fp::kLightGrey), header.summary), false, false);
  // The gap separates a day from the rows above it; the first header has none above, so it sits
  // flush at the top.
  box->set_margin_top(first ? 0 : static_cast<int>(10 * s));
  box->set_margin_bottom(4);
  pack_start(*box, false, false);
  show_all();
}

// Turns this line into a session row. All former children are destroyed first, so pointers to them
// must not be kept across calls. The closures below capture only widgets and motions of the row
// being built, not the session.
void SessionTableLine::showSession(const TimerSessionEntry& s, std::function<void()> onOpen,
                                   std::function<void()> onDelete) {
  destroyChildren(*this);
  const Responsive r = responsiveFor(*this);
  const double z = r.scaleFactor();
  // Colours the icon and the duration: focus activities get the activity's colour and gold, others
  // are greyed out.
  const bool focus = TimerSessionLimits::isFocus(s.activityType);
  const ActivityItem activity = UserActivityService::instance().resolve(s.activityType);
  auto* surface = Gtk::make_managed<Surface>();
  surface->set_name("focus-table-row");
  surface->setPadding(EdgeInsets::symmetric(12 * z, 9 * z));
  surface->setHoverable(true);
  surface->setCursorName("pointer");
  auto* row = Gtk::make_managed<ShareRow>(tableColumns(z));
  // The end time is derived from the start and the duration: a start at 14:00 with 1500 s gives
  // 14:25.
  const DateTime end = s.startedAt.addUs(s.durationSeconds * 1'000'000);
  row->addChild(
      *text(r.text(12), 400, Color(fp::kLightGrey), fp::hm(s.startedAt) + " às " + fp::hm(end)));
  auto* act = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, static_cast<int>(7 * z));
  act->pack_start(*Gtk::make_managed<GlyphIcon>(activityIconGlyph(activity.iconName), r.icon(14),
                                                focus ? activity.color : Color(fp::kGrey)),
                  false, false);
  std::string label = activity.label;
  // The topic joins the same label, so activity and topic are ellipsized together: "Leitura" with
  // the topic "Capítulo 2" reads "Leitura · Capítulo 2".
  if (s.studyTopic && !s.studyTopic->topicName.empty()) label += " · " + s.studyTopic->topicName;
  act->pack_start(*text(r.text(12), 600, kWhite, label, true), true, true);
  if (s.pomodoroSessionNumber) {
    auto* p = Gtk::make_managed<GlyphIcon>(0xE1E0, r.icon(12), Color(fp::kGrey));
    p->set_tooltip_text("Pomodoro");
    p->set_margin_start(static_cast<int>(6 * z));
    act->pack_start(*p, false, false);
  }
  row->addChild(*act);
  row->addChild(*text(r.text(12), 700, focus ? Color(fp::kGold) : Color(fp::kGrey),
                      formatStudyDuration(s.durationSeconds)));
  row->addChild(*text(r.text(12), 400, Color(fp::kLilac), fp::joinedTags(s.tags), true));
  std::string notes = s.notes.value_or("");
  // Trims both ends. "  ok " first loses two characters, then everything from index 2 on, leaving
  // "ok". For an all-blank note the first search gives npos and the erase empties the string; the
  // second search gives npos again, and npos + 1 wraps to 0, a valid position in an empty string.
  notes.erase(0, notes.find_first_not_of(" \t\n\r"));
  notes.erase(notes.find_last_not_of(" \t\n\r") + 1);
  row->addChild(*text(r.text(12), 400, Color(fp::kLightGrey), notes, true));
  const auto src = fp::sessionSource(s.source);
  auto* origin = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, static_cast<int>(5 * z));
  origin->pack_start(*Gtk::make_managed<GlyphIcon>(src.icon, r.icon(12), Color(fp::kGrey)), false,
                     false);
  origin->pack_start(*text(r.text(11), 400, Color(fp::kGrey), src.label), false, false);
  row->addChild(*origin);
  auto* del = Gtk::make_managed<Surface>();
  del->set_name("focus-table-delete");
  del->setPadding(EdgeInsets::all(4));
  del->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE18E, r.icon(15), Color(fp::kGrey)), false,
                        false);
  del->setPainter([del](cairo_t* cr, double w, double h) {
    if (!del->hovered()) return;
    canvas::roundedRect(cr, 0, 0, w, h, 6);
    canvas::setColour(cr, Color(fp::kRed).withOpacity(0.12));
    cairo_fill(cr);
  });
  del->setHoverable(true);
  OverlayHost::attachTooltip(*del, "Apagar sessão");
  // Seen only while the row is hovered, fading linearly over 120 ms.
  LookMotion& shown =
      LookMotion::attach(*del, "shown", std::chrono::milliseconds(120), curves::linear, 0);
  shown.onStep([del, &shown] { del->setDrawFade(shown.value()); });
  // Sets the resting state by hand, before any hover event arrives. Fading alone would leave an
  // unseen button that still takes taps, so it is disabled as well.
  del->setDrawFade(0);
  del->setEnabled(false);
  del->setOnTap(std::move(onDelete));
  row->addChild(*del);
  surface->box().pack_start(*row, false, false);
  LookMotion& hover = LookMotion::hover(*surface, std::chrono::milliseconds(120));
  surface->setPainter([&hover](cairo_t* cr, double w, double h) {
    // A resting row paints no background; the fill grows with the hover to an opacity of 0.6.
    if (hover.value() <= 0) return;
    canvas::roundedRect(cr, 0, 0, w, h, 8);
    canvas::setColour(cr, Color(fp::kDark).withOpacity(0.6 * hover.value()));
    cairo_fill(cr);
  });
  // The delete button shows, and acts, only while the pointer is over the row.
  surface->signalHover().connect([del, &shown](bool on) {
    // The fade takes 120 ms in each direction, but enabling switches at once: the button works
    // while still fading in and stops as soon as the pointer leaves.
    shown.setTarget(on ? 1 : 0);
    del->setEnabled(on);
  });
  surface->setOnTap(std::move(onOpen));
  pack_start(*surface, false, false);
  show_all();
}

// ---- Details

namespace {

// A card with an icon and label above one value, used by both the dialog and the sheet. The accent
// is captured by value because the painter runs long after this call has returned.
Gtk::Widget* infoCard(const Responsive& r, char32_t icon, const std::string& label,
                      const std::string& value, Color accent) {
  auto* c = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 6);
  c->set_name("focus-info-card");
  c->setPadding(EdgeInsets::all(12 * r.scaleFactor()));
  c->setPainter([accent](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    // The gradient runs from the top left corner to the bottom right. Cairo takes channels from 0
    // to 1, hence the division by 255: a channel of 51 becomes 0.2.
    const Color a = accent.withOpacity(0.15), b = accent.withOpacity(0.05);
    cairo_pattern_add_color_stop_rgba(g, 0, a.red() / 255.0, a.green() / 255.0, a.blue() / 255.0,
                                      a.alpha() / 255.0);
    cairo_pattern_add_color_stop_rgba(g, 1, b.red() / 255.0, b.green() / 255.0, b.blue() / 255.0,
                                      b.alpha() / 255.0);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern while it is the source, so the one from
    // the creation can be dropped here. Without this, each draw would leak a pattern.
    cairo_pattern_destroy(g);
    canvas::setColour(cr, accent.withOpacity(0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  head->pack_start(*Gtk::make_managed<GlyphIcon>(icon, r.icon(14), accent), false, false);
  head->pack_start(*text(r.text(11), 500, Color(fp::kLightGrey), label), false, false);
  c->box().pack_start(*head, false, false);
  c->box().pack_start(*text(r.text(16), 700, kWhite, value, true), false, false);
  return c;
}

// Shows all tags and the full note, where the list card shortens both. With neither present it
// returns an empty column, so callers can pack the result without a check.
Gtk::Widget* tagsAndNotes(const Responsive& r, const TimerSessionEntry& s) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  if (!s.tags.empty()) {
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    head->pack_start(*Gtk::make_managed<GlyphIcon>(0xE0EF, r.icon(14), Color(fp::kGold)), false,
                     false);
    head->pack_start(*text(r.text(13), 600, kWhite, "Tags"), false, false);
    col->pack_start(*head, false, false);
    auto* flow = Gtk::make_managed<Gtk::FlowBox>();
    flow->set_selection_mode(Gtk::SELECTION_NONE);
    flow->set_column_spacing(6);
    flow->set_row_spacing(6);
    flow->set_max_children_per_line(12);
    for (const auto& t : s.tags) {
      auto* chip = Gtk::make_managed<Surface>();
      chip->setPadding(EdgeInsets::symmetric(10, 4));
      chip->setPainter([](cairo_t* cr, double w, double h) {
        canvas::roundedRect(cr, 0, 0, w, h, 8);
        canvas::setColour(cr, Color(fp::kGold).withOpacity(0.12));
        cairo_fill(cr);
      });
      chip->box().pack_start(*text(r.text(12), 500, Color(fp::kGold), "#" + t), false, false);
      flow->add(*chip);
    }
    col->pack_start(*flow, false, false);
  }
  if (s.notes && !s.notes->empty()) {
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    head->pack_start(*Gtk::make_managed<GlyphIcon>(0xE0CC, r.icon(14), Color(fp::kBlue)), false,
                     false);
    head->pack_start(*text(r.text(13), 600, kWhite, "Observações"), false, false);
    head->set_margin_top(6);
    col->pack_start(*head, false, false);
    auto* box = Gtk::make_managed<Surface>();
    box->setPadding(EdgeInsets::all(12));
    box->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 10, Color(fp::kDark), Color(fp::kBlue).withOpacity(0.35));
    });
    LabelStyle st;
    st.size = r.text(13);
    st.colour = palette::kGreyE0;
    st.wrap = true;
    auto* notes = styledLabel(*s.notes, st);
    // Lets the user select and copy the note's text.
    notes->set_selectable(true);
    box->box().pack_start(*notes, false, false);
    col->pack_start(*box, false, false);
  }
  return col;
}

// The dialog has no separate card for the pomodoro number, so it goes into the mode text, as in
// "Pomodoro #3". The sheet passes false because it adds a card for the number itself.
std::string modeText(const TimerSessionEntry& s, bool dialog) {
  if (s.mode != TimerMode::pomodoro) return "Cronômetro";
  if (dialog && s.pomodoroSessionNumber)
    return "Pomodoro #" + std::to_string(*s.pomodoroSessionNumber);
  return "Pomodoro";
}

// Closes the modal first; the action then opens over the screen.
std::function<void()> closeThen(Gtk::Widget& inside, std::function<void()> action) {
  // The widget is captured by reference and used to find the modal to close, so it must be part of
  // that modal and alive when tapped. The action is copied, and an empty one just closes.
  return [&inside, action] {
    OverlayHost::closeModalOf(inside);
    // Waits for the main loop to be idle, so the action does not run inside the tap handler of a
    // modal that is closing.
    if (action) Glib::signal_idle().connect_once(action);
  };
}

}  // namespace

// Texts used by both layouts are prepared first, then one of two branches builds and opens its
// modal. The closures set here keep neither the session nor the resolved activity, only colours,
// widgets and the two actions.
PushResult SessionDetailsSheet::show(Gtk::Widget& context, const TimerSessionEntry& s,
                                     std::function<void()> onDelete, std::function<void()> onEdit) {
  const Responsive r = responsiveFor(context);
  const ActivityItem activity = UserActivityService::instance().resolve(s.activityType);
  const std::string when = fp::sessionTimes(s);
  const std::string duration = fp::sessionDetailsDuration(s.durationSeconds / 60);
  const char32_t modeIcon = s.mode == TimerMode::pomodoro ? 0xE1E0 : 0xE083;
  if (DesktopDialog::applies(context)) {
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    body->set_name("focus-session-dialog");
    auto* cards = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    cards->set_homogeneous(true);
    cards->pack_start(*infoCard(r, 0xE087, "Duração", duration, Color(fp::kGold)), true, true);
    cards->pack_start(*infoCard(r, 0xE063, "Quando", when, Color(fp::kBlue)), true, true);
    cards->pack_start(*infoCard(r, modeIcon, "Modo", modeText(s, true), Color(fp::kPurple)), true,
                      true);
    body->pack_start(*cards, false, false);
    body->pack_start(*tagsAndNotes(r, s), false, false);
    DesktopDialogConfig cfg;
    cfg.icon = activityIconGlyph(activity.iconName);
    cfg.accent = activity.color;
    cfg.title = activity.label;
    cfg.subtitle = fp::sessionFullDateTime(s.startedAt);
    cfg.child = body;
    cfg.maxWidth = 680;
    auto* del = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
    del->set_name("focus-session-delete");
    del->setPadding(EdgeInsets::symmetric(12, 8));
    del->setHoverable(true);
    del->setCursorName("pointer");
    del->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE18E, 15, Color(fp::kRed)), false, false);
    del->box().pack_start(*text(13.5, 600, Color(fp::kRed), "Deletar sessão"), false, false);
    // The button has to exist before its action is set, since closeThen starts from the button to
    // find the modal. The same holds for the close and edit buttons, which are created with an
    // empty action.
    del->setOnTap(closeThen(*del, onDelete));
    cfg.footerLeading = del;
    Surface* closeB = kitButton("Fechar", KitButtonKind::text, {});
    closeB->setOnTap([closeB] { OverlayHost::closeModalOf(*closeB); });
    Surface* edit = kitButton("Editar sessão", KitButtonKind::filled, {});
    edit->set_name("focus-session-edit");
    edit->setOnTap(closeThen(*edit, onEdit));
    cfg.actions = {closeB, edit};
    // The dialog is built from the finished config, so body, footer and actions must be filled in
    // before this line.
    auto* dialog = Gtk::make_managed<DesktopDialog>(cfg);
    dialog->show_all();
    return DesktopDialog::show(context, *dialog, true);
  }
  auto* sheet = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 14);
  sheet->set_name("focus-session-sheet");
  sheet->setPadding({20, 10, 20, 22});
  sheet->setPainter([](cairo_t* cr, double w, double h) {
    // The shape is drawn 24 px taller than the sheet, equal to its corner radius. The lower
    // rounded corners thus fall below the edge, and the bottom looks square while the top stays
    // round.
    canvas::roundedRect(cr, 0, 0, w, h + 24, 24);
    canvas::setColour(cr, palette::kPageBackground);
    cairo_fill(cr);
    // The grab handle, 40 by 4 and centred: at a width of 640 it spans x 300 to 340 and y 8 to 12.
    canvas::roundedRect(cr, w / 2 - 20, 8, 40, 4, 2);
    canvas::setColour(cr, palette::kGrey55);
    cairo_fill(cr);
  });
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
  // Leaves room for the grab handle, which is painted on the sheet and takes no space in the
  // layout.
  head->set_margin_top(14);
  auto* tile = Gtk::make_managed<Surface>();
  tile->setPadding(EdgeInsets::all(12));
  // Copied out because activity is a local that is gone by the time the painter runs.
  const Color accent = activity.color;
  tile->setPainter([accent](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 14, accent.withOpacity(0.22), accent.withOpacity(0.6));
  });
  tile->box().pack_start(
      *Gtk::make_managed<GlyphIcon>(activityIconGlyph(activity.iconName), 26, accent), false,
      false);
  head->pack_start(*tile, false, false);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->set_valign(Gtk::ALIGN_CENTER);
  titles->pack_start(*text(r.text(20), 700, kWhite, activity.label, true), false, false);
  titles->pack_start(
      *text(r.text(12.5), 400, Color(fp::kLightGrey), fp::sessionFullDateTime(s.startedAt)), false,
      false);
  head->pack_start(*titles, true, true);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  content->pack_start(*head, false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_homogeneous(true);
  row->pack_start(*infoCard(r, 0xE087, "Duração", duration, Color(fp::kGold)), true, true);
  row->pack_start(*infoCard(r, 0xE063, "Quando", when, Color(fp::kBlue)), true, true);
  content->pack_start(*row, false, false);
  content->pack_start(*infoCard(r, modeIcon, "Modo", modeText(s, false), Color(fp::kPurple)), false,
                      false);
  // Same condition as the list card's badge; without a number this card is left out.
  if (s.mode == TimerMode::pomodoro && s.pomodoroSessionNumber)
    content->pack_start(*infoCard(r, 0xE0EF, "Sessão Pomodoro",
                                  fmt::format("#{}", *s.pomodoroSessionNumber), Color(fp::kGreen)),
                        false, false);
  content->pack_start(*tagsAndNotes(r, s), false, false);
  sheet->box().pack_start(*content, false, false);
  Surface* edit = kitButton("Editar Sessão", KitButtonKind::filled, {});
  edit->set_name("focus-session-edit");
  edit->setOnTap(closeThen(*edit, onEdit));
  sheet->box().pack_start(*edit, false, false);
  auto* del = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  del->set_name("focus-session-delete");
  del->setPadding(EdgeInsets::symmetric(14, 11));
  del->setCursorName("pointer");
  del->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
    canvas::setColour(cr, Color(fp::kRed));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  // The button fills the sheet's width, so icon and text sit in an inner box that can be centred
  // as one.
  auto* delInner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  delInner->set_halign(Gtk::ALIGN_CENTER);
  delInner->pack_start(*Gtk::make_managed<GlyphIcon>(0xE18E, 15, Color(fp::kRed)), false, false);
  delInner->pack_start(*text(14, 600, Color(fp::kRed), "Deletar Sessão"), false, false);
  del->box().pack_start(*delInner, true, true);
  del->setOnTap(closeThen(*del, onDelete));
  sheet->box().pack_start(*del, false, false);
  Surface* closeB = kitButton("Fechar", KitButtonKind::text, {});
  closeB->setOnTap([closeB] { OverlayHost::closeModalOf(*closeB); });
  sheet->box().pack_start(*closeB, false, false);
  SheetOptions options;
  options.maxHeightFraction = 0.85;
  options.maxWidth = 640;
  sheet->show_all();
  return OverlayHost::of(context)->showSheet(*sheet, options);
}

}  // namespace pexaro

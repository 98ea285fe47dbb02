/*
 * Builds the exam's side panel and the frame that slides it open and shut. The panel stacks timer,
 * progress, question grid and hand-in button; they read their data from one shared controller, and
 * a change there makes the panel refresh them in turn. The timer also listens to the countdown
 * directly. Taps on a number or on the button leave through callbacks and change nothing here. The
 * frame drives one animation value between 0 and 1, which sets both the visible width of the panel
 * and the angle of the chevron on its toggle strip.
 */
#include "features/screens/simulations/widgets/exam/exam_side_panel.h"

#include <gtkmm.h>

#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/lazy_list.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/widgets/exam/exam_view_paint.h"
#include "features/screens/simulations/widgets/exam/exam_views_rules.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro {

namespace {

constexpr Color kSidePanelSurface{palette::kPanel};
constexpr Color kSidePanelDivider{palette::kRaisedSurface};
constexpr Color kSidePanelCellOpen{palette::kSurface};
constexpr Color kSidePanelCellOpenHover{palette::kTileBorder};
constexpr Color kSidePanelKeyCap{palette::kRaisedSurface};
// The side of a number's square in pixels. The cell requests it for its content and QuestionGrid
// passes it to the list, so both follow from this one value.
constexpr int kSidePanelCell = 34;
constexpr int kSidePanelPad = 16;
constexpr std::chrono::milliseconds kSidePanelSlide{260};
constexpr double kSidePanelPi = 3.14159265358979323846;

// Asks for a height of one pixel and leaves the width open with -1, so a vertical box stretches it
// across. The draw handler reads the allocation each time and therefore follows any width.
Gtk::DrawingArea* sidePanelDivider() {
  auto* d = Gtk::make_managed<Gtk::DrawingArea>();
  d->set_size_request(-1, 1);
  d->signal_draw().connect([d](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::setColour(cr->cobj(), kSidePanelDivider);
    cr->rectangle(0, 0, d->get_allocated_width(), d->get_allocated_height());
    cr->fill();
    return true;
  });
  return d;
}

void sidePanelPad(Gtk::Widget& w, int top, int bottom) {
  w.set_margin_start(kSidePanelPad);
  w.set_margin_end(kSidePanelPad);
  w.set_margin_top(top);
  w.set_margin_bottom(bottom);
}

}  // namespace

namespace examside {

// The coloured dot and "3 Respondidas".
class MiniStat : public Gtk::Box {
 public:
  // The count is set last because setCount writes to the label created just above it. Both word
  // forms are kept, as a later count may need the other one.
  MiniStat(std::string plural, std::string singular, int64_t count, Color colour)
      : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6),
        plural_(std::move(plural)),
        singular_(std::move(singular)),
        colour_(colour) {
    auto* dot = Gtk::make_managed<Gtk::DrawingArea>();
    dot->set_size_request(8, 8);
    dot->set_valign(Gtk::ALIGN_CENTER);
    dot->signal_draw().connect([this, dot](const Cairo::RefPtr<Cairo::Context>& cr) {
      const double w = dot->get_allocated_width(), h = dot->get_allocated_height();
      // Half the shorter side is the radius, so the dot stays round if the box gives it more room
      // one way: 8 by 20 still draws a circle 8 across.
      cr->arc(w / 2, h / 2, std::min(w, h) / 2, 0, 2 * kSidePanelPi);
      canvas::setColour(cr->cobj(), colour_);
      cr->fill();
      return true;
    });
    pack_start(*dot, Gtk::PACK_SHRINK);
    text_ = exampaint::label("", 12, 500, palette::kSecondaryText, false, true);
    pack_start(*text_, Gtk::PACK_SHRINK);
    setCount(count);
  }
  void setCount(int64_t count) { text_->set_text(examMiniStatText(count, plural_, singular_)); }

 private:
  std::string plural_, singular_;
  Color colour_;
  Gtk::Label* text_ = nullptr;
};

// "TEMPO RESTANTE" over the large countdown; amber from five minutes, red (and washed) from one.
class TimerSection : public Surface {
 public:
  // The controller is kept by reference and must outlive the section. The wash is decided inside
  // the painter from the seconds left at that moment, so no flag has to be kept in step with the
  // countdown.
  explicit TimerSection(SimulationExamController& controller) : controller_(controller) {
    set_name("exam-panel-timer");
    box().set_spacing(6);
    setPadding(EdgeInsets{kSidePanelPad, 16, kSidePanelPad, 16});
    setPainter([this](cairo_t* cr, double w, double h) {
      if (!examPanelTimerWashed(controller_.remainingSeconds())) return;
      canvas::setColour(cr, examcolour::kRed.withOpacity(0.1));
      cairo_rectangle(cr, 0, 0, w, h);
      cairo_fill(cr);
    });
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    icon_ = Gtk::make_managed<GlyphIcon>(examicon::kTime, 14, palette::kSecondaryText);
    head->pack_start(*icon_, Gtk::PACK_SHRINK);
    caption_ = exampaint::caption("TEMPO RESTANTE", palette::kSecondaryText);
    head->pack_start(*caption_, Gtk::PACK_SHRINK);
    box().pack_start(*head, Gtk::PACK_SHRINK);
    time_ = exampaint::label("", 30, 700, palette::kWhite, true);
    time_->set_name("exam-panel-timer-label");
    box().pack_start(*time_, Gtk::PACK_SHRINK);
    // This subscription keeps the clock moving without a refresh of the whole panel, which would
    // also walk the question cells. The direct call after it fills in the text before the first
    // tick.
    ticking_ = controller_.remaining().addListener([this] { refresh(); });
    refresh();
  }

  // Runs both on a tick and on a general refresh of the panel, and depends on nothing but the
  // controller's present values, so extra calls do no harm.
  void refresh() {
    const int64_t s = controller_.remainingSeconds();
    const Color c = examPanelTimerColour(s);
    time_->set_text(controller_.timerLabel());
    exampaint::restyle(*time_, 30, 700, c, true);
    // In the normal band the icon and caption keep the quiet secondary colour while the digits use
    // their own. In any other band all three share the digits' colour.
    const Color head = examTimeBand(s) == ExamTimeBand::normal ? palette::kSecondaryText : c;
    icon_->setColour(head);
    // The caption's style is given in full, not just its colour, because a fresh LabelStyle knows
    // nothing of the size, weight and spacing wanted here.
    LabelStyle st;
    st.size = 11;
    st.weight = 700;
    st.colour = head;
    st.letterSpacing = 1.1;
    applyLabelStyle(*caption_, st);
    // Restyling the labels does not cover the section's own background, so the redraw is what
    // makes the red wash appear or go.
    queue_draw();
  }

 private:
  SimulationExamController& controller_;
  GlyphIcon* icon_ = nullptr;
  Gtk::Label* caption_ = nullptr;
  Gtk::Label* time_ = nullptr;
  Subscription ticking_;
};

// "PROGRESSO a/n", the brand bar and the answered and pending counts.
class ProgressSection : public Gtk::Box {
 public:
  explicit ProgressSection(SimulationExamController& controller)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10), controller_(controller) {
    set_name("exam-panel-progress");
    sidePanelPad(*this, 14, 14);
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    head->pack_start(*exampaint::caption("PROGRESSO", palette::kSecondaryText), Gtk::PACK_SHRINK);
    count_ = exampaint::label("", 13, 700, examcolour::kBrand, false, true);
    count_->set_name("exam-panel-progress-count");
    head->pack_end(*count_, Gtk::PACK_SHRINK);
    pack_start(*head, Gtk::PACK_SHRINK);
    bar_ = Gtk::make_managed<SimStatBar>(0.0, examcolour::kBrand, 6);
    pack_start(*bar_, Gtk::PACK_SHRINK);
    auto* stats = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    // The zeros are placeholders: refresh() at the end of the constructor writes the real counts
    // before anything is drawn.
    answered_ = Gtk::make_managed<MiniStat>("Respondidas", "Respondida", 0, examcolour::kGreen);
    pending_ = Gtk::make_managed<MiniStat>("Pendentes", "Pendente", 0, examcolour::kAmber);
    stats->pack_start(*answered_, Gtk::PACK_SHRINK);
    stats->pack_end(*pending_, Gtk::PACK_SHRINK);
    pack_start(*stats, Gtk::PACK_SHRINK);
    refresh();
  }

  // The total and the answered count are read once and used for both the text and the bar, so the
  // two agree. The pending count comes from the controller and is not worked out here as a
  // difference.
  void refresh() {
    const int64_t n = controller_.total();
    const int64_t a = controller_.book().answeredCount();
    count_->set_text(examProgressCount(a, n));
    bar_->setValue(examProgressFraction(a, n));
    answered_->setCount(a);
    pending_->setCount(controller_.pending());
  }

  double barTarget() const { return bar_->shownValue(); }

 private:
  SimulationExamController& controller_;
  Gtk::Label* count_ = nullptr;
  SimStatBar* bar_ = nullptr;
  MiniStat* answered_ = nullptr;
  MiniStat* pending_ = nullptr;
};

// One question number of the panel: green when answered, dark when open, the flag in the corner
// when marked for review. The current question gets no mark here. A row of the grid's lazily
// built list: it shows one number after another as the grid scrolls.
class PanelQuestionCell : public Surface {
 public:
  explicit PanelQuestionCell(std::function<void(int64_t)> onTap) {
    // The list sets the cell's own width: the square's height is held by its content.
    box().set_size_request(kSidePanelCell, kSidePanelCell);
    setHoverable(true);
    number_ = exampaint::label("", 12, 600, examcolour::kMuted, false, true);
    number_->set_halign(Gtk::ALIGN_CENTER);
    number_->set_valign(Gtk::ALIGN_CENTER);
    set_vexpand(false);
    box().pack_start(*number_, Gtk::PACK_EXPAND_WIDGET);
    setPainter([this](cairo_t* cr, double w, double h) { paint(cr, w, h); });
    signalHover().connect([this](bool) { queue_draw(); });
    // The tap reads index_ when it happens, so a reused cell reports the question it shows now.
    // Until the first show() the index is -1 and taps are dropped.
    setOnTap([this, onTap = std::move(onTap)] {
      if (onTap && index_ >= 0) onTap(index_);
    });
  }

  // Binds the cell to a question, with a zero-based index and a one-based number: index 3 shows
  // \"4\".
  void show(int64_t index, bool answered, bool flagged) {
    if (index != index_) {
      index_ = index;
      // Clearing styled_ forces setState to run in full. Without it, a cell going from index 3 to
      // 8 with both questions blank would return early and keep the tooltip \"Questão 4\". The
      // index is stored first because setState builds the tooltip from it.
      styled_ = false;
      set_name("exam-panel-cell-" + std::to_string(index + 1));
      number_->set_text(std::to_string(index + 1));
    }
    setState(answered, flagged);
  }

  // Called on a cell that stays on its question as well as through show(). With unchanged marks it
  // returns at once, so refreshing the grid costs little for questions that did not change.
  void setState(bool answered, bool flagged) {
    if (answered == answered_ && flagged == flagged_ && styled_) return;
    answered_ = answered;
    flagged_ = flagged;
    styled_ = true;
    exampaint::restyle(*number_, 12, answered ? 700 : 500,
                       answered ? examcolour::kGreen : examcolour::kMuted, false, true);
    set_tooltip_text(std::string("Questão ") + std::to_string(index_ + 1) +
                     (answered ? ", respondida" : ", em branco") +
                     (flagged ? ", para revisar" : ""));
    queue_draw();
  }
  bool answered() const { return answered_; }
  bool flagged() const { return flagged_; }

 private:
  void paint(cairo_t* cr, double w, double h) const {
    Color fill, border;
    if (answered_) {
      // Hover raises the opacity of the same green from 0.18 to 0.32, so an answered cell still
      // reads as answered under the pointer. Open cells switch between two dark fills instead.
      fill = examcolour::kGreen.withOpacity(hovered() ? 0.32 : 0.18);
      border = examcolour::kGreen.withOpacity(0.55);
    } else {
      fill = hovered() ? kSidePanelCellOpenHover : kSidePanelCellOpen;
      border = palette::kOutline;
    }
    canvas::borderedRect(cr, w, h, 8, fill, border);
    // The flag is drawn last, over fill and border, and is placed from the right edge, so it keeps
    // to the corner whatever width the list gives the cell.
    if (flagged_) exampaint::glyph(cr, examicon::kFlag, w - 8, 8, 9, examcolour::kAmber);
  }

  int64_t index_ = -1;
  bool answered_ = false, flagged_ = false, styled_ = false;
  Gtk::Label* number_ = nullptr;
};

// A legend marker (an outlined box, or the flag) and its label.
class CellLegend : public Gtk::Box {
 public:
  CellLegend(Color colour, const std::string& text, bool flagMarker)
      : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 5) {
    if (flagMarker) {
      pack_start(*Gtk::make_managed<GlyphIcon>(examicon::kFlag, 11, colour), Gtk::PACK_SHRINK);
    } else {
      auto* box = Gtk::make_managed<Gtk::DrawingArea>();
      box->set_size_request(10, 10);
      box->set_valign(Gtk::ALIGN_CENTER);
      // The colour is captured by value: the handler runs long after the constructor's parameter
      // is gone.
      box->signal_draw().connect([box, colour](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::borderedRect(cr->cobj(), box->get_allocated_width(), box->get_allocated_height(), 3,
                             colour.withOpacity(0.2), colour);
        return true;
      });
      pack_start(*box, Gtk::PACK_SHRINK);
    }
    pack_start(*exampaint::label(text, 11, 500, palette::kSecondaryText), Gtk::PACK_SHRINK);
  }
};

// "ATALHOS" and its five key hints; the exam screen handles the keys themselves.
class ShortcutsLegend : public Gtk::Box {
 public:
  ShortcutsLegend() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6) {
    set_name("exam-panel-shortcuts");
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    head->pack_start(
        *Gtk::make_managed<GlyphIcon>(examicon::kKeyboard, 14, palette::kSecondaryText),
        Gtk::PACK_SHRINK);
    head->pack_start(*exampaint::caption("ATALHOS", palette::kSecondaryText), Gtk::PACK_SHRINK);
    pack_start(*head, Gtk::PACK_SHRINK);
    static const char* const kHints[][2] = {{"A–E", "marcar"},
                                            {"⌫", "desmarcar"},
                                            {"← →", "navegar"},
                                            {"R", "revisar"},
                                            {"X + letra", "riscar"}};
    auto* flow = Gtk::make_managed<Gtk::FlowBox>();
    flow->set_selection_mode(Gtk::SELECTION_NONE);
    flow->set_column_spacing(10);
    flow->set_row_spacing(6);
    // Equal minimum and maximum fix the flow at two hints a line, whatever the width, so the five
    // hints take three lines.
    flow->set_max_children_per_line(2);
    flow->set_min_children_per_line(2);
    flow->set_homogeneous(true);
    flow->set_can_focus(false);
    for (const auto& hint : kHints) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      auto* cap = Gtk::make_managed<Surface>();
      cap->setPadding(EdgeInsets::symmetric(6, 1));
      cap->setPainter([](cairo_t* cr, double w, double h) {
        // One-off: the key cap's rim.
        canvas::borderedRect(cr, w, h, 4, kSidePanelKeyCap, Color(0xFF454545));
      });
      cap->box().pack_start(*exampaint::label(hint[0], 10.5, 600, palette::kWhite),
                            Gtk::PACK_SHRINK);
      row->pack_start(*cap, Gtk::PACK_SHRINK);
      row->pack_start(*exampaint::label(hint[1], 11, 400, palette::kTertiaryText),
                      Gtk::PACK_SHRINK);
      flow->add(*row);
      // A flow box wraps each added widget in a child of its own, and that wrapper takes the
      // keyboard focus. Turning it off on the flow alone would still let the hints be focused.
      if (auto* child = dynamic_cast<Gtk::FlowBoxChild*>(row->get_parent()))
        child->set_can_focus(false);
    }
    pack_start(*flow, Gtk::PACK_SHRINK);
  }
};

// "QUESTÕES", the scrolling grid of numbers, its legend and the shortcuts.
class QuestionGrid : public Gtk::Box {
 public:
  QuestionGrid(SimulationExamController& controller, std::function<void(int64_t)> onJump)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10),
        controller_(controller),
        onJump_(std::move(onJump)) {
    set_name("exam-panel-grid");
    sidePanelPad(*this, 14, 14);
    pack_start(*exampaint::caption("QUESTÕES", palette::kSecondaryText), Gtk::PACK_SHRINK);
    // Five numbers a line, built only for the lines in view: a long exam's grid scrolls.
    LazyListModel model;
    // The model's functions capture this grid and ask the controller each time, so the list sees
    // the current total and marks instead of a copy made here.
    model.count = [this] { return static_cast<int>(controller_.total()); };
    model.create = [this]() -> Gtk::Widget* {
      // The cell's tap goes through the grid's stored onJump_, so a single callback serves all
      // cells, and an empty one is ignored.
      return Gtk::manage(new PanelQuestionCell([this](int64_t i) {
        if (onJump_) onJump_(i);
      }));
    };
    model.bind = [this](Gtk::Widget& row, int i) {
      // The cast holds because create above makes nothing but PanelQuestionCell rows. A change of
      // the row type has to be made in both.
      static_cast<PanelQuestionCell&>(row).show(i, controller_.isIndexAnswered(i),
                                                controller_.isIndexFlagged(i));
    };
    list_ = Gtk::manage(new LazyList(std::move(model), kSidePanelCell));
    list_->set_name("exam-panel-cells");
    // Five cells a line; refresh() below turns line numbers into question indexes with the same 5,
    // so the two must change together.
    list_->setColumns(5, 6);
    list_->setLineGap(6);
    list_->set_overlay_scrolling(true);
    list_->set_vexpand(true);
    pack_start(*list_, Gtk::PACK_EXPAND_WIDGET);

    auto* legend = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    legend->pack_start(*Gtk::make_managed<CellLegend>(examcolour::kGreen, "Respondida", false),
                       Gtk::PACK_SHRINK);
    legend->pack_start(*Gtk::make_managed<CellLegend>(examcolour::kMuted, "Pendente", false),
                       Gtk::PACK_SHRINK);
    legend->pack_start(*Gtk::make_managed<CellLegend>(examcolour::kAmber, "Revisar", true),
                       Gtk::PACK_SHRINK);
    pack_start(*legend, Gtk::PACK_SHRINK);
    pack_start(*Gtk::make_managed<ShortcutsLegend>(), Gtk::PACK_SHRINK);
    refresh();
  }

  // A different number of questions makes the list reload. Otherwise the existing cells are
  // updated in place, and lines not built are left out, since bind gives them current marks when
  // they come into view.
  void refresh() {
    if (list_->layout().count() != static_cast<int>(controller_.total())) return list_->reload();
    const ListLayout::Range lines = list_->builtLines();
    for (int i = lines.first * 5; i < lines.last * 5; ++i)
      if (auto* cell = dynamic_cast<PanelQuestionCell*>(list_->rowFor(i)))
        cell->setState(controller_.isIndexAnswered(i), controller_.isIndexFlagged(i));
  }

 private:
  SimulationExamController& controller_;
  std::function<void(int64_t)> onJump_;
  LazyList* list_ = nullptr;
};

// "Tudo respondido. Pode entregar." when it applies, over the full-width hand-in button.
class ActionsSection : public Gtk::Box {
 public:
  ActionsSection(SimulationExamController& controller, std::function<void()> onSubmit)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10),
        controller_(controller),
        onSubmit_(std::move(onSubmit)) {
    set_name("exam-panel-actions");
    sidePanelPad(*this, 14, 16);
    banner_ = exampaint::label("Tudo respondido. Pode entregar.", 12, 600, examcolour::kGreen);
    banner_->set_name("exam-panel-ready");
    banner_->set_halign(Gtk::ALIGN_CENTER);
    // Keeps the show_all() of the enclosing panel from revealing the banner; its visibility is
    // decided in refresh() alone.
    banner_->set_no_show_all(true);
    pack_start(*banner_, Gtk::PACK_SHRINK);
    button_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    button_->set_name("exam-panel-submit");
    button_->setHoverable(true);
    icon_ = Gtk::make_managed<GlyphIcon>(examicon::kHandIn, 16, palette::kWhite);
    label_ = exampaint::label("", 14, 600, palette::kWhite);
    auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    inner->set_halign(Gtk::ALIGN_CENTER);
    inner->pack_start(*icon_, Gtk::PACK_SHRINK);
    inner->pack_start(*label_, Gtk::PACK_SHRINK);
    button_->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
    // The painter works from look_, so refresh() has to store the new look before it queues a
    // redraw.
    button_->setPainter([this](cairo_t* cr, double w, double h) {
      // The emphasised button is drawn 2 pixels in from every edge, which leaves some room for its
      // glow: at 100 by 50 the filled shape is 96 by 46. A disabled button gets no glow and a fill
      // at 0.4 opacity.
      const double inset = look_.emphasised ? 2 : 0;
      const Color bg = look_.enabled ? look_.background : look_.background.withOpacity(0.4);
      if (look_.emphasised && look_.enabled) {
        BoxShadow glow;
        glow.color = look_.background.withOpacity(0.45);
        glow.blurRadius = 10;
        glow.dy = 3;
        canvas::boxShadow(cr, inset, inset, w - 2 * inset, h - 2 * inset, canvas::Radii::all(12),
                          glow);
      }
      canvas::roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, 12);
      canvas::setColour(cr, button_->hovered() ? Color::lerp(bg, palette::kWhite, 0.1) : bg);
      cairo_fill(cr);
    });
    button_->setShadowClip(12);
    button_->signalHover().connect([this](bool) { button_->queue_draw(); });
    button_->setOnTap([this] {
      if (onSubmit_) onSubmit_();
    });
    pack_start(*button_, Gtk::PACK_SHRINK);
    refresh();
  }

  // Derives the whole appearance from the phase, the total and the answered count, then applies it
  // in one go. An unchanged look returns early, which spares restyling and a new layout on most
  // controller notifications.
  void refresh() {
    const ExamActionLook look = examActionLook(controller_.phase(), controller_.total(),
                                               controller_.book().answeredCount());
    // The first call has to go through even if the computed look equals a default-constructed one;
    // otherwise the label would stay empty and the padding unset.
    const bool first = !applied_;
    applied_ = true;
    if (!first && look == look_) return;
    look_ = look;
    banner_->set_visible(look.banner);
    icon_->setCodePoint(look.icon);
    const Color text = look.enabled ? palette::kWhite : palette::kWhite.withOpacity(0.55);
    icon_->setColour(text);
    label_->set_text(look.label);
    exampaint::restyle(*label_, look.emphasised ? 15 : 14, look.emphasised ? 800 : 600, text);
    // Larger text and padding make the emphasised button taller, so this change alters the layout
    // of the panel and not just the painting.
    button_->setPadding(EdgeInsets::symmetric(16, look.emphasised ? 15 : 12));
    button_->setEnabled(look.enabled);
    button_->queue_draw();
  }

 private:
  SimulationExamController& controller_;
  std::function<void()> onSubmit_;
  Gtk::Label* banner_ = nullptr;
  Surface* button_ = nullptr;
  GlyphIcon* icon_ = nullptr;
  Gtk::Label* label_ = nullptr;
  ExamActionLook look_;
  bool applied_ = false;
};

// Shows its child at the panel's full width and only as much of it as its own width allows:
// it has a window of its own, so the child's content is clipped rather than reflowed.
class PanelClip : public Gtk::Bin {
 public:
  // The widget needs its own window, since that window's edge is what cuts the child off. With
  // redraw on allocate off, a new size does not by itself repaint the entire widget on every step
  // of the slide.
  PanelClip() {
    set_has_window(true);
    set_redraw_on_allocate(false);
  }
  void setShownWidth(double width) {
    // The width is rounded to whole pixels and compared first, so steps of the slide that land on
    // the same pixel, such as 99.6 and 100.4, cause no new layout.
    const int w = static_cast<int>(std::lround(width));
    if (w == width_) return;
    width_ = w;
    queue_resize();
  }
  int shownWidth() const { return width_; }

 protected:
  // A widget with its own window must create it here. The widget is marked realized, the window is
  // made inside the parent's at the allocated place, and registering it routes its draw and input
  // events to this widget.
  void on_realize() override {
    set_realized();
    const Gtk::Allocation a = get_allocation();
    GdkWindowAttr attr{};
    attr.window_type = GDK_WINDOW_CHILD;
    attr.x = a.get_x();
    attr.y = a.get_y();
    attr.width = a.get_width();
    attr.height = a.get_height();
    attr.wclass = GDK_INPUT_OUTPUT;
    attr.visual = gtk_widget_get_visual(GTK_WIDGET(gobj()));
    // The exposure mask is added to whatever events were already requested, so that the window is
    // told when it has to be drawn.
    attr.event_mask = static_cast<gint>(get_events()) | GDK_EXPOSURE_MASK;
    auto window =
        Gdk::Window::create(get_parent_window(), &attr, GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL);
    set_window(window);
    register_window(window);
  }
  void on_size_allocate(Gtk::Allocation& a) override {
    set_allocation(a);
    // Before realization there is no window to move; on_realize then takes the stored allocation.
    // Afterwards the window follows each new size, and this is what uncovers or hides the child.
    if (auto w = get_window(); w && get_realized())
      w->move_resize(a.get_x(), a.get_y(), a.get_width(), a.get_height());
    if (Gtk::Widget* child = get_child(); child && child->get_visible()) {
      int minH = 0, natH = 0;
      // GTK expects a widget to be measured before it is given a size, so the child is asked for
      // its height at the full panel width. The natural height is not used.
      child->get_preferred_height_for_width(ExamSidePanel::kWidth, minH, natH);
      // The child starts at 0, 0 because its position counts from this widget's window. It always
      // gets the full width, so at a shown width of 100 its left 100 pixels are visible and
      // nothing in it wraps anew. It is never made shorter than its minimum height.
      Gtk::Allocation inner(0, 0, ExamSidePanel::kWidth, std::max(a.get_height(), minH));
      child->size_allocate(inner);
    }
  }
  // Minimum and natural are both the shown width, so the surrounding box can go down to 0 and has
  // no reason to give more. The child's own width request is deliberately left out of the answer.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    minimum = natural = width_;
  }
  // A horizontal box asks for the width at its height: the shown width holds there too.
  void get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const override {
    minimum = natural = width_;
  }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    minimum = natural = 0;
    if (const Gtk::Widget* child = get_child()) child->get_preferred_height(minimum, natural);
  }
  // The offered width is ignored, as the child is laid out at the full panel width however little
  // of it shows; the height therefore stays the same during the slide.
  void get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const override {
    get_preferred_height_vfunc(minimum, natural);
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // The surface colour is painted here, before the child, because the sections mostly draw no
    // background of their own.
    canvas::setColour(cr->cobj(), kSidePanelSurface);
    cr->rectangle(0, 0, get_allocated_width(), get_allocated_height());
    cr->fill();
    return Gtk::Bin::on_draw(cr);
  }

 private:
  int width_ = ExamSidePanel::kWidth;
};

}  // namespace examside

// ---- ExamSidePanel ----

ExamSidePanel::ExamSidePanel(SimulationExamController& controller, std::function<void()> onSubmit,
                             std::function<void(int64_t)> onJump)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), controller_(controller) {
  set_name("exam-side-panel");
  set_size_request(kWidth, -1);
  set_halign(Gtk::ALIGN_START);
  timer_ = Gtk::make_managed<examside::TimerSection>(controller_);
  progress_ = Gtk::make_managed<examside::ProgressSection>(controller_);
  // The grid is the one section packed to expand, so it takes the height the others leave and
  // scrolls within it.
  grid_ = Gtk::make_managed<examside::QuestionGrid>(controller_, std::move(onJump));
  actions_ = Gtk::make_managed<examside::ActionsSection>(controller_, std::move(onSubmit));
  pack_start(*timer_, Gtk::PACK_SHRINK);
  pack_start(*sidePanelDivider(), Gtk::PACK_SHRINK);
  pack_start(*progress_, Gtk::PACK_SHRINK);
  pack_start(*sidePanelDivider(), Gtk::PACK_SHRINK);
  pack_start(*grid_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*sidePanelDivider(), Gtk::PACK_SHRINK);
  pack_start(*actions_, Gtk::PACK_SHRINK);
  // Subscribing after the sections are built matters: refresh() uses all four pointers without
  // checking them.
  listening_ = controller_.addListener([this] { refresh(); });
  show_all();
}

ExamSidePanel::~ExamSidePanel() = default;

// Passes any controller change on to every section without asking what changed. The cells and the
// hand-in button compare with what they show and skip the work when nothing differs.
void ExamSidePanel::refresh() {
  timer_->refresh();
  progress_->refresh();
  grid_->refresh();
  actions_->refresh();
}

// ---- CollapsibleExamPanel ----

CollapsibleExamPanel::CollapsibleExamPanel(bool expanded, std::function<void()> onToggle,
                                           SimulationExamController& controller,
                                           std::function<void()> onSubmit,
                                           std::function<void(int64_t)> onJump)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      expanded_(expanded),
      onToggle_(std::move(onToggle)),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  set_name("exam-collapsible-panel");
  set_vexpand(true);
  // Its bars expand inside the panel; the frame itself keeps to its own width.
  set_hexpand(false);
  strip_ = Gtk::make_managed<Surface>();
  strip_->set_name("exam-panel-toggle");
  strip_->set_size_request(22, -1);
  strip_->setHoverable(true);
  strip_->setPainter([this](cairo_t* cr, double w, double h) {
    canvas::setColour(cr, strip_->hovered() ? palette::kTile : palette::kPageBackground);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    canvas::setColour(cr, kSidePanelDivider);
    cairo_rectangle(cr, w - 1, 0, 1, h);
    cairo_fill(cr);
    // Right while expanded (value 1), turning to the left as the panel closes.
    const double v = slide_ ? slide_->value() : (expanded_ ? 1.0 : 0.0);
    // The angle runs with the slide: 0 at value 1, a quarter turn at 0.5 and a half turn at 0,
    // where the chevron points left.
    exampaint::glyph(cr, examicon::kChevronRight, w / 2, h / 2, 16,
                     strip_->hovered() ? palette::kWhite : palette::kSecondaryText,
                     (1 - v) * kSidePanelPi);
  });
  strip_->signalHover().connect([this](bool) { strip_->queue_draw(); });
  // A tap does not change expanded_. It only tells the owner, who has to call setExpanded for the
  // panel to move, so the owner's state stays the one that counts.
  strip_->setOnTap([this] {
    if (onToggle_) onToggle_();
  });
  pack_start(*strip_, Gtk::PACK_SHRINK);

  clip_ = Gtk::make_managed<examside::PanelClip>();
  panel_ = Gtk::make_managed<ExamSidePanel>(controller, std::move(onSubmit), std::move(onJump));
  clip_->add(*panel_);
  pack_start(*clip_, Gtk::PACK_SHRINK);

  slide_ = std::make_unique<AnimationController>(*ticks_, kSidePanelSlide);
  // The starting value is set before the signal is connected, so the panel appears already open or
  // closed without sliding. That is why applyProgress() is called by hand afterwards.
  slide_->setValue(expanded_ ? 1.0 : 0.0);
  slide_->signalValue().connect([this] { applyProgress(); });
  applyProgress();
  show_all();
}

CollapsibleExamPanel::~CollapsibleExamPanel() = default;

// Repeating the current state does nothing and so does not restart a running slide. The flag
// changes at once, while the width follows over the animation.
void CollapsibleExamPanel::setExpanded(bool expanded) {
  if (expanded == expanded_) return;
  expanded_ = expanded;
  slide_->animateTo(expanded ? 1.0 : 0.0, std::nullopt, curves::easeInOut);
  // Called directly so the tooltip names the new action at once instead of waiting for the first
  // animation step.
  applyProgress();
}

double CollapsibleExamPanel::shownWidth() const {
  return clip_->shownWidth();
}

// Single place where the slide's value reaches the widgets: at 0.5 half the panel's width shows.
// It needs both clip_ and slide_, so it cannot run before the constructor has made them. The
// tooltip follows the target state, not the value reached so far.
void CollapsibleExamPanel::applyProgress() {
  clip_->setShownWidth(ExamSidePanel::kWidth * slide_->value());
  strip_->set_tooltip_text(expanded_ ? "Recolher painel" : "Expandir painel");
  strip_->queue_draw();
}

}  // namespace pexaro

/*
 * Shows the answer key of one simulation room as a list that can be filtered and whose rows open
 * in place. reload sets the loading state and starts load, which checks the room id, awaits the
 * fetch, stores key_ or error_ and has the bar and the body rebuilt. With a key, the body is a
 * LazyList whose slots are filled by bindSlot: item 0 is the score, item 1 the filter chips, and
 * the rest are questions or one empty note. Slots are reused, so each carries a number for what it
 * shows, and the screen, not the row, remembers which questions are open. Callbacks that may
 * arrive late check lifetime_ before touching the screen.
 */
#include "features/screens/simulations/screens/simulation_answer_key_screen.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/user/ai_access.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/exports/booklet/questions_pdf_controller.h"
#include "features/screens/questions/widgets/question/question_statement.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/services/simulation_room_id.h"
#include "features/screens/simulations/services/simulation_service.h"

namespace pexaro {

namespace {

constexpr uint32_t kAkBrand = palette::kBrandPurple.argb();
constexpr uint32_t kAkGreen = palette::kSuccess.argb();
constexpr uint32_t kAkRed = palette::kErrorRed.argb();
constexpr uint32_t kAkAmber = palette::kWarning.argb();
constexpr uint32_t kAkGrey = palette::kTertiaryText.argb();
constexpr uint32_t kAkLight = palette::kSecondaryText.argb();
constexpr uint32_t kAkCard = palette::kSurface.argb();
constexpr uint32_t kAkPage = palette::kPageBackground.argb();

constexpr char32_t kAkIconKey = 0xE1D0;    // list-checks
constexpr char32_t kAkIconCheck = 0xE226;  // circle-check
constexpr char32_t kAkIconCross = 0xE084;  // circle-x
constexpr char32_t kAkIconBlank = 0xE07E;  // circle-minus
constexpr char32_t kAkIconFlag = 0xE0D1;   // flag
constexpr char32_t kAkIconClock = 0xE087;  // clock
constexpr char32_t kAkIconUsers = 0xE1A4;  // users
constexpr char32_t kAkIconAi = 0xE412;     // sparkles
constexpr char32_t kAkIconArrow = 0xE049;  // arrow-right
constexpr char32_t kAkIconHourglass = 0xE296;
constexpr char32_t kAkIconAlert = 0xE077;  // circle-alert
constexpr char32_t kAkIconPrint = 0xE141;  // printer
// The list's side padding. applyWidth subtracts it twice from the page's maximum width, so the two
// uses have to stay on the same constant.
constexpr int kAkListSide = 16;

Color akWithAlpha(uint32_t argb, double alpha) {
  return Color(argb).withOpacity(alpha);
}

// Drawn on its row's window: an icon takes no window of its own.
GlyphIcon* akGlyph(char32_t icon, double size, Color colour) {
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, size, colour);
  // Has to be set before the widget is realized, since GTK decides on a widget's window at that
  // point.
  gtk_widget_set_has_window(GTK_WIDGET(glyph->gobj()), FALSE);
  return glyph;
}

Gtk::Label* akLabel(const std::string& text, double size, int weight, Color colour,
                    bool wrap = false) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  return styledLabel(text, st);
}

// A small pill tinted and bordered in its colour.
Surface* akPill(const std::string& text, uint32_t colour, bool struck = false) {
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  pill->setPadding({8, 3, 8, 3});
  pill->setPainter([colour](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 8, akWithAlpha(colour, 0.15), akWithAlpha(colour, 0.5));
  });
  auto* l = akLabel(text, 12, 700, Color(colour));
  // Strikes the text through, used for a wrong answer next to the right one.
  if (struck) {
    Pango::AttrList attrs;
    auto strike = Pango::Attribute::create_attr_strikethrough(true);
    attrs.insert(strike);
    l->set_attributes(attrs);
  }
  pill->box().pack_start(*l, Gtk::PACK_SHRINK);
  pill->set_valign(Gtk::ALIGN_CENTER);
  return pill;
}

// Blank leaves the switch and shares the final return, so grey is also the fallback for a value
// outside the enum.
uint32_t akStatusColour(AnswerKeyStatus s) {
  switch (s) {
    case AnswerKeyStatus::right:
      return kAkGreen;
    case AnswerKeyStatus::wrong:
      return kAkRed;
    case AnswerKeyStatus::blank:
      break;
  }
  return kAkGrey;
}

char32_t akStatusIcon(AnswerKeyStatus s) {
  switch (s) {
    case AnswerKeyStatus::right:
      return kAkIconCheck;
    case AnswerKeyStatus::wrong:
      return kAkIconCross;
    case AnswerKeyStatus::blank:
      break;
  }
  return kAkIconBlank;
}

// Builds one of three forms: a dash for a blank question, the letter in green when right, or the
// chosen letter struck through in red, an arrow and the right letter in green. For a chosen B
// where D is right it reads B, arrow, D.
Gtk::Widget* akAnswerPill(const SimulationAnswerKeyQuestion& q) {
  const AnswerKeyStatus status = answerKeyStatus(q);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->set_name("answer-pill");
  if (status == AnswerKeyStatus::blank) {
    row->pack_start(*akPill("\u2014", kAkGrey), Gtk::PACK_SHRINK);
    return row;
  }
  // answerKeyLetterOf can return nothing or an empty letter; both end up as an empty string here
  // and are shown as "?".
  const std::string mine = answerKeyLetterOf(q.selectedAnswer, q).value_or("");
  if (status == AnswerKeyStatus::right) {
    row->pack_start(*akPill(mine.empty() ? "?" : mine, kAkGreen), Gtk::PACK_SHRINK);
    return row;
  }
  const std::string right = answerKeyLetterOf(q.correctAnswer, q).value_or("");
  row->pack_start(*akPill(mine.empty() ? "?" : mine, kAkRed, true), Gtk::PACK_SHRINK);
  auto* arrow = akGlyph(kAkIconArrow, 12, Color(kAkGrey));
  arrow->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*arrow, Gtk::PACK_SHRINK);
  row->pack_start(*akPill(right.empty() ? "?" : right, kAkGreen), Gtk::PACK_SHRINK);
  return row;
}

Gtk::Widget* akMetaItem(char32_t icon, uint32_t iconColour, const std::string& text) {
  auto* item = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* glyph = akGlyph(icon, 14, Color(iconColour));
  glyph->set_valign(Gtk::ALIGN_CENTER);
  item->pack_start(*glyph, Gtk::PACK_SHRINK);
  item->pack_start(*akLabel(text, 12.5, 500, Color(kAkLight)), Gtk::PACK_SHRINK);
  return item;
}

// Shows its child grown to a share of its height and faded as much: a row's open part, which
// takes no space while closed. Windowless; what lies below the shown share is clipped.
class AkGrowClip : public Gtk::Bin {
 public:
  AkGrowClip() { set_has_window(false); }
  void setFraction(double f) {
    f = std::clamp(f, 0.0, 1.0);
    // An unchanged fraction returns early and asks for no new layout, which matters because the
    // animation calls this on each step.
    if (f == fraction_) return;
    fraction_ = f;
    // At zero the child is taken off the screen and not just given no height, so a closed row
    // neither draws it nor lets it receive input.
    if (Gtk::Widget* c = get_child()) c->set_child_visible(f > 0);
    queue_resize();
  }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
  }
  // The width is reported in full even while closed. If it grew with the fraction, a row could
  // change its width as it opens.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    minimum = natural = 0;
    if (const Gtk::Widget* c = get_child(); c && c->get_visible())
      c->get_preferred_width(minimum, natural);
  }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    minimum = natural = 0;
    if (const Gtk::Widget* c = get_child(); c && c->get_visible() && fraction_ > 0) {
      c->get_preferred_height(minimum, natural);
      // The minimum is scaled along with the natural height; otherwise the parent could not give
      // this box less than the child's full height and the part would open in one jump.
      minimum = shown(minimum);
      natural = shown(natural);
    }
  }
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    minimum = natural = 0;
    if (const Gtk::Widget* c = get_child(); c && c->get_visible() && fraction_ > 0) {
      c->get_preferred_height_for_width(width, minimum, natural);
      minimum = shown(minimum);
      natural = shown(natural);
    }
  }
  void on_size_allocate(Gtk::Allocation& a) override {
    set_allocation(a);
    Gtk::Widget* c = get_child();
    if (!c || !c->get_visible()) return;
    // For example, a child that needs 200 pixels in a box of 50 is still laid out at 200. Its
    // content therefore keeps its place while the box grows and does not reflow on each frame.
    int minH = 0, natH = 0;
    c->get_preferred_height_for_width(a.get_width(), minH, natH);
    // The child at its full height; only the share this box has is drawn.
    Gtk::Allocation inner(a.get_x(), a.get_y(), a.get_width(), std::max(minH, a.get_height()));
    c->size_allocate(inner);
    // The child's allocation may reach below this box, so the clip is set back to the box itself.
    set_clip(a);
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    if (fraction_ <= 0) return true;
    cr->rectangle(0, 0, get_allocated_width(), get_allocated_height());
    cr->clip();
    // A fully open part is drawn directly, without the cost of an offscreen group.
    if (fraction_ >= 1) return Gtk::Bin::on_draw(cr);
    // The child is drawn into a group first and the group is then painted with one alpha. Fading
    // each element alone would let overlapping parts show through each other.
    cr->push_group();
    Gtk::Bin::on_draw(cr);
    cr->pop_group_to_source();
    cr->paint_with_alpha(fraction_);
    return true;
  }

 private:
  // Rounds up, so an opening part with any content gets at least one pixel: 101 at half open gives
  // 51.
  int shown(int h) const { return static_cast<int>(std::ceil(h * fraction_)); }
  double fraction_ = 0;
};

// One question of the key: a line that opens, on a tap, into the whole question. Whether it is
// open belongs to the screen (the list makes rows only for what is in view, and makes them anew
// when they come back); the row tells it, and tells it too while its height changes.
class AnswerKeyRow : public Gtk::Box {
 public:
  AnswerKeyRow(const SimulationAnswerKeyQuestion& q, bool enem, bool multiplayer,
               QuestionsDisplayNotifier& display, Router* router, bool open,
               std::function<void(bool)> onOpen, std::function<void()> onResized)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
        q_(q),
        enem_(enem),
        multiplayer_(multiplayer),
        display_(display),
        router_(router),
        onOpen_(std::move(onOpen)),
        onResized_(std::move(onResized)) {
    // The header is built before applyOpening runs, because it creates the chevron that
    // applyOpening turns.
    set_name("answer-key-row");
    const uint32_t colour = akStatusColour(answerKeyStatus(q_));
    card_.setPainter([colour](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 14, Color(kAkCard), akWithAlpha(colour, 0.3));
    });
    pack_start(card_, Gtk::PACK_SHRINK);
    card_.box().pack_start(header_, Gtk::PACK_SHRINK);
    header_.setPadding({14, 12, 14, 12});
    header_.setOnTap([this] { toggle(); });
    buildHeader(colour);
    card_.box().pack_start(open_, Gtk::PACK_SHRINK);
    ticks_ = std::make_unique<WidgetTickerProvider>(*this);
    opening_ = std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(220));
    // A row made again for a question already open starts at its final state, with no animation.
    if (open) {
      expanded_ = true;
      ensureOpenPart();
      opening_->setValue(1);
    }
    applyOpening();
    // Connected after the starting value is set, so building an open row does not report a size
    // change; applyOpening is called once by hand above for that reason. From here on each step
    // changes the height and tells the list to measure again.
    opening_->signalValue().connect([this] {
      applyOpening();
      if (onResized_) onResized_();
    });
  }

  bool expanded() const { return expanded_; }
  // Flips the state, reports it and runs the animation either way. A tap during the animation
  // simply reverses it, since expanded_ changes at once and not at the end.
  void toggle() {
    expanded_ = !expanded_;
    // The open part is built the first time it is asked for.
    if (expanded_) ensureOpenPart();
    // Reported before the animation starts, so the screen's set and the slot's number already hold
    // the new state when the first change of height reaches the list.
    if (onOpen_) onOpen_(expanded_);
    if (expanded_)
      opening_->forward();
    else
      opening_->reverse();
  }

 private:
  // Runs its body once per row: closing keeps the built part, and opening again reuses it. The
  // cost of statements and formulas is thus paid just for rows that are opened.
  void ensureOpenPart() {
    if (open_.get_child()) return;
    open_.add(*buildExpanded());
    open_.get_child()->show_all();
    // Hidden explicitly, because show_all has just made it visible and AkGrowClip skips a
    // setFraction(0) when its fraction is already 0.
    open_.get_child()->set_child_visible(false);
  }
  // The height, the fade and the arrow all follow one eased value, so they stay in step. A value
  // of 0.5 after easing shows half the height and turns the arrow by 90 degrees.
  void applyOpening() {
    const double t = curves::easeOutCubic(opening_->value());
    open_.setFraction(t);
    chevron_->set_angle(180 * t);
  }

  // A small arrow drawn by hand so it can be turned to any angle, in degrees; it points down at 0
  // and up at 180.
  class Chevron : public Gtk::DrawingArea {
   public:
    Chevron() {
      set_has_window(false);
      set_size_request(18, 18);
    }
    void set_angle(double a) {
      angle_ = a;
      queue_draw();
    }

   protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
      // The origin moves to the middle of the 18 by 18 box before the rotation, so the arrow turns
      // around its own centre and not around a corner.
      cr->translate(9, 9);
      cr->rotate(angle_ * G_PI / 180);
      cr->set_source_rgba(0.5, 0.5, 0.5, 1);
      cr->set_line_width(2);
      cr->move_to(-4, -2);
      cr->line_to(0, 2);
      cr->line_to(4, -2);
      cr->stroke();
      return true;
    }

   private:
    double angle_ = 0;
  };

  void buildHeader(uint32_t colour) {
    Gtk::Box& row = header_.box();
    row.set_orientation(Gtk::ORIENTATION_HORIZONTAL);
    row.set_spacing(10);
    auto* badge = Gtk::make_managed<Surface>();
    badge->set_size_request(34, 34);
    badge->setPainter([colour](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 10, akWithAlpha(colour, 0.15), akWithAlpha(colour, 0.4));
    });
    auto* number = akLabel(std::to_string(q_.questionNumber), 13, 700, Color(colour));
    number->set_halign(Gtk::ALIGN_CENTER);
    number->set_valign(Gtk::ALIGN_CENTER);
    badge->box().pack_start(*number, Gtk::PACK_EXPAND_WIDGET);
    badge->set_valign(Gtk::ALIGN_CENTER);
    row.pack_start(*badge, Gtk::PACK_SHRINK);
    // The area chip and the year appear for ENEM keys alone. A discipline without a label gets no
    // chip, and a question without a year no number.
    if (enem_) {
      const std::string area = EnemPalette::labelFor(q_.discipline);
      if (!area.empty()) {
        const Color c = AppTheme::enemDisciplineColor(q_.discipline);
        const uint32_t argb = c.argb();
        auto* chip = akPill(area, argb);
        chip->set_name("answer-key-area");
        row.pack_start(*chip, Gtk::PACK_SHRINK);
      }
      if (q_.year)
        row.pack_start(*akLabel(std::to_string(*q_.year), 12, 500, Color(kAkGrey)),
                       Gtk::PACK_SHRINK);
    }
    auto* preview = akLabel(answerKeyPreview(q_), 13, 400, Color(kAkLight));
    preview->set_ellipsize(Pango::ELLIPSIZE_END);
    // Keeps a long preview from asking for its whole width. The label requests next to nothing,
    // then takes the room left by the others and ends in an ellipsis.
    preview->set_max_width_chars(1);
    preview->set_hexpand(true);
    preview->set_xalign(0);
    row.pack_start(*preview, Gtk::PACK_EXPAND_WIDGET);
    if (q_.flagged) {
      auto* flag = akGlyph(kAkIconFlag, 15, Color(kAkAmber));
      flag->set_tooltip_text("Você marcou para revisar");
      flag->set_valign(Gtk::ALIGN_CENTER);
      row.pack_start(*flag, Gtk::PACK_SHRINK);
    }
    row.pack_start(*akAnswerPill(q_), Gtk::PACK_SHRINK);
    auto* icon = akGlyph(akStatusIcon(answerKeyStatus(q_)), 18, Color(colour));
    icon->set_valign(Gtk::ALIGN_CENTER);
    row.pack_start(*icon, Gtk::PACK_SHRINK);
    chevron_ = Gtk::make_managed<Chevron>();
    chevron_->set_valign(Gtk::ALIGN_CENTER);
    row.pack_start(*chevron_, Gtk::PACK_SHRINK);
  }

  // Builds the open part from top to bottom: a divider, the statement if it is not blank, the time
  // and room figures, the alternatives or two plain answer lines, and the tutor button when it is
  // available.
  Gtk::Widget* buildExpanded() {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    box->set_name("answer-key-open");
    box->set_margin_start(14);
    box->set_margin_end(14);
    box->set_margin_bottom(14);
    auto* divider = Gtk::make_managed<Surface>();
    divider->set_size_request(-1, 1);
    divider->setPainter([](cairo_t* cr, double w, double h) {
      cairo_rectangle(cr, 0, 0, w, h);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
      cairo_fill(cr);
    });
    box->pack_start(*divider, Gtk::PACK_SHRINK);
    const std::string context = q_.context.value_or("");
    if (context.find_first_not_of(" \t\r\n") != std::string::npos) {
      QuestionStatementInput in;
      in.text = context;
      in.fontSize = 15;
      in.markdown = enem_;
      in.color = palette::kGreyE0;
      box->pack_start(*Gtk::make_managed<QuestionStatement>(in, display_), Gtk::PACK_SHRINK);
    }
    auto* meta = Gtk::make_managed<Gtk::FlowBox>();
    meta->set_selection_mode(Gtk::SELECTION_NONE);
    meta->set_column_spacing(14);
    meta->set_row_spacing(6);
    meta->set_max_children_per_line(3);
    meta->add(*akMetaItem(kAkIconClock, palette::kInfo.argb(),
                          "Seu tempo: " + answerKeyTime(q_.mySeconds)));
    // The share of the room that got the question right is shown only for a multiplayer key, and
    // only when the question carries that figure.
    if (multiplayer_ && q_.roomCorrectPct)
      meta->add(*akMetaItem(kAkIconUsers, kAkBrand,
                            std::to_string(*q_.roomCorrectPct) + "% da sala acertou"));
    if (q_.flagged) meta->add(*akMetaItem(kAkIconFlag, kAkAmber, "Você marcou para revisar"));
    meta->set_halign(Gtk::ALIGN_START);
    box->pack_start(*meta, Gtk::PACK_SHRINK);

    const auto alternatives = answerKeyAlternatives(q_);
    if (!alternatives.empty()) {
      auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
      for (const auto& a : alternatives) {
        // Both marks compare ids, so an alternative without an id is never marked. The right one
        // is tested first for the colour: an alternative both chosen and right is green, a chosen
        // wrong one red, the others light.
        const bool right = a.id && q_.correctAnswer && *a.id == *q_.correctAnswer;
        const bool mine = a.id && q_.selectedAnswer && *a.id == *q_.selectedAnswer;
        const uint32_t colour = right ? kAkGreen : mine ? kAkRed : kAkLight;
        auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
        line->set_name("answer-key-alternative");
        auto* badge = Gtk::make_managed<Surface>();
        badge->set_size_request(26, 26);
        badge->setPainter([colour](cairo_t* cr, double w, double h) {
          canvas::borderedRect(cr, w, h, 13, akWithAlpha(colour, 0.15), akWithAlpha(colour, 0.5));
        });
        auto* letter = akLabel(a.letter.value_or(""), 12, 700, Color(colour));
        letter->set_halign(Gtk::ALIGN_CENTER);
        letter->set_valign(Gtk::ALIGN_CENTER);
        badge->box().pack_start(*letter, Gtk::PACK_EXPAND_WIDGET);
        badge->set_valign(Gtk::ALIGN_START);
        line->pack_start(*badge, Gtk::PACK_SHRINK);
        QuestionStatementInput in;
        in.text = answerKeyAlternativeSource(a);
        in.fontSize = 14;
        in.imageMaxHeight = 120;
        // A picture-only alternative needs the Markdown reader even outside the ENEM.
        in.markdown = enem_ || in.text != a.text;
        in.largerInlineMath = true;
        in.color = Color(colour);
        auto* text = Gtk::make_managed<QuestionStatement>(in, display_);
        text->set_hexpand(true);
        // Alternatives listed in eliminated have their text dimmed, while the letter badge keeps
        // its full colour.
        if (a.id && q_.eliminated.count(*a.id)) text->set_opacity(0.45);
        line->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
        if (right || mine) {
          auto* mark = akGlyph(right ? kAkIconCheck : kAkIconCross, 16, Color(colour));
          mark->set_valign(Gtk::ALIGN_START);
          line->pack_start(*mark, Gtk::PACK_SHRINK);
        }
        list->pack_start(*line, Gtk::PACK_SHRINK);
      }
      box->pack_start(*list, Gtk::PACK_SHRINK);
    } else {
      // The fallback when no alternatives could be read. With no ids to match, answerKeyLetterOf
      // accepts just a single letter A to E here and anything else shows as a dash. The lambda
      // captures by reference, which holds because it is used only before this function returns.
      auto simple = [&](const std::string& label, const std::string& value, uint32_t colour) {
        auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
        line->pack_start(*akLabel(label + ": ", 13.5, 500, Color(kAkGrey)), Gtk::PACK_SHRINK);
        line->pack_start(*akLabel(value, 13.5, 700, Color(colour)), Gtk::PACK_SHRINK);
        box->pack_start(*line, Gtk::PACK_SHRINK);
      };
      simple("Sua resposta", answerKeyLetterOf(q_.selectedAnswer, q_).value_or("\u2014"),
             q_.isCorrect ? kAkGreen : kAkRed);
      simple("Resposta correta", answerKeyLetterOf(q_.correctAnswer, q_).value_or("\u2014"),
             kAkGreen);
    }
    // The tutor opens only once its chat exists in this app and the account may use it.
    const bool chatExists = router_ && router_->resolve("/ai-chat", {}).error.empty();
    if (AiAccess::allowed() && chatExists) {
      auto* ask = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
      ask->set_name("answer-key-ask-ai");
      ask->setPadding({14, 11, 14, 11});
      ask->setHoverable(true);
      Surface* self = ask;
      ask->setPainter([self](cairo_t* cr, double w, double h) {
        canvas::borderedRect(cr, w, h, 12, akWithAlpha(kAkBrand, self->hovered() ? 0.16 : 0.06),
                             Color(kAkBrand));
      });
      auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      inner->set_halign(Gtk::ALIGN_CENTER);
      inner->set_hexpand(true);
      inner->pack_start(*akGlyph(kAkIconAi, 16, palette::kAiLilac), Gtk::PACK_SHRINK);
      inner->pack_start(
          *akLabel("Tirar dúvida com a IA sobre esta questão", 13.5, 600, palette::kAiLilac),
          Gtk::PACK_SHRINK);
      ask->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
      Router* router = router_;
      Json attachment = answerKeyAttachment(q_, enem_);
      // The tap handler keeps its own copy of the attachment and the router pointer, so it does
      // not read the row's members. The map is passed inside std::any as a Json, and the receiving
      // route has to take it out as that same type.
      ask->setOnTap([router, attachment] {
        Json extra = Json::object();
        extra["questionAttachment"] = attachment;
        router->push("/ai-chat", std::any(extra));
      });
      box->pack_start(*ask, Gtk::PACK_SHRINK);
    }
    return box;
  }

  // A copy of the question, not a reference into the key, so the row stays usable when the key is
  // replaced or the screen has gone.
  SimulationAnswerKeyQuestion q_;
  bool enem_, multiplayer_;
  QuestionsDisplayNotifier& display_;
  Router* router_;
  std::function<void(bool)> onOpen_;
  std::function<void()> onResized_;
  Surface card_;
  Surface header_{Gtk::ORIENTATION_HORIZONTAL, 10};
  AkGrowClip open_;
  Chevron* chevron_ = nullptr;
  bool expanded_ = false;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  // Built from *ticks_ and declared after it, so it is destroyed first; swapping the two would
  // leave it with a dead ticker provider for a moment.
  std::unique_ptr<AnimationController> opening_;
};

// A line of the key's list: the score header, the filter chips, a question row or the empty
// note, whichever item the list asks it to show; what it shows is made anew only when the item
// is another.
class AnswerKeySlot : public Gtk::Box {
 public:
  enum class Kind { none, header, filters, row, empty };
  AnswerKeySlot() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {}
  // True only if kind and number both match and something has been put in. Since the kind is
  // compared too, numbers of different kinds may coincide without harm.
  bool shows(Kind kind, int64_t what) const { return kind_ == kind && what_ == what && child_; }
  // Changes the number without replacing the child, for a row that has changed its own state in
  // place.
  void retag(int64_t what) { what_ = what; }
  void put(Kind kind, int64_t what, Gtk::Widget* child) {
    if (child_) remove(*child_);  // managed: goes with its last reference
    kind_ = kind;
    what_ = what;
    child_ = child;
    pack_start(*child_, Gtk::PACK_SHRINK);
    child_->show_all();
  }
  int index = -1;  // the item shown

 private:
  Kind kind_ = Kind::none;
  int64_t what_ = -1;
  Gtk::Widget* child_ = nullptr;
};

// The score's colour, chosen by answerKeyScoreColor, tints the border, the circle and the
// percentage together. The percentage and the counts are read from the key as delivered and not
// recomputed from the questions.
Gtk::Widget* akScoreHeader(const SimulationAnswerKeyModel& key) {
  const uint32_t colour = answerKeyScoreColor(key.scorePct);
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 16);
  card->set_name("answer-key-score");
  card->setPadding({18, 16, 18, 16});
  card->setPainter([colour](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 16, Color(kAkCard), akWithAlpha(colour, 0.45));
  });
  auto* circle = Gtk::make_managed<Surface>();
  circle->set_size_request(64, 64);
  circle->setPainter([colour](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 32, akWithAlpha(colour, 0.16), akWithAlpha(colour, 0.6));
  });
  auto* pct = akLabel(std::to_string(key.scorePct) + "%", 18, 800, Color(colour));
  pct->set_halign(Gtk::ALIGN_CENTER);
  pct->set_valign(Gtk::ALIGN_CENTER);
  circle->box().pack_start(*pct, Gtk::PACK_EXPAND_WIDGET);
  circle->set_valign(Gtk::ALIGN_CENTER);
  card->box().pack_start(*circle, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* title = akLabel(key.roomTitle, 17, 700, palette::kWhite);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  // As with the row preview, a long room title is cut with an ellipsis and does not widen the
  // card.
  title->set_max_width_chars(1);
  title->set_hexpand(true);
  texts->pack_start(*title, Gtk::PACK_SHRINK);
  texts->pack_start(*akLabel(std::to_string(key.correct) + " corretas de " +
                                 std::to_string(key.total) + " questões",
                             13.5, 500, Color(kAkLight)),
                    Gtk::PACK_SHRINK);
  card->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  return card;
}

Surface* akFilterChip(const std::string& label, bool selected, uint32_t colour,
                      std::function<void()> onTap) {
  auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  chip->set_name(selected ? "answer-key-chip-selected" : "answer-key-chip");
  chip->setPadding({14, 8, 14, 8});
  chip->setPainter([selected, colour](cairo_t* cr, double w, double h) {
    // The corner radius is half the height, so the ends stay round at any text size.
    if (selected)
      canvas::borderedRect(cr, w, h, h / 2, akWithAlpha(colour, 0.16), akWithAlpha(colour, 0.7));
    else
      canvas::borderedRect(cr, w, h, h / 2, Color(kAkCard), palette::kOutline);
  });
  chip->box().pack_start(
      *akLabel(label, 13, selected ? 700 : 500, selected ? Color(colour) : Color(kAkLight)),
      Gtk::PACK_SHRINK);
  chip->setOnTap(std::move(onTap));
  return chip;
}

}  // namespace

SimulationAnswerKeyScreen::SimulationAnswerKeyScreen(std::string roomId, Router* router,
                                                     Fetch fetch)
    : roomId_(std::move(roomId)), router_(router), fetch_(std::move(fetch)) {
  set_name("simulation-answer-key-screen");
  set_visible_window(true);
  set_app_paintable(true);
  // A caller may pass its own fetch; without one the simulation service is used.
  if (!fetch_)
    fetch_ = [](std::string id) {
      return SimulationService::instance().getSimulationAnswerKey(id);
    };
  root_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  add(*root_);
  barSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  root_->pack_start(*barSlot_, Gtk::PACK_SHRINK);
  // key_ is still empty, so this first bar has no PDF action; load calls rebuildBar again once it
  // has finished.
  rebuildBar();
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body_->set_vexpand(true);
  root_->pack_start(*body_, Gtk::PACK_EXPAND_WIDGET);
  // A first guess from the responsive width, as the page has no allocation of its own yet;
  // on_size_allocate corrects it.
  wide_ = responsiveFor(*this).width() >= 1024;
  show_all();
  // Comes last, because it fills body_ and starts the request, and both need the frame above to
  // exist.
  reload();
}

SimulationAnswerKeyScreen::~SimulationAnswerKeyScreen() {
  // Invalidated first, so that callbacks arriving from here on find the screen gone. The content
  // is then removed while the members that its callbacks read, such as listCount_, still exist.
  lifetime_.invalidate();
  remove();
}

bool SimulationAnswerKeyScreen::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // Paints the page colour before the base class draws the children over it.
  canvas::setColour(cr->cobj(), Color(kAkPage));
  cr->paint();
  return Gtk::EventBox::on_draw(cr);
}

void SimulationAnswerKeyScreen::rebuildBar() {
  const bool withPdf = key_.has_value();
  // load calls this after each attempt, but the bar changes only when the PDF action appears or
  // goes. The count of children covers the first call, when there is no bar to keep.
  if (barSlot_->get_children().size() == 1 && barHasPdf_ == withPdf) return;
  barHasPdf_ = withPdf;
  for (auto* c : barSlot_->get_children()) barSlot_->remove(*c), delete c;
  CustomAppBarConfig bar;
  bar.title = "Gabarito";
  bar.featureIcon = kAkIconKey;
  bar.featureColor = Color(kAkBrand);
  bar.router = router_;
  // The assistant's button leads to the AI tutor's chat: only once that chat is in the app.
  bar.showAiButton =
      router_ && AiAccess::allowed() && router_->resolve("/ai-chat", {}).error.empty();
  bar.onBack = [this] { goBack(); };
  bar.onDesktopBack = [this] { goBack(); };
  bar.desktopActions = std::vector<DesktopAppBarAction>{};
  // The PDF action exists twice: as an entry among the desktop actions and as a small button made
  // by a factory for the other layout. Both lead to exportPdf.
  if (withPdf) {
    bar.desktopActions->push_back({kAkIconPrint, "PDF com gabarito", [this] { exportPdf(); }});
    bar.actions.push_back([this]() -> Gtk::Widget* {
      auto* b = Gtk::make_managed<Surface>();
      b->set_name("answer-key-pdf");
      b->setPadding({8, 8, 8, 8});
      b->setHoverable(true);
      b->setPainter([b](cairo_t* c, double w, double h) {
        if (!b->hovered()) return;
        cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * G_PI);
        canvas::setColour(c, palette::kWhiteA1F);
        cairo_fill(c);
      });
      auto* glyph = Gtk::make_managed<GlyphIcon>(kAkIconPrint, 20, palette::kSecondaryText);
      glyph->set_halign(Gtk::ALIGN_CENTER);
      b->box().pack_start(*glyph, Gtk::PACK_SHRINK);
      b->set_valign(Gtk::ALIGN_CENTER);
      OverlayHost::attachTooltip(*b, "PDF com gabarito");
      b->set_tooltip_text("PDF com gabarito");
      b->setOnTap([this] { exportPdf(); });
      return b;
    });
  }
  barSlot_->pack_start(*Gtk::make_managed<CustomAppBar>(std::move(bar)), Gtk::PACK_SHRINK);
  barSlot_->show_all();
}

void SimulationAnswerKeyScreen::exportPdf() {
  // Without a key there is nothing to export.
  if (!key_) return;
  spawn(QuestionsPdfController::fromAnswerKey(*this, *key_));
}

void SimulationAnswerKeyScreen::goBack() {
  if (!router_) return;
  const std::string results = "/simulations/results/" + roomId_;
  // Asks the router whether the results route exists before using it; an empty error means that it
  // does.
  if (router_->resolve(results, {}).error.empty()) {
    router_->go(results);
    return;
  }
  // Without a result screen in this build, back leads where the student came from.
  if (!router_->pop()) router_->go("/hoje");
}

void SimulationAnswerKeyScreen::reload() {
  // Loading is set and the error cleared before rebuildBody, which chooses its content from
  // exactly these members, so the skeleton appears at once, also on a retry.
  loading_ = true;
  error_.reset();
  rebuildBody();
  spawn(load(this, lifetime_.observer()));
}

// Static, with the screen as a pointer and an observer beside it, so each use of self after the
// await stands visibly behind the check for alive. The branch that refuses a bad id never suspends
// and needs no such check.
Task<void> SimulationAnswerKeyScreen::load(SimulationAnswerKeyScreen* self,
                                           LifetimeObserver alive) {
  SimulationResult<SimulationAnswerKeyModel> result;
  // An id from the location that is not a room's is never sent.
  if (!isSimulationRoomId(self->roomId_)) {
    result = SimulationResult<SimulationAnswerKeyModel>::failure("room_not_found");
  } else {
    // The function is copied into the coroutine, so it stays alive until the request ends even if
    // the screen and its fetch_ are destroyed meanwhile.
    auto fetch = self->fetch_;
    result = co_await fetch(self->roomId_);
    if (!alive) co_return;
  }
  self->loading_ = false;
  // A result with neither error nor data is still a failure and gets the code "unexpected_error".
  if (result.error || !result.data) {
    self->error_ = result.error.value_or("unexpected_error");
  } else {
    self->key_ = std::move(*result.data);
    // Open rows are remembered by their place in the key, and places in an old key mean nothing in
    // a new one.
    self->open_.clear();
  }
  self->rebuildBar();
  self->rebuildBody();
}

void SimulationAnswerKeyScreen::setFilter(AnswerKeyFilter filter) {
  // Tapping the chip already chosen changes nothing and spares rebuilding the rows.
  if (filter == filter_) return;
  filter_ = filter;
  rebuildList();
}

void SimulationAnswerKeyScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  // The page fills the window: its own width decides, applied after this layout pass.
  const bool wide = allocation.get_width() >= 1024;
  if (wide == wide_) return;
  wide_ = wide;
  LifetimeObserver alive = lifetime_.observer();
  // Changing the list's width here would ask for a new layout in the middle of this one, so it
  // waits for the next frame. The screen can be gone by then, hence the observer.
  beforeNextFrame([this, alive] {
    if (alive) applyWidth();
  });
}

void SimulationAnswerKeyScreen::applyWidth() {
  // At most 780 wide with its sides on wide windows.
  if (list_) list_->setMaxContentWidth(wide_ ? 780 - 2 * kAkListSide : 0);
}

void SimulationAnswerKeyScreen::rebuildBody() {
  for (auto* c : body_->get_children()) body_->remove(*c), delete c;
  // The old list has left the page and the entries of shown_ point into a key that may be
  // replaced, so both are dropped before anything new is built.
  list_ = nullptr;
  shown_.clear();
  listCount_ = 0;
  // Enters into each slot's number, so what was shown before this rebuild never matches what is
  // asked for after it.
  ++generation_;
  if (loading_) {
    auto* list = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12));
    list->set_name("answer-key-skeleton");
    list->set_margin_start(16);
    list->set_margin_end(16);
    list->set_margin_top(16);
    for (int i = 0; i < 7; ++i) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
      row->pack_start(*Gtk::make_managed<SkeletonBox>(34, 34, 10), Gtk::PACK_SHRINK);
      const double fraction = 0.5 + 0.15 * (i % 3);
      // The bar takes a share of the width beside the square: 50, 65 or 80 %.
      auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
      bar->set_size_request(-1, 34);
      bar->set_hexpand(true);
      bar->signal_draw().connect([bar, fraction](const Cairo::RefPtr<Cairo::Context>& cr) {
        const double w = bar->get_allocated_width() * fraction;
        canvas::roundedRect(cr->cobj(), 0, 10, w, 14, 7);
        canvas::setColour(cr->cobj(), palette::kRaisedSurface);
        cr->fill();
        return true;
      });
      row->pack_start(*bar, Gtk::PACK_EXPAND_WIDGET);
      list->pack_start(*row, Gtk::PACK_SHRINK);
    }
    body_->pack_start(*list, Gtk::PACK_EXPAND_WIDGET);
  } else if (error_) {
    // This code means that other players are still busy: it gets an hourglass and a text asking to
    // wait. Each other code shares one general message.
    const bool waiting = *error_ == "results_not_ready";
    auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 14));
    box->set_name("answer-key-error");
    box->set_valign(Gtk::ALIGN_CENTER);
    box->set_halign(Gtk::ALIGN_CENTER);
    box->set_margin_start(24);
    box->set_margin_end(24);
    auto* icon =
        akGlyph(waiting ? kAkIconHourglass : kAkIconAlert, 48, Color(waiting ? kAkAmber : kAkGrey));
    icon->set_halign(Gtk::ALIGN_CENTER);
    box->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* text = akLabel(waiting ? "O gabarito ainda não está disponível.\nAguarde todos os "
                                   "jogadores terminarem."
                                 : "Não foi possível carregar o gabarito.",
                         15, 500, Color(kAkLight), true);
    text->set_justify(Gtk::JUSTIFY_CENTER);
    text->set_halign(Gtk::ALIGN_CENTER);
    box->pack_start(*text, Gtk::PACK_SHRINK);
    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    buttons->set_halign(Gtk::ALIGN_CENTER);
    buttons->pack_start(*kitButton("Voltar", KitButtonKind::outlined, [this] { goBack(); }),
                        Gtk::PACK_SHRINK);
    buttons->pack_start(*kitButton("Tentar novamente", KitButtonKind::filled, [this] { reload(); }),
                        Gtk::PACK_SHRINK);
    box->pack_start(*buttons, Gtk::PACK_SHRINK);
    body_->pack_start(*box, Gtk::PACK_EXPAND_WIDGET);
  } else if (key_) {
    // Header, chips and one line per question, built only for what is in view.
    LazyListModel model;
    // The list asks for the count and the rows through these functions whenever it needs them, so
    // listCount_ and shown_ must agree each time control passes to the list.
    model.count = [this] { return listCount_; };
    model.create = [] { return Gtk::manage(new AnswerKeySlot()); };
    model.bind = [this](Gtk::Widget& row, int i) { bindSlot(row, i); };
    list_ = Gtk::manage(new LazyList(std::move(model), 64));
    list_->set_name("answer-key-list");
    list_->setLineGap(10);
    list_->setPadding({16, 24, kAkListSide});
    shown_ = answerKeyFiltered(*key_, filter_);
    // Score and chips, plus the questions, or one line for the empty note: 5 questions make 7
    // items and none makes 3.
    listCount_ = 2 + static_cast<int>(std::max<size_t>(1, shown_.size()));
    body_->pack_start(*list_, Gtk::PACK_EXPAND_WIDGET);
    applyWidth();
  }
  body_->show_all();
}

// A new filter: the header stays where it is, the chips show the choice, the rows are the
// filter's.
void SimulationAnswerKeyScreen::rebuildList() {
  if (!key_ || !list_) return;
  const int before = listCount_ - 2;
  // The count is lowered before the list is told of the removal, and shown_ is swapped only
  // afterwards, while the list knows of just the first two items. No row can then be asked for at
  // an index that the new filter lacks.
  listCount_ = 2;
  list_->itemsRemoved(2, before);
  shown_ = answerKeyFiltered(*key_, filter_);
  const int after = static_cast<int>(std::max<size_t>(1, shown_.size()));
  listCount_ = 2 + after;
  list_->itemsInserted(2, after);
  // The chips are one item whose number includes the filter, so this makes bindSlot build them
  // again with the new choice marked.
  list_->itemChanged(1);
}

// Puts item i into a slot that may have shown something else before. Each branch works out a
// number for the wanted content and returns early if the slot already shows it, so scrolling or
// measuring again does not rebuild widgets or stop a running animation.
void SimulationAnswerKeyScreen::bindSlot(Gtk::Widget& row, int i) {
  auto& slot = static_cast<AnswerKeySlot&>(row);
  slot.index = i;
  using Kind = AnswerKeySlot::Kind;
  if (i == 0) {
    if (slot.shows(Kind::header, generation_)) return;
    // A little more room under the header and the chips than between rows.
    slot.set_margin_bottom(4);
    slot.put(Kind::header, generation_, akScoreHeader(*key_));
    return;
  }
  // Set on each pass because slots are reused: one that held the chips must lose their extra
  // margin when it gets a question.
  slot.set_margin_bottom(i == 1 ? 4 : 0);
  if (i == 1) {
    // The filter has values 0 to 3, so multiplying by 8 keeps generations apart: generation 2 with
    // the wrong filter gives 2 * 8 + 2 = 18.
    const int64_t what = generation_ * 8 + static_cast<int64_t>(filter_);
    if (slot.shows(Kind::filters, what)) return;
    slot.put(Kind::filters, what, filterBar());
    return;
  }
  // An empty shown_ still has one item, which carries this note; without this branch the lookup
  // below would throw. The text tells a key without questions from a filter that matches none.
  if (shown_.empty()) {
    if (slot.shows(Kind::empty, generation_)) return;
    auto* empty = akLabel(key_->questions.empty() ? "Nenhuma questão neste gabarito."
                                                  : "Nenhuma questão neste filtro.",
                          14, 500, Color(kAkGrey));
    empty->set_name("answer-key-empty");
    empty->set_margin_top(14);
    empty->set_halign(Gtk::ALIGN_START);
    slot.put(Kind::empty, generation_, empty);
    return;
  }
  const SimulationAnswerKeyQuestion* q = shown_.at(static_cast<size_t>(i - 2));
  // A question is known by its place in the key, whatever the filter.
  const int64_t place = q - key_->questions.data();
  // Packs generation, place and open state into one number: generation 2, place 7, open gives
  // 200000 + 14 + 1 = 200015. The numbers stay distinct as long as a key has at most 50000
  // questions.
  const int64_t what = generation_ * 100000 + place * 2 + (open_.count(place) ? 1 : 0);
  if (slot.shows(Kind::row, what)) return;
  AnswerKeySlot* at = &slot;
  // A row can still be animating its opening when the screen goes (GTK finalises it later): its
  // calls back stop with the screen.
  const LifetimeObserver alive = lifetime_.observer();
  auto* line = Gtk::manage(new AnswerKeyRow(
      *q, key_->isEnem(), key_->isMultiplayer, display_, router_, open_.count(place) > 0,
      [this, place, at, alive](bool open) {
        if (!alive) return;
        if (open)
          open_.insert(place);
        else
          open_.erase(place);
        // The row opens in place: the slot keeps it under its new state.
        at->retag(generation_ * 100000 + place * 2 + (open ? 1 : 0));
      },
      [this, alive] {
        // list_ is null while the body shows the skeleton or an error, so it is tested as well as
        // the screen's life.
        if (alive && list_) list_->remeasure();
      }));
  slot.put(Kind::row, what, line);
}

// Built anew for each choice of filter, with counts over the whole key, so the numbers on the
// chips do not depend on the filter in use.
Gtk::Widget* SimulationAnswerKeyScreen::filterBar() {
  const AnswerKeyCounts counts = answerKeyCounts(*key_);
  auto* chipsScroll = Gtk::manage(new Gtk::ScrolledWindow());
  // On a narrow page the chips scroll sideways. The natural height is passed on so that the
  // scroller is as tall as the chips and does not shrink to its minimum.
  chipsScroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  chipsScroll->set_propagate_natural_height(true);
  auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  chips->set_name("answer-key-filters");
  struct ChipDef {
    const char* label;
    int64_t count;
    uint32_t colour;
    AnswerKeyFilter filter;
  };
  for (const ChipDef& d : {ChipDef{"Todas", counts.all, kAkLight, AnswerKeyFilter::all},
                           ChipDef{"Certas", counts.correct, kAkGreen, AnswerKeyFilter::correct},
                           ChipDef{"Erradas", counts.wrong, kAkRed, AnswerKeyFilter::wrong},
                           ChipDef{"Em branco", counts.blank, kAkGrey, AnswerKeyFilter::blank}}) {
    // Copied out of the loop variable, because the tap handler is called long after the list of
    // definitions has gone.
    const AnswerKeyFilter f = d.filter;
    chips->pack_start(*akFilterChip(std::string(d.label) + " (" + std::to_string(d.count) + ")",
                                    filter_ == f, d.colour, [this, f] { setFilter(f); }),
                      Gtk::PACK_SHRINK);
  }
  chipsScroll->add(*chips);
  return chipsScroll;
}

}  // namespace pexaro

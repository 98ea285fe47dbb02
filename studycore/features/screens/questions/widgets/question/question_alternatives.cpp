/*
 * Shows a question's alternatives and turns taps and strikes on them into host callbacks. New
 * input and display changes both go through rebuild(), which discards the tiles and makes them
 * again from input_ in one of three layouts. As no tile survives that, the look memory carries
 * colours and opacities from the old widgets to the new. A tap changes nothing here by itself: the
 * host is told, and its setInput() brings the new state back.
 */
#include "features/screens/questions/widgets/question/question_alternatives.h"

#include <gtkmm/eventbox.h>

#include "core/services/image/figure_image.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/zoomable_image.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/question/question_alternatives_rules.h"
#include "features/screens/questions/widgets/question/question_statement.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"

namespace pexaro {

// The tiles are made again on each change: this eases the new ones from what the old showed.
class QuestionAlternatives::Impl {
 public:
  // Entries are keyed by a prefix (tile:, row:, tag:, badge: or struck:) and the alternative's id.
  // Using the same key in two rebuilds is what links an old look to its new widget, so keys must
  // stay stable and distinct.
  qcard::LookMemory looks;
};

namespace {

using std::chrono::milliseconds;
// Colour and border of a tile change over 200 ms, the image tiles' and compact rows' over 180 ms.
constexpr milliseconds kQaTileLook{200};
constexpr milliseconds kQaCompactLook{180};

// BoxLook takes a plain shadow colour, so a missing one becomes fully transparent and a tile can
// ease between having a shadow and having none.
qcard::BoxLook qaTileLook(const AlternativeColors& c) {
  return {c.background, c.border, c.borderWidth, c.shadow.value_or(Color(0x00000000))};
}

// Content drawn at 38 % with a line through its middle while struck.
class QaStruck : public Gtk::Box {
 public:
  QaStruck(Gtk::Widget& content, bool struck, Color line)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), struck_(struck), line_(line) {
    set_name(struck ? "question-alternative-struck" : "question-alternative-content");
    pack_start(content, Gtk::PACK_SHRINK);
    if (struck) content.set_opacity(0.38);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // The children are drawn first, so the line lies over the content and keeps its full strength
    // while the content is dimmed.
    Gtk::Box::on_draw(cr);
    if (!struck_) return false;
    cairo_t* c = cr->cobj();
    const double w = get_allocated_width(), h = get_allocated_height();
    canvas::setColour(c, line_);
    cairo_set_line_width(c, 2);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    // Round caps on a 2 px line reach 1 px past its ends, so running from 1 to w - 1 keeps them
    // inside the allocation.
    cairo_move_to(c, 1, h / 2);
    cairo_line_to(c, w - 1, h / 2);
    cairo_stroke(c);
    return false;
  }

 private:
  bool struck_;
  Color line_;
};

// A struck content fades to 38 % (and back) over 160 ms, linearly.
void fadeStruck(Gtk::Widget& content, const qcard::LookMemory& looks, const std::string& id,
                bool struck) {
  // The callback holds a plain reference, so `content` must live as long as the easing runs.
  qcard::easeRemembered(content, looks, "struck:" + id, struck ? 0.38 : 1.0, milliseconds(160),
                        curves::linear, [&content](double v) { content.set_opacity(v); });
}

// With 4 px of padding around a 16 px glyph the tap area is 24 px square. Centring keeps a tall
// row from stretching it.
Gtk::Widget* qaIconButton(char32_t icon, Color colour, const std::string& tooltip,
                          std::function<void()> onTap, const std::string& name) {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  s->set_name(name);
  s->setPadding(EdgeInsets::all(4));
  s->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 16, colour), Gtk::PACK_SHRINK);
  s->setOnTap(std::move(onTap));
  s->set_tooltip_text(tooltip);
  s->set_valign(Gtk::ALIGN_CENTER);
  setPointerCursor(*s);
  return s;
}

// Icon, colour and tooltip switch together with the state; `idle` is the colour used while the
// alternative is not struck.
Gtk::Widget* qaStrikeButton(bool struck, std::function<void()> onTap, Color idle) {
  return qaIconButton(
      struck ? qcard::kIconUndo : qcard::kIconStrike, struck ? qcard::kOrange : idle,
      struck ? "Desfazer risco" : "Riscar alternativa", std::move(onTap), "question-strike-button");
}

}  // namespace

QuestionAlternatives::QuestionAlternatives(QuestionAlternativesInput input,
                                           QuestionsDisplayNotifier& display, IdAction onSelect,
                                           IdAction onToggleStrike,
                                           std::shared_ptr<FigureSource> figures)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      input_(std::move(input)),
      display_(display),
      onSelect_(std::move(onSelect)),
      onToggleStrike_(std::move(onToggleStrike)),
      figures_(figures ? std::move(figures) : FigureImageSource::shared()),
      impl_(std::make_unique<Impl>()) {
  set_name("question-alternatives");
  // The state the host hands in right after making it is the first look, not a change.
  impl_->looks.showAtOnceThisTurn();
  // The listener covers later display changes; the first set of tiles needs the explicit rebuild()
  // after it.
  displayChanged_ = display_.addListener([this] { rebuild(); });
  rebuild();
}

// Defaulted here and not in the header, because unique_ptr needs the complete Impl to destroy it.
QuestionAlternatives::~QuestionAlternatives() = default;

// Replaces the whole state: an input with empty struckIds clears the strikes shown before.
void QuestionAlternatives::setInput(QuestionAlternativesInput input) {
  input_ = std::move(input);
  rebuild();
}

// The confirmed check is made here as well as in the gesture wiring, so a direct call cannot
// change a confirmed answer either.
void QuestionAlternatives::tapAlternative(const std::string& id) {
  if (input_.isConfirmed || !onSelect_) return;
  onSelect_(id);
}

// The long press, the right click and the strike button all end here. Without onToggleStrike_ the
// call does nothing.
void QuestionAlternatives::strikeAlternative(const std::string& id) {
  if (input_.isConfirmed || !onToggleStrike_) return;
  onToggleStrike_(id);
}

// The focus path must be read before rebuildTiles(), since removing the focused widget loses it.
// An empty path leaves the focus alone, so a rebuild does not pull it away from another part of
// the window.
void QuestionAlternatives::rebuild() {
  // A key that struck or chose an alternative rebuilds them: the keys stay where they were.
  const std::vector<std::string> focus = focusPathIn(*this);
  rebuildTiles();
  if (!focus.empty()) restoreFocus(*this, focus);
}

void QuestionAlternatives::rebuildTiles() {
  // The children are managed, so removing one also destroys it. get_children() returns its own
  // list, which the removals do not disturb.
  for (Gtk::Widget* child : get_children()) remove(*child);
  const qcard::Palette p = qcard::paletteOf(display_);
  const auto sorted = sortedAlternatives(input_.alternatives);
  const bool grid = usesImageGrid(sorted);
  const bool simple = display_.isSimple();
  const bool strike = strikeEnabled();
  // The grid takes precedence over the simple style: image-only alternatives keep the 8 px spacing
  // even there, and just the compact rows sit 2 px apart.
  set_spacing(simple && !grid ? 2 : 8);

  if (!simple) {
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    head->set_name("question-alternatives-label");
    head->pack_start(*qcard::sectionHeading("Alternativas", qcard::kPurple, p.secondaryText),
                     Gtk::PACK_SHRINK);
    if (strike)
      head->pack_end(*qcard::label("Segure para riscar", {10, 400, p.tertiaryText}),
                     Gtk::PACK_SHRINK);
    head->set_margin_bottom(2);
    pack_start(*head, Gtk::PACK_SHRINK);
  }

  // Tap, long press and right click of one alternative, anywhere on its tile.
  auto wireGestures = [this](Surface& s, const std::string& id, bool tappable, bool pressFeedback) {
    qcard::TileTaps taps;
    // A tile that ignores taps must not look pressed either.
    taps.pressFeedback = pressFeedback && tappable;
    taps.pressDuration = milliseconds(120);
    if (tappable) {
      taps.onTap = [this, id] { tapAlternative(id); };
      setPointerCursor(s);
    }
    // Once confirmed, onStrike stays empty, so the gesture goes away together with the strike
    // button.
    if (strikeEnabled() && !input_.isConfirmed)
      taps.onStrike = [this, id] { strikeAlternative(id); };
    qcard::wireAnswerTile(s, std::move(taps));
  };

  if (grid) {
    auto* cells = Gtk::make_managed<qcard::CellGrid>([](double w, int) {
      // Runs with the width on offer, so the column count follows the window. The gap of 10 below
      // has to match the one alternativeGridCellWidth() subtracts, or the cells would not fill the
      // row.
      const int cols = alternativeGridColumns(w);
      return qcard::GridShape{cols, alternativeGridCellWidth(w, cols), 10, false};
    });
    cells->set_name("question-alternatives-grid");
    for (const auto& alt : sorted) {
      // usesImageGrid() held for this same list, so each alternative has a URL and the optional is
      // never empty here.
      const std::string url = *imageOnlyUrl(alt);
      const char letter = alternativeLetter(alt.order_index);
      const bool selected = input_.selectedAlternativeId == alt.id;
      const bool struck = input_.struckIds.contains(alt.id);
      const auto feedback = alternativeFeedback(alt.id, input_.selectedAlternativeId,
                                                input_.correctAlternativeId, input_.isConfirmed);
      const AlternativeColors look = alternativeColors(p.dark, feedback, selected);
      auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 8);
      tile->set_name(std::string("question-alternative-") + letter);
      tile->setPadding(EdgeInsets::all(10));
      qcard::BoxLook box = qaTileLook(look);
      // Grid tiles share the full tiles' fill and border but drop the shadow.
      box.shadow = Color(0x00000000);
      qcard::paintEasedBox(*tile, impl_->looks, "tile:" + alt.id, box, 12, kQaCompactLook);
      auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
      auto* badge = Gtk::make_managed<qcard::LetterBadge>(std::string(1, letter), 26, 26 * 0.4);
      // Before confirmation the selection alone lights the badge. Afterwards the right alternative
      // lights up too, even when another one was chosen.
      badge->easeLook(selected || feedback != AlternativeFeedback::none, look.accent, p.card,
                      p.border, impl_->looks, "badge:" + alt.id, kQaTileLook);
      top->pack_start(*badge, Gtk::PACK_SHRINK);
      // A local copy lets the handler hold its own share of the figure source instead of reaching
      // through `this`.
      auto figures = figures_;
      top->pack_end(
          *qaIconButton(
              qcard::kIconZoom, p.tertiaryText, "Ampliar",
              [tile, figures, url] { ZoomableImage::openFullScreen(*tile, figures, url); },
              "question-zoom-button"),
          Gtk::PACK_SHRINK);
      // pack_end fills from the right edge inwards, so the zoom button packed above stays
      // outermost and the strike button lands to its left.
      if (strike && !input_.isConfirmed) {
        // Copied, because `alt` refers into `sorted`, which ends with this call while the button
        // lives on.
        const std::string id = alt.id;
        top->pack_end(*qaStrikeButton(
                          struck, [this, id] { strikeAlternative(id); }, p.tertiaryText),
                      Gtk::PACK_SHRINK);
      }
      tile->box().pack_start(*top, Gtk::PACK_SHRINK);
      auto* image = Gtk::make_managed<ZoomableImage>(figures_, url, 130.0, false);
      tile->box().pack_start(*Gtk::make_managed<QaStruck>(*image, struck, p.secondaryText),
                             Gtk::PACK_SHRINK);
      // Comes after QaStruck has set its opacity on the same widget; the other way round the
      // constructor would overwrite the fade's starting value.
      fadeStruck(*image, impl_->looks, alt.id, struck);
      wireGestures(*tile, alt.id, !input_.isConfirmed, false);
      cells->append(*tile);
    }
    qcard::dropIdleWindows(*cells);
    pack_start(*cells, Gtk::PACK_SHRINK);
    show_all_children();
    return;
  }

  // Mixed sets land here as well: with three pictures and one text, usesImageGrid() is false and
  // all four become rows.
  for (const auto& alt : sorted) {
    const char letter = alternativeLetter(alt.order_index);
    const bool selected = input_.selectedAlternativeId == alt.id;
    const bool struck = input_.struckIds.contains(alt.id);
    const auto feedback = alternativeFeedback(alt.id, input_.selectedAlternativeId,
                                              input_.correctAlternativeId, input_.isConfirmed);
    // Null and empty text count alike, so an alternative with neither text nor image falls through
    // to the dash.
    const bool hasText = alt.text && !alt.text->empty();

    // The content: text through the statement renderer, the image below it, or a dash.
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    if (hasText) {
      QuestionStatementInput in;
      in.text = *alt.text;
      in.fontSize = 14;
      in.imageMaxHeight = 160;
      in.markdown = input_.markdown;
      in.largerInlineMath = true;
      content->pack_start(*Gtk::make_managed<QuestionStatement>(in, display_, figures_),
                          Gtk::PACK_SHRINK);
    }
    if (alt.image_url) {
      auto* image = Gtk::make_managed<ZoomableImage>(figures_, *alt.image_url, 160.0, true);
      content->pack_start(*image, Gtk::PACK_SHRINK);
    }
    if (!hasText && !alt.image_url)
      content->pack_start(*qcard::label("—", {14, 400, p.tertiaryText}), Gtk::PACK_SHRINK);
    auto* struckBox = Gtk::make_managed<QaStruck>(*content, struck, p.secondaryText);
    fadeStruck(*content, impl_->looks, alt.id, struck);
    struckBox->set_hexpand(true);
    // Beside a lone image the badge sits at the top; beside text it is centred. The compact rows
    // ignore this and align to the top throughout.
    const bool topAligned = !hasText && alt.image_url.has_value();

    auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    tile->set_name(std::string("question-alternative-") + letter);
    if (simple) {
      // Purple stands for the absence of feedback, which covers both a selection not yet confirmed
      // and an alternative that plays no part in the result.
      const Color key = feedback == AlternativeFeedback::wrong     ? qcard::kRed
                        : feedback == AlternativeFeedback::correct ? qcard::kGreen
                                                                   : qcard::kPurple;
      const bool active = selected || feedback != AlternativeFeedback::none;
      tile->setPadding(EdgeInsets::symmetric(8, 8));
      // An inactive row keeps the key's hue at zero opacity, so selecting it goes from purple at 0
      // to purple at 0.06 and the hue does not shift.
      qcard::paintEasedBox(*tile, impl_->looks, "row:" + alt.id,
                           {key.withOpacity(active ? 0.06 : 0)}, 8, kQaCompactLook);
      qcard::TextLook lk{display_.scaledFont(16), active ? 700 : 500,
                         active ? key : qcard::kPurple.withOpacity(0.65)};
      lk.lineHeight = 1.5;
      auto* tag = qcard::label(std::string("(") + letter + ")", lk);
      // The helper eases box looks, so the text colour travels in the fill field and is read back
      // from now.fill.
      qcard::easeRememberedBox(
          *tag, impl_->looks, "tag:" + alt.id, {lk.colour}, kQaCompactLook, curves::easeOut,
          [tag](const qcard::BoxLook& now) { setLabelColour(*tag, now.fill); });
      tag->set_name("question-alternative-tag");
      tag->set_valign(Gtk::ALIGN_START);
      tile->box().pack_start(*tag, Gtk::PACK_SHRINK);
      struckBox->set_valign(Gtk::ALIGN_START);
      tile->box().pack_start(*struckBox, Gtk::PACK_EXPAND_WIDGET);
      // The status icon takes the strike button's place. Feedback implies confirmation, so the two
      // never compete; the check in the else branch is for confirmed rows without feedback, which
      // get neither.
      if (feedback != AlternativeFeedback::none) {
        auto* icon = Gtk::make_managed<qcard::StatusIcon>(feedback == AlternativeFeedback::correct
                                                              ? qcard::StatusGlyph::check
                                                              : qcard::StatusGlyph::cross,
                                                          18, key);
        icon->set_valign(Gtk::ALIGN_START);
        tile->box().pack_start(*icon, Gtk::PACK_SHRINK);
      } else if (strike && !input_.isConfirmed) {
        const std::string id = alt.id;
        tile->box().pack_start(*qaStrikeButton(
                                   struck, [this, id] { strikeAlternative(id); }, p.tertiaryText),
                               Gtk::PACK_SHRINK);
      }
    } else {
      const AlternativeColors look = alternativeColors(p.dark, feedback, selected);
      tile->setPadding(EdgeInsets::symmetric(14, 12));
      tile->setShadowClip(qcard::kShadowRoom);
      qcard::paintEasedBox(*tile, impl_->looks, "tile:" + alt.id, qaTileLook(look), 12,
                           kQaTileLook);
      auto* badge = Gtk::make_managed<qcard::LetterBadge>(std::string(1, letter), 32, 32 * 0.4);
      badge->easeLook(selected || feedback != AlternativeFeedback::none, look.accent, p.card,
                      p.border, impl_->looks, "badge:" + alt.id, kQaTileLook);
      badge->set_valign(topAligned ? Gtk::ALIGN_START : Gtk::ALIGN_CENTER);
      tile->box().pack_start(*badge, Gtk::PACK_SHRINK);
      struckBox->set_valign(topAligned ? Gtk::ALIGN_START : Gtk::ALIGN_CENTER);
      tile->box().pack_start(*struckBox, Gtk::PACK_EXPAND_WIDGET);
      // A confirmed selection is always correct or wrong, so the radio mark in the next branch
      // shows just for a selection still open to change.
      if (feedback != AlternativeFeedback::none) {
        tile->box().pack_start(
            *Gtk::make_managed<qcard::StatusIcon>(feedback == AlternativeFeedback::correct
                                                      ? qcard::StatusGlyph::check
                                                      : qcard::StatusGlyph::cross,
                                                  20, look.accent),
            Gtk::PACK_SHRINK);
      } else if (selected) {
        tile->box().pack_start(
            *Gtk::make_managed<qcard::StatusIcon>(qcard::StatusGlyph::radio, 18, look.accent),
            Gtk::PACK_SHRINK);
      }
      // Separate from the icon choice above, so a selected but unconfirmed tile shows both the
      // radio mark and the strike button.
      if (strike && !input_.isConfirmed) {
        const std::string id = alt.id;
        tile->box().pack_start(*qaStrikeButton(
                                   struck, [this, id] { strikeAlternative(id); }, p.tertiaryText),
                               Gtk::PACK_SHRINK);
      }
    }
    // Confirmation turns off tap, pointer cursor and press feedback together. Compact rows give no
    // press feedback at any time.
    wireGestures(*tile, alt.id, !input_.isConfirmed, !simple);
    qcard::dropIdleWindows(*tile);
    pack_start(*tile, Gtk::PACK_SHRINK);
  }
  qcard::dropIdleWindows(*this);
  // New GTK 3 widgets start hidden, so without this the rebuilt tiles would not appear.
  show_all_children();
}

}  // namespace pexaro

/*
 * Draws the animated product demos for a presentation with Cairo and Pango, and builds the right
 * one for a given slide. Six stages derive from StageCanvas: each lays itself out top to bottom in
 * paintContent, which returns the y where its content ends, while tweens or an AnimationController
 * supply the moving values. Painting also records the hit boxes of the question and cycle stages,
 * so their onTap depends on an earlier paint. The phones and card stages handle on_draw themselves
 * and keep a finished picture until the widget's size or scale changes. buildStage creates a
 * stage, and setStageActive starts or resets those that react to being the current slide.
 */
#include "features/user/presentation/presentation_stages.h"

#include <gdk/gdk.h>
#include <gdkmm/pixbufloader.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/motion/animation_controller.h"
#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/utils/app_assets.h"
#include "core/widgets/canvas.h"
#include "features/screens/calendar/models/calendar_event.h"
#include "features/screens/calendar/widgets/calendar_view_rules.h"
#include "features/user/presentation/presentation_rules.h"
#include "features/user/profile/card/models/player_card.h"
#include "features/user/profile/card/widgets/player_card_widget.h"

namespace pexaro {

namespace {

using namespace stagekit;
namespace pr = presentation;
using std::chrono::milliseconds;

// These values lie in Unicode's private use area, so they have a shape only in the icon font that
// glyph() draws with. Replacing that font means checking each of them again.
constexpr char32_t kCheck = 0xE06C, kCross = 0xE1B2, kSparkles = 0xE412, kSend = 0xE152,
                   kLayers = 0xE529, kFlame = 0xE0D2, kBell = 0xE224, kCircleCheck = 0xE226;

void fillRect(cairo_t* cr, double x, double y, double w, double h, double r, Color fill) {
  canvas::roundedRect(cr, x, y, w, h, r);
  canvas::setColour(cr, fill);
  cairo_fill(cr);
}

// A Cairo stroke is centred on its path, so the path is moved inwards by half the line width to
// keep the border inside the box. With x = 0 and width = 1 the path runs at 0.5 and the line
// covers exactly the pixel from 0 to 1.
void strokeRect(cairo_t* cr, double x, double y, double w, double h, double r, Color line,
                double width = 1) {
  canvas::roundedRect(cr, x + width / 2, y + width / 2, w - width, h - width, r);
  canvas::setColour(cr, line);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// The clamp keeps a progress value outside 0 to 1 from extrapolating beyond either colour.
Color mix(Color a, Color b, double t) {
  return Color::lerp(a, b, std::clamp(t, 0.0, 1.0));
}

// Decodes an asset into a new Cairo surface that the caller must destroy. A missing asset, a
// decoding error or a loader without an image all give nullptr, so one bad picture does not stop
// the stage from being built.
cairo_surface_t* loadPicture(const std::string& appPath) {
  auto bytes = readAsset(appPath);
  if (!bytes) return nullptr;
  try {
    auto loader = Gdk::PixbufLoader::create();
    loader->write(reinterpret_cast<const guint8*>(bytes->data()), bytes->size());
    // Closing tells the loader that the data is complete. A truncated image can raise its error
    // here instead of in write(), so both calls belong inside the try block.
    loader->close();
    auto pixbuf = loader->get_pixbuf();
    if (!pixbuf) return nullptr;
    return gdk_cairo_surface_create_from_pixbuf(pixbuf->gobj(), 1, nullptr);
  } catch (const Glib::Error&) {
    return nullptr;
  }
}

}  // namespace

// ---- Question

QuestionStage::QuestionStage() : StageCanvas(std::nullopt) {
  set_name("stage-question");
  look_ = tween(milliseconds(220), 1, curves::easeOutCubic);
  verdict_ = tween(milliseconds(260), 0, curves::easeInOut);
  measure();
}

QuestionStage::~QuestionStage() = default;

// Gives the middle of an alternative as last painted, with an index outside 0 to 4 pulled to the
// nearest one. The added 16 shifts it from the coordinates onTap compares with, which use the same
// boxes without that offset.
std::pair<double, double> QuestionStage::alternativeCentre(int i) const {
  const Box& b = alts_[std::clamp(i, 0, 4)];
  return {b.x + b.w / 2 + 16, b.y + b.h / 2 + 16};
}

// The first answer is final: later calls return at once. look_ jumps back to 0 so the colours
// start from the open look and run to the judged one, while verdict_ fades the hint out and the
// explanation in.
void QuestionStage::answer(const std::string& letter) {
  if (chosen_) return;
  chosen_ = letter;
  look_->jumpTo(0);
  look_->setTarget(1);
  verdict_->setTarget(1);
}

void QuestionStage::onTap(double x, double y) {
  static const char* kLetters[] = {"A", "B", "C", "D", "E"};
  // The boxes come from the latest paintContent. Their edges count as inside, and the 8 pixel gap
  // between neighbours keeps a point from matching two of them.
  for (int i = 0; i < 5; ++i) {
    const Box& b = alts_[i];
    if (x >= b.x && x <= b.x + b.w && y >= b.y && y <= b.y + b.h) {
      // Only an open alternative takes a tap: the first answers, the rest are ignored.
      if (pr::alternativeState(kLetters[i], chosen_) == pr::AltState::aberta) answer(kLetters[i]);
      return;
    }
  }
}

double QuestionStage::paintContent(cairo_t* cr, double width) {
  // paintChip returns the width it drew, so x moves along by that width plus a 6 pixel gap. The
  // last chip needs no advance.
  double x = 0;
  x += paintChip(cr, x, 0, "OBMEP", kPurple, true) + 6;
  x += paintChip(cr, x, 0, "Nível 3", kHint, false) + 6;
  paintChip(cr, x, 0, "2023", kHint, false);
  Text number(cr, "12", {15, 700, kLilac});
  number.show(cr, width - number.width(), (kChipHeight - number.height()) / 2);
  double y = kChipHeight + 10;
  fillRect(cr, 0, y, width, 1, 0, kLine);
  y += 11;
  Text statement(cr,
                 "A área do polígono amarelo com vértices em pontos do quadriculado é 30 cm². "
                 "Qual é a área, em cm², de cada quadradinho do quadriculado?",
                 {12.5, 400, kWhite, 0, 1.3}, width, true);
  statement.show(cr, 0, y);
  y += statement.height() + 12;

  // The figure.
  const double boxH = 140 + 20;
  fillRect(cr, 0, y, width, boxH, 12, palette::kGrey14);
  strokeRect(cr, 0, y, width, boxH, 12, kLine);
  {
    cairo_save(cr);
    const double fx = (width - 168) / 2, fy = y + 10;
    cairo_translate(cr, fx, fy);
    const auto g = pr::gridGeometry(168, 140);
    canvas::setColour(cr, kWhite.withOpacity(0.14));
    cairo_set_line_width(cr, 1);
    // Six cells across and five down need seven vertical and six horizontal lines. They gather in
    // one path and are stroked together, so the translucent white does not grow brighter where
    // lines cross.
    for (int i = 0; i <= 6; ++i) {
      cairo_move_to(cr, g.left + i * g.cell, g.top);
      cairo_line_to(cr, g.left + i * g.cell, g.top + 5 * g.cell);
    }
    for (int i = 0; i <= 5; ++i) {
      cairo_move_to(cr, g.left, g.top + i * g.cell);
      cairo_line_to(cr, g.left + 6 * g.cell, g.top + i * g.cell);
    }
    cairo_stroke(cr);
    // The vertices are grid coordinates, scaled by the cell size and shifted by the grid's origin.
    // Their order in kGridPolygon is the outline's order, so reordering them changes the shape.
    for (std::size_t i = 0; i < pr::kGridPolygon.size(); ++i) {
      const auto [px, py] = pr::kGridPolygon[i];
      const double vx = g.left + px * g.cell, vy = g.top + py * g.cell;
      if (i == 0)
        cairo_move_to(cr, vx, vy);
      else
        cairo_line_to(cr, vx, vy);
    }
    cairo_close_path(cr);
    canvas::setColour(cr, kGold.withOpacity(0.82));
    // The path is kept after the fill so the same outline can be stroked; a plain cairo_fill would
    // clear it and leave the stroke nothing to draw.
    cairo_fill_preserve(cr);
    canvas::setColour(cr, kWarmGold);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The vertex dots come after the outline so that they cover the line's corners.
    for (const auto& [px, py] : pr::kGridPolygon) {
      const double vx = g.left + px * g.cell, vy = g.top + py * g.cell;
      cairo_arc(cr, vx, vy, 3, 0, 2 * std::numbers::pi);
      canvas::setColour(cr, kInk);
      cairo_fill_preserve(cr);
      canvas::setColour(cr, kWarmGold);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  y += boxH + 12;

  // The alternatives.
  static const std::pair<const char*, const char*> kAlts[] = {
      {"A", "2"}, {"B", "3"}, {"C", "4"}, {"D", "5"}, {"E", "6"}};
  // Five equal tiles share what four gaps leave. At a width of 282 that is (282 - 32) / 5 = 50
  // pixels each, and tile 2 starts at 2 * 58 = 116.
  const double gap = 8, tw = (width - 4 * gap) / 5, th = 62;
  const double t = look_->value();
  for (int i = 0; i < 5; ++i) {
    const double ax = i * (tw + gap);
    // Stored on each paint for onTap and alternativeCentre. The index must mean the same letter
    // here as in onTap's own letter table, or a tap would choose the wrong alternative.
    alts_[i] = {ax, y, tw, th};
    const auto state = pr::alternativeState(kAlts[i].first, chosen_);
    // These defaults are the open look. The same values are the starting colours of the fade
    // below, so both places must change together.
    Color border = kRim, fill = kWhite.withOpacity(0.02), circle = Color(0), letter = kHint,
          value = kGrey;
    switch (state) {
      case pr::AltState::aberta:
        break;
      case pr::AltState::certa:
        border = kGreen.withOpacity(0.5), fill = kGreen.withOpacity(0.10), circle = kGreen,
        letter = kInk, value = kGreen;
        break;
      case pr::AltState::errada:
        border = kRed.withOpacity(0.45), fill = kRed.withOpacity(0.08), circle = kRed,
        letter = kInk, value = kRed;
        break;
      case pr::AltState::apagada:
        border = kLine, fill = Color(0), letter = kHint.withOpacity(0.4),
        value = kHint.withOpacity(0.4);
        break;
    }
    if (state != pr::AltState::aberta) {
      // The look fades from the open one.
      border = mix(kRim, border, t), fill = mix(kWhite.withOpacity(0.02), fill, t);
      circle = mix(Color(0), circle, t), letter = mix(kHint, letter, t),
      value = mix(kGrey, value, t);
    }
    fillRect(cr, ax, y, tw, th, 12, fill);
    strokeRect(cr, ax, y, tw, th, 12, border);
    const double cx = ax + tw / 2, cy = y + 8 + 12;
    cairo_arc(cr, cx, cy, 12 - 0.7, 0, 2 * std::numbers::pi);
    // A transparent circle means there is no disc to fill, only a kRim ring. During the fade the
    // disc appears as soon as its alpha rises above zero.
    if (circle.alpha() > 0) {
      canvas::setColour(cr, circle);
      cairo_fill_preserve(cr);
    }
    canvas::setColour(cr, circle.alpha() > 0 ? circle : kRim);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    Text l(cr, kAlts[i].first, {11, 700, letter});
    l.show(cr, cx - l.width() / 2, cy - l.height() / 2);
    Text v(cr, kAlts[i].second, {13, 600, value});
    v.show(cr, cx - v.width() / 2, y + 36);
  }
  y += th + 10;

  // The answer line: the hint, cross-fading into the verdict.
  const double lineH = 46, vt = verdict_->value();
  // The hint is painted as one group at 1 - vt and the verdict at vt: with vt = 0.25 they show at
  // 0.75 and 0.25. Grouping makes the overlapping disc, icon and text fade as a single picture.
  if (vt < 1) {
    cairo_push_group(cr);
    Text hint(cr, "Chuta uma. Dá pra resolver de cabeça.", {11.5, 400, kHint});
    hint.show(cr, 0, y + (lineH - hint.height()) / 2);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 1 - vt);
  }
  // vt alone is not enough, since chosen_ is dereferenced just below and must hold a letter.
  if (chosen_ && vt > 0) {
    const bool right = *chosen_ == pr::kCorrectLetter;
    const Color c = right ? kGreen : kRed;
    cairo_push_group(cr);
    cairo_arc(cr, 11, y + lineH / 2, 11, 0, 2 * std::numbers::pi);
    canvas::setColour(cr, c.withOpacity(0.16));
    cairo_fill(cr);
    glyph(cr, right ? kCheck : kCross, 13, c, 11, y + lineH / 2);
    const std::string lead = right ? "É isso. " : "Não é essa. ";
    const std::string rest =
        "O polígono cobre 5 quadradinhos, então 30 ÷ 5 dá 6 cm² em cada um. No app a IA "
        "destrincha passo a passo.";
    // Both parts go into Pango markup unescaped, so their wording must not contain a bare
    // ampersand or angle bracket. Otherwise the markup fails to parse.
    const std::string markup =
        "<span weight=\"bold\" foreground=\"#FFFFFF\">" + lead + "</span>" + rest;
    Text para(cr, "", {11, 400, kGrey, 0, 1.25}, width - 32, true);
    pango_layout_set_markup(para.layout(), markup.c_str(), -1);
    // The text enters the layout only after para was built empty, so its height is read from the
    // layout itself.
    PangoRectangle logical;
    pango_layout_get_pixel_extents(para.layout(), nullptr, &logical);
    // Text lower than the row is centred in it. Taller text would get a negative offset and climb
    // into the alternatives, so the offset stops at zero.
    para.show(cr, 32, y + std::max(0.0, (lineH - logical.height) / 2));
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, vt);
  }
  y += lineH;
  return y;
}

// ---- AI chat

AiChatStage::AiChatStage() : StageCanvas(kGold, 0) {
  set_name("stage-ai-chat");
  // One controller drives the whole conversation. Its 0 to 1 value spans every typing step, and
  // chatVisibleAt turns it into the amount of question and reply to show.
  c_ = std::make_unique<AnimationController>(ticks(),
                                             milliseconds(pr::kChatSteps * pr::kChatStepMs));
  // A tick that shows no new character paints nothing.
  c_->signalValue().connect([this] {
    const auto now = pr::chatVisibleAt(c_->value());
    if (now == shown_) return;
    shown_ = now;
    redraw();
  });
  measure();
}

AiChatStage::~AiChatStage() = default;

double AiChatStage::progress() const {
  return c_->value();
}
bool AiChatStage::running() const {
  return c_->isAnimating();
}

void AiChatStage::onActiveChanged() {
  sync();
}

void AiChatStage::on_map() {
  StageCanvas::on_map();
  sync();
}

// Brings the typing in line with the slide's state, and may be called repeatedly. Leaving the
// slide rewinds to the start, so the chat types itself again on the next visit; reduced motion
// goes straight to the finished conversation.
void AiChatStage::sync() {
  if (!active()) {
    c_->setValue(0);
    // An explicit redraw is needed because the value listener skips changes that leave the visible
    // text the same.
    redraw();
    return;
  }
  if (reduced()) {
    c_->setValue(1);
    redraw();
    return;
  }
  // Both mapping and activation lead here, so a run in progress must not restart and a finished
  // one must not play again.
  if (c_->isAnimating() || c_->value() >= 1) return;
  c_->forward();
}

double AiChatStage::paintContent(cairo_t* cr, double width) {
  const double pad = 14;
  // The header.
  fillRect(cr, pad, 12, 26, 26, 8, kLilac.withOpacity(0.2));
  glyph(cr, kSparkles, 14, kLilac, pad + 13, 25);
  Text title(cr, "Pexaro AI", {13, 600, kWhite});
  title.show(cr, pad + 36, 25 - title.height() / 2);
  fillRect(cr, 0, 50, width, 1, 0, kLine);

  // The chat, anchored at its bottom edge and cut at its top.
  const double top = 51 + 10, areaH = 168;
  const auto vis = pr::chatVisibleAt(c_->value());
  cairo_save(cr);
  // Confines the bubbles to the chat area, so that when they outgrow its height the oldest lines
  // vanish under the header instead of painting over it.
  cairo_rectangle(cr, 0, top, width, areaH);
  cairo_clip(cr);
  struct Bubble {
    std::string text;
    bool mine;
  };
  std::vector<Bubble> bubbles;
  // A side that has not begun typing adds no bubble at all. While it is typing, a bar after the
  // text stands in for the cursor.
  if (vis.question > 0)
    bubbles.push_back(
        {pr::firstCharacters(pr::chatQuestion(), vis.question) + (vis.questionTyping() ? "|" : ""),
         true});
  if (vis.reply > 0)
    bubbles.push_back(
        {pr::firstCharacters(pr::chatReply(), vis.reply) + (vis.replyTyping() ? "|" : ""), false});
  double bottom = top + areaH;
  // Walks from the newest bubble to the oldest, stacking upwards. The area ends at 61 + 168 = 229,
  // so a reply 60 high occupies 169 to 229 and the question above it ends at 161.
  for (auto it = bubbles.rbegin(); it != bubbles.rend(); ++it) {
    const double maxW = 268, padX = 12, padY = 8;
    Text t(cr, it->text, {11.5, 400, it->mine ? kWhite : kGrey, 0, 1.25}, maxW - 2 * padX, true);
    const double bw = t.width() + 2 * padX, bh = t.height() + 2 * padY;
    // The user's bubbles hug the right edge at their own width, and replies start at the left
    // padding.
    const double bx = it->mine ? width - pad - bw : pad, by = bottom - bh;
    canvas::Radii radii = it->mine ? canvas::Radii{14, 14, 5, 14} : canvas::Radii{14, 14, 14, 5};
    canvas::roundedRect(cr, bx, by, bw, bh, radii);
    canvas::setColour(cr, it->mine ? kPurple : kWhite.withOpacity(0.05));
    cairo_fill(cr);
    if (!it->mine) {
      // The outline is inset by half a pixel so that its one pixel line stays within the filled
      // bubble.
      canvas::roundedRect(cr, bx + 0.5, by + 0.5, bw - 1, bh - 1, radii);
      canvas::setColour(cr, kLine);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
    t.show(cr, bx + padX, by + padY);
    bottom = by - 8;
  }
  cairo_restore(cr);

  // The input.
  const double iy = top + areaH + 10, ih = 40;
  fillRect(cr, pad, iy, width - 2 * pad, ih, ih / 2, palette::kGrey14);
  strokeRect(cr, pad, iy, width - 2 * pad, ih, ih / 2, kLine);
  Text hint(cr, "Pergunte algo…", {11.5, 400, kHint});
  hint.show(cr, pad + 16, iy + (ih - hint.height()) / 2);
  cairo_arc(cr, width - pad - 20, iy + ih / 2, 14, 0, 2 * std::numbers::pi);
  canvas::setColour(cr, kPurple);
  cairo_fill(cr);
  glyph(cr, kSend, 13, kWhite, width - pad - 20, iy + ih / 2);
  return iy + ih + 14;
}

// ---- Cycle

CycleStage::CycleStage() : StageCanvas(kLilac) {
  set_name("stage-cycle");
  bar_ = tween(milliseconds(760), 0, curves::easeOutCubic);
  measure();
  // The bar fills from zero the first time the stage is mapped, so the movement is not spent while
  // hidden. barShown_ keeps later mappings from setting the target again.
  signal_map().connect([this] {
    if (barShown_) return;
    barShown_ = true;
    bar_->setTarget(double(pr::cycleMinutes(done_)) / pr::kCycleGoal);
  });
}

CycleStage::~CycleStage() = default;

// Uses the design width because no painted width is stored, whereas the block's top and height
// come from the last paint. The index is held within the three blocks.
std::pair<double, double> CycleStage::blockCentre(int i) const {
  return {presentation::kStageDesignWidth / 2,
          blockTop_[std::clamp(i, 0, 2)] + blockHeight_ / 2 + 16};
}

void CycleStage::onTap(double x, double y) {
  (void)x;
  for (int i = 0; i < 3; ++i) {
    if (y >= blockTop_[i] && y <= blockTop_[i] + blockHeight_) {
      // erase returns how many entries it removed, so this toggles: a finished block is reopened,
      // and an unfinished one is added when there was nothing to erase.
      if (!done_.erase(i)) done_.insert(i);
      bar_->setTarget(std::clamp(double(pr::cycleMinutes(done_)) / pr::kCycleGoal, 0.0, 1.0));
      return;
    }
  }
}

double CycleStage::paintContent(cairo_t* cr, double width) {
  const double labelH = paintLabel(cr, 0, 0, "sexta, 7 de agosto");
  Text title(cr, "Sua fila de hoje", {15, 600, kWhite});
  title.show(cr, 0, labelH + 2);
  Text count(cr, pr::cycleCount(done_), {11.5, 500, kHint});
  count.show(cr, width - count.width(), labelH + 2 + (title.height() - count.height()) / 2);
  double y = labelH + 2 + title.height() + 12;
  const int next = pr::cycleNextIndex(done_);
  blockHeight_ = 52;
  for (int i = 0; i < 3; ++i) {
    const auto& b = pr::kCycleBlocks[i];
    // At most one block is marked as next, and a finished block cannot be, whatever index
    // cycleNextIndex gives.
    const bool done = done_.count(i) > 0, isNext = !done && i == next;
    blockTop_[i] = y;
    fillRect(cr, 0, y, width, blockHeight_, 12,
             done ? kGreen.withOpacity(0.09) : kWhite.withOpacity(0.03));
    strokeRect(cr, 0, y, width, blockHeight_, 12,
               done     ? kGreen.withOpacity(0.4)
               : isNext ? kLilac.withOpacity(0.4)
                        : kLine);
    const double cx = 12 + 10, cy = y + blockHeight_ / 2;
    cairo_arc(cr, cx, cy, 10 - 0.7, 0, 2 * std::numbers::pi);
    if (done) {
      canvas::setColour(cr, kGreen);
      cairo_fill_preserve(cr);
    }
    canvas::setColour(cr, done ? kGreen : kRim);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    if (done) glyph(cr, kCheck, 12, kInk, cx, cy);
    Text minutes(cr, std::to_string(b.minutes) + "min", {11.5, 500, kGrey});
    // right is the free edge that moves left as items are placed. With a width of 300 and minutes
    // 40 wide it is 248, leaving 248 - 8 - 42 = 198 for the text; a 60 pixel chip moves it to 180
    // and leaves 130.
    double right = width - 12 - minutes.width();
    minutes.show(cr, right, cy - minutes.height() / 2);
    if (isNext) {
      const double cw = chipWidth(cr, "próximo");
      right -= cw + 8;
      paintChip(cr, right, cy - kChipHeight / 2, "próximo", kLilac, false);
    }
    const double tx = 12 + 20 + 10, tw = right - 8 - tx;
    Text subject(cr, b.subject, {12.5, 600, kWhite}, tw);
    Text topic(cr, b.topic, {10.5, 400, kHint}, tw);
    const double th = subject.height() + topic.height();
    subject.show(cr, tx, cy - th / 2);
    if (done) {
      // A thin bar across the middle of the subject serves as the strike-through, as wide as the
      // measured text.
      fillRect(cr, tx, cy - th / 2 + subject.height() / 2, subject.width(), 1.2, 0, kHint);
    }
    topic.show(cr, tx, cy - th / 2 + subject.height());
    y += blockHeight_ + 8;
  }
  y += 6;
  const double lh = paintLabel(cr, 0, y + 4, "meta da semana");
  Text goal(cr, " de 8h15", {11.5, 400, kHint});
  Text clock(cr, pr::cycleClock(pr::cycleMinutes(done_)), {13, 700, kGold});
  goal.show(cr, width - goal.width(), y);
  // The clock ends where the goal text begins, whose leading space separates them. Subtracting the
  // heights lines up their bottom edges despite the different font sizes.
  clock.show(cr, width - goal.width() - clock.width(), y + goal.height() - clock.height());
  y += std::max(lh + 4, clock.height()) + 8;
  // The bar follows its tween while the clock above reads done_ directly, so after a tap the time
  // changes at once and the bar catches up.
  paintBar(cr, 0, y, width, 7, pr::stageBarFraction(bar_->value()));
  y += 7 + 10;
  Text footer(cr, pr::cycleFooter(done_), {11.5, 400, kGrey});
  footer.show(cr, 0, y);
  return y + footer.height();
}

// ---- Calendar

CalendarStage::CalendarStage() : StageCanvas(kGreen) {
  set_name("stage-calendar");
  light_ = tween(milliseconds(420), 0, curves::linear);
  measure();
}

CalendarStage::~CalendarStage() = default;

// Event days never vanish completely: they rest at 0.3 and reach 1.0 when lit. Halfway, light_ =
// 0.5 gives 0.65.
double CalendarStage::eventOpacity() const {
  return 0.3 + 0.7 * light_->value();
}

void CalendarStage::onActiveChanged() {
  light_->setTarget(active() ? 1 : 0);
}

double CalendarStage::paintContent(cairo_t* cr, double width) {
  const char* kChip = "45+ olimpíadas";
  const double cw = chipWidth(cr, kChip);
  Text title(cr, "Calendário Olímpico", {14, 600, kWhite}, width - cw - 10);
  title.show(cr, 0, (kChipHeight - title.height()) / 2);
  paintChip(cr, width - cw, 0, kChip, kGreen, false);
  double y = kChipHeight + 14;
  static const char* kDays[] = {"S", "T", "Q", "Q", "S", "S", "D"};
  const double col = width / 7;
  for (int c = 0; c < 7; ++c) {
    // g_utf8_strup returns a newly allocated string, which has to be released with g_free.
    gchar* up = g_utf8_strup(kDays[c], -1);
    Text t(cr, up, {9, 600, kHint, 0.9});
    g_free(up);
    t.show(cr, c * col + (col - t.width()) / 2, y);
  }
  y += 18;
  static const std::pair<int, CalendarEventType> kEvents[] = {
      {3, CalendarEventType::inscricao},  {7, CalendarEventType::inscricao},
      {11, CalendarEventType::prova},     {12, CalendarEventType::gabarito},
      {16, CalendarEventType::resultado}, {18, CalendarEventType::inscricao},
      {21, CalendarEventType::prova},     {25, CalendarEventType::recurso},
      {28, CalendarEventType::prova}};
  const double eventAlpha = eventOpacity();
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 7; ++c) {
      // Days count from 1 in the first column, so row 2, column 3 is 14 + 3 + 1 = 18. The grid has
      // 35 cells, and those past day 30 stay empty.
      const int day = 7 * r + c + 1;
      if (day > 30) continue;
      std::optional<CalendarEventType> type;
      for (const auto& [d, t] : kEvents)
        if (d == day) type = t;
      // The number and its dot are grouped so they fade together. Days without an event are
      // painted at full strength and do not follow the tween.
      cairo_push_group(cr);
      const double cx = c * col + col / 2, cy = y + r * 30;
      Text n(cr, std::to_string(day), {11.5, type ? 700 : 400, type ? kWhite : kHint});
      n.show(cr, cx - n.width() / 2, cy + 2);
      if (type) {
        cairo_arc(cr, cx, cy + 2 + n.height() + 2.5, 2.5, 0, 2 * std::numbers::pi);
        canvas::setColour(cr, calendarTypeLook(*type).colour);
        cairo_fill(cr);
      }
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, type ? eventAlpha : 1);
    }
  }
  y += 5 * 30 + 10;
  // The legend, wrapping.
  static const CalendarEventType kLegend[] = {
      CalendarEventType::inscricao, CalendarEventType::prova, CalendarEventType::gabarito,
      CalendarEventType::resultado, CalendarEventType::recurso};
  double x = 0;
  for (auto t : kLegend) {
    const std::string label = calendarTypeLook(t).plural;
    const char32_t icon = calendarTypeLook(t).icon;
    const double w = chipWidth(cr, label, icon);
    // A chip moves to the next row when it would cross the right edge: at width 300, x = 220 and w
    // = 90 reach 310. The test for x > 0 keeps a chip wider than the row from leaving an empty row
    // behind.
    if (x > 0 && x + w > width) {
      x = 0;
      y += kChipHeight + 6;
    }
    paintChip(cr, x, y, label, calendarTypeLook(t).colour, false, icon);
    x += w + 6;
  }
  y += kChipHeight + 12;
  const double ah = 38;
  fillRect(cr, 0, y, width, ah, 10, kGreen.withOpacity(0.08));
  strokeRect(cr, 0, y, width, ah, 10, kGreen.withOpacity(0.28));
  glyph(cr, kBell, 14, kGreen, 20, y + ah / 2);
  Text alert(cr, "A inscrição da OBMEP fecha em 3 dias.", {11.5, 500, kWhite}, width - 44);
  alert.show(cr, 36, y + (ah - alert.height()) / 2);
  return y + ah;
}

// ---- Focus

namespace {
// Each number is the share of the chart's height that a bar grows to. The bar with exactly 1.0 is
// drawn as the peak, so lowering that value without raising another to 1.0 removes the highlight.
const std::pair<const char*, double> kHours[] = {{"6h", 0.22},  {"9h", 0.48},  {"12h", 0.3},
                                                 {"15h", 0.62}, {"18h", 0.44}, {"21h", 1.0},
                                                 {"0h", 0.35}};
}

FocusStage::FocusStage() : StageCanvas(kLightBlue) {
  set_name("stage-focus");
  ring_ = tween(milliseconds(1200), 0, curves::easeOutCubic);
  // Each bar has its own duration from focusBarMs. The count of seven is repeated in the loops and
  // clamps below and must match kHours.
  for (int i = 0; i < 7; ++i) bars_.push_back(tween(milliseconds(pr::focusBarMs(i)), 0));
  measure();
}

FocusStage::~FocusStage() = default;

double FocusStage::ring() const {
  return ring_->value();
}
double FocusStage::bar(int i) const {
  return bars_[std::clamp(i, 0, 6)]->value();
}

// Leaving the slide sends the ring and bars back to zero, so they grow again on the next visit.
void FocusStage::onActiveChanged() {
  ring_->setTarget(active() ? 0.73 : 0);
  for (int i = 0; i < 7; ++i) bars_[i]->setTarget(active() ? kHours[i].second : 0);
}

double FocusStage::paintContent(cairo_t* cr, double width) {
  // The ring.
  const double S = 150, cx = width / 2, cy = S / 2, r = (S - 9) / 2;
  cairo_set_line_width(cr, 9);
  cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
  canvas::setColour(cr, kWhite.withOpacity(0.08));
  cairo_stroke(cr);
  const double p = ring_->value();
  // With round caps even an arc of no length leaves a dot, so nothing is drawn at zero. Otherwise
  // the arc starts at twelve o'clock and runs clockwise; 0.73 covers about 263 degrees.
  if (p > 0) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, -std::numbers::pi / 2,
              -std::numbers::pi / 2 + p * 2 * std::numbers::pi);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgb(g, 0, kWarmGold.redF(), kWarmGold.greenF(), kWarmGold.blueF());
    cairo_pattern_add_color_stop_rgb(g, 1, kWarmOrange.redF(), kWarmOrange.greenF(),
                                     kWarmOrange.blueF());
    cairo_set_source(cr, g);
    cairo_stroke(cr);
    // The context holds its own reference to the pattern, so ours can be dropped here. The cap is
    // then set back so that later strokes do not inherit round ends.
    cairo_pattern_destroy(g);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  }
  Text time(cr, "25:00", {30, 700, kWhite});
  time.show(cr, cx - time.width() / 2, cy - time.height() / 2 - 7);
  gchar* up = g_utf8_strup("pomodoro", -1);
  Text lbl(cr, up, {9, 600, kHint, 0.9});
  g_free(up);
  lbl.show(cr, cx - lbl.width() / 2, cy + time.height() / 2 - 6);
  double y = S + 14;
  const double w1 = chipWidth(cr, "4 blocos hoje", kLayers),
               w2 = chipWidth(cr, "ofensiva de 19 dias", kFlame);
  double x = (width - w1 - w2 - 6) / 2;
  paintChip(cr, x, y, "4 blocos hoje", kLightBlue, false, kLayers);
  paintChip(cr, x + w1 + 6, y, "ofensiva de 19 dias", kOrange, false, kFlame);
  y += kChipHeight + 16;
  y += paintLabel(cr, 0, y, "quando você rende mais") + 8;
  // The chart: bars over their hour labels.
  const double chartH = 56, labelH = 14, barArea = chartH - labelH - 4, col = width / 7;
  for (int i = 0; i < 7; ++i) {
    const bool peak = kHours[i].second == 1.0;
    // The lower bound keeps a sliver of 0.76 pixels visible at rest. The corner radius below is
    // capped at half the bar's height, since 3 pixel corners would not fit such a bar.
    const double f = std::clamp(bars_[i]->value(), 0.02, 1.0);
    const double bw = col * 0.56, bx = i * col + (col - bw) / 2, bh = barArea * f;
    fillRect(cr, bx, y + barArea - bh, bw, bh, std::min(3.0, bh / 2),
             peak ? kLightBlue : kLightBlue.withOpacity(0.28));
    Text h(cr, kHours[i].first, {9.5, peak ? 700 : 400, peak ? kLightBlue : kHint});
    h.show(cr, i * col + (col - h.width()) / 2, y + barArea + 4);
  }
  return y + chartH;
}

// ---- Room

namespace {
// fill is the score as a fraction, rounded: 9 of 12 is 0.75 and 11 of 12 is 0.92. It is not
// computed from placar, so the two must be edited together.
struct Rank {
  double fill;
  const char* placar;
  int pos;
  const char* quem;
};
constexpr Rank kRanking[] = {
    {0.92, "11/12", 1, "lara"}, {0.75, "9/12", 2, "você"}, {0.58, "7/12", 3, "caio"}};
}  // namespace

RoomStage::RoomStage() : StageCanvas(std::nullopt) {
  set_name("stage-room");
  // One tween per entry of kRanking, matched by index. They and pulse_ are read while painting and
  // must be created before that.
  for (int i = 0; i < 3; ++i) rows_.push_back(tween(milliseconds(pr::roomRowMs(i)), 0));
  pulse_ = std::make_unique<AnimationController>(ticks(), milliseconds(1200));
  pulse_->signalValue().connect([this] { redraw(); });
  measure();
}

RoomStage::~RoomStage() = default;

double RoomStage::row(int i) const {
  return rows_[std::clamp(i, 0, 2)]->value();
}
bool RoomStage::pulsing() const {
  return pulse_->isAnimating();
}

void RoomStage::onActiveChanged() {
  for (int i = 0; i < 3; ++i) rows_[i]->setTarget(active() ? kRanking[i].fill : 0);
  syncPulse();
}

void RoomStage::syncPulse() {
  // The live dot pulses while its slide is on screen; it stands still under reduced motion.
  if (reduced() || !get_mapped() || !active()) {
    pulse_->stop();
    return;
  }
  // Called on both mapping and activation, so a pulse already running is left alone rather than
  // restarted.
  if (!pulse_->isAnimating()) pulse_->repeat(true);
}

void RoomStage::on_map() {
  // The base class goes first so that get_mapped() is already true when syncPulse checks it.
  StageCanvas::on_map();
  syncPulse();
}

void RoomStage::on_unmap() {
  // Stops the pulse directly: the widget still counts as mapped at this point, so syncPulse could
  // keep it running.
  pulse_->stop();
  StageCanvas::on_unmap();
}

double RoomStage::paintContent(cairo_t* cr, double width) {
  paintLabel(cr, 0, 4, "código da sala");
  Text live(cr, "ao vivo", {11, 600, kRed});
  live.show(cr, width - live.width(), 0);
  paintPulseDot(cr, width - live.width() - 9, live.height() / 2, 6, kRed, pulse_->value());
  double y = live.height() + 6;
  Text code(cr, "4KQ9", {34, 700, kGold, 6});
  code.show(cr, 0, y);
  y += code.height() + 2;
  Text hint(cr, "passa esse código e a galera entra.", {11.5, 400, kHint});
  hint.show(cr, 0, y);
  y += hint.height() + 14;
  for (int i = 0; i < 3; ++i) {
    const Rank& rk = kRanking[i];
    const Color c = rk.pos == 1 ? kGold : kPurple;
    const double rh = 38;
    cairo_save(cr);
    // The rounded clip gives the square-cornered fill the row's shape. It is undone by the restore
    // before the texts are drawn.
    canvas::roundedRect(cr, 0, y, width, rh, 9);
    cairo_clip(cr);
    canvas::setColour(cr, kWhite.withOpacity(0.03));
    cairo_paint(cr);
    // The small lower bound keeps the gradient and rectangle from having zero width. The gradient
    // ends where the fill ends, so the leading edge keeps its faint 0.04 alpha at every width: at
    // 300 wide and f = 0.75 both stop at 225.
    const double f = std::clamp(rows_[i]->value(), 0.0001, 1.0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, width * f, y);
    cairo_pattern_add_color_stop_rgba(g, 0, c.redF(), c.greenF(), c.blueF(), 0.30);
    cairo_pattern_add_color_stop_rgba(g, 1, c.redF(), c.greenF(), c.blueF(), 0.04);
    cairo_rectangle(cr, 0, y, width * f, rh);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    Text pos(cr, std::to_string(rk.pos), {11, 700, rk.pos == 1 ? kGold : kHint});
    pos.show(cr, 11 + (14 - pos.width()) / 2, y + (rh - pos.height()) / 2);
    Text who(cr, rk.quem, {12, 500, kWhite});
    who.show(cr, 11 + 14 + 8, y + (rh - who.height()) / 2);
    Text score(cr, rk.placar, {11, 600, kGrey});
    score.show(cr, width - 11 - score.width(), y + (rh - score.height()) / 2);
    y += rh + 7;
  }
  y += 5;
  const double w1 = chipWidth(cr, "questão 9 de 12");
  paintChip(cr, 0, y, "questão 9 de 12", kLilac, false);
  paintChip(cr, w1 + 6, y, "4 na sala", kHint, false);
  return y + kChipHeight;
}

// ---- Phones

PhonesStage::PhonesStage() {
  set_name("stage-phones");
  set_hexpand(true);
  set_vexpand(true);
  // This stage owns both surfaces and releases them in its destructor. Either may be null if its
  // asset could not be loaded, and is then handed to paintPhoneFrame as null.
  timer_ = loadPicture("assets/screenshots/timer.png");
  chat_ = loadPicture("assets/screenshots/pexaro-ai.png");
}

PhonesStage::~PhonesStage() {
  if (timer_) cairo_surface_destroy(timer_);
  if (chat_) cairo_surface_destroy(chat_);
  if (picture_) cairo_surface_destroy(picture_);
}

namespace {

// A kept picture of `widget`'s size (and device scale), made anew when the size changed; true
// when it was made anew (and must be painted).
bool keepPicture(Gtk::Widget& widget, cairo_surface_t*& picture) {
  // Sizes are compared in device pixels: a 300 by 200 widget at scale 2 needs a 600 by 400
  // surface. Nothing but size is checked, so a change in what is painted does not renew the
  // picture by itself.
  const int w = widget.get_allocated_width(), h = widget.get_allocated_height(),
            sf = widget.get_scale_factor();
  if (picture && cairo_image_surface_get_width(picture) == w * sf &&
      cairo_image_surface_get_height(picture) == h * sf)
    return false;
  if (picture) cairo_surface_destroy(picture);
  picture =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, w * sf), std::max(1, h * sf));
  // With the device scale set, callers paint in widget units and the picture stays sharp on high
  // density screens.
  cairo_surface_set_device_scale(picture, sf, sf);
  return true;
}

}  // namespace

// With no available size given, phonesLayout supplies the natural width. The low minimum lets the
// window shrink the stage, and paintPhones fits the layout to the real allocation.
void PhonesStage::get_preferred_width_vfunc(int& minimum, int& natural) const {
  const auto l = pr::phonesLayout(std::nullopt, std::nullopt);
  minimum = 60;
  natural = static_cast<int>(l.width);
}

void PhonesStage::get_preferred_height_vfunc(int& minimum, int& natural) const {
  const auto l = pr::phonesLayout(std::nullopt, std::nullopt);
  minimum = 60;
  natural = static_cast<int>(l.height);
}

namespace {

void floatCard(cairo_t* cr, double x, double y, bool alignRight, bool alignBottom, double scale,
               char32_t icon, Color colour, const char* title, const char* subtitle) {
  Text t(cr, title, {12, 600, kWhite});
  Text s(cr, subtitle, {10, 400, kHint});
  const double w = 12 + 18 + 8 + std::max(t.width(), s.width()) + 14,
               h = 10 + t.height() + s.height() + 10;
  // x and y name one corner of the card, chosen by the flags. The offset uses the unscaled size
  // and scaling happens about the centre, so a 150 wide card at 0.8 begins 15 pixels inside ox.
  const double ox = alignRight ? x - w : x, oy = alignBottom ? y - h : y;
  cairo_save(cr);
  // Drawn at its scale about its centre.
  cairo_translate(cr, ox + w / 2, oy + h / 2);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -w / 2, -h / 2);
  canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(14),
                    BoxShadow{palette::kBlack.withOpacity(0.45), 18, 0, 8, 0});
  fillRect(cr, 0, 0, w, h, 14, kSurface.withOpacity(0.94));
  strokeRect(cr, 0, 0, w, h, 14, kRim);
  glyph(cr, icon, 18, colour, 12 + 9, h / 2);
  t.show(cr, 12 + 18 + 8, 10);
  s.show(cr, 12 + 18 + 8, 10 + t.height());
  cairo_restore(cr);
}

void rotatedPhone(cairo_t* cr, double x, double y, double w, double angle, cairo_surface_t* pic,
                  Color glow, double opacity) {
  // The height follows from a fixed width to height ratio of 0.45, so a phone 180 wide is 400
  // high.
  const double h = w / 0.45;
  cairo_save(cr);
  // The origin moves to the phone's centre before rotating, so it tilts in place rather than
  // swinging around the stage's corner. Angles are in radians, and positive ones turn clockwise.
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_rotate(cr, angle);
  paintPhoneFrame(cr, -w / 2, -h / 2, w, pic, glow, opacity);
  cairo_restore(cr);
}

}  // namespace

bool PhonesStage::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  if (keepPicture(*this, picture_)) {
    cairo_t* pc = cairo_create(picture_);
    paintPhones(pc);
    cairo_destroy(pc);
  }
  cairo_set_source_surface(context->cobj(), picture_, 0, 0);
  cairo_paint(context->cobj());
  return true;
}

void PhonesStage::paintPhones(cairo_t* cr) {
  const double aw = get_allocated_width(), ah = get_allocated_height();
  const auto l = pr::phonesLayout(aw, ah);
  const double w = l.phoneWidth, g = l.unit;
  cairo_translate(cr, (aw - l.width) / 2, (ah - l.height) / 2);
  // The clip reaches 40 pixels beyond the layout, giving tilted corners, glows and shadows room to
  // spill over while still bounding them.
  cairo_rectangle(cr, -40, -40, l.width + 80, l.height + 80);
  cairo_clip(cr);
  // Order sets the depth: the chat phone overlaps the timer phone, and the two floating cards lie
  // on top of both.
  rotatedPhone(cr, 0, 0.09 * g, 0.92 * w, -0.06, timer_, kLightBlue, 0.8);
  rotatedPhone(cr, l.width - w, 0, w, 0.05, chat_, kPurple, 1);
  const double s = pr::floatCardScale(w);
  floatCard(cr, 0, 0.03 * g, false, false, s, kFlame, kOrange, "19 dias seguidos",
            "sua maior ofensiva");
  floatCard(cr, l.width, l.height - 0.06 * g, true, true, s, kCircleCheck, kGreen, "10/10 questões",
            "simulado OBMEP N2");
}

// ---- Card

PlayerCardData CardStage::demoPlayer() {
  PlayerCardData d;
  d.userId = "pexaro-demo";
  d.name = "Lara Mendes";
  d.username = "lara";
  d.level = 30;
  d.xp = 24800;
  d.currentStreak = 19;
  d.longestStreak = 24;
  d.accuracy = 78;
  d.totalAnswered = 1240;
  d.memberSinceDays = 210;
  d.stateCode = "PE";
  d.stateName = "Pernambuco";
  d.stateXpRank = 4;
  d.tier = LeagueTier::diamante;
  d.achievementsUnlocked = 41;
  d.achievementsTotal = 100;
  return d;
}

CardStage::CardStage() : card_(std::make_unique<PlayerCardWidget>(demoPlayer())) {
  set_name("stage-card");
  set_hexpand(true);
  set_vexpand(true);
}

CardStage::~CardStage() {
  if (picture_) cairo_surface_destroy(picture_);
}

void CardStage::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // The natural 400 by 640 is also the card size that on_draw scales from, so the numbers must
  // stay the same in all three places.
  minimum = 60;
  natural = 400;
}

void CardStage::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = 60;
  natural = 640;
}

bool CardStage::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  cairo_t* cr = context->cobj();
  const double aw = get_allocated_width(), ah = get_allocated_height();
  const double s = pr::stageFitScale(aw, ah, 400, 640);
  const gint64 now = g_get_monotonic_time();
  // The clock starts at the first draw rather than at construction, so time spent unseen does not
  // use up the entrance. Zero means not yet drawn.
  if (!shownAt_) shownAt_ = now;
  const bool still = AppMotion::isReduced(MotionPreferences::contextFor(this));
  // The monotonic clock counts microseconds, so 1250000 becomes 1250 ms. Reduced motion is checked
  // on every draw and takes the end time at once, which skips to the finished card.
  const double elapsed = still ? card_->onScreenMs() : (now - shownAt_) / 1000.0;
  // Centres and scales the card on the given context without restoring the transform. Each use is
  // therefore the last drawing done on that context.
  auto paint = [&](cairo_t* c, double t) {
    cairo_translate(c, (aw - 400 * s) / 2, (ah - 640 * s) / 2);
    cairo_scale(c, s, s);
    card_->paintOnScreen(c, t);
  };
  if (elapsed < card_->onScreenMs()) {
    paint(cr, elapsed);
    // Each unfinished frame asks for the next one. The requests stop once the card is done, so a
    // resting card causes no further redraws of its own.
    queue_draw();
    return true;
  }
  // Finished: the card stands still, so it is painted once per size.
  if (keepPicture(*this, picture_)) {
    cairo_t* pc = cairo_create(picture_);
    paint(pc, card_->onScreenMs());
    cairo_destroy(pc);
  }
  cairo_set_source_surface(cr, picture_, 0, 0);
  cairo_paint(cr);
  return true;
}

// ---- Mapping

Gtk::Widget* buildStage(SlideStage stage) {
  switch (stage) {
    case SlideStage::phones:
      return Gtk::make_managed<PhonesStage>();
    case SlideStage::question:
      return Gtk::make_managed<QuestionStage>();
    case SlideStage::aiChat:
      return Gtk::make_managed<AiChatStage>();
    case SlideStage::cycle:
      return Gtk::make_managed<CycleStage>();
    case SlideStage::room:
      return Gtk::make_managed<RoomStage>();
    case SlideStage::focus:
      return Gtk::make_managed<FocusStage>();
    case SlideStage::calendar:
      return Gtk::make_managed<CalendarStage>();
    case SlideStage::card:
      return Gtk::make_managed<CardStage>();
    case SlideStage::none:
      return nullptr;
  }
  // Reached only if the value matches no enumerator. Leaving out a default case lets the compiler
  // warn when a new stage is not handled.
  return nullptr;
}

// A dynamic_cast yields null for a null pointer or another type, so the nullptr from buildStage
// and the remaining stages can be passed in without effect.
void setStageActive(Gtk::Widget* stage, bool active) {
  // The stages that take the flag: the chat, the room, the focus ring and the calendar.
  if (auto* s = dynamic_cast<AiChatStage*>(stage)) s->setActive(active);
  if (auto* s = dynamic_cast<RoomStage*>(stage)) s->setActive(active);
  if (auto* s = dynamic_cast<FocusStage*>(stage)) s->setActive(active);
  if (auto* s = dynamic_cast<CalendarStage*>(stage)) s->setActive(active);
}

}  // namespace pexaro

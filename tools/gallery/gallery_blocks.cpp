/*
 * Maps block names to ready widget trees and keeps the ordered list of those names. The builders
 * here make a page with pageWithText, wrap it in an OverlayHost through hostWith, and either open
 * an overlay on that host or add content to the page's column. buildBlock compares the name with
 * the blocks made here, then offers it to the feature builders in turn, and ends at buildKitBlock,
 * whose null is the answer for an unknown name. Listing and building are separate steps, so a new
 * block needs both an entry in a list and a branch in a builder.
 */
#include "gallery_blocks.h"

#include <gtkmm.h>

#include "core/motion/curves.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/widgets/canvas.h"
#include "core/widgets/icon_glyph.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/rich_paragraph.h"
#include "core/widgets/svg_image.h"
#include "cycle_dash_chart_blocks.h"
#include "exam_view_blocks.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "features/screens/timer/widgets/timer_running_pill.h"
#include "kit_blocks.h"
#include "profile_cover_blocks.h"
#include "profile_frame_blocks.h"
#include "question_sheet_blocks.h"
#include "sim_hub_blocks.h"
#include "sim_kit_blocks.h"
#include "stats_blocks.h"

// The cycle dashboard's cards.
#include "cycle_dashboard_blocks.h"

namespace pexaro::gallery {

namespace {

using namespace palette;

// GTK draws a container's background inside its border width, so pages pad an inner box.
Gtk::Box* padded(Gtk::Box* outer, int padding, int spacing) {
  // Once packed, the managed inner box belongs to outer; callers get a borrowed pointer for adding
  // children and must not delete it.
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing);
  inner->set_border_width(padding);
  outer->pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  return inner;
}

// Returns the outer box, not the padded one; further content goes in through pageColumn. The
// padded box must stay the first child, because pageColumn finds it by position.
Gtk::Widget* pageWithText(const std::string& text) {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->get_style_context()->add_class("page");
  auto* box = padded(page, 24, 12);
  auto* title = Gtk::make_managed<Gtk::Label>(text);
  title->get_style_context()->add_class("headline-medium");
  title->set_xalign(0);
  box->pack_start(*title, Gtk::PACK_SHRINK);
  return page;
}

// The padded column of a page made by pageWithText.
Gtk::Box* pageColumn(Gtk::Widget* page) {
  // The casts are not checked at run time: the argument has to be a page from pageWithText, a
  // Gtk::Box whose first child is also a Gtk::Box.
  return static_cast<Gtk::Box*>(static_cast<Gtk::Box*>(page)->get_children().front());
}

// A card drawn with the canvas helpers: surface fill, a shadow and a 1 px border.
Gtk::Widget* card(const std::string& title, const std::string& body, int width) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  box->set_name("card");
  // A height of -1 leaves the natural height, so the wrapped body text decides how tall the card
  // is.
  box->set_size_request(width, -1);
  auto* inner = padded(box, 20, 8);
  // Connected with after = false, the handler runs before the box's own drawing, and by returning
  // false it lets that drawing go on, so the labels land on top of the fill.
  box->signal_draw().connect(
      [box](const Cairo::RefPtr<Cairo::Context>& cr) {
        cairo_t* c = cr->cobj();
        const double w = box->get_allocated_width(), h = box->get_allocated_height();
        // Cairo centres a stroke on its path, so the half-pixel inset makes the 1 px border cover
        // whole pixels: at w = 360 the right edge runs at 359.5 and fills 359 to 360.
        canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 16);
        canvas::setColour(c, kSurface);
        // Preserve keeps the path for the stroke below; a plain fill would clear it and no border
        // would appear.
        cairo_fill_preserve(c);
        canvas::setColour(c, kRaisedSurface);
        cairo_set_line_width(c, 1);
        cairo_stroke(c);
        return false;
      },
      false);
  auto* t = Gtk::make_managed<Gtk::Label>(title);
  t->get_style_context()->add_class("title-large");
  t->set_xalign(0);
  auto* b = Gtk::make_managed<Gtk::Label>(body);
  b->get_style_context()->add_class("body-medium");
  b->set_line_wrap(true);
  b->set_xalign(0);
  inner->pack_start(*t, Gtk::PACK_SHRINK);
  inner->pack_start(*b, Gtk::PACK_SHRINK);
  return box;
}

// The result is typed as a plain widget but is in fact an OverlayHost, which is what the
// static_casts in the overlay builders rely on.
std::unique_ptr<Gtk::Widget> hostWith(Gtk::Widget* page) {
  auto host = std::make_unique<OverlayHost>();
  host->setContent(*page);
  return host;
}

// The result of showDialog is dropped, since nothing on this page waits for the dialog's answer.
std::unique_ptr<Gtk::Widget> dialogBlock() {
  auto host = hostWith(pageWithText("Página por trás do diálogo"));
  auto* content = card("Diálogo centrado", "Um toque fora ou Esc fecha sem resultado.", 360);
  static_cast<OverlayHost&>(*host).showDialog(*content, DialogOptions{});
  return host;
}

std::unique_ptr<Gtk::Widget> sheetBlock() {
  auto host = hostWith(pageWithText("Página por trás da folha"));
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  content->set_name("sheet");
  content->get_style_context()->add_class("sheet-body");
  content->signal_draw().connect(
      [content](const Cairo::RefPtr<Cairo::Context>& cr) {
        cairo_t* c = cr->cobj();
        const double w = content->get_allocated_width(), h = content->get_allocated_height();
        // The shape runs 24 px past the widget's height and rounds only the top corners, so the
        // fill reaches the bottom edge at full width.
        canvas::roundedRect(c, 0, 0, w, h + 24, canvas::Radii{24, 24, 0, 0});
        canvas::setColour(c, kSurface);
        cairo_fill(c);
        // The drag handle.
        canvas::roundedRect(c, w / 2 - 18, 8, 36, 4, 2);
        canvas::setColour(c, kTertiaryText);
        cairo_fill(c);
        return false;
      },
      false);
  auto* label = Gtk::make_managed<Gtk::Label>("Arraste para mudar a altura");
  label->get_style_context()->add_class("title-medium");
  // The handle is drawn from y = 8 to 12, outside GTK's layout, so this margin has to keep the
  // label clear of it: at least 16 px remain between them.
  label->set_margin_top(28);
  label->set_margin_bottom(16);
  content->pack_start(*label, Gtk::PACK_SHRINK);
  SheetOptions o;
  o.snapPoints = {0.3, 0.6, 1.0};
  o.initialSnap = 1;
  static_cast<OverlayHost&>(*host).showSheet(*content, o);
  return host;
}

std::unique_ptr<Gtk::Widget> toastBlock() {
  auto host = hostWith(pageWithText("Página com um aviso"));
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name("toast");
  // Seven percent of the way from the surface colour to green, a faint tint. The draw handler
  // copies it, because it runs long after this function has returned.
  const Color bg = Color::lerp(kSurface, kGreen, 0.07);
  row->signal_draw().connect(
      [row, bg](const Cairo::RefPtr<Cairo::Context>& cr) {
        cairo_t* c = cr->cobj();
        const double w = row->get_allocated_width(), h = row->get_allocated_height();
        canvas::roundedRect(c, 0, 0, w, h, 12);
        canvas::setColour(c, bg);
        cairo_fill(c);
        // The left corners repeat the row's radius of 12 so that the strip follows its outline,
        // while the right corners are square.
        canvas::roundedRect(c, 0, 0, 8, h, canvas::Radii{12, 0, 0, 12});
        canvas::setColour(c, kGreen);
        cairo_fill(c);
        return false;
      },
      false);
  auto* icon = Gtk::make_managed<IconGlyph>(0xE226, 19, kGreen);
  // The strip takes the first 8 px of the row, so 22 leaves 14 px between it and the icon, the
  // same as the text's top and bottom margins.
  icon->set_margin_start(22);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* msg = Gtk::make_managed<Gtk::Label>("Progresso salvo com sucesso.");
  msg->set_xalign(0);
  msg->set_margin_top(14);
  msg->set_margin_bottom(14);
  row->pack_start(*msg, Gtk::PACK_EXPAND_WIDGET);
  ToastOptions o;
  // A full minute, far longer than the block takes to open, so the toast is still up when the page
  // is looked at.
  o.duration = std::chrono::milliseconds(60000);
  static_cast<OverlayHost&>(*host).showToast(*row, o);
  return host;
}

// A small coloured box used as an inline view.
Gtk::Widget* chip(Color colour, int w, int h) {
  auto* area = Gtk::make_managed<Gtk::DrawingArea>();
  area->set_size_request(w, h);
  area->signal_draw().connect([area, colour](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::roundedRect(cr->cobj(), 0, 0, area->get_allocated_width(), area->get_allocated_height(),
                        3);
    canvas::setColour(cr->cobj(), colour);
    cairo_fill(cr->cobj());
    // A drawing area has no children left to paint, so the draw ends here; the container handlers
    // above return false for the sake of theirs.
    return true;
  });
  return area;
}

// An empty optional is stored as empty, so a run can name just the properties it sets: the code
// run gives a font family and leaves colour and size unset.
RunStyle styled(std::optional<Color> colour, std::optional<double> size = std::nullopt,
                bool underline = false, std::optional<std::string> family = std::nullopt) {
  RunStyle s;
  s.color = colour;
  s.size = size;
  s.underline = underline;
  s.family = std::move(family);
  return s;
}

// The add calls follow the reading order, and the text and the embedded widgets form one sentence.
// The spaces at the ends of the strings are what separates the words from the widgets, so keep
// them when editing.
RichParagraph* sampleParagraph(const std::string& lead) {
  auto* p = Gtk::make_managed<RichParagraph>();
  p->setBaseStyle(styled(kWhite, 16));
  p->addText(lead);
  p->addPlaceholder(*chip(kAccentGold, 28, 12));
  p->addText(" com ");
  p->addCode("código()", styled(std::nullopt, std::nullopt, false, "monospace"));
  p->addText(", um ");
  p->addLink(
      "link", [] {}, styled(kLightBlue, std::nullopt, true), styled(kAccentGold));
  p->addText(" e uma fórmula ");
  auto* formula = Gtk::make_managed<Gtk::Label>("x²+1");
  formula->set_name("inline-label");
  p->addPlaceholder(*formula);
  p->addText(" na linha de base.");
  return p;
}

// Both paragraphs go under a single SelectionArea through a column, so the area is shown working
// over more than one paragraph.
std::unique_ptr<Gtk::Widget> paragraphBlock() {
  auto* page = pageWithText("Parágrafo rico");
  auto* area = Gtk::make_managed<SelectionArea>();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->pack_start(*sampleParagraph("Primeiro parágrafo com um bloco "), Gtk::PACK_SHRINK);
  column->pack_start(*sampleParagraph("Segundo parágrafo com outro bloco "), Gtk::PACK_SHRINK);
  area->add(*column);
  pageColumn(page)->pack_start(*area, Gtk::PACK_SHRINK);
  return hostWith(page);
}

std::unique_ptr<Gtk::Widget> iconBlock() {
  auto* page = pageWithText("Ícones Lucide");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  for (char32_t cp : {U'\uE226', U'\uE077', U'\uE193', U'\uE0F9', U'\uE1B2', U'\uE048'}) {
    auto* g = Gtk::make_managed<IconGlyph>(cp, 32, kAccentGold);
    row->pack_start(*g, Gtk::PACK_SHRINK);
  }
  // The 24-unit view box is drawn at 32 by 32, the size given to the glyphs beside it.
  static const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path d='M12 2l3 7h7l-6 4 "
      "2 7-6-4-6 4 2-7-6-4h7z' fill='#ECC855'/></svg>";
  row->pack_start(*Gtk::make_managed<SvgImage>(svg, 32, 32), Gtk::PACK_SHRINK);
  pageColumn(page)->pack_start(*row, Gtk::PACK_SHRINK);
  return hostWith(page);
}

std::unique_ptr<Gtk::Widget> typographyBlock() {
  auto* page = pageWithText("Tipografia Poppins");
  // Each string serves twice, as the CSS class and as the visible text, so a label names the style
  // it is drawn in.
  for (const char* cls :
       {"display-small", "headline-small", "title-medium", "body-medium", "label-small"}) {
    auto* l = Gtk::make_managed<Gtk::Label>(std::string(cls) + " — Olímpiadas e ENEM");
    l->get_style_context()->add_class(cls);
    l->set_xalign(0);
    pageColumn(page)->pack_start(*l, Gtk::PACK_SHRINK);
  }
  return hostWith(page);
}

std::unique_ptr<Gtk::Widget> canvasBlock() {
  auto* area = Gtk::make_managed<Gtk::DrawingArea>();
  area->set_size_request(400, 240);
  area->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_t* c = cr->cobj();
    canvas::setColour(c, kPageBackground);
    cairo_paint(c);
    // The shadow goes first: the card filled over the same rectangle afterwards hides whatever
    // falls inside it.
    canvas::boxShadows(c, 30, 30, 160, 120, canvas::Radii::all(16), AppTheme::glowPurple());
    canvas::roundedRect(c, 30, 30, 160, 120, 16);
    canvas::setColour(c, kSurface);
    cairo_fill(c);
    // The first and last stops share a colour, so no seam shows where the sweep closes on itself;
    // gold lies half a turn away.
    cairo_pattern_t* sweep = canvas::sweepGradient(
        300, 90, 60, {{0, kBrandPurple}, {0.5, kAccentGold}, {1, kBrandPurple}});
    cairo_set_source(c, sweep);
    cairo_arc(c, 300, 90, 60, 0, 2 * 3.14159265);
    cairo_fill(c);
    // The Cairo context holds its own reference to its source, so this releases only the one
    // obtained above; without it each redraw would leak a pattern.
    cairo_pattern_destroy(sweep);
    return true;
  });
  auto* page = pageWithText("Pintura com Cairo");
  pageColumn(page)->pack_start(*area, Gtk::PACK_SHRINK);
  return hostWith(page);
}

// The timer's running pill over a page, fed by a beacon published here: running, 65 s in, or
// paused at 12:34.
std::unique_ptr<Gtk::Widget> timerPillBlock(bool paused) {
  TimerRunningInfo info;
  info.label = paused ? "Foco" : "Estudo";
  info.isPaused = paused;
  const int64_t now = Clock::instance().nowMs();
  // The start is set back by the wanted reading: 754 000 ms is 12 min 34 s and 65 000 ms is 1 min
  // 5 s.
  info.startedAt = DateTime::fromEpochMs(now - (paused ? 754'000 : 65'000));
  // The time since startedAt keeps growing, so a paused timer also needs its elapsed time as a
  // fixed number. A running one leaves it unset.
  if (paused) info.pausedElapsedMs = 754'000;
  // Published before the pill is created, so that there is a running timer to show from the start.
  // The beacon is shared through instance(), so building the other timer block in the same process
  // publishes to the same one.
  TimerBeacon::instance().publish(info);
  auto* page = pageWithText(paused ? "Timer pausado" : "Timer em andamento");
  auto* column = pageColumn(page);
  auto* pill = Gtk::make_managed<TimerRunningPill>([] {});
  column->pack_start(*pill, Gtk::PACK_SHRINK);
  auto* note = Gtk::make_managed<Gtk::Label>("A pílula fica no topo do painel do foco.");
  note->get_style_context()->add_class("body-medium");
  note->set_xalign(0);
  column->pack_start(*note, Gtk::PACK_SHRINK);
  return hostWith(page);
}

}  // namespace

const std::vector<BlockInfo>& blocks() {
  static const std::vector<BlockInfo> list = {
      {"dialog", "Diálogo sobre a barreira"},
      {"sheet", "Folha com pontos de encaixe"},
      {"toast", "Aviso"},
      {"paragraph", "Parágrafo rico e seleção"},
      {"icons", "Ícones e SVG"},
      {"typography", "Tipografia"},
      {"canvas", "Pintura"},
      {"example", "Tela de exemplo"},
      {"timer-pill", "Pílula do timer em andamento"},
      {"timer-pill-paused", "Pílula do timer pausado"},
  };
  // Joined once, on the first call, and kept for the life of the program, so callers may hold the
  // reference. The loops set the gallery's order. Duplicates are not removed: a name used twice
  // would be listed twice, while buildBlock opens the first match.
  static const std::vector<BlockInfo> all = [] {
    auto out = list;
    for (const auto& b : kitBlocks()) out.push_back(b);
    for (const auto& b : cycleDashboardBlocks()) out.push_back(b);
    for (const auto& b : questionSheetBlocks()) out.push_back(b);
    for (const auto& b : simBlocks()) out.push_back(b);
    for (const auto& b : simHubBlocks()) out.push_back(b);
    for (const auto& b : statsBlocks()) out.push_back(b);
    for (const auto& b : examViewBlocks()) out.push_back(b);
    for (const auto& b : profileCoverBlocks()) out.push_back(b);
    for (const auto& b : profileFrameBlocks()) out.push_back(b);
    for (const auto& b : cycleDashChartBlocks()) out.push_back(b);
    return out;
  }();
  return all;
}

std::unique_ptr<Gtk::Widget> buildBlock(const std::string& name) {
  if (name == "dialog") return dialogBlock();
  if (name == "sheet") return sheetBlock();
  if (name == "toast") return toastBlock();
  if (name == "paragraph") return paragraphBlock();
  if (name == "icons") return iconBlock();
  if (name == "typography") return typographyBlock();
  if (name == "canvas") return canvasBlock();
  if (name == "example") return buildExampleApp();
  if (name == "timer-pill") return timerPillBlock(false);
  if (name == "timer-pill-paused") return timerPillBlock(true);
  // This chain works only if a builder returns null for a name it does not own; otherwise the ones
  // after it are never asked.
  if (auto block = buildCycleDashboardBlock(name)) return block;
  if (auto block = buildQuestionSheetBlock(name)) return block;
  if (auto block = buildSimBlock(name)) return block;
  if (auto block = buildSimHubBlock(name)) return block;
  if (auto block = buildStatsBlock(name)) return block;
  if (auto block = buildExamViewBlock(name)) return block;
  if (auto block = buildProfileCoverBlock(name)) return block;
  if (auto block = buildProfileFrameBlock(name)) return block;
  if (auto block = buildCycleDashChartBlock(name)) return block;
  // The kit comes last and also takes names with a ":light" suffix, which its list does not show.
  // The comparisons above are exact, so "dialog:light" is not the dialog block.
  return buildKitBlock(name);
}

}  // namespace pexaro::gallery

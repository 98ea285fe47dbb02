/*
 * Shows the exam's statistics, question grid and hand-in button in a modal that takes one of two
 * forms. show() picks a desktop dialog, which supplies its own title and action row, or a sheet
 * that draws its own panel, header and scroller; both share the content made by buildBody().
 * Controller notifications reach the two grids through refresh(). Choosing a question runs the
 * callback and then closes the modal, whereas handing in closes it first and runs the callback
 * afterwards.
 */
#include "features/screens/simulations/widgets/exam/exam_info_sheet.h"

#include <algorithm>

#include <gtkmm.h>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/widgets/exam/exam_grids.h"

namespace pexaro {

namespace {

constexpr uint32_t kInfoBrand = palette::kBrandPurple.argb();
constexpr uint32_t kInfoFace = palette::kPanel.argb();
constexpr uint32_t kInfoMuted = palette::kTertiaryText.argb();
constexpr uint32_t kInfoHandle = palette::kHandle.argb();
constexpr char32_t kInfoIcon = 0xE0F9;    // info
constexpr char32_t kInfoClose = 0xE1B2;   // x
constexpr char32_t kInfoHandIn = 0xE226;  // circle-check

Gtk::Label* infoLabel(const std::string& text, double size, int weight, Color colour) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  return styledLabel(text, st);
}

// The brand hand-in button with its icon; `wide` fills the width.
Surface* infoHandInButton(const std::string& label, bool wide, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->set_name("exam-info-submit");
  b->setPadding({18, 12, 18, 12});
  b->setHoverable(true);
  // The painter reads the hover state on each draw, which is why the button must be made hoverable
  // above.
  b->setPainter([b](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, Color(kInfoBrand).withOpacity(b->hovered() ? 0.88 : 1.0));
    cairo_fill(c);
  });
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::make_managed<GlyphIcon>(kInfoHandIn, 18, palette::kWhite);
  icon->set_valign(Gtk::ALIGN_CENTER);
  inner->pack_start(*icon, Gtk::PACK_SHRINK);
  inner->pack_start(*infoLabel(label, 15, 700, palette::kWhite), Gtk::PACK_SHRINK);
  // When wide, the inner box gets all the space, but its centre alignment keeps the icon and label
  // together in the middle.
  b->box().pack_start(*inner, wide ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  b->setOnTap(std::move(onTap));
  return b;
}

// Closes the sheet or dialog holding `inside`, then runs `then` on the next turn, once the
// modal has let go of the focus.
void infoCloseThen(Gtk::Widget& inside, std::function<void()> then) {
  // The callback was taken by value, so it stays usable even if closing destroys the widget whose
  // member it was copied from.
  OverlayHost::closeModalOf(inside);
  if (then) beforeNextFrame(std::move(then));
}

}  // namespace

ExamInfoSheet::ExamInfoSheet(SimulationExamController& controller,
                             std::function<void(int64_t)> onSelect, std::function<void()> onSubmit,
                             bool dialogForm, double windowHeight)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      onSelect_(std::move(onSelect)),
      onSubmit_(std::move(onSubmit)),
      dialogForm_(dialogForm) {
  // The window height matters only to the sheet form; the dialog form ignores it and leaves the
  // hand-in button to show().
  set_name(dialogForm_ ? "exam-info-dialog-body" : "exam-info-sheet");
  if (dialogForm_)
    pack_start(*buildBody(true), Gtk::PACK_SHRINK);
  else
    buildSheet(windowHeight);
  // No refresh() is needed at this point, as both grids fill themselves from the controller when
  // they are built.
  listening_ = controller_.addListener([this] { refresh(); });
  show_all();
}

ExamInfoSheet::~ExamInfoSheet() = default;

Gtk::Widget* ExamInfoSheet::buildBody(bool dialog) {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  stats_ = Gtk::make_managed<ExamStatsGrid>(controller_);
  body->pack_start(*stats_, Gtk::PACK_SHRINK);
  if (dialog) {
    body->pack_start(*Gtk::make_managed<DesktopDialogSection>("Questões"), Gtk::PACK_SHRINK);
  } else {
    LabelStyle st;
    st.size = 12;
    st.weight = 700;
    st.colour = Color(kInfoMuted);
    st.letterSpacing = 1.2;
    body->pack_start(*styledLabel("QUESTÕES", st), Gtk::PACK_SHRINK);
  }
  std::function<void(int64_t)> select = onSelect_;
  // The callback runs before the close, so it is called while the sheet still exists. An empty
  // callback still closes the modal.
  grid_ = Gtk::make_managed<ExamQuestionGrid>(controller_, [this, select](int64_t i) {
    if (select) select(i);
    OverlayHost::closeModalOf(*this);
  });
  body->pack_start(*grid_, Gtk::PACK_SHRINK);
  body->pack_start(*Gtk::make_managed<ExamGridLegend>(), Gtk::PACK_SHRINK);
  return body;
}

void ExamInfoSheet::buildSheet(double windowHeight) {
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  panel->setPainter([](cairo_t* c, double w, double h) {
    // The face is 24 px taller than the panel, which puts its square bottom edge below the visible
    // area; only the top corners are rounded.
    canvas::roundedRect(c, 0, 0, w, h + 24, canvas::Radii{24, 24, 0, 0});
    canvas::setColour(c, Color(kInfoFace));
    cairo_fill(c);
    // The drag handle, centred by half its 40 px width: on a 400 px panel it spans 180 to 220, and
    // 8 to 12 from the top. The header's top margin of 26 keeps clear of it.
    canvas::roundedRect(c, w / 2 - 20, 8, 40, 4, 2);
    canvas::setColour(c, Color(kInfoHandle));
    cairo_fill(c);
  });
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  header->set_margin_top(26);
  header->set_margin_start(18);
  header->set_margin_end(12);
  header->set_margin_bottom(12);
  auto* icon = Gtk::make_managed<GlyphIcon>(kInfoIcon, 20, Color(kInfoBrand));
  icon->set_valign(Gtk::ALIGN_CENTER);
  header->pack_start(*icon, Gtk::PACK_SHRINK);
  header->pack_start(*infoLabel("Detalhes da Prova", 17, 800, palette::kWhite),
                     Gtk::PACK_EXPAND_WIDGET);
  auto* close = Gtk::make_managed<Surface>();
  close->set_name("exam-info-close");
  close->setPadding({6, 6, 6, 6});
  close->setOnTap([close] { OverlayHost::closeModalOf(*close); });
  close->box().pack_start(*Gtk::make_managed<GlyphIcon>(kInfoClose, 20, Color(kInfoMuted)),
                          Gtk::PACK_SHRINK);
  header->pack_end(*close, Gtk::PACK_SHRINK);
  panel->box().pack_start(*header, Gtk::PACK_SHRINK);
  panel->box().pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);

  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_name("exam-info-scroll");
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Makes the scroller ask for the body's full height, so a short exam gives a short sheet and
  // scrolling starts only at the limit set at the end.
  scroll->set_propagate_natural_height(true);
  auto* body = buildBody(false);
  body->set_margin_start(18);
  body->set_margin_end(18);
  body->set_margin_top(16);
  body->set_margin_bottom(16);
  scroll->add(*body);
  panel->box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);

  // A fixed estimate, not a measurement. It has to be adjusted by hand if the header's margins or
  // sizes change, as does the 80 added for the hand-in area.
  int chrome = 70;  // handle and header
  // Without a hand-in callback the button and its separator are left out, and the body gets that
  // height instead.
  if (onSubmit_) {
    panel->box().pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    auto* slot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    slot->set_margin_start(18);
    slot->set_margin_end(18);
    slot->set_margin_top(12);
    slot->set_margin_bottom(16);
    slot->pack_start(
        *infoHandInButton("Finalizar Simulado", true, [this] { infoCloseThen(*this, onSubmit_); }),
        Gtk::PACK_SHRINK);
    panel->box().pack_start(*slot, Gtk::PACK_SHRINK);
    chrome += 80;
  }
  // The sheet is at most 90 % of the window; the body scrolls inside what is left.
  if (windowHeight > 0) {
    // In an 800 px window the cap is 720; with the hand-in button the chrome is 150, leaving 570
    // for the body. The floor of 120 wins in very low windows: at 200 px only 30 would be left.
    // With no known height the scroller is not limited here.
    const int cap = static_cast<int>(windowHeight * 0.9);
    scroll->set_max_content_height(std::max(120, cap - chrome));
  }
  pack_start(*panel, Gtk::PACK_EXPAND_WIDGET);
}

// The statistics are reread too, because answers and flags change without the remaining time
// having to notify.
void ExamInfoSheet::refresh() {
  if (stats_) stats_->refresh();
  if (grid_) grid_->refresh();
}

// Returns the content widget, which the modal holds, or null when the sheet form finds no overlay
// host; in that case nothing is opened and neither callback is kept.
ExamInfoSheet* ExamInfoSheet::show(Gtk::Widget& context, SimulationExamController& controller,
                                   std::function<void(int64_t)> onSelect,
                                   std::function<void()> onSubmit) {
  const bool dialogForm = DesktopDialog::applies(context);
  if (dialogForm) {
    // The hand-in callback is copied, not moved, because it is tested and captured again below for
    // the action button.
    auto* body = Gtk::make_managed<ExamInfoSheet>(controller, std::move(onSelect), onSubmit, true);
    DesktopDialogConfig c;
    c.icon = kInfoIcon;
    c.accent = Color(kInfoBrand);
    c.title = "Detalhes da prova";
    c.maxWidth = 720;
    // Scrolling is left to the dialog, which is why buildBody() adds no scroller of its own.
    c.scrollable = true;
    c.palette = DesktopDialogPalette::dark();
    c.child = body;
    Surface* back = kitButton("Voltar à prova", KitButtonKind::text,
                              [body] { OverlayHost::closeModalOf(*body); });
    back->set_name("exam-info-back");
    c.actions.push_back(back);
    // Captures the body only to find the modal to close; the callback is a separate copy, so it
    // does not depend on the body surviving.
    if (onSubmit)
      c.actions.push_back(infoHandInButton("Finalizar simulado", false,
                                           [body, onSubmit] { infoCloseThen(*body, onSubmit); }));
    DesktopDialog::show(context, *Gtk::make_managed<DesktopDialog>(c));
    return body;
  }
  auto* host = OverlayHost::of(context);
  if (!host) return nullptr;
  SheetOptions o;
  // Matches the 0.9 used in buildSheet(); change both together, or the body's scroll limit no
  // longer fits the sheet.
  o.maxHeightFraction = 0.9;
  // The window height is read once, on opening, so the body's scroll limit does not follow a later
  // resize.
  auto* sheet = Gtk::make_managed<ExamInfoSheet>(
      controller, std::move(onSelect), std::move(onSubmit), false, windowMetricsOf(context).height);
  host->showSheet(*sheet, o);
  return sheet;
}

}  // namespace pexaro

/*
 * Lets the user drag rows into a new order and passes the resulting ids to the caller's save
 * operation. A drop changes the working list in the shared state, and then all rows are made
 * again, because each row's handlers are tied to the index it was built with. Saving compares the
 * working list with the given one, locks the sheet, awaits the operation and closes on success. On
 * failure the new order stays on screen for another try.
 */
#include "features/screens/study_cycle/sheets/reorder_nodes_sheet.h"

#include <cmath>
#include <memory>

#include <gtkmm.h>

#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro {

namespace reorder_detail {

using namespace cycle;

constexpr char32_t kCheckGlyph = 0xE06C, kGripGlyph = 0xE0EB;

struct ReorderState {
  // The given order is left untouched after opening and serves to detect a change; drops alter the
  // working copy.
  std::vector<ReorderItem> given, items;
  Color accent;
  ReorderNodesSheet::Save saveOp;
  ReorderNodesSheet::ErrorText errorText;
  bool saving = false;
  Gtk::Box* list = nullptr;
  SheetButton* save = nullptr;
  SheetButton* cancel = nullptr;
  // The drag under way: the row's index and where the press was, in the handle's window.
  std::optional<std::size_t> dragging;
  double pressY = 0;
  double dragDy = 0;
};
using StatePtr = std::shared_ptr<ReorderState>;

void rebuild(const StatePtr& st);

// Builds one row for a position, not for an item: the captured index is valid until the list is
// next reordered, after which the row has to be replaced.
Gtk::Widget* row(const StatePtr& st, std::size_t index) {
  const auto& item = st->items[index];
  const Color accent = st->accent;
  auto* r = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  r->set_name("reorder-row-" + item.id);
  r->setPadding({10, 10, 6, 10});
  std::weak_ptr<ReorderState> weak = st;
  r->setPainter([weak, index](cairo_t* cr, double w, double h) {
    auto p = weak.lock();
    // An empty optional equals no index, so row 0 is not drawn as lifted when nothing is being
    // dragged.
    const bool lifted = p && p->dragging == index;
    if (lifted) {
      BoxShadow sh;
      sh.color = palette::kBlackA8A;
      sh.blurRadius = 12;
      sh.dy = 3;
      canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(12), sh);
    }
    canvas::borderedRect(cr, w, h, 12, lifted ? palette::kTile : palette::kPageBackground,
                         lifted ? palette::kGrey44 : palette::kRaisedSurface);
  });
  auto* pos = sheetLabel(std::to_string(index + 1), 12, 800, accent);
  pos->set_size_request(26, -1);
  r->box().pack_start(*pos, false, false);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  col->set_valign(Gtk::ALIGN_CENTER);
  auto* t = sheetLabel(item.title, 13, 600, kSheetWhite, true);
  t->set_xalign(0);
  t->set_lines(2);
  t->set_ellipsize(Pango::ELLIPSIZE_END);
  col->pack_start(*t, false, false);
  if (item.subtitle) {
    auto* s = sheetLabel(*item.subtitle, 10.5, 400, kSheetMuted);
    s->set_xalign(0);
    col->pack_start(*s, false, false);
  }
  r->box().pack_start(*col, true, true);

  // Dragging starts from the handle only: its own window follows the pointer to the release.
  auto* handle = Gtk::make_managed<Gtk::EventBox>();
  handle->set_name("reorder-handle-" + item.id);
  handle->set_visible_window(false);
  handle->add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  auto* grip = Gtk::make_managed<GlyphIcon>(kGripGlyph, 18, kSheetGrey);
  grip->set_margin_start(6);
  grip->set_margin_end(6);
  handle->add(*grip);
  handle->set_sensitive(!st->saving);
  handle->signal_button_press_event().connect(
      [weak, index, r](GdkEventButton* e) {
        auto p = weak.lock();
        // Other mouse buttons and presses during a save are left unhandled and start no drag.
        if (!p || p->saving || e->button != 1) return false;
        p->dragging = index;
        p->pressY = e->y;
        p->dragDy = 0;
        r->queue_draw();
        // Returning true ends the event here, so the scrolled list around the row does not get the
        // press as well.
        return true;
      },
      false);
  handle->signal_motion_notify_event().connect(
      [weak, r](GdkEventMotion* e) {
        auto p = weak.lock();
        if (!p || !p->dragging) return false;
        p->dragDy = e->y - p->pressY;
        r->queue_draw();
        return true;
      },
      false);
  handle->signal_button_release_event().connect(
      [weak, r](GdkEventButton* e) {
        auto p = weak.lock();
        if (!p || !p->dragging) return false;
        const std::size_t from = *p->dragging;
        // Cleared before the move, so the index is not left pointing at whichever item takes this
        // place.
        p->dragging.reset();
        const double dy = e->y - p->pressY;
        // Rows are as tall as this one and 6 apart.
        const double pitch = r->get_allocated_height() + 6;
        // Rounds to the nearest whole row. With rows 50 high the pitch is 56: a drag of 90 is 1.6
        // rows and moves two places, while one of 20 is 0.36 and moves none. The lower bound of 1
        // avoids dividing by something close to zero.
        const long steps = std::lround(dy / std::max(1.0, pitch));
        const long last = static_cast<long>(p->items.size()) - 1;
        // A drop beyond either end stops at the first or last place. In a list of five, row 1
        // moved two places down gets target 3, which is passed on as 4; row 3 moved up to 1 is
        // passed on as 1.
        const auto to =
            static_cast<std::size_t>(std::clamp(static_cast<long>(from) + steps, 0L, last));
        // The list's convention: a later target is counted before the row left its place.
        reorderMove(p->items, from, to > from ? to + 1 : to);
        std::weak_ptr<ReorderState> w = p;
        // Put off to idle time because the rebuild deletes this row and the handle whose release
        // handler is still running.
        Glib::signal_idle().connect_once([w] {
          if (auto q = w.lock()) rebuild(q);
        });
        return true;
      },
      false);
  r->box().pack_end(*handle, false, false);
  return r;
}

// Replaces all rows, which renews their numbers and captured indices, and sets the buttons
// according to the saving flag. As it deletes the handles, it must not be called directly from one
// of their handlers.
void rebuild(const StatePtr& st) {
  for (auto* c : st->list->get_children()) st->list->remove(*c), delete c;
  for (std::size_t i = 0; i < st->items.size(); ++i)
    st->list->pack_start(*row(st, i), false, false);
  st->list->show_all();
  st->save->setText(st->saving ? "Salvando..." : "Salvar ordem");
  st->save->setBusy(st->saving);
  st->cancel->setEnabled(!st->saving);
}

// Owns a share of the state by value, so the state lasts across the await even if the sheet
// closes.
Task<void> saveOrder(StatePtr st) {
  if (st->saving) co_return;
  Gtk::Widget* anchor = st->list;
  // Compares the orders and not whether a drag took place: a row moved away and back again closes
  // with false and the save operation is not called.
  if (!reorderChanged(st->given, st->items)) {
    OverlayHost::closeModalOf(*anchor, false);
    co_return;
  }
  auto alive = widgetLifetime(*anchor);
  // Set before the await, so a second press returns at the top. The rebuild makes the handles
  // insensitive and disables the cancel button until the answer comes.
  st->saving = true;
  rebuild(st);
  std::vector<std::string> ids;
  // Sends the complete list in its new order, not just the rows that moved.
  for (const auto& i : st->items) ids.push_back(i.id);
  const bool ok = co_await st->saveOp(std::move(ids));
  // The lifetime comes first, since the list may have been destroyed during the await and may then
  // not be asked whether it is mapped.
  if (!alive || !anchor->get_mapped()) co_return;
  st->saving = false;
  if (ok) {
    OverlayHost::closeModalOf(*anchor, true);
    co_return;
  }
  // Unlocks the rows and buttons again, with the user's order kept as it was.
  rebuild(st);
  // Asked after the failed save, so the callback can describe that failure. Both a missing
  // callback and one that returns nothing lead to the fixed text.
  auto text = st->errorText ? st->errorText() : std::nullopt;
  AppMessage::error(*anchor, text.value_or("Não deu para salvar a ordem."));
}

}  // namespace reorder_detail

PushResult ReorderNodesSheet::show(Gtk::Widget& context, Color accent, ErrorText errorText,
                                   std::string subtitle, std::vector<cycle::ReorderItem> items,
                                   Save save, std::string title) {
  using namespace reorder_detail;
  auto st = std::make_shared<ReorderState>();
  // Copied before the next statement moves the vector away.
  st->given = items;
  st->items = std::move(items);
  st->accent = accent;
  st->saveOp = std::move(save);
  st->errorText = std::move(errorText);
  const bool dialog = DesktopDialog::applies(context);

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body->set_name(dialog ? "reorder-dialog" : "reorder-sheet");
  auto* grab = sheetGrabber(palette::kGrey55);
  grab->set_halign(Gtk::ALIGN_CENTER);
  body->pack_start(*grab, false, false);
  auto* t = sheetLabel(title, 17, 800, kSheetWhite, true);
  t->set_xalign(0);
  t->set_margin_top(16);
  body->pack_start(*t, false, false);
  auto* sub = sheetLabel(subtitle, 12.5, 400, palette::kGreyCF, true);
  sub->set_xalign(0);
  sub->set_margin_top(6);
  body->pack_start(*sub, false, false);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_propagate_natural_height(true);
  scroll->set_margin_top(14);
  st->list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  st->list->set_name("reorder-list");
  scroll->add(*st->list);
  body->pack_start(*scroll, true, true);
  std::weak_ptr<ReorderState> weak = st;
  st->cancel = Gtk::make_managed<SheetButton>("reorder-cancel", "Cancelar", 0, kSheetGrey, false,
                                              [body] { OverlayHost::closeModalOf(*body, false); });
  st->save = Gtk::make_managed<SheetButton>("reorder-save", "Salvar ordem", kCheckGlyph, accent,
                                            true, [weak] {
                                              if (auto p = weak.lock()) spawn(saveOrder(p));
                                            });
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  buttons->set_homogeneous(true);
  buttons->set_margin_top(14);
  buttons->pack_start(*st->cancel, true, true);
  buttons->pack_start(*st->save, true, true);
  body->pack_start(*buttons, false, false);
  // The list holds the state: it goes when the sheet does.
  st->list->signal_unmap().connect([st] {});
  // Writes to the list and both buttons, so it comes after all three are created.
  rebuild(st);
  auto* panel =
      dialog ? dialogPanel("reorder-panel-dialog", *body) : sheetPanel("reorder-panel", *body);
  panel->show_all();
  if (dialog) {
    DialogOptions options;
    options.maxWidth = 520;
    options.insetH = 24;
    options.insetV = 24;
    panel->set_size_request(-1, -1);
    // The dialog caps the list at 420 and longer lists scroll inside it; the sheet below limits
    // its height as a fraction instead.
    scroll->set_max_content_height(640 - 220);
    return OverlayHost::of(context)->showDialog(*panel, options);
  }
  SheetOptions options;
  options.maxHeightFraction = 0.85;
  return OverlayHost::of(context)->showSheet(*panel, options);
}

}  // namespace pexaro

#pragma once
// Parts the olympiad and ENEM one-per-page views share: the progress line, the counter with
// "Anterior" and "Próxima", and the bottom bar's frame.

#include <functional>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

namespace pexaro {

class QuestionsDisplayNotifier;
namespace qcard {
class LookMemory;
}
class Surface;

namespace qcard {

// A line 3 high filled (index + 1) / count in purple.
class PageProgressLine : public Gtk::DrawingArea {
 public:
  PageProgressLine();
  void setProgress(int index, int count, bool dark);
  double share() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  int index_ = 0, count_ = 0;
  bool dark_ = true;
};

// "n/count" on the left, "Anterior" and "Próxima" on the right; a button without an action
// is drawn disabled. With `memory`, a button that turns on or off eases over 200 ms from the
// look the last row's showed.
Gtk::Widget* pageCounterRow(int index, int count, const QuestionsDisplayNotifier& display,
                            std::function<void()> previous, std::function<void()> next,
                            const LookMemory* memory = nullptr);

// The bar's frame: the card colour with a thin top line; content goes in its box(). With
// `memory`, a bar made for another theme eases over 280 ms from the last bar's colours.
Surface* pageBottomBar(const QuestionsDisplayNotifier& display, const LookMemory* memory = nullptr);

// The entrance of a new page: it fades in while it slides from 4 % of its width to the right
// into place, over 220 ms, easing out.
Gtk::Widget* pageEntrance(Gtk::Widget& page);

}  // namespace qcard
}  // namespace pexaro

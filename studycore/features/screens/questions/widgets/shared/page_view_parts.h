#pragma once
// Parts the olympiad and ENEM one-per-page views share: the progress line, the counter with
// "Anterior" and "Próxima", and the bottom bar's frame.

#include <functional>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

namespace pexaro {

class QuestionsDisplayNotifier;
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
// is drawn disabled.
Gtk::Widget* pageCounterRow(int index, int count, const QuestionsDisplayNotifier& display,
                            std::function<void()> previous, std::function<void()> next);

// The bar's frame: the card colour with a thin top line; content goes in its box().
Surface* pageBottomBar(const QuestionsDisplayNotifier& display);

}  // namespace qcard
}  // namespace pexaro

#include "features/screens/simulations/widgets/history/dashboard/history_tab_host.h"

#include <glibmm/main.h>

#include "core/theme/palette.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/responsive_widgets.h"

namespace pexaro {

int historyWidthClass(double width) {
  if (width < 600) return 0;
  if (width < 700) return 1;
  if (width < 1024) return 2;
  return 3;
}

HistoryTabHost::HistoryTabHost(ChangeNotifier& controller) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  listener_ = controller.addListener([this] { markNeedsBuild(); });
  width_ = std::make_unique<WindowWidthWatch>(*this, [this] {
    if (historyWidthClass(windowMetricsOf(*this).width) != widthClass_) markNeedsBuild();
  });
}

HistoryTabHost::~HistoryTabHost() {
  firstFrame_.disconnect();
  pending_.disconnect();
  listener_.reset();
}

void HistoryTabHost::on_map() {
  Gtk::Box::on_map();
  if (loadAsked_) return;
  loadAsked_ = true;
  // On the next turn; a tab removed by then asks for nothing. Both idles here run ahead of the
  // next frame: at the default idle priority a busy loop of frames and timers could hold them
  // back indefinitely.
  firstFrame_ = Glib::signal_idle().connect(
      [this] {
        firstLoad();
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE);
}

// A notification may come from a press inside the view (retry): the view goes on the next turn.
void HistoryTabHost::markNeedsBuild() {
  if (pending_.connected()) return;
  pending_ = Glib::signal_idle().connect(
      [this] {
        rebuild();
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE);
}

void HistoryTabHost::rebuild() {
  pending_.disconnect();
  const Responsive r = responsiveFor(*this);
  widthClass_ = historyWidthClass(r.width());
  keys_.remake([&] {
    Gtk::Widget* next = buildView(r);
    delete view_;
    view_ = next;
    pack_start(*view_, Gtk::PACK_EXPAND_WIDGET);
    view_->show_all();
  });
  ++builds_;
}

Gtk::Widget* HistoryTabHost::withRefresh(Gtk::ScrolledWindow& content,
                                         std::function<Task<void>()> refresh) {
  return Gtk::make_managed<PullToRefresh>(content, std::move(refresh), palette::kBrandPurple);
}

}  // namespace pexaro

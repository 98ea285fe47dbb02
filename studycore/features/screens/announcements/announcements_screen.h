#pragma once
// The page of news and notices ("/noticias-e-avisos"): the list beside the selected
// announcement on wide bodies (860 or more), the list alone on narrow ones, where a card opens
// the announcement in a dialog or a bottom sheet.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include "core/notify/change_notifier.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/rebuild_region.h"
#include "features/screens/announcements/controllers/announcements_controller.h"

namespace pexaro {

class ImplicitValue;
class WidgetTickerProvider;

class Router;
class FigureSource;

// Layout threshold of the body width.
inline bool announcementsWideLayout(double bodyWidth) {
  return bodyWidth >= 860;
}

// An announcement's Markdown body in the notices' own style, at base size `base` (the notices
// use 15, the maintenance page 14): white paragraphs, gold links, graded headings.
// Pictures come from `figures` (the app's figure cache when none), "asset:" ones from the app.
Gtk::Widget* announcementMarkdownBody(const std::string& markdown, double base,
                                      std::shared_ptr<FigureSource> figures = nullptr);
// The loading placeholders: the list's five cards and the detail pane's blocks.
Gtk::Widget* announcementsListShimmer();
Gtk::Widget* announcementDetailShimmer();

class AnnouncementCard : public Surface {
 public:
  // `wasSelected`: whether the card this one replaces showed the selected look (it eases from
  // there over 180 ms, as hover does).
  AnnouncementCard(const AnnouncementModel& announcement, bool selected,
                   std::function<void()> onTap, std::shared_ptr<FigureSource> figures,
                   bool wasSelected = false);
  ~AnnouncementCard() override;
  const AnnouncementModel& announcement() const { return announcement_; }
  bool selected() const { return selected_; }

 private:
  AnnouncementModel announcement_;
  bool selected_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> selectedLook_, hoverLook_;
};

class AnnouncementDetailView : public Gtk::Box {
 public:
  AnnouncementDetailView(const AnnouncementModel& announcement, bool showHandle, bool scrollable,
                         double margin, Router* router, std::shared_ptr<FigureSource> figures);
  // What the action button does (tests): opens the link or pushes the in-app location.
  void pressAction();

 private:
  AnnouncementModel announcement_;
  Router* router_;
};

class AnnouncementsScreen : public Gtk::Box {
 public:
  // `router` for the back button and in-app actions; `figures` for the pictures (the app's
  // figure cache when none). `client` is the backend client (tests), the app's when none.
  explicit AnnouncementsScreen(Router* router = nullptr,
                               std::shared_ptr<FigureSource> figures = nullptr,
                               SupabaseClient* client = nullptr);
  ~AnnouncementsScreen() override;

  AnnouncementsController& controller() { return *controller_; }
  bool wideLayout() const { return wide_; }
  // The refresh button's handler: refresh, or the "wait" toast.
  Task<void> onRefresh();
  void open(const AnnouncementModel& announcement);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_map() override;
  void on_unmap() override;

 private:
  void leave();
  void rebuildBody();
  void scheduleRebuild();
  Gtk::Widget* listPane(bool wide);
  Gtk::Widget* detailPane();
  Gtk::Widget* stateView(bool wide);

  Router* router_;
  std::shared_ptr<FigureSource> figures_;
  // The announcement the list last showed selected, so its next build eases from it.
  std::string shownSelectedId_;
  std::unique_ptr<AnnouncementsController> controller_;
  Gtk::Box* body_ = nullptr;
  Gtk::ScrolledWindow* listScroll_ = nullptr;
  Subscription watch_;
  sigc::connection pendingRebuild_, keyConnection_;
  bool wide_ = false;
  bool sized_ = false;
  LifetimeToken lifetime_;
};

// The route's screen (managed), for the route table.
Gtk::Widget* makeAnnouncementsScreen(Router* router);

}  // namespace pexaro

/*
 * Registers a back handler with the page around the widget and moves it when the hierarchy
 * changes. The handler captures this, so destruction must detach it from the page.
 */
#include "core/router/back_scope.h"

#include "core/router/navigator.h"

namespace pexaro {

BackScope::BackScope(Handler handler) : handler_(std::move(handler)) {
  set_name("back-scope");
}

BackScope::~BackScope() {
  detach();
}

void BackScope::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Bin::on_hierarchy_changed(previousToplevel);
  attach();
}

void BackScope::attach() {
  WidgetPage* page = WidgetPage::of(*this);
  // Moves within the same page keep the existing registration.
  if (page == page_) return;
  detach();
  page_ = page;
  if (page_) page_->addBackHandler(this, [this] { return handleBack(); });
}

void BackScope::detach() {
  if (page_) page_->removeBackHandler(this);
  page_ = nullptr;
}

}  // namespace pexaro

#include "features/user/onboarding/steps/step_page.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include "core/widgets/interaction.h"
#include "features/user/onboarding/controllers/onboarding_controller.h"
#include "features/user/onboarding/widgets/onboarding_kit.h"

namespace pexaro {

StepPage::StepPage(OnboardingController& controller) : controller_(controller) {
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  get_style_context()->add_class("onboarding-page");
  content_.set_valign(Gtk::ALIGN_START);
  add(content_);
  sub_ = controller_.addListener([this] { scheduleRefill(); });
}

StepPage::~StepPage() {
  idle_.disconnect();
}

double StepPage::windowWidth() const {
  auto* top = dynamic_cast<const Gtk::Window*>(get_toplevel());
  if (top && top->get_is_toplevel()) return top->get_allocated_width();
  return pageWidth_;
}

void StepPage::scheduleRefill() {
  if (idle_.connected()) return;
  // Ahead of the next frame, which would otherwise show the page empty or stale (on a busy
  // window, frames could hold a default idle back for seconds).
  idle_ = Glib::signal_idle().connect(
      [this] {
        applyPadding();
        selectedBefore_ = std::move(selectedNow_);
        selectedNow_.clear();
        // A tile chosen by Space is made again: the keys go on to its new self, so the next Tab
        // goes on from there rather than from the top of the window.
        const std::vector<std::string> focus = focusPathIn(content_);
        refill();
        filled_ = true;
        content_.show_all();
        if (!focus.empty()) restoreFocus(content_, focus);
        return false;
      },
      onboarding_kit::kBeforeNextFrame);
}

bool StepPage::popsIn(const std::string& key, bool selected) {
  if (!selected) return false;
  selectedNow_.insert(key);
  // The first fill shows a restored draft as it was; later, a newly chosen tile pops its mark.
  return filled_ && !selectedBefore_.contains(key);
}

void StepPage::showChoice(onboarding_kit::ChoiceSurface& tile, bool selected) {
  const std::string key = "choice:" + tile.get_name();
  const bool before = filled_ ? selectedBefore_.contains(key) : selected;
  if (selected) selectedNow_.insert(key);
  tile.showSelected(selected, before);
}

void StepPage::clear(Gtk::Box& box) {
  for (auto* child : box.get_children()) {
    box.remove(*child);
    delete child;
  }
}

void StepPage::applyPadding() {
  auto p = onboarding_kit::stepPadding(windowWidth());
  content_.set_margin_start(static_cast<int>(p.left));
  content_.set_margin_top(static_cast<int>(p.top));
  content_.set_margin_end(static_cast<int>(p.right));
  content_.set_margin_bottom(static_cast<int>(p.bottom));
}

void StepPage::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::ScrolledWindow::on_size_allocate(allocation);
  pageWidth_ = allocation.get_width();
  bool w = wide(), d = windowWidth() >= onboarding_kit::kDesktopWidth;
  if (!filled_ || w != wideSeen_ || d != desktopSeen_) {
    wideSeen_ = w;
    desktopSeen_ = d;
    scheduleRefill();
  }
}

}  // namespace pexaro

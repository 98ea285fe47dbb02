/*
 * Ties a counting value to a label: each change signal rewrites the text, and mapping the label
 * starts the count.
 */
#include "core/motion/count_up_text.h"

#include "core/motion/frame_ticker.h"

namespace pexaro {

CountUpText::CountUpText(double target, LabelStyle style, CountUpValue::Format format)
    : ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      value_(std::make_unique<CountUpValue>(*ticks_, target, std::move(format))) {
  set_name("count-up-text");
  style.wrap = false;
  style.ellipsize = true;
  applyLabelStyle(*this, style);
  // The count has not started, so this shows the formatted 0, not the target.
  set_text(value_->text());
  value_->signalChanged().connect([this] { set_text(value_->text()); });
}

CountUpText::~CountUpText() = default;

void CountUpText::on_map() {
  Gtk::Label::on_map();
  // Runs on every map, but start() ignores repeats, so a label shown again does not recount.
  value_->start();
}

void CountUpText::setTarget(double target) {
  value_->setTarget(target);
}

}  // namespace pexaro

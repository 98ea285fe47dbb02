#pragma once

#include <memory>

#include <gtkmm/label.h>

#include "core/motion/count_up.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

class WidgetTickerProvider;

// A label that counts up to its number when first shown (CountUpValue), one line, ellipsised.
class CountUpText : public Gtk::Label {
 public:
  CountUpText(double target, LabelStyle style, CountUpValue::Format format);
  ~CountUpText() override;
  void setTarget(double target);
  const CountUpValue& value() const { return *value_; }

 protected:
  void on_map() override;

 private:
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<CountUpValue> value_;
};

}  // namespace pexaro

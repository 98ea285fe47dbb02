#pragma once

#include <chrono>
#include <memory>

#include <gtkmm/bin.h>
#include <gtkmm/grid.h>
#include <gtkmm/revealer.h>
#include <gtkmm/stack.h>

#include "core/motion/curves.h"

namespace pexaro {

class AnimationController;
class ImplicitValue;
class WidgetTickerProvider;

// The child's opacity follows setOpacity() smoothly.
class AnimatedOpacity : public Gtk::Bin {
 public:
  explicit AnimatedOpacity(std::chrono::milliseconds duration = std::chrono::milliseconds(200),
                           double initial = 1.0, Curve curve = curves::easeInOut);
  ~AnimatedOpacity() override;
  void setOpacity(double opacity);
  double opacity() const;

 private:
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> value_;
};

// Fades its child in once, when first shown (a page's entrance); at once with reduced motion.
class FadeIn : public AnimatedOpacity {
 public:
  explicit FadeIn(std::chrono::milliseconds duration = std::chrono::milliseconds(350),
                  Curve curve = curves::easeOut);

 protected:
  void on_map() override;
};

// The child is offset by a fraction of its own size and slides when the offset changes.
class AnimatedSlide : public Gtk::Bin {
 public:
  explicit AnimatedSlide(std::chrono::milliseconds duration = std::chrono::milliseconds(250),
                         Curve curve = curves::easeOutCubic);
  ~AnimatedSlide() override;
  void setOffset(double dxFraction, double dyFraction);
  // Moves there without sliding (where an entrance starts).
  void jumpTo(double dxFraction, double dyFraction);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> dx_, dy_;
};

// Cross-fades between children (GTK's stack), its duration through the motion rule.
class CrossFade : public Gtk::Stack {
 public:
  explicit CrossFade(std::chrono::milliseconds duration = std::chrono::milliseconds(200));
  void show(Gtk::Widget& child);
};

// Cross-fades between children laid over one another, with no window of its own (a stack has
// two): for pieces inside a card, which takes the pointer for them and whose glow a window would
// cut. It is as large as the larger child while both show, then as the one shown.
class FadeSwap : public Gtk::Grid {
 public:
  explicit FadeSwap(std::chrono::milliseconds duration = std::chrono::milliseconds(200));
  ~FadeSwap() override;
  // Hidden until shown; the first child added is shown.
  void addChild(Gtk::Widget& child);
  // Fades the child shown now out and `child` in; at once before it is on screen or with
  // reduced motion.
  void showChild(Gtk::Widget& child);
  Gtk::Widget* shownChild() const { return current_; }
  bool fading() const;
  std::chrono::milliseconds duration() const;

 private:
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> fade_;
  Gtk::Widget* current_ = nullptr;
  Gtk::Widget* leaving_ = nullptr;
};

// Its child, each time replay() says its content changed (a new value in a pill), fades in from
// nothing while growing from `fromScale` to full size about its centre. Its frames run on the
// child's own frame clock, so it asks for none once unseen; with reduced motion it shows at once.
class PopIn : public Gtk::Bin {
 public:
  explicit PopIn(std::chrono::milliseconds duration = std::chrono::milliseconds(200),
                 double fromScale = 0.8, Curve curve = curves::easeOutCubic);
  ~PopIn() override;
  void replay();
  bool popping() const;
  // Where the child stands now: 1 and 1 at rest.
  double scale() const;
  double opacity() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  double eased() const;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> pop_;
  double fromScale_;
  Curve curve_;
};

// Grows and shrinks to show or hide its child (size transitions), through the motion rule.
class AnimatedReveal : public Gtk::Revealer {
 public:
  explicit AnimatedReveal(
      std::chrono::milliseconds duration = std::chrono::milliseconds(250),
      Gtk::RevealerTransitionType type = Gtk::REVEALER_TRANSITION_TYPE_SLIDE_DOWN);
  void setShown(bool shown);

 private:
  std::chrono::milliseconds duration_;
};

}  // namespace pexaro

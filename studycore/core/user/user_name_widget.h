#pragma once
// How every screen draws a user's name: plain text, or the name painted through a moving gold or
// blue-water gradient when the user chose a name style.

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <pangomm/layout.h>

#include <memory>
#include <optional>
#include <string>

#include "core/theme/color.h"
#include "core/user/name_style.h"

namespace pexaro {

class AnimationController;
class WidgetTickerProvider;

struct NameTextSettings {
  std::string cssClass;  // text style, e.g. "title-medium"
  // A size of its own (logical pixels) and weight over the class's, for sizes that scale.
  std::optional<double> fontSize;
  int fontWeight = 0;
  Pango::EllipsizeMode ellipsize = Pango::ELLIPSIZE_END;
  int maxLines = 1;
  float xalign = 0.0f;
  // The plain name's colour over the class's (a gradient name keeps its gradient).
  std::optional<Color> colour;
};

// The gradient name. Its glyphs and line breaks are those of the plain label with the same
// settings: only the paint differs.
class AnimatedNameArea : public Gtk::DrawingArea {
 public:
  AnimatedNameArea(std::string name, NameStyleConfig config, NameTextSettings settings);
  ~AnimatedNameArea() override;

  void setName(const std::string& name);
  // A new speed changes the cycle at once; a new style alone needs no restart.
  void setConfig(NameStyleConfig config);
  const NameStyleConfig& config() const { return config_; }
  double animationValue() const;
  bool running() const { return running_; }
  // Platform motion settings changed (also called when first shown).
  void updateMotion();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_map() override;
  void on_style_updated() override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;

 private:
  Glib::RefPtr<Pango::Layout> layoutFor(int width) const;
  struct Mask;
  bool paintThrough(cairo_t* cr, const Mask& mask);

  std::string name_;
  NameStyleConfig config_;
  NameTextSettings settings_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> anim_;
  // Where the last frame drew the letters: a shine frame repaints only them.
  int boxX_ = 0, boxWidth_ = 0, boxHeight_ = 0;
  // The letters as a mask, made once per name, width and font: a shine frame only slides the
  // gradient through it.
  std::shared_ptr<Mask> mask_;
  // The style's font as text, read again only when the style changes (not on every frame).
  std::string font_;
  bool running_ = false;
  sigc::connection settingsChanged_;
};

class UserNameWidget : public Gtk::Box {
 public:
  explicit UserNameWidget(std::string name, std::optional<NameStyleConfig> nameStyle = {},
                          NameTextSettings settings = {});
  ~UserNameWidget() override;

  void setName(const std::string& name);
  void setNameStyle(std::optional<NameStyleConfig> nameStyle);
  // The gradient view, or nullptr while the name is plain.
  AnimatedNameArea* animated() { return animated_; }
  Gtk::Label* plain() { return plain_; }

 private:
  void rebuild();

  std::string name_;
  std::optional<NameStyleConfig> style_;
  NameTextSettings settings_;
  Gtk::Label* plain_ = nullptr;
  AnimatedNameArea* animated_ = nullptr;
};

}  // namespace pexaro

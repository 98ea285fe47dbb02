#pragma once
// The animated cover: plays its 1.4 s intro once when first shown (at rest under reduced motion)
// and again only when it is given another cover key.

#include <gtkmm/drawingarea.h>

#include <memory>
#include <string>

#include "core/theme/color.h"

namespace pexaro {

class AnimationController;
class WidgetTickerProvider;

class ProfileCoverView : public Gtk::DrawingArea {
 public:
  ProfileCoverView(std::string coverKey, Color accent, double height, double avatarX);
  ~ProfileCoverView() override;

  // New settings: only a new cover key replays the intro.
  void update(const std::string& coverKey, Color accent, double avatarX);
  // Where the avatar sits over the bottom edge (a share of the width; 0: no shadow). Only the
  // next frame changes.
  void setAvatarX(double avatarX);
  double avatarX() const { return avatarX_; }
  const std::string& coverKey() const { return key_; }
  // Rounds the top corners (for a cover heading a card).
  void setTopRadius(double radius) { topRadius_ = radius; }
  double progress() const;
  bool introRunning() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_map() override;
  // Exactly its height tall, whatever width it is given.
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;

 private:
  void start();
  bool reduced();

  std::string key_;
  Color accent_;
  double avatarX_;
  double topRadius_ = 0;
  int height_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> intro_;
  // The finished picture, kept while nothing it shows changes.
  Cairo::RefPtr<Cairo::ImageSurface> rest_;
  std::string restKey_;
};

}  // namespace pexaro

#pragma once
// How a user is drawn everywhere: the avatar image of the user's config in a circle, a
// placeholder while it loads, and the initials of the name when the image cannot be had.

#include <gtkmm/drawingarea.h>

#include <functional>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/models/json_kinds.h"
#include "core/notify/change_notifier.h"
#include "core/theme/color.h"
#include "core/user/avatar_svg_view.h"

namespace pexaro {

struct UserAvatarOptions {
  std::optional<Json> avatarConfig;  // none: asked of the config cache
  bool showBorder = false;
  std::optional<Color> borderColor;
  double borderWidth = 2;
  std::function<void()> onTap;
  bool showEditBadge = false;
};

class UserAvatarWidget : public Gtk::DrawingArea {
 public:
  UserAvatarWidget(std::string userId, std::string name, double size,
                   UserAvatarOptions options = {});
  ~UserAvatarWidget() override;

  // New inputs, as when the view is rebuilt.
  void setUser(const std::string& userId, const std::string& name);
  void setAvatarConfig(std::optional<Json> config);

  enum class Showing { initials, placeholder, picture };
  Showing showing() const;
  const std::string& address() const { return loader_.address(); }

  // "?" for no name; first letters of the first and the last word, upper-cased.
  static std::string initials(const std::string& name);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  void loadConfig();
  void useConfig();
  void updateSpinner();
  void paintInitials(cairo_t* cr, double x, double y, double side);
  void paintPlaceholder(cairo_t* cr, double x, double y, double side);

  std::string userId_, name_;
  double size_;
  UserAvatarOptions options_;
  std::optional<Json> config_;
  bool loading_ = false, error_ = false;
  std::uint64_t loadGeneration_ = 0;
  AvatarSvgLoader loader_;
  guint spinnerTick_ = 0;
  double spinnerAngle_ = 0;
  Subscription ownChanged_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro

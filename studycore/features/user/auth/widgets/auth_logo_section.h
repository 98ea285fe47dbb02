#pragma once
// The app icon with the gold word mark and the tagline: large and vertical beside the wide
// sign-in form, compact and horizontal above narrow forms.

#include <gtkmm/box.h>

namespace pexaro {

class AuthLogoSection : public Gtk::Box {
 public:
  enum class Variant { large, compact };
  explicit AuthLogoSection(Variant variant);
};

}  // namespace pexaro

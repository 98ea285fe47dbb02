#pragma once
// The avatar editor's five option tabs: the tab bar, and the page of one tab with its thumbnail
// grids, colour rows, background colours, shape cards and the style's credit line.

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/user/avatar/avatar_editor_parts.h"

namespace pexaro {

class AvatarEditorController;
class Surface;

class AvatarOptionsTabBar : public Gtk::ScrolledWindow {
 public:
  explicit AvatarOptionsTabBar(std::function<void(avatar_editor::Tab)> onSelect);
  void setSelected(avatar_editor::Tab tab);

 private:
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 8};
  std::vector<Surface*> tabs_;
  avatar_editor::Tab selected_ = avatar_editor::Tab::face;
};

class ThumbGrid;

// The pickers of one tab, one under another.
class AvatarTabPage : public Gtk::Box {
 public:
  explicit AvatarTabPage(AvatarEditorController& controller);
  ~AvatarTabPage() override;
  // Rebuilds when the tab, the style or the thumbnails' base changed; else only the selection.
  void showTab(avatar_editor::Tab tab);
  void updateSelection();
  // The width the grids lay out in, margins included (the screen knows it from the window).
  void setAvailableWidth(int width);
  // The thumbnail tiles on show (tests and walks).
  int tileCount() const;
  int tilesWithPicture() const;

 private:
  void rebuild();
  Gtk::Widget* partView(const avatar_editor::Part& part);
  Gtk::Widget* backgroundPage();

  AvatarEditorController& controller_;
  avatar_editor::Tab tab_ = avatar_editor::Tab::face;
  std::string builtKey_;
  int width_ = 0;
  std::vector<ThumbGrid*> grids_;
  std::vector<std::function<void()>> selectionUpdaters_;
};

// Eyebrow heading: small, bold, grey, upper case, wide letter spacing.
Gtk::Widget* avatarEyebrow(const std::string& text);

}  // namespace pexaro

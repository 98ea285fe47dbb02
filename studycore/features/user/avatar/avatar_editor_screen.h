#pragma once
// "Editar Avatar": the stage with the live avatar, "Sortear" and "Desfazer", the style picker, the
// avatar at the sizes it has elsewhere (wide windows) and the five option tabs; "Salvar" and
// "Remover avatar" in the app bar. Closes with true after a save or a removal.

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/router/router.h"
#include "features/user/avatar/avatar_editor_controller.h"
#include "features/user/avatar/avatar_editor_parts.h"

namespace pexaro {

class WindowWidthWatch;
class AvatarEditorTabs;
class CustomAppBar;

class AvatarEditorScreen : public Gtk::Box {
 public:
  // `embedded`: shown as a plain page over the window (the onboarding), not through the router.
  AvatarEditorScreen(std::string userId, bool embedded, Router* router,
                     AvatarEditorBackend backend = AvatarEditorBackend::services());
  ~AvatarEditorScreen() override;

  // Opens the editor as a plain page over everything; the result is true after a save or a
  // removal, none otherwise.
  static PushResult present(Gtk::Widget& from, const std::string& userId,
                            AvatarEditorBackend backend = AvatarEditorBackend::services());

  AvatarEditorController& controller() { return *controller_; }
  // A back request (the app bar, Esc, Alt+Left): true when the screen holds it (unsaved changes
  // are asked about first).
  bool handleBack();
  avatar_editor::Tab selectedTab() const { return tab_; }
  void selectTab(avatar_editor::Tab tab);

 protected:
  // As a plain page it asks for the whole window.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;

 private:
  void onControllerChange();
  void rebuildAppBar();
  void rebuildBody();
  Gtk::Widget* buildDesktop();
  Gtk::Widget* buildMobile();
  void close(bool result);
  Task<void> confirmDiscard();
  Task<void> save();
  Task<void> remove();

  std::unique_ptr<AvatarEditorController> controller_;
  std::string userId_;
  bool embedded_;
  Router* router_;
  Gtk::Box appBarSlot_{Gtk::ORIENTATION_VERTICAL};
  CustomAppBar* appBar_ = nullptr;
  Gtk::Box bodySlot_{Gtk::ORIENTATION_VERTICAL};
  avatar_editor::Tab tab_ = avatar_editor::Tab::face;
  // What the app bar and the body were last built for.
  int barKey_ = -1;
  int bodyKey_ = -1;
  bool closing_ = false, asking_ = false;
  Subscription sub_;
  std::unique_ptr<WindowWidthWatch> widthWatch_;
  std::vector<std::function<void()>> updaters_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro

#pragma once
// Lets a part of a routed page answer the router's back request (Alt+Left, the mouse's back
// button) before the router pops the page: a wizard walks back through its steps, a closed page
// refuses to leave.

#include <functional>

#include <gtkmm/bin.h>

namespace pexaro {

class WidgetPage;

class BackScope : public Gtk::Bin {
 public:
  // Returns true when the request was taken here; false lets the router pop as usual.
  using Handler = std::function<bool()>;

  explicit BackScope(Handler handler = {});
  ~BackScope() override;
  void setHandler(Handler handler) { handler_ = std::move(handler); }
  // What the router gets from this scope (tests call it directly).
  bool handleBack() { return handler_ && handler_(); }

 protected:
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  void attach();
  void detach();

  Handler handler_;
  WidgetPage* page_ = nullptr;
};

}  // namespace pexaro

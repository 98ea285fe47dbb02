#pragma once
// The stand-by views of the history tabs: the skeleton while statistics load, the error view with
// its retry button and the empty view. They hold no state and fetch nothing.

#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

#include "core/utils/responsive.h"

namespace pexaro {

// A grey rounded block with a light sweep going back and forth every 1.4 s.
class HistorySkeletonCard : public Gtk::DrawingArea {
 public:
  explicit HistorySkeletonCard(double height);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  double phase() const;
};

// Blocks arranged like a dashboard; it does not scroll.
class HistoryLoadingView : public Gtk::Box {
 public:
  explicit HistoryLoadingView(const Responsive& r);
  int firstRowBlocks() const { return firstRow_; }

 private:
  int firstRow_ = 2;
};

class HistoryErrorView : public Gtk::Box {
 public:
  static constexpr const char* kTitle = "Ops! Algo deu errado";
  static constexpr const char* kRetry = "Tentar novamente";
  HistoryErrorView(const Responsive& r, const std::string& message, std::function<void()> retry);
  void retry();

 private:
  std::function<void()> retry_;
};

class HistoryEmptyView : public Gtk::Box {
 public:
  static constexpr const char* kHint = "Complete simulados para ver análises aqui";
  HistoryEmptyView(const Responsive& r, const std::string& title, const std::string& message);
};

}  // namespace pexaro

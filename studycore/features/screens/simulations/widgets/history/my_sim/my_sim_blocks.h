#pragma once
// One finished exam from the student's side: the hero, metrics, skills, review list, pace,
// evolution, expectation and question map blocks, the question detail, and the two layouts.

#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include "core/utils/responsive.h"
#include "features/screens/simulations/models/my_sim_view.h"

namespace pexaro {

class DesktopDialog;

Gtk::Widget* mySimHero(const Responsive& r, const MySimView& v);
Gtk::Widget* mySimMetrics(const Responsive& r, const MySimView& v);
Gtk::Widget* mySimSkills(const Responsive& r, const MySimView& v);
Gtk::Widget* mySimReviewList(const Responsive& r, const MySimView& v);
Gtk::Widget* mySimPace(const Responsive& r, const MySimView& v);
Gtk::Widget* mySimTrend(const Responsive& r, const MySimView& v);
Gtk::Widget* mySimExpectation(const Responsive& r, const MySimView& v);

class MySimQuestionMap : public Gtk::Box {
 public:
  MySimQuestionMap(const Responsive& r, const MySimView& v);
  // The detail of a question: a dialog from 700 wide, else a bottom sheet.
  void openDetail(int64_t number);

 private:
  Responsive r_;
  std::vector<MySimQuestion> questions_;
};

class MySimQuestionSheet : public Gtk::Box {
 public:
  MySimQuestionSheet(const Responsive& r, const MySimQuestion& q);
};
DesktopDialog* mySimQuestionDialog(const Responsive& r, const MySimQuestion& q);

// The my-exam tab's content: 6:5 columns from 1024 wide, else one list. The extra blocks (the
// room blocks of a solo exam) come after the view's own.
class MySimViewLayout : public Gtk::ScrolledWindow {
 public:
  MySimViewLayout(const Responsive& r, const MySimView& v, std::vector<Gtk::Widget*> extra);
  bool wide() const { return wide_; }

 private:
  bool wide_;
};

}  // namespace pexaro

#pragma once
// The tour's animated stages: fixed mock-ups of the app's features, painted with Cairo.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtkmm/drawingarea.h>

#include "features/user/presentation/presentation_rules.h"
#include "features/user/presentation/presentation_slides.h"
#include "features/user/presentation/presentation_stage_kit.h"

namespace pexaro {

class AnimationController;
class ImplicitValue;
class PlayerCardWidget;
struct PlayerCardData;

class QuestionStage : public StageCanvas {
 public:
  QuestionStage();
  ~QuestionStage() override;
  const std::optional<std::string>& chosen() const { return chosen_; }
  // Where alternative `i` (0..4) sits in design coordinates of the panel.
  std::pair<double, double> alternativeCentre(int i) const;

 protected:
  double paintContent(cairo_t* cr, double width) override;
  void onTap(double x, double y) override;

 private:
  void answer(const std::string& letter);
  std::optional<std::string> chosen_;
  std::unique_ptr<ImplicitValue> look_, verdict_;
  struct Box {
    double x = 0, y = 0, w = 0, h = 0;
  };
  Box alts_[5];
};

class AiChatStage : public StageCanvas {
 public:
  AiChatStage();
  ~AiChatStage() override;
  double progress() const;
  bool running() const;

 protected:
  double paintContent(cairo_t* cr, double width) override;
  void onActiveChanged() override;
  void on_map() override;

 private:
  void sync();
  std::unique_ptr<AnimationController> c_;
  presentation::ChatVisible shown_;
};

class CycleStage : public StageCanvas {
 public:
  CycleStage();
  ~CycleStage() override;
  const std::set<int>& done() const { return done_; }
  std::pair<double, double> blockCentre(int i) const;

 protected:
  double paintContent(cairo_t* cr, double width) override;
  void onTap(double x, double y) override;

 private:
  std::set<int> done_;
  std::unique_ptr<ImplicitValue> bar_;
  double blockTop_[3] = {}, blockHeight_ = 0;
  bool barShown_ = false;
};

class CalendarStage : public StageCanvas {
 public:
  CalendarStage();
  ~CalendarStage() override;
  double eventOpacity() const;

 protected:
  double paintContent(cairo_t* cr, double width) override;
  void onActiveChanged() override;

 private:
  std::unique_ptr<ImplicitValue> light_;
};

class FocusStage : public StageCanvas {
 public:
  FocusStage();
  ~FocusStage() override;
  double ring() const;
  double bar(int i) const;

 protected:
  double paintContent(cairo_t* cr, double width) override;
  void onActiveChanged() override;

 private:
  std::unique_ptr<ImplicitValue> ring_;
  std::vector<std::unique_ptr<ImplicitValue>> bars_;
};

class RoomStage : public StageCanvas {
 public:
  RoomStage();
  ~RoomStage() override;
  double row(int i) const;
  bool pulsing() const;

 protected:
  double paintContent(cairo_t* cr, double width) override;
  void onActiveChanged() override;
  void on_map() override;
  void on_unmap() override;

 private:
  void syncPulse();
  std::vector<std::unique_ptr<ImplicitValue>> rows_;
  std::unique_ptr<AnimationController> pulse_;
};

// Two tilted phones with the app's screens and two floating cards, laid out from the space.
class PhonesStage : public Gtk::DrawingArea {
 public:
  PhonesStage();
  ~PhonesStage() override;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;

 private:
  void paintPhones(cairo_t* cr);
  cairo_surface_t* timer_ = nullptr;
  cairo_surface_t* chat_ = nullptr;
  // The stage never changes: painted once per size.
  cairo_surface_t* picture_ = nullptr;
};

// The app's player card of a demo player, scaled down to the space.
class CardStage : public Gtk::DrawingArea {
 public:
  CardStage();
  ~CardStage() override;
  static PlayerCardData demoPlayer();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;

 private:
  std::unique_ptr<PlayerCardWidget> card_;
  gint64 shownAt_ = 0;
  // The finished card, once its entrance has played, per size.
  cairo_surface_t* picture_ = nullptr;
};

// The stage of a slide; `active` reaches the stages that follow the current page. Null for none.
Gtk::Widget* buildStage(SlideStage stage);
// Passes the page's state to a stage made by buildStage.
void setStageActive(Gtk::Widget* stage, bool active);

}  // namespace pexaro

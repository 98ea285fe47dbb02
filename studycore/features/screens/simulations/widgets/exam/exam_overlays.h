#pragma once
// The exam screen's full-page states and its autosave mark: the page shown when the exam cannot
// be loaded, the overlay while the answers are handed in, and the sync indicator of the app bar.

#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>

#include "core/notify/change_notifier.h"
#include "core/notify/value_notifier.h"

namespace Gtk {
class Label;
}

namespace pexaro {

class CrossFade;
class GlyphIcon;
enum class ExamSyncState;

// The error's sentence with "Voltar" (go("/simulations"), leaving the exam) and
// "Tentar novamente" (onRetry).
class ExamErrorView : public Gtk::EventBox {
 public:
  ExamErrorView(const std::string& code, std::function<void()> onRetry,
                std::function<void(const std::string&)> go);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

// Translucent black over everything with a spinner, "Enviando suas respostas..." and
// "Não feche o aplicativo."; it takes every click so nothing under it reacts.
class ExamSubmittingOverlay : public Gtk::EventBox {
 public:
  ExamSubmittingOverlay();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

// The autosave state's icon (and, unless compact, its label) in its colour; the sentence is the
// tooltip and the accessible name, announced on each change.
class ExamSyncIndicator : public Gtk::Box {
 public:
  ExamSyncIndicator(ValueNotifier<ExamSyncState>& sync, bool compact);
  ~ExamSyncIndicator() override;
  ExamSyncState shown() const { return shown_; }
  // The face now in front (icon, and label unless compact).
  Gtk::Box& face() { return *faces_[front_]; }

 private:
  void apply();
  void paintFace(Gtk::Box& face, ExamSyncState state);
  ValueNotifier<ExamSyncState>& sync_;
  bool compact_;
  ExamSyncState shown_;
  CrossFade* fade_ = nullptr;
  Gtk::Box* faces_[2] = {nullptr, nullptr};
  int front_ = 0;
  Subscription listening_;
};

}  // namespace pexaro

#pragma once
// One question reached by a link: "/questions/<uuid>" (olympiad) and "/enem/<id>" (ENEM). The
// page loads the question, shows it on the bank's card in the saved bank theme, takes one
// answer and leads into the bank; an id that is not a question shows "Questão não encontrada".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/eventbox.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/questions/controllers/answer_stopwatch.h"
#include "features/screens/questions/models/enem_models.h"
#include "features/screens/questions/models/question_model.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/services/answer_state_store.h"
#include "features/screens/questions/widgets/shared/question_card_looks.h"

namespace Gtk {
class Box;
}

namespace pexaro {

class EnemRepository;
class QuestionsRepository;
class Router;

class QuestionDetailScreen : public Gtk::EventBox {
 public:
  enum class Kind { olympiad, enem };
  static QuestionDetailScreen* olympiad(std::string id, Router* router);
  static QuestionDetailScreen* enem(int64_t id, Router* router);
  ~QuestionDetailScreen() override;

  bool loading() const { return loading_; }
  bool notFound() const { return notFound_; }
  // Whole seconds the question has been on screen (the answer's time).
  int secondsShown() const { return stopwatch_.elapsedSeconds(); }
  int requestsMade() const { return requests_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void easePage();
  QuestionDetailScreen(Kind kind, std::string olympiadId, int64_t enemId, Router* router);
  static Task<void> load(QuestionDetailScreen* self, LifetimeObserver alive);
  static Task<void> confirm(QuestionDetailScreen* self, LifetimeObserver alive);
  void show();
  void rebuildAppBar();
  void goToFeed();
  void select(const std::string& choice);

  Kind kind_;
  std::string olympiadId_;
  int64_t enemId_ = 0;
  Router* router_;
  std::shared_ptr<QuestionsRepository> repository_;
  std::shared_ptr<EnemRepository> enemRepository_;
  QuestionsDisplayNotifier display_;
  AnswerStopwatch stopwatch_;
  bool loading_ = true;
  bool notFound_ = false;
  int requests_ = 0;
  QuestionPtr question_;
  EnemQuestionPtr enemQuestion_;
  std::shared_ptr<StateNotifier<QuestionAnswerState>> olympState_;
  std::shared_ptr<StateNotifier<EnemAnswerState>> enemState_;

  Gtk::Box* root_ = nullptr;
  Gtk::Box* appBarSlot_ = nullptr;
  Gtk::Box* body_ = nullptr;
  Subscription displayChanged_;
  // The page colour as shown: a theme switch eases it over 280 ms.
  qcard::LookMemory pageLook_;
  Color pageShown_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro

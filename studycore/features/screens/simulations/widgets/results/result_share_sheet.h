#pragma once
// Sharing a finished exam as a story-format image: the card's preview and the share actions this
// machine offers. A desktop dialog on wide windows (preview beside the actions), a bottom sheet
// on narrow ones (preview above a two-column grid of actions). Each action renders the card at
// 1080 x 1920 and hands it the PNG; the sheet stays open for another.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/router/router.h"
#include "core/utils/app_message_queue.h"
#include "features/screens/simulations/models/simulation_result_model.h"

namespace pexaro {

class CardShareAction;
class ResultShareCard;

class ResultShareSheet : public Gtk::Box {
 public:
  using Actions = std::vector<std::shared_ptr<CardShareAction>>;

  // Opens the sheet over `context`'s window; the result completes when it closes.
  static PushResult show(Gtk::Widget& context, SimulationResultModel result);

  // `actions` defaults to save, copy, story and system share, in that order; `screenHeight`
  // sizes the preview.
  ResultShareSheet(SimulationResultModel result, bool desktop, double screenHeight,
                   Actions actions = {});
  ~ResultShareSheet() override;

  static Actions defaultActions();
  // Height of the card preview for a screen (window) height.
  static double previewHeight(bool desktop, double screenHeight);

  ResultShareCard& card() { return *card_; }
  // None until every availability check has answered.
  const std::optional<Actions>& available() const { return available_; }
  const std::optional<std::string>& runningLabel() const { return running_; }
  // Captures the card and runs the action; a second run while one is under way does nothing.
  Task<void> run(std::shared_ptr<CardShareAction> action);

  // What a run tells the student; toasts unless replaced (tests).
  struct Notice {
    bool error = false;
    std::string text;
    std::optional<AppMessageAction> action;
  };
  void setNotifier(std::function<void(const Notice&)> notifier) { notifier_ = std::move(notifier); }

 private:
  Task<void> resolve();
  Gtk::Widget* buildCardFrame(double height);
  Gtk::Widget* buildTile(const std::shared_ptr<CardShareAction>& action);
  void refreshTiles();
  void buildTiles();

  SimulationResultModel result_;
  bool desktop_;
  Actions actions_;
  std::optional<Actions> available_;
  std::optional<std::string> running_;
  ResultShareCard* card_ = nullptr;
  Gtk::Box* tiles_ = nullptr;
  bool tilesQueued_ = false;
  std::function<void(const Notice&)> notifier_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro

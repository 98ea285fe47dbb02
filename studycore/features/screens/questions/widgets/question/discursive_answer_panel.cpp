/*
 * Shows one question's written-answer panel and takes it from the idle button through the editor
 * and the loading row to a result or an error. state_ decides what is visible: a method changes
 * the state and its data, then calls rebuild(), which discards the old widgets and builds the view
 * for that state. The text field is the exception, kept in Private and moved into each new editor.
 * submit() and pickImages() are coroutines that check a lifetime observer after waiting, since the
 * panel may be destroyed meanwhile. images_ and the thumbnails are parallel lists and must change
 * together.
 */
#include "features/screens/questions/widgets/question/discursive_answer_panel.h"

#include <cmath>

#include <gdkmm/general.h>
#include <gdkmm/pixbufloader.h>
#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include "core/async/lifetime.h"
#include "core/async/worker.h"
#include "core/log/log.h"
#include "core/markdown_view/markdown_view.h"
#include "core/theme/app_theme.h"
#include "core/user/ledger_feed.h"
#include "core/user/streak_service.h"
#include "core/utils/app_message.h"
#include "core/utils/unicode_trim.h"
#include "core/widgets/canvas.h"
#include "core/widgets/celebration_rules.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/streak_level_up.h"
#include "core/widgets/turning_glyph.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/services/discursive_answer_service.h"
#include "features/screens/questions/services/question_completion_service.h"
#include "features/screens/questions/widgets/shared/question_sheet_frame.h"
#include "features/screens/questions/widgets/shared/question_sheet_rules.h"
#include "features/user/achievements/services/achievement_service.h"

namespace pexaro {

namespace {

using canvas::roundedRect;
using canvas::setColour;

constexpr Color kDapPurple{palette::kBrandPurple};
constexpr Color kDapLilac{palette::kLightPurple};
constexpr Color kDapGrey{palette::kSecondaryText};
constexpr char32_t kDapPenIcon = 0xE130;
constexpr char32_t kDapImageIcon = 0xE1F7;
constexpr char32_t kDapSendIcon = 0xE152;
constexpr char32_t kDapCloseIcon = 0xE1B2;
constexpr char32_t kDapAlertIcon = 0xE077;
constexpr char32_t kDapRetryIcon = 0xE148;
constexpr char32_t kDapSparkIcon = 0xE412;
constexpr char32_t kDapChevronDown = 0xE06D;
constexpr char32_t kDapGoodIcon = 0xE18A;
constexpr char32_t kDapBadIcon = 0xE191;
constexpr char32_t kDapNoteIcon = 0xE1C2;
constexpr char32_t kDapXpIcon = 0xE1B4;
constexpr std::chrono::milliseconds kDapDecoration{200};
constexpr std::chrono::milliseconds kDapAttachFade{150};
constexpr std::chrono::milliseconds kDapChevronTurn{220};
// Opacity of the attach button once the photo limit is reached.
constexpr double kDapFullOpacity = 0.3;

// Fills a rounded rectangle with a left-to-right blend. Cairo's source holds its own reference to
// the pattern, so dropping ours after the fill is enough to avoid a leak.
void dapGradient(cairo_t* cr, double w, double h, double radius) {
  roundedRect(cr, 0, 0, w, h, radius);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, kDapPurple.redF(), kDapPurple.greenF(),
                                   kDapPurple.blueF());
  cairo_pattern_add_color_stop_rgb(g, 1, kDapLilac.redF(), kDapLilac.greenF(), kDapLilac.blueF());
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// The cursor is chosen on each hover from tappable(), so this may be called before the tap handler
// is set, and a control that gains or loses its handler later is still treated correctly on the
// next hover. An empty cursor falls back to the parent window's.
void dapPointer(Surface& s) {
  s.setHoverable(true);
  Surface* self = &s;
  s.signalHover().connect([self](bool in) {
    // A widget has no Gdk window until it is realised.
    if (auto win = self->get_window())
      win->set_cursor(in && self->tappable() ? Gdk::Cursor::create(self->get_display(), "pointer")
                                             : Glib::RefPtr<Gdk::Cursor>());
  });
}

void dapCentre(Surface& s, Gtk::Widget& child) {
  child.set_halign(Gtk::ALIGN_CENTER);
  child.set_valign(Gtk::ALIGN_CENTER);
  child.set_vexpand(true);
  s.box().pack_start(child, Gtk::PACK_EXPAND_WIDGET);
}

Gtk::Widget* dapFade(Gtk::Widget& child, std::chrono::milliseconds ms, Curve curve) {
  EntranceTiming t;
  t.fade = ms;
  t.move = ms;
  t.curve = curve;
  return Gtk::make_managed<StagedEntrance>(child, t);
}

// A tinted box bordered in its colour.
Surface* dapTintBox(Color colour, double radius = 12) {
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 8);
  box->setPadding({14, 12, 14, 12});
  // The painter runs after this function has returned, so it captures colour and radius by value.
  box->setPainter([colour, radius](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, radius, colour.withOpacity(0.08), colour.withOpacity(0.35));
  });
  return box;
}

// A decoded picture scaled for its thumbnail, or none for bytes that are not an image.
Glib::RefPtr<Gdk::Pixbuf> dapDecodeThumb(const std::string& bytes) {
  try {
    auto loader = Gdk::PixbufLoader::create();
    loader->write(reinterpret_cast<const guint8*>(bytes.data()), bytes.size());
    // Closing tells the loader that the data is complete, and it raises an error for a truncated
    // or unknown format. It has to come before the pixbuf is read.
    loader->close();
    auto pb = loader->get_pixbuf();
    if (!pb || pb->get_width() < 1 || pb->get_height() < 1) return {};
    // Applying the orientation can swap width and height, so the scale is computed afterwards.
    pb = pb->apply_embedded_orientation();
    const double side = 136;
    // The larger ratio makes the shorter side 136, twice the 68 of the editor's thumbnail, so the
    // picture can cover the square. A 4000x3000 photo gives 0.034 and 0.0453; the second wins and
    // the result is 181x136.
    double s = std::max(side / pb->get_width(), side / pb->get_height());
    int w = std::max(1, static_cast<int>(std::lround(pb->get_width() * s)));
    int h = std::max(1, static_cast<int>(std::lround(pb->get_height() * s)));
    return pb->scale_simple(w, h, Gdk::INTERP_BILINEAR);
  } catch (const Glib::Error&) {
    return {};
  }
}

// The app's answer step: streak through the streak service and its celebration.
class DapCompletionHooks : public AnswerCompletionHooks {
 public:
  // Keeps a raw pointer to the screen together with an observer of its lifetime; the pointer may
  // be used only while the observer holds.
  explicit DapCompletionHooks(Gtk::Widget& screen)
      : screen_(&screen), alive_(widgetLifetime(screen)) {}
  Task<std::optional<AnswerStreakOutcome>> adoptServerStreak(Json streak) override {
    auto r = co_await StreakService::instance().adoptServerResult(std::move(streak));
    if (!r) co_return std::nullopt;
    co_return outcomeOf(*r);
  }
  Task<AnswerStreakOutcome> activateStreak() override {
    StreakResult r = co_await StreakService::instance().activateStreak();
    // Kept for showStreakSheet(), because AnswerStreakOutcome carries just a status and a day
    // count, not the XP and bonus.
    last_ = r;
    co_return outcomeOf(r);
  }
  bool screenMounted() const override { return static_cast<bool>(alive_); }
  Task<void> showStreakSheet(AnswerStreakOutcome outcome) override {
    // The screen may have gone while the streak was being fetched, and screen_ is dereferenced
    // below.
    if (!alive_) co_return;
    StreakCelebration c;
    c.status = outcome.status == AnswerStreakStatus::updated ? StreakOutcome::updated
               : outcome.status == AnswerStreakStatus::reset ? StreakOutcome::reset
                                                             : StreakOutcome::alreadyUpdated;
    c.newStreak = outcome.days;
    // Filled by activateStreak() alone. After a streak adopted from the server, with no earlier
    // activation, the XP and bonus fields keep their defaults.
    if (last_) {
      c.xpGained = static_cast<int>(last_->xpGained);
      c.hasBonus = last_->hasBonus;
      c.bonusValue = static_cast<int>(last_->bonusValue);
    }
    // Waits on the sheet's future, so the caller's next step does not start until that future
    // resolves.
    PushResult shown = StreakSheet::show(*screen_, c);
    (void)co_await shown.future();
  }
  void triggerAnswerChecks(int streakDays, int64_t totalAnswered) override {
    // Started without waiting, so the answer step does not depend on how long the checks take.
    spawn(AchievementService::instance().triggerAnswerChecks(streakDays, totalAnswered));
  }

 private:
  // Any status other than updated or reset is treated as already updated.
  static AnswerStreakOutcome outcomeOf(const StreakResult& r) {
    AnswerStreakOutcome o;
    o.status = r.status == StreakUpdateStatus::updated ? AnswerStreakStatus::updated
               : r.status == StreakUpdateStatus::reset ? AnswerStreakStatus::reset
                                                       : AnswerStreakStatus::alreadyUpdated;
    o.days = static_cast<int>(r.newStreak);
    return o;
  }
  Gtk::Widget* screen_;
  LifetimeObserver alive_;
  std::optional<StreakResult> last_;
};

}  // namespace

// State that must survive a rebuild, plus pointers into the current editor that must not. The
// field widgets are plain members rather than managed ones, so this struct owns them and rebuild()
// merely moves them between parents.
struct DiscursiveAnswerPanel::Private {
  // Null until set; submit() then creates a DapCompletionHooks for this panel.
  std::shared_ptr<AnswerCompletionHooks> hooks;
  // Not owned. While it is null, submit() uses the shared instance.
  DiscursiveAnswerService* service = nullptr;
  // Entry i is the preview of images_[i].
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> thumbs;
  // Kept across rebuilds so the text survives them.
  Gtk::ScrolledWindow fieldScroll;
  Gtk::TextView field;
  Gtk::Label hint;
  Gtk::Overlay fieldStack;
  // Follows the focus events without a redraw; buildEditor() reads it to choose the frame's
  // border.
  bool fieldFocused = false;
  // One-shot flag that makes the next rebuild open the editor with an animation. Later rebuilds,
  // such as one for a theme change, show it at once.
  bool justExpanded = false;
  Subscription displayChanged;
  // The send button of the editor, restyled in place as the text changes (a rebuild would
  // take the focus out of the field).
  Surface* send = nullptr;
  // These two belong to the send button's current build and are reset together with it.
  GlyphIcon* sendIcon = nullptr;
  LookMotion* sendLook = nullptr;
  // What the rebuilt frame, buttons and chevron showed last, so they ease from there.
  LookMemory looks;
  // Observers taken from this token are tested after awaits and in delayed callbacks, before the
  // panel is touched again.
  LifetimeToken lifetime;
};

DiscursiveAnswerPanel::DiscursiveAnswerPanel(QuestionPtr question,
                                             QuestionsDisplayNotifier& display)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      question_(std::move(question)),
      display_(display),
      p_(std::make_unique<Private>()) {
  set_name("discursive-answer-panel");
  field_ = &p_->field;
  p_->field.set_name("discursive-field");
  p_->field.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  // Tab moves the focus onward instead of typing a tab character.
  p_->field.set_accepts_tab(false);
  p_->field.set_left_margin(14);
  p_->field.set_right_margin(14);
  p_->field.set_top_margin(12);
  p_->field.set_bottom_margin(12);
  p_->field.set_pixels_inside_wrap(6);
  p_->field.set_pixels_below_lines(6);
  // Lines wrap, so there is no sideways scrolling. The field grows with its text from 80 up to 200
  // high and scrolls beyond that.
  p_->fieldScroll.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  p_->fieldScroll.set_min_content_height(80);
  p_->fieldScroll.set_max_content_height(200);
  p_->fieldScroll.set_propagate_natural_height(true);
  p_->fieldScroll.add(p_->field);
  p_->hint.set_text("Escreva sua resolução...");
  // Shown only while the field is empty, whatever show_all() is called on.
  p_->hint.set_no_show_all(true);
  p_->hint.set_halign(Gtk::ALIGN_START);
  p_->hint.set_valign(Gtk::ALIGN_START);
  p_->hint.set_margin_start(16);
  p_->hint.set_margin_top(12);
  p_->fieldStack.add(p_->fieldScroll);
  p_->fieldStack.add_overlay(p_->hint);
  // Clicks on the hint reach the text field beneath it.
  p_->fieldStack.set_overlay_pass_through(p_->hint, true);
  p_->field.get_buffer()->signal_changed().connect([this] { onTextChanged(); });
  // Returning false lets the focus event continue to other handlers.
  p_->field.signal_focus_in_event().connect([this](GdkEventFocus*) {
    p_->fieldFocused = true;
    return false;
  });
  p_->field.signal_focus_out_event().connect([this](GdkEventFocus*) {
    p_->fieldFocused = false;
    return false;
  });
  // The built widgets capture their colours by value, so a display change needs a new build.
  p_->displayChanged = display_.addListener([this] { rebuild(); });
  rebuild();
}

DiscursiveAnswerPanel::~DiscursiveAnswerPanel() {
  // The kept field is a plain member: take it out of the managed tree before both go.
  if (auto* parent = p_->fieldStack.get_parent())
    static_cast<Gtk::Container*>(parent)->remove(p_->fieldStack);
}

void DiscursiveAnswerPanel::setCompletionHooks(std::shared_ptr<AnswerCompletionHooks> hooks) {
  p_->hooks = std::move(hooks);
}

// Stores the address only, so the service must outlive the panel's use of it, including a
// correction that is still running.
void DiscursiveAnswerPanel::setCorrectionService(DiscursiveAnswerService& service) {
  p_->service = &service;
}

std::string DiscursiveAnswerPanel::answerText() const {
  return p_->field.get_buffer()->get_text();
}

// Depends on the state, on hasText_ and on the number of photos. After any of them changes, the
// send button needs refreshSend() or a rebuild to match. Outside the expanded state the first
// argument is false, which is what stops a second submission during loading.
bool DiscursiveAnswerPanel::canSubmit() const {
  return discursiveCanSubmit(state_ == DiscursivePanelState::expanded, hasText_, images_.size());
}

void DiscursiveAnswerPanel::onTextChanged() {
  // Two different tests: the hint looks at the raw text, the send button at the trimmed text.
  // Typing two spaces hides the hint but leaves hasText_ false.
  bool has = !trimUnicode(answerText()).empty();
  p_->hint.set_visible(answerText().empty());
  // Most keystrokes do not cross between blank and written, and those leave the button alone.
  if (has == hasText_) return;
  hasText_ = has;
  refreshSend();
}

// Brings the button's look and its tap handler in line with canSubmit() without rebuilding. There
// is no button outside the editor, hence the null test.
void DiscursiveAnswerPanel::refreshSend() {
  if (!p_->send) return;
  const bool ready = canSubmit();
  p_->sendLook->setTarget(ready ? 1 : 0);
  if (ready)
    p_->send->setOnTap([this] { spawn(submit()); });
  else
    p_->send->setOnTap({});
  p_->send->queue_draw();
}

// Works from idle only, so a repeated call cannot disturb an open editor. The flag has to be set
// before rebuild(), which consumes it.
void DiscursiveAnswerPanel::expand() {
  if (state_ != DiscursivePanelState::idle) return;
  state_ = DiscursivePanelState::expanded;
  p_->justExpanded = true;
  rebuild();
  auto alive = p_->lifetime.observer();
  // The new editor starts inside a closed reveal that opens before the next frame, so the focus is
  // requested a little later. By then the panel may be gone or in another state, and both are
  // checked.
  Glib::signal_timeout().connect_once(
      [this, alive] {
        if (alive && state_ == DiscursivePanelState::expanded) p_->field.grab_focus();
      },
      50);
}

// Picks photos, decodes them off the main thread and attaches those that are real pictures. A
// failed or empty pick leaves the panel as it was.
Task<void> DiscursiveAnswerPanel::pickImages() {
  auto alive = p_->lifetime.observer();
  std::vector<PickedCompressedImage> picked;
  try {
    picked = co_await ImagePickerCompressService::instance().pickAndCompress(kDiscursiveMaxImages);
  } catch (const std::exception& e) {
    // A pick that fails changes nothing and shows nothing.
    debugLog("discursive answer: image pick failed: {}", e.what());
    co_return;
  }
  // First check after waiting: nothing of the panel may be used if it was destroyed while the
  // picker was open.
  if (!alive || picked.empty()) co_return;
  // Only what decodes as a picture is attached: the sniffed type alone lets anything through.
  auto decode = [picked] {
    std::vector<Glib::RefPtr<Gdk::Pixbuf>> thumbs;
    for (const auto& one : picked) thumbs.push_back(dapDecodeThumb(one.bytes));
    return thumbs;
  };
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> thumbs = co_await runOnWorker(std::move(decode));
  // The decoding was a second wait, so the lifetime is tested again.
  if (!alive) co_return;
  std::vector<PickedCompressedImage> accepted;
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> acceptedThumbs;
  std::size_t refused = 0;
  // Both output lists are appended in the same step, keeping each photo and its preview at the
  // same index. Of three files with the second unreadable, files 0 and 2 end up at positions 0 and
  // 1, and refused is 1.
  for (std::size_t i = 0; i < picked.size(); ++i) {
    if (!thumbs[i]) {
      ++refused;
      continue;
    }
    accepted.push_back(std::move(picked[i]));
    acceptedThumbs.push_back(thumbs[i]);
  }
  // Warns before the early return below, so a pick in which every file was refused still tells the
  // user why nothing was added.
  if (refused > 0)
    AppMessage::warning(*this, refused == 1 ? "O arquivo escolhido não é uma imagem e foi ignorado."
                                            : "Alguns arquivos não são imagens e foram ignorados.");
  if (accepted.empty()) co_return;
  // The same limit is applied to both lists so that they are cut at the same point and stay
  // parallel.
  appendKeepingFirst(images_, std::move(accepted), kDiscursiveMaxImages);
  appendKeepingFirst(p_->thumbs, std::move(acceptedThumbs), kDiscursiveMaxImages);
  rebuild();
}

// Ignores an index past the end. Erasing shifts the later photos down by one, and the rebuild
// gives the remaining remove buttons their new indices.
void DiscursiveAnswerPanel::removeImage(std::size_t index) {
  if (index >= images_.size()) return;
  images_.erase(images_.begin() + static_cast<std::ptrdiff_t>(index));
  if (index < p_->thumbs.size())
    p_->thumbs.erase(p_->thumbs.begin() + static_cast<std::ptrdiff_t>(index));
  rebuild();
}

Task<void> DiscursiveAnswerPanel::submit() {
  // Repeated here because the state may have changed since the tap handler was set.
  if (!canSubmit()) co_return;
  auto alive = p_->lifetime.observer();
  // get_toplevel() returns the highest ancestor even if it is not a window, hence the second test.
  // Focus is dropped first because rebuild() is about to take the field out of the tree.
  if (auto* top = get_toplevel(); top && top->get_is_toplevel())
    dynamic_cast<Gtk::Window*>(top)->unset_focus();
  // Set before the first wait, so another submit() arriving meanwhile fails canSubmit().
  state_ = DiscursivePanelState::loading;
  rebuild();
  // Left unset, rather than an empty list, when there are no photos. The bytes are copied because
  // images_ must remain for another attempt after an error.
  std::optional<std::vector<DiscursiveImage>> images;
  if (!images_.empty()) {
    std::vector<DiscursiveImage> list;
    for (const auto& one : images_) {
      DiscursiveImage image;
      image.mimeType = one.mimeType;
      image.bytes = one.bytes;
      list.push_back(std::move(image));
    }
    images = std::move(list);
  }
  std::string text = trimUnicode(answerText());
  // Blank text is sent as no answer at all, which is the case for a submission made of photos
  // alone.
  std::optional<std::string> answer;
  if (!text.empty()) answer = text;
  DiscursiveAnswerService& service =
      p_->service ? *p_->service : DiscursiveAnswerService::instance();
  std::optional<DiscursiveAnswerResult> result;
  std::string failure;
  try {
    result = co_await service.analyze(std::move(images), question_->id, std::move(answer));
  } catch (const DiscursiveAnswerException& e) {
    failure = correctionFailureText(e);
    // The service's own message is logged only when the student is shown a different text.
    if (failure != e.message()) debugLog("discursive answer: correction failed: {}", e.message());
  } catch (const std::exception& e) {
    // Whatever the reply or the transport said stays in the log.
    debugLog("discursive answer: correction failed: {}", e.what());
    failure = kCorrectionFailed;
  }
  // A result that arrives after the panel is gone is dropped, since everything below touches its
  // members.
  if (!alive) co_return;
  if (result) {
    result_ = std::move(result);
    // The ledger is notified only if the correction actually credited XP; an absent value counts
    // as 0.
    if (result_->xpEarned.value_or(0) > 0) LedgerFeed::instance().credited();
    analysisOpen_ = false;
    state_ = DiscursivePanelState::result;
    // The result is on screen before the completion step starts, so a streak sheet opens over it
    // and not over the loading row.
    rebuild();
    // Shared ownership keeps the hooks alive apart from the panel; they report through
    // screenMounted() whether their screen still exists.
    auto hooks = p_->hooks ? p_->hooks : std::make_shared<DapCompletionHooks>(*this);
    spawn(QuestionCompletionService::handleAnswerCompleted(hooks));
  } else {
    error_ = failure;
    state_ = DiscursivePanelState::error;
    rebuild();
  }
}

// Has two meanings. From an error it returns to the editor with everything kept; from a result it
// clears the attempt and goes back to the idle button. In any other state it does nothing.
void DiscursiveAnswerPanel::retry() {
  if (state_ == DiscursivePanelState::error) {
    // The student's text and photos stay for another attempt.
    error_.reset();
    state_ = DiscursivePanelState::expanded;
    p_->justExpanded = true;
    rebuild();
    return;
  }
  if (state_ != DiscursivePanelState::result) return;
  state_ = DiscursivePanelState::idle;
  result_.reset();
  error_.reset();
  images_.clear();
  p_->thumbs.clear();
  // Cleared before the text is, so the change signal raised by set_text() finds nothing new and
  // returns early.
  hasText_ = false;
  analysisOpen_ = false;
  // A new attempt starts from a fresh editor, not from the last one's looks.
  p_->looks = LookMemory();
  p_->field.get_buffer()->set_text("");
  rebuild();
}

// Replaces the whole view with one for the current state. The order matters: read the focus,
// forget pointers into the old editor, rescue the kept field, and only then delete the old
// widgets.
void DiscursiveAnswerPanel::rebuild() {
  // Read first, because taking the field out of the tree loses its focus.
  const bool hadFocus = p_->field.has_focus();
  // These point to widgets deleted just below; a text change arriving later must not find them.
  p_->send = nullptr;
  p_->sendIcon = nullptr;
  p_->sendLook = nullptr;
  // Detached before the loop, otherwise the field would still sit inside a widget tree that is
  // being deleted. This also leaves it without a parent, which buildEditor() needs in order to
  // pack it again.
  if (p_->fieldStack.get_parent())
    static_cast<Gtk::Container*>(p_->fieldStack.get_parent())->remove(p_->fieldStack);
  // get_children() returns a separate list, so removing during the loop does not upset it.
  for (Gtk::Widget* child : get_children()) remove(*child), delete child;
  Gtk::Widget* view = nullptr;
  switch (state_) {
    case DiscursivePanelState::idle:
      view = buildIdle();
      break;
    case DiscursivePanelState::expanded: {
      Gtk::Widget* editor = buildEditor();
      if (p_->justExpanded) {
        p_->justExpanded = false;
        auto* reveal = Gtk::make_managed<AnimatedReveal>(std::chrono::milliseconds(300));
        reveal->add(*dapFade(*editor, std::chrono::milliseconds(300), curves::easeOutCubic));
        // Starts closed and opens before the next frame, which gives the animation a closed state
        // to start from. The observer covers another rebuild deleting this reveal first.
        reveal->setShown(false);
        view = reveal;
        beforeNextFrame([reveal, alive = widgetLifetime(*reveal)] {
          if (alive) reveal->setShown(true);
        });
      } else {
        view = editor;
      }
      break;
    }
    case DiscursivePanelState::loading:
      view = buildLoading();
      break;
    case DiscursivePanelState::result:
      view = dapFade(*buildResult(), std::chrono::milliseconds(350), curves::easeOut);
      break;
    case DiscursivePanelState::error:
      view = dapFade(*buildError(), std::chrono::milliseconds(350), curves::easeOut);
      break;
  }
  pack_start(*view, Gtk::PACK_SHRINK);
  show_all();
  // show_all() skips the hint because of its no-show-all flag, so its visibility is set by hand.
  p_->hint.set_visible(answerText().empty());
  // Gives the focus back after a rebuild in the middle of typing, for example when a photo is
  // removed.
  if (hadFocus && state_ == DiscursivePanelState::expanded) p_->field.grab_focus();
}

// Builds the gradient button that opens the editor; its tap calls expand().
Gtk::Widget* DiscursiveAnswerPanel::buildIdle() {
  auto* button = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  button->set_name("discursive-idle");
  button->set_size_request(-1, 48);
  auto glow = AppTheme::glowPurple();
  button->setShadowClip(24);
  button->setPainter([glow](cairo_t* cr, double w, double h) {
    canvas::boxShadows(cr, 0, 0, w, h, canvas::Radii::all(14), glow);
    dapGradient(cr, w, h, 14);
  });
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_halign(Gtk::ALIGN_CENTER);
  row->set_valign(Gtk::ALIGN_CENTER);
  row->set_vexpand(true);
  row->set_hexpand(true);
  auto* icon = Gtk::make_managed<GlyphIcon>(kDapPenIcon, 17, palette::kWhite);
  icon->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  row->pack_start(*sheetLabel("Responder questão", 15, 600, palette::kWhite), Gtk::PACK_SHRINK);
  button->box().pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  button->setOnTap([this] { expand(); });
  dapPointer(*button);
  button->set_margin_top(4);
  button->set_margin_bottom(8);
  return button;
}

// Builds the editor from the current photos, focus and text: a strip of thumbnails if there are
// any, then a frame holding the kept field and the action row. It expects the field to have no
// parent, which rebuild() arranges.
Gtk::Widget* DiscursiveAnswerPanel::buildEditor() {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  col->set_name("discursive-editor");
  const bool dark = display_.isDark();
  const Color text = display_.textPrimary();

  if (!images_.empty()) {
    auto* strip = Gtk::make_managed<Gtk::ScrolledWindow>();
    strip->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
    strip->set_propagate_natural_height(true);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    row->set_name("discursive-thumbs");
    for (std::size_t i = 0; i < images_.size(); ++i) {
      // A photo without a preview gets an empty picture, and its tile is then left unpainted.
      auto pb = i < p_->thumbs.size() ? p_->thumbs[i] : Glib::RefPtr<Gdk::Pixbuf>();
      auto* overlay = Gtk::make_managed<Gtk::Overlay>();
      overlay->set_name("discursive-thumb");
      auto* pic = Gtk::make_managed<Surface>();
      pic->set_size_request(68, 68);
      // The margin makes the overlay 74x74 around a 68 square, so the remove button in the top
      // right corner overhangs the picture by 6 each way.
      pic->set_margin_top(6);
      pic->set_margin_end(6);
      pic->setPainter([pb](cairo_t* cr, double w, double h) {
        roundedRect(cr, 0, 0, w, h, 10);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        if (pb) {
          // Cover the square, centred.
          double s = std::max(w / pb->get_width(), h / pb->get_height());
          cairo_translate(cr, (w - pb->get_width() * s) / 2, (h - pb->get_height() * s) / 2);
          cairo_scale(cr, s, s);
          gdk_cairo_set_source_pixbuf(cr, pb->gobj(), 0, 0);
          cairo_paint(cr);
        }
        cairo_restore(cr);
        // The path is not part of what cairo_restore() brings back, so the rounded outline kept by
        // the clip call has to be cleared explicitly.
        cairo_new_path(cr);
      });
      overlay->add(*pic);
      auto* remove = Gtk::make_managed<Surface>();
      remove->set_name("discursive-thumb-remove");
      remove->set_size_request(22, 22);
      remove->set_halign(Gtk::ALIGN_END);
      remove->set_valign(Gtk::ALIGN_START);
      remove->setPainter([](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
        setColour(cr, Color(0xE6242424));  // One-off: the see-through bar.
        cairo_fill(cr);
      });
      dapCentre(*remove, *Gtk::make_managed<GlyphIcon>(kDapCloseIcon, 12, palette::kWhite));
      // Removing a photo rebuilds the panel and deletes the very button being tapped, so the work
      // waits until before the next frame, and the panel's lifetime is checked then.
      remove->setOnTap([this, i] {
        beforeNextFrame([this, i, alive = p_->lifetime.observer()] {
          if (alive) removeImage(i);
        });
      });
      dapPointer(*remove);
      overlay->add_overlay(*remove);
      row->pack_start(*overlay, Gtk::PACK_SHRINK);
    }
    strip->add(*row);
    col->pack_start(*strip, Gtk::PACK_SHRINK);
  }

  auto* frame = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  frame->set_name("discursive-frame");
  const Color restEdge = dark ? palette::kOutline : display_.borderDefault();
  const Color focusEdge = kDapPurple.withOpacity(0.7);
  const Color fill = dark ? palette::kPanel : display_.surfaceLight();
  // The border follows the focus as this build sees it, easing from what the last build showed.
  LookMotion& focused = LookMotion::remembered(*frame, "focus", kDapDecoration, curves::easeInOut,
                                               p_->looks, "frame-focus", p_->fieldFocused ? 1 : 0);
  frame->setPainter([restEdge, focusEdge, fill, &focused](cairo_t* cr, double w, double h) {
    // Inset by half the 1.2 line width, so the whole stroke falls inside the surface.
    roundedRect(cr, 0.6, 0.6, w - 1.2, h - 1.2, 14);
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, Color::lerp(restEdge, focusEdge, focused.value()));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  });
  auto css = Gtk::CssProvider::create();
  // The text area is made transparent so that the fill painted by the frame shows through. The
  // colours come from the display settings in force at this build.
  css->load_from_data("textview, textview text { background: transparent; color: " + text.css() +
                      "; font-family: Poppins; font-size: 16px; caret-color: " + kDapLilac.css() +
                      "; }");
  p_->field.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  applyLabelStyle(p_->hint, LabelStyle{16, 400, display_.textTertiary()});
  frame->box().pack_start(p_->fieldStack, Gtk::PACK_SHRINK);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_margin_start(10);
  actions->set_margin_end(10);
  actions->set_margin_bottom(10);
  if (!images_.empty()) {
    auto* chip = Gtk::make_managed<Surface>();
    chip->set_name("discursive-image-count");
    chip->setPadding({10, 4, 10, 4});
    chip->set_valign(Gtk::ALIGN_CENTER);
    chip->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, h / 2, kDapPurple.withOpacity(0.12),
                           kDapPurple.withOpacity(0.3));
    });
    chip->box().pack_start(
        *sheetLabel(imageCountText(images_.size(), kDiscursiveMaxImages), 12, 500, kDapLilac),
        Gtk::PACK_SHRINK);
    actions->pack_start(*chip, Gtk::PACK_SHRINK);
  }
  // An empty expanding box pushes the attach and send buttons to the right edge.
  actions->pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);

  // At the limit the attach button fades and gets no tap handler; the tint, by contrast, starts
  // with the first photo.
  const bool full = images_.size() >= static_cast<std::size_t>(kDiscursiveMaxImages);
  const bool tinted = !images_.empty();
  auto* attach = Gtk::make_managed<Surface>();
  attach->set_name("discursive-attach");
  attach->set_size_request(38, 38);
  attach->set_tooltip_text("Anexar fotos da resolução");
  const Color attachFill = tinted ? kDapPurple.withOpacity(0.18) : display_.surfaceMedium();
  const Color attachIcon = tinted ? kDapLilac : display_.textSecondary();
  attach->setPainter([attachFill](cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    setColour(cr, attachFill);
    cairo_fill(cr);
  });
  dapCentre(*attach, *Gtk::make_managed<GlyphIcon>(kDapImageIcon, 17, attachIcon));
  LookMotion& faded = LookMotion::remembered(*attach, "full", kDapAttachFade, curves::easeInOut,
                                             p_->looks, "attach-full", full ? 1 : 0);
  // Maps the motion's 0 to 1 onto an opacity of 1 to 0.3: halfway it is 1 - 0.7 * 0.5 = 0.65. It
  // is called once directly to apply the starting value, then on every step.
  auto fade = [attach, &faded] { attach->set_opacity(1 - (1 - kDapFullOpacity) * faded.value()); };
  fade();
  faded.onStep(fade);
  if (!full) attach->setOnTap([this] { spawn(pickImages()); });
  dapPointer(*attach);
  actions->pack_start(*attach, Gtk::PACK_SHRINK);

  auto* send = Gtk::make_managed<Surface>();
  send->set_name("discursive-send");
  send->set_size_request(38, 38);
  send->set_tooltip_text("Enviar para correção");
  // The gradient fades in over the faint fill as the answer becomes sendable.
  LookMotion& ready = LookMotion::remembered(*send, "ready", kDapDecoration, curves::easeInOut,
                                             p_->looks, "send-ready", canSubmit() ? 1 : 0);
  // Blends two layers by k. At k = 0.25 the faint fill has opacity 0.15 * 0.75 = 0.1125 and the
  // gradient is laid over it at 0.25. The circular clip turns both full rectangles into a disc.
  send->setPainter([&ready](cairo_t* cr, double w, double h) {
    const double k = ready.value();
    cairo_save(cr);
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    cairo_clip(cr);
    if (k < 1) {
      setColour(cr, kDapPurple.withOpacity(0.15 * (1 - k)));
      cairo_paint(cr);
    }
    if (k > 0) {
      // Drawing into a group lets the finished gradient be painted at one alpha, without separate
      // translucent colour stops.
      cairo_push_group(cr);
      dapGradient(cr, w, h, 0);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, k);
    }
    cairo_restore(cr);
  });
  auto* sendIcon = Gtk::make_managed<GlyphIcon>(kDapSendIcon, 16, kDapPurple.withOpacity(0.5));
  // The icon follows the same motion as the background, so both reach their final colours
  // together.
  auto ink = [sendIcon, &ready] {
    sendIcon->setColour(Color::lerp(kDapPurple.withOpacity(0.5), palette::kWhite, ready.value()));
  };
  ink();
  ready.onStep(ink);
  dapCentre(*send, *sendIcon);
  dapPointer(*send);
  // The pointers must be stored before refreshSend(), which returns at once without them and would
  // leave the new button with no tap handler.
  p_->send = send;
  p_->sendIcon = sendIcon;
  p_->sendLook = &ready;
  refreshSend();
  actions->pack_start(*send, Gtk::PACK_SHRINK);
  frame->box().pack_start(*actions, Gtk::PACK_SHRINK);
  col->pack_start(*frame, Gtk::PACK_SHRINK);
  col->set_margin_top(4);
  col->set_margin_bottom(8);
  return col;
}

// The text field is in no parent while this row shows; Private keeps it, with its text, for a
// return to the editor.
Gtk::Widget* DiscursiveAnswerPanel::buildLoading() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_name("discursive-loading");
  row->set_halign(Gtk::ALIGN_CENTER);
  row->set_margin_top(16);
  row->set_margin_bottom(16);
  auto* spinner = Gtk::make_managed<ArcSpinner>(18, 2, kDapPurple);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*spinner, Gtk::PACK_SHRINK);
  row->pack_start(*sheetLabel("Avaliando sua resposta...", 14, 400, display_.textSecondary()),
                  Gtk::PACK_SHRINK);
  return row;
}

// Shared by the result and error views; retry() decides from the state which kind of restart
// applies.
Gtk::Widget* DiscursiveAnswerPanel::buildRetryLink() {
  auto* link = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  link->set_name("discursive-retry");
  link->set_halign(Gtk::ALIGN_CENTER);
  link->setPadding({8, 6, 8, 6});
  const Color grey = display_.isDark() ? kDapGrey : display_.textSecondary();
  auto* icon = Gtk::make_managed<GlyphIcon>(kDapRetryIcon, 13, grey);
  icon->set_valign(Gtk::ALIGN_CENTER);
  link->box().pack_start(*icon, Gtk::PACK_SHRINK);
  auto* label = sheetLabel("Responder novamente", 13, 500, grey);
  // Replaces the plain text to add the underline, so the wording has to match the label created
  // above.
  label->set_markup("<u>Responder novamente</u>");
  link->box().pack_start(*label, Gtk::PACK_SHRINK);
  // Deferred for the same reason as the photo's remove button: retry() rebuilds and deletes this
  // link.
  link->setOnTap([this] {
    beforeNextFrame([this, alive = p_->lifetime.observer()] {
      if (alive) retry();
    });
  });
  dapPointer(*link);
  return link;
}

// Requires result_ to be set, which submit() does before entering the result state. Painters and
// tap handlers run after this method returns, so they capture values or widget pointers and not
// the local reference r.
Gtk::Widget* DiscursiveAnswerPanel::buildResult() {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  col->set_name("discursive-result");
  col->set_margin_top(4);
  const DiscursiveAnswerResult& r = *result_;
  const Color grey = display_.isDark() ? kDapGrey : display_.textSecondary();
  const Color strong = display_.textPrimary();

  // Score banner.
  const double ratio = discursiveScoreRatio(r.score, r.maxScore);
  const Color tone = discursiveScoreColor(ratio);
  auto* banner = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 16);
  banner->set_name("discursive-score");
  banner->setPadding({16, 14, 16, 14});
  banner->setPainter([tone](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 14, tone.withOpacity(0.10), tone.withOpacity(0.40));
  });
  auto* score = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  score->set_valign(Gtk::ALIGN_CENTER);
  auto* points = sheetLabel(fmt::format("{}/{}", r.score, r.maxScore), 28, 700, tone);
  points->set_name("discursive-points");
  score->pack_start(*points, Gtk::PACK_SHRINK);
  score->pack_start(*sheetLabel("pontos", 12, 400, tone.withOpacity(0.7)), Gtk::PACK_SHRINK);
  banner->box().pack_start(*score, Gtk::PACK_SHRINK);
  auto* bar = Gtk::make_managed<Surface>();
  bar->set_name("discursive-score-bar");
  bar->set_size_request(-1, 8);
  bar->set_valign(Gtk::ALIGN_CENTER);
  bar->setPainter([tone, ratio](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, h / 2);
    setColour(cr, tone.withOpacity(0.18));
    cairo_fill(cr);
    // Clamped so that an out-of-range ratio cannot draw outside the track. A ratio of 0.7 on a bar
    // 200 wide fills 140, and at 0 only the pale track is drawn.
    double fillW = w * std::clamp(ratio, 0.0, 1.0);
    if (fillW > 0) {
      roundedRect(cr, 0, 0, fillW, h, h / 2);
      setColour(cr, tone);
      cairo_fill(cr);
    }
  });
  banner->box().pack_start(*bar, Gtk::PACK_EXPAND_WIDGET);
  // The XP the correction credited, as the reply gives it (0 when it gave none).
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
  pill->set_name("discursive-xp");
  pill->setPadding({10, 5, 10, 5});
  pill->set_valign(Gtk::ALIGN_CENTER);
  pill->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, h / 2, kSheetGold.withOpacity(0.15),
                         kSheetGold.withOpacity(0.45));
  });
  auto* xpIcon = Gtk::make_managed<GlyphIcon>(kDapXpIcon, 12, kSheetGold);
  xpIcon->set_valign(Gtk::ALIGN_CENTER);
  pill->box().pack_start(*xpIcon, Gtk::PACK_SHRINK);
  pill->box().pack_start(
      *sheetLabel(fmt::format("+{} XP", r.xpEarned.value_or(0)), 12, 700, kSheetGold),
      Gtk::PACK_SHRINK);
  banner->box().pack_start(*pill, Gtk::PACK_SHRINK);
  col->pack_start(*banner, Gtk::PACK_SHRINK);

  // Analysis.
  if (r.analysisMd && !r.analysisMd->empty()) {
    auto* section = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    section->set_name("discursive-analysis");
    section->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 14, kDapPurple.withOpacity(0.05),
                           kDapPurple.withOpacity(0.25));
    });
    auto* head = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
    head->set_name("discursive-analysis-header");
    head->setPadding({14, 12, 14, 12});
    auto* badge = Gtk::make_managed<Surface>();
    badge->set_size_request(26, 26);
    badge->setPainter([](cairo_t* cr, double w, double h) {
      roundedRect(cr, 0, 0, w, h, 8);
      setColour(cr, kDapPurple.withOpacity(0.18));
      cairo_fill(cr);
    });
    dapCentre(*badge, *Gtk::make_managed<GlyphIcon>(kDapSparkIcon, 14, kDapLilac));
    badge->set_valign(Gtk::ALIGN_CENTER);
    head->box().pack_start(*badge, Gtk::PACK_SHRINK);
    head->box().pack_start(*sheetLabel("Análise da IA", 14, 600, strong), Gtk::PACK_EXPAND_WIDGET);
    // Half a turn makes the downward chevron point up while the section is open.
    auto* chevron =
        Gtk::make_managed<TurningGlyph>(kDapChevronDown, 16, grey, kDapChevronTurn, p_->looks,
                                        "analysis-chevron", analysisOpen_ ? 0.5 : 0);
    chevron->set_valign(Gtk::ALIGN_CENTER);
    head->box().pack_start(*chevron, Gtk::PACK_SHRINK);
    section->box().pack_start(*head, Gtk::PACK_SHRINK);
    auto* reveal = Gtk::make_managed<AnimatedReveal>(std::chrono::milliseconds(250),
                                                     Gtk::REVEALER_TRANSITION_TYPE_CROSSFADE);
    MarkdownViewOptions mo;
    mo.dark = display_.isDark();
    mo.style.color = grey.argb();
    mo.style.fontSize = 14;
    mo.style.height = 1.55;
    mo.reveal = false;
    auto* md = Gtk::make_managed<MarkdownView>(mo);
    md->set_name("discursive-analysis-body");
    md->setText(*r.analysisMd);
    md->set_margin_start(14);
    md->set_margin_end(14);
    md->set_margin_bottom(12);
    reveal->add(*md);
    // The reveal is excluded from show_all(), which therefore does not descend to its child, so
    // the body is shown explicitly.
    md->show();
    reveal->setShown(analysisOpen_);
    // A cross-fade keeps its child's room while hidden: closed, the section is its header alone,
    // the body coming in when opened and leaving once faded out.
    reveal->set_no_show_all(true);
    reveal->set_visible(analysisOpen_);
    reveal->property_child_revealed().signal_changed().connect([reveal] {
      // Runs when the revealed property changes. Both tests are needed: the section may have been
      // opened again during the fade, and it must then stay visible.
      if (!reveal->get_reveal_child() && !reveal->get_child_revealed()) reveal->hide();
    });
    section->box().pack_start(*reveal, Gtk::PACK_SHRINK);
    // Opens and closes in place, without a rebuild. analysisOpen_ still records the choice, so a
    // rebuild for a display change keeps the section as the student left it.
    head->setOnTap([this, reveal, chevron] {
      analysisOpen_ = !analysisOpen_;
      // The reveal must be visible before it is told to open, or there would be nothing on screen
      // to fade in. Closing leaves the hiding to the handler above.
      if (analysisOpen_) reveal->show();
      reveal->setShown(analysisOpen_);
      chevron->setTurns(analysisOpen_ ? 0.5 : 0);
    });
    dapPointer(*head);
    col->pack_start(*section, Gtk::PACK_SHRINK);
  }

  // Feedback.
  if (r.feedback) {
    auto* fb = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    fb->set_name("discursive-feedback");
    // Builds one titled list and packs it into fb. Capturing by reference is fine for this helper
    // because it is called only within this block; the dot painter inside it outlives the call and
    // so copies its colour.
    auto group = [&](const std::vector<std::string>& items, const std::string& title, Color c,
                     char32_t icon, const char* name) {
      auto* box = dapTintBox(c);
      box->set_name(name);
      auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      auto* ic = Gtk::make_managed<GlyphIcon>(icon, 14, c);
      ic->set_valign(Gtk::ALIGN_CENTER);
      head->pack_start(*ic, Gtk::PACK_SHRINK);
      head->pack_start(*sheetLabel(title, 13, 600, c), Gtk::PACK_SHRINK);
      box->box().pack_start(*head, Gtk::PACK_SHRINK);
      for (const auto& item : items) {
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        auto* dot = Gtk::make_managed<Surface>();
        dot->set_size_request(6, 6);
        dot->set_valign(Gtk::ALIGN_START);
        // Aligned to the top with an offset, so the dot stays beside the first line when the item
        // runs over several.
        dot->set_margin_top(8);
        dot->setPainter([c](cairo_t* cr, double w, double h) {
          cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
          setColour(cr, c);
          cairo_fill(cr);
        });
        row->pack_start(*dot, Gtk::PACK_SHRINK);
        row->pack_start(*sheetLabel(item, 13, 400, grey, true), Gtk::PACK_EXPAND_WIDGET);
        box->box().pack_start(*row, Gtk::PACK_SHRINK);
      }
      fb->pack_start(*box, Gtk::PACK_SHRINK);
    };
    // An empty list gets no box, so a heading never stands without items.
    if (!r.feedback->good.empty())
      group(r.feedback->good, "Pontos positivos", kSheetGreen, kDapGoodIcon, "feedback-good");
    if (!r.feedback->bad.empty())
      group(r.feedback->bad, "O que melhorar", kSheetRed, kDapBadIcon, "feedback-bad");
    if (!r.feedback->general.empty()) {
      auto* note = dapTintBox(grey);
      note->set_name("feedback-general");
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      auto* ic = Gtk::make_managed<GlyphIcon>(kDapNoteIcon, 14, grey);
      ic->set_valign(Gtk::ALIGN_START);
      row->pack_start(*ic, Gtk::PACK_SHRINK);
      row->pack_start(*sheetLabel(r.feedback->general, 13, 400, grey, true),
                      Gtk::PACK_EXPAND_WIDGET);
      note->box().pack_start(*row, Gtk::PACK_SHRINK);
      fb->pack_start(*note, Gtk::PACK_SHRINK);
    }
    col->pack_start(*fb, Gtk::PACK_SHRINK);
  }
  col->pack_start(*buildRetryLink(), Gtk::PACK_SHRINK);
  return col;
}

// Shows the failure text stored by submit(). The link below leads back to the editor with the text
// and photos intact.
Gtk::Widget* DiscursiveAnswerPanel::buildError() {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  col->set_name("discursive-error");
  col->set_margin_top(4);
  auto* box = dapTintBox(kSheetRed);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* icon = Gtk::make_managed<GlyphIcon>(kDapAlertIcon, 16, kSheetRed);
  icon->set_valign(Gtk::ALIGN_START);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  // The fixed sentence covers an unset error_.
  auto* text = sheetLabel(error_.value_or("Erro ao avaliar resposta."), 13, 500, kSheetRed, true);
  text->set_name("discursive-error-text");
  row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  box->box().pack_start(*row, Gtk::PACK_SHRINK);
  col->pack_start(*box, Gtk::PACK_SHRINK);
  col->pack_start(*buildRetryLink(), Gtk::PACK_SHRINK);
  return col;
}

}  // namespace pexaro

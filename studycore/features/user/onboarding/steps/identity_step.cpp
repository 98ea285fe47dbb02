/*
 * Shows the first wizard answers in GTK fields and keeps them in step with the shared controller
 * in both directions. An edit runs its handler, which updates the validity members; sync then
 * pushes the trimmed texts with one combined verdict, and refresh redraws captions, icons and
 * slots from that state. Changes made elsewhere arrive through onControllerChange, which copies
 * differing texts into the fields and reapplies the birth date. The @ is also checked by a
 * coroutine, so its state passes through checking_ before it settles. The flags adopting_ and
 * updatingBirth_ keep values written by code from being taken for the user's own edits.
 */
#include "features/user/onboarding/steps/identity_step.h"

#include <glibmm/main.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include "core/log/log.h"
#include "core/theme/palette.h"
#include "core/user/avatar_cache_service.h"
#include "core/user/profile_backend.h"
#include "core/user/user_avatar_widget.h"
#include "core/utils/unicode_trim.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_dropdown.h"
#include "features/user/avatar/avatar_editor_screen.h"
#include "features/user/onboarding/controllers/onboarding_controller.h"
#include "features/user/onboarding/models/identity_rules.h"
#include "features/user/onboarding/widgets/onboarding_kit.h"

namespace pexaro {

using namespace onboarding_kit;

// A labelled input with its outline, status icon and caption.
struct IdentityStep::Field {
  Gtk::Box outer{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box labelRow{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Label* label;
  GlyphIcon* labelCheck;
  Surface frame{Gtk::ORIENTATION_HORIZONTAL, 10};
  Gtk::Box status{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Label* caption;
  // False for a field that never reports success: it gets no gold state, no status icon and no
  // space reserved for one.
  bool tracks;
  bool focused = false;
  std::optional<std::string> error;
  bool confirmed = false, busy = false;
  // Kind of icon now in `status`: 0 none, 1 spinner, 2 check, 3 error. The -1 matches none of
  // them, so the first set always counts as a change.
  int lastStatus = -1;

  // `focusable` is the control inside `input` whose focus the outline follows (`input` itself
  // when null).
  Field(const std::string& labelText, std::optional<char32_t> icon, Gtk::Widget& input,
        bool tracksValidity, bool multiLine, Gtk::Widget* focusable = nullptr)
      : tracks(tracksValidity) {
    Gtk::Widget& focusSource = focusable ? *focusable : input;
    label = styledLabel(labelText, {13, 600, palette::kPaleMauve});
    labelCheck = Gtk::make_managed<GlyphIcon>(0xE06C, 14, kGold);
    // The constructor ends with show_all on the whole content, which would reveal the check; with
    // this flag only set decides.
    labelCheck->set_no_show_all(true);
    labelRow.pack_start(*label, Gtk::PACK_SHRINK);
    labelRow.pack_start(*labelCheck, Gtk::PACK_SHRINK);
    outer.pack_start(labelRow, Gtk::PACK_SHRINK);
    frame.setPadding(multiLine ? EdgeInsets{14, 10, 12, 10} : EdgeInsets{14, 4, 12, 4});
    if (icon) {
      auto* i = Gtk::make_managed<GlyphIcon>(*icon, 17, kGrey);
      i->set_valign(multiLine ? Gtk::ALIGN_START : Gtk::ALIGN_CENTER);
      frame.box().pack_start(*i, Gtk::PACK_SHRINK);
    }
    frame.box().pack_start(input, Gtk::PACK_EXPAND_WIDGET);
    // Holding 20 px free from the start keeps the text from shifting when a 16 px icon comes or
    // goes.
    status.set_size_request(tracks ? 20 : 0, -1);
    frame.box().pack_start(status, Gtk::PACK_SHRINK);
    // The painter reads error, confirmed and focused at draw time, so changing one of them only
    // needs a queue_draw. It captures `this`, so a Field must not move; the step holds each one by
    // unique_ptr.
    frame.setPainter([this](cairo_t* c, double w, double h) {
      // The inset of 0.8 is half the widest stroke: a focused outline of 1.6 then reaches exactly
      // to the edge and is not cut off.
      canvas::roundedRect(c, 0.8, 0.8, w - 1.6, h - 1.6, 12);
      canvas::setColour(c, kRest);
      cairo_fill_preserve(c);
      // Red beats gold, and gold beats the resting divider. Focus replaces gold with purple below,
      // but an error stays red.
      Color edge = error ? kRed : confirmed ? kGold.withOpacity(0.55) : palette::kDivider;
      double width = 1;
      if (focused) {
        edge = error ? kRed : kPurple;
        width = 1.6;
      }
      canvas::setColour(c, edge);
      cairo_set_line_width(c, width);
      cairo_stroke(c);
    });
    focusSource.signal_focus_in_event().connect(
        [this](GdkEventFocus*) {
          focused = true;
          frame.queue_draw();
          // Returning false lets the event travel on to the control's own focus handling, which
          // runs after this handler.
          return false;
        },
        false);
    focusSource.signal_focus_out_event().connect(
        [this](GdkEventFocus*) {
          focused = false;
          frame.queue_draw();
          return false;
        },
        false);
    LabelStyle cs{12, 400, kGrey};
    cs.wrap = true;
    caption = styledLabel("", cs);
    outer.pack_start(frame, Gtk::PACK_SHRINK);
    outer.pack_start(*caption, Gtk::PACK_SHRINK);
  }

  // Applies a complete state in one go. An error overrides `valid` and takes the place of the
  // caption, so callers can pass the normal hint every time.
  void set(const std::optional<std::string>& err, bool valid, bool isBusy,
           const std::string& captionText) {
    error = err;
    busy = isBusy;
    confirmed = tracks && valid && !err;
    setLabelColour(*label, err ? kRed : palette::kPaleMauve);
    labelCheck->set_visible(confirmed);
    caption->set_text(err ? *err : captionText);
    Color cc = err ? kRed : confirmed ? kGold : busy ? kLightPurple : kGrey;
    setLabelColour(*caption, cc);
    caption->set_visible(!caption->get_text().empty());
    // Busy comes first, so a running check shows the spinner whatever else is set. An untracked
    // field stays at 0 even with an error and shows it by colour and caption alone.
    int st = !tracks ? 0 : busy ? 1 : confirmed ? 2 : err ? 3 : 0;
    // refresh calls set on every keystroke; rebuilding only on a change of kind keeps the same
    // spinner widget running through repeated busy states.
    if (st != lastStatus) {
      lastStatus = st;
      for (auto* ch : status.get_children()) {
        status.remove(*ch);
        delete ch;
      }
      Gtk::Widget* w = nullptr;
      if (st == 1) {
        auto* sp = Gtk::make_managed<ArcSpinner>(16, 2, kLightPurple);
        sp->set_size_request(16, 16);
        w = sp;
      } else if (st == 2) {
        w = Gtk::make_managed<GlyphIcon>(0xE06C, 16, kGold);
      } else if (st == 3) {
        w = Gtk::make_managed<GlyphIcon>(0xE077, 16, kRed);
      }
      if (w) {
        w->set_valign(Gtk::ALIGN_CENTER);
        status.pack_start(*w, Gtk::PACK_SHRINK);
        // New widgets start hidden, and the constructor's show_all does not run again for icons
        // added later.
        w->show();
      }
    }
    frame.queue_draw();
  }
};

namespace identity_step_view {

Gtk::Label* captionLabel(const std::string& text) {
  LabelStyle st{12, 400, kGrey};
  st.wrap = true;
  return styledLabel(text, st);
}

// Destroys the children, so it suits only slots that are rebuilt from nothing, and no pointer to a
// child may be kept. get_children returns its own vector, so removing inside the loop does not
// disturb the iteration.
void empty(Gtk::Box& box) {
  for (auto* c : box.get_children()) {
    box.remove(*c);
    delete c;
  }
}

// UTF-8 and untrimmed: a bio of blanks counts as text here, while sync trims it before storing.
std::string bioText(Gtk::TextView& v) {
  return v.get_buffer()->get_text().raw();
}

}  // namespace identity_step_view
using namespace identity_step_view;

// The order matters: the draft goes into the fields before their edit handlers are connected, so
// filling them pushes nothing back. The fields and dropdowns must also exist before buildLayout
// packs them.
IdentityStep::IdentityStep(OnboardingController& controller, UsernameChecker checker,
                           UserIdSource userId)
    : controller_(controller), checker_(std::move(checker)) {
  set_name("step-identity");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  get_style_context()->add_class("onboarding-page");
  if (!checker_)
    checker_ = [](std::string u) { return UserProfileService::instance().checkUsername(u); };
  try {
    // An injected source takes the place of the session. An empty id leaves out the avatar row,
    // the loading of its configuration and the editor.
    uid_ = userId ? userId() : profile_backend::currentUserId().value_or("");
  } catch (const std::exception&) {
    uid_.clear();  // an unreadable session counts as signed out
  }
  const auto& d = controller_.data();

  for (auto* e : {&name_, &user_}) {
    e->set_has_frame(false);
    e->get_style_context()->add_class("onboarding-entry");
    e->set_hexpand(true);
  }
  name_.set_name("identity-name");
  name_.set_placeholder_text("Seu nome ou apelido");
  name_.set_max_length(120);
  user_.set_name("identity-username");
  user_.set_placeholder_text("seunome_123");
  // Wider than the 20 characters named in the caption, so typing does not simply stop there;
  // checkUsernameShape gives the verdict.
  user_.set_max_length(60);
  bio_.set_name("identity-bio");
  bio_.get_style_context()->add_class("onboarding-entry");
  bio_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  bio_.set_size_request(-1, 66);
  // Tab moves the focus on instead of writing a tab into the bio.
  bio_.set_accepts_tab(false);

  name_.set_text(d.name.value_or(""));
  user_.set_text(d.username.value_or(""));
  bio_.get_buffer()->set_text(d.bio.value_or(""));
  name_.signal_activate().connect([this] { user_.grab_focus(); });
  // Enter in the @ goes on to the next question, the birth month.
  user_.signal_activate().connect([this] {
    if (month_) month_->grab_focus();
  });
  user_.signal_focus_in_event().connect(
      [this](GdkEventFocus*) {
        // Coming back to the field replaces a waiting retry with an immediate check. retryDelay_
        // is kept, so another network failure continues the growing waits instead of starting them
        // over.
        if (retry_.isActive()) {
          retry_.cancel();
          spawn(checkUser(trimUnicode(user_.get_text().raw())));
        }
        return false;
      },
      false);

  nameField_ = std::make_unique<Field>("Nome no cartão", 0xE468, name_, true, false);
  userField_ = std::make_unique<Field>("Seu @", 0xE04E, user_, true, false);
  // A text view has no placeholder of its own: the hint lies over it while it is empty.
  auto* bioStack = Gtk::make_managed<Gtk::Overlay>();
  bioStack->add(bio_);
  // One-off: placeholder grey.
  auto* bioHint = styledLabel("Uma frase sobre você", {14, 400, Color(0xFF6E6A73)});
  bioHint->set_name("identity-bio-hint");
  bioHint->set_halign(Gtk::ALIGN_START);
  bioHint->set_valign(Gtk::ALIGN_START);
  // The hint must not be revealed by the final show_all when the draft already has a bio.
  bioHint->set_no_show_all(true);
  bioStack->add_overlay(*bioHint);
  // Clicks on the hint pass through to the text view beneath it.
  bioStack->set_overlay_pass_through(*bioHint, true);
  auto showBioHint = [this, bioHint] { bioHint->set_visible(bioText(bio_).empty()); };
  // Separate from onBio, which returns early while adopting_ is set; the hint has to follow
  // adopted text as well.
  bio_.get_buffer()->signal_changed().connect(showBioHint);
  showBioHint();
  bioField_ =
      std::make_unique<Field>("Bio (opcional)", std::nullopt, *bioStack, false, true, &bio_);

  std::vector<KitDropdown::Item> months, years;
  for (size_t i = 0; i < identity::monthNames().size(); ++i)
    months.push_back({static_cast<int>(i + 1), identity::monthNames()[i]});
  // The list is worked out once, from the current year in Brasilia at the time the step is built.
  years_ = identity::birthYears(identity::todayInBrasilia().year);
  for (int y : years_) years.push_back({y, std::to_string(y)});
  month_ = Gtk::make_managed<KitDropdown>("Mês", 0xE063, std::move(months));
  year_ = Gtk::make_managed<KitDropdown>("Ano", 0xE063, std::move(years));
  month_->set_name("identity-month");
  year_->set_name("identity-year");
  month_->setValue(d.birthMonth);
  year_->setValue(d.birthYear);
  month_->signalChosen().connect([this](int m) {
    // Only the part chosen here is passed. Without the flag, a value that onControllerChange
    // writes into the dropdown could be sent straight back to the controller.
    if (!updatingBirth_) controller_.setBirthDate(m, std::nullopt);
  });
  year_->signalChosen().connect([this](int y) {
    if (!updatingBirth_) controller_.setBirthDate(std::nullopt, y);
  });

  buildLayout();
  add(content_);

  name_.signal_changed().connect([this] { onName(); });
  user_.signal_changed().connect([this] { onUser(); });
  bio_.get_buffer()->signal_changed().connect([this] { onBio(); });
  sub_ = controller_.addListener([this] { onControllerChange(); });

  // Judges the restored draft and draws the result. sync is not called here; a filled, well-formed
  // @ leads to it once checkUser has its answer.
  validateAll();
  refresh();

  // A configuration already in the draft wins; the stored one is fetched only for a signed-in user
  // whose draft has none.
  if (!uid_.empty() && !d.avatarConfig) {
    auto alive = lifetime_.observer();
    std::string uid = uid_;
    OnboardingController* ctrl = &controller_;
    // The values come in as parameters because a coroutine keeps those in its own frame, while
    // captures would die with this temporary lambda at the first suspension.
    spawn([](std::string id, LifetimeObserver a, OnboardingController* c) -> Task<void> {
      // The avatar is optional, so a failed load is dropped and the draft stays as it is.
      try {
        auto config = co_await AvatarCacheService::instance().getConfigForUser(id);
        if (a) c->setAvatarConfig(config);
      } catch (const std::exception&) {
      }
    }(uid, alive, ctrl));
  }
  content_.show_all();
}

void IdentityStep::editAvatar() {
  if (uid_.empty()) return;
  // A plain page over the wizard: the router would send any other location back to onboarding.
  PushResult result = AvatarEditorScreen::present(*this, uid_);
  auto alive = lifetime_.observer();
  std::string uid = uid_;
  OnboardingController* ctrl = &controller_;
  // Only a bool holding true counts as saved. The type is tested before the any_cast, which would
  // throw on an empty or different result. The configuration is then read again by id, since the
  // result carries only the flag.
  result.then([alive, uid, ctrl](const std::any& saved) {
    if (!alive || saved.type() != typeid(bool) || !std::any_cast<bool>(saved)) return;
    spawn([](std::string id, LifetimeObserver a, OnboardingController* c) -> Task<void> {
      try {
        auto config = co_await AvatarCacheService::instance().getConfigForUser(id);
        if (a) c->setAvatarConfig(config);
      } catch (const std::exception&) {
      }
    }(uid, alive, ctrl));
  });
}

IdentityStep::~IdentityStep() {
  // The subscription and both timers run callbacks that use `this`, so they are stopped first. A
  // check already in flight is not cancelled; it ends at its own lifetime test.
  sub_.reset();
  debounce_.cancel();
  retry_.cancel();
}

void IdentityStep::buildLayout() {
  // When the constructor calls this, the step has no parent yet, so get_toplevel returns the step
  // itself, the cast fails and 1280 is used. The size handler below corrects the margins once a
  // real width is known.
  auto width = [this] {
    auto* top = dynamic_cast<Gtk::Window*>(get_toplevel());
    return top ? top->get_allocated_width() : 1280;
  }();
  auto p = stepPadding(width);
  content_.set_margin_start(static_cast<int>(p.left));
  content_.set_margin_end(static_cast<int>(p.right));
  content_.set_margin_top(static_cast<int>(p.top));
  content_.set_margin_bottom(static_cast<int>(p.bottom));
  content_.set_valign(Gtk::ALIGN_START);
  content_.pack_start(headerSlot_, Gtk::PACK_SHRINK);
  headerSlot_.pack_start(*stepHeader("Bem-vindo ao Pexaro", "Monte seu cartão de atleta",
                                     "Seis toques e seu treino fica com a sua cara. Começa pelo "
                                     "nome que vai aparecer no ranking.",
                                     width),
                         Gtk::PACK_SHRINK);
  content_.pack_start(avatarSlot_, Gtk::PACK_SHRINK);
  // Equal widths for the name and the @ while they stand side by side.
  fields_.set_homogeneous(true);
  fields_.pack_start(nameField_->outer, Gtk::PACK_EXPAND_WIDGET);
  fields_.pack_start(userField_->outer, Gtk::PACK_EXPAND_WIDGET);
  content_.pack_start(fields_, Gtk::PACK_SHRINK);
  content_.pack_start(tipSlot_, Gtk::PACK_SHRINK);

  auto* birth = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* birthRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  birthLabel_ = styledLabel("Quando você nasceu", {13, 600, palette::kPaleMauve});
  birthRow->pack_start(*birthLabel_, Gtk::PACK_SHRINK);
  auto* check = Gtk::make_managed<GlyphIcon>(0xE06C, 14, kGold);
  check->set_no_show_all(true);
  birthCheck_ = check;
  birthRow->pack_start(*check, Gtk::PACK_SHRINK);
  birth->pack_start(*birthRow, Gtk::PACK_SHRINK);
  auto* drops = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  drops->pack_start(*month_, Gtk::PACK_EXPAND_WIDGET);
  auto* yearBox = year_;
  // The month takes three parts of the row, the year two (the year's width is set below).
  drops->pack_start(*yearBox, Gtk::PACK_SHRINK);
  drops->signal_size_allocate().connect([yearBox](Gtk::Allocation& a) {
    // The 12 is the gap between the dropdowns. A row of 512 leaves 500, so the year gets 200 and
    // the month the other 300.
    int want = (a.get_width() - 12) * 2 / 5;
    // Asking for a new size queues another layout pass, so it is done only while the width still
    // differs.
    if (yearBox->get_allocated_width() != want) yearBox->set_size_request(want, -1);
  });
  drops->set_homogeneous(false);
  birth->pack_start(*drops, Gtk::PACK_SHRINK);
  auto* privacy = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  privacy->pack_start(*Gtk::make_managed<GlyphIcon>(0xE1FF, 13, kGrey), Gtk::PACK_SHRINK);
  privacy->pack_start(*captionLabel("Só mês e ano, para proteger sua privacidade. Ninguém vê."),
                      Gtk::PACK_SHRINK);
  birth->pack_start(*privacy, Gtk::PACK_SHRINK);
  content_.pack_start(*birth, Gtk::PACK_SHRINK);
  content_.pack_start(youngSlot_, Gtk::PACK_SHRINK);
  content_.pack_start(bioSlot_, Gtk::PACK_SHRINK);
  bioSlot_.pack_start(bioField_->outer, Gtk::PACK_SHRINK);

  signal_size_allocate().connect([this](Gtk::Allocation& a) {
    auto* top = dynamic_cast<Gtk::Window*>(get_toplevel());
    auto pad = stepPadding(top ? top->get_allocated_width() : a.get_width());
    // The step can be gone by the idle (the guard moved the user elsewhere).
    auto alive = widgetLifetime(*this);
    // Margins are changed in an idle because changing them during an allocation would ask for a
    // resize in the middle of layout. The left margin stands for the whole padding; once it
    // matches, the allocation that follows the change queues nothing more.
    if (content_.get_margin_start() != static_cast<int>(pad.left))
      Glib::signal_idle().connect_once(
          [this, alive, pad] {
            if (!alive) return;
            content_.set_margin_start(static_cast<int>(pad.left));
            content_.set_margin_end(static_cast<int>(pad.right));
            content_.set_margin_top(static_cast<int>(pad.top));
            content_.set_margin_bottom(static_cast<int>(pad.bottom));
          },
          kBeforeNextFrame);
    bool stack = a.get_width() < kWideStepWidth;
    if (stack == stacked_) return;
    // Recorded before the idle runs, so further allocations at the same width class do not queue
    // the switch again. The initial false matches the horizontal layout built above.
    stacked_ = stack;
    Glib::signal_idle().connect_once(
        [this, alive, stack] {
          if (!alive) return;
          fields_.set_orientation(stack ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL);
          // Stacked fields keep their own heights; homogeneous would stretch both to the taller
          // one.
          fields_.set_homogeneous(!stack);
        },
        kBeforeNextFrame);
  });
}

// Worked out afresh from the controller on every call, so sync and refresh judge by the birth date
// it holds at that moment.
std::optional<int> IdentityStep::age() const {
  const auto& d = controller_.data();
  return identity::previewAge(d.birthMonth, d.birthYear, identity::todayInBrasilia());
}

// Only sets the validity members; the caller must refresh afterwards, as the constructor and
// onControllerChange do.
void IdentityStep::validateAll() {
  // What the draft already holds is checked at once, the @ without the debounce.
  debounce_.cancel();
  retry_.cancel();
  std::string n = trimUnicode(name_.get_text().raw());
  auto r = identity::checkName(n);
  nameValid_ = r.valid;
  nameError_ = r.message;
  std::string u = trimUnicode(user_.get_text().raw());
  checking_ = false;
  // Three states: empty means no answer yet, false refused, true free. Only true lets the step
  // count as valid.
  available_.reset();
  userError_.reset();
  if (!u.empty()) {
    auto shape = identity::checkUsernameShape(u);
    if (shape.valid) {
      // Set before the spawn, so that the answer clears it last even if the check finishes at
      // once.
      checking_ = true;
      spawn(checkUser(u));
    } else {
      available_ = false;
      userError_ = shape.message;
    }
  }
  bioError_ = bioText(bio_).empty() ? std::nullopt : identity::bioError(bioText(bio_));
}

void IdentityStep::adoptAnswers() {
  const auto& d = controller_.data();
  // Without the flag, setting the name would run onName, whose sync would push the new name
  // together with the old @ and bio over the draft being adopted.
  adopting_ = true;
  name_.set_text(d.name.value_or(""));
  user_.set_text(d.username.value_or(""));
  bio_.get_buffer()->set_text(d.bio.value_or(""));
  adopting_ = false;
  validateAll();
}

void IdentityStep::onName() {
  if (adopting_) return;
  auto r = identity::checkName(trimUnicode(name_.get_text().raw()));
  nameValid_ = r.valid;
  nameError_ = r.message;
  sync();
  refresh();
}

void IdentityStep::onUser() {
  if (adopting_) return;
  // Each change drops the pending check and any retry, which belong to the previous text.
  debounce_.cancel();
  retry_.cancel();
  // A new text starts the waits between network retries from the beginning.
  retryDelay_ = std::chrono::milliseconds(0);
  std::string text = trimUnicode(user_.get_text().raw());
  // An empty @ shows the hint rather than an error, but available_ stays empty, so the step is
  // still not valid.
  if (text.empty()) {
    checking_ = false;
    available_.reset();
    userError_.reset();
  } else if (auto shape = identity::checkUsernameShape(text); shape.valid) {
    checking_ = true;
    available_.reset();
    userError_.reset();
    // Pushed before the wait, so a verdict earned by the previous text does not stand for the
    // changed one during the 400 ms.
    sync();
    refresh();
    debounce_.start(std::chrono::milliseconds(400), [this, text] { spawn(checkUser(text)); });
    return;
  } else {
    checking_ = false;
    available_ = false;
    userError_ = shape.message;
  }
  sync();
  refresh();
}

// Asks about one exact text and applies the answer only if the field still holds it: an answer for
// "ana" is dropped once the field reads "ana1". It settles checking_, available_ and userError_
// together, then syncs and refreshes.
Task<void> IdentityStep::checkUser(std::string text) {
  auto alive = lifetime_.observer();
  // The step can be destroyed during the wait, so the checker is copied into the coroutine's
  // frame, and no member may be touched afterwards until `alive` has been tested.
  UsernameChecker checker = checker_;
  UsernameCheck answer = co_await checker(text);
  if (!alive) co_return;
  if (trimUnicode(user_.get_text().raw()) != text) co_return;  // a newer change owns the state
  checking_ = false;
  available_ = answer.available;
  userError_ = answer.available
                   ? std::nullopt
                   : std::optional<std::string>(identity::usernameReasonMessage(answer.reason));
  retry_.cancel();
  if (answer.reason == "network") {
    // The field stays as typed; the check runs again when the server may be back (sooner when
    // the student comes back to the field).
    retryDelay_ = std::min(std::chrono::milliseconds(16000),
                           std::max(std::chrono::milliseconds(2000), retryDelay_ * 2));
    retry_.start(retryDelay_, [this, text] { spawn(checkUser(text)); });
  } else {
    // Any answer other than a network failure ends the series, so a later failure waits 2 seconds
    // again.
    retryDelay_ = std::chrono::milliseconds(0);
  }
  sync();
  refresh();
}

void IdentityStep::onBio() {
  if (adopting_) return;
  bioError_ = identity::bioError(bioText(bio_));
  sync();
  refresh();
}

void IdentityStep::sync() {
  std::string bio = bioText(bio_);
  // Comparing the optional with true makes both a missing answer and a refusal fail. Age counts
  // too, so this must be pushed again whenever the birth date changes.
  bool identityValid = nameValid_ && available_ == true && !checking_ &&
                       identity::bioAcceptable(bio) && !identity::tooYoung(age());
  std::string trimmedBio = trimUnicode(bio);
  // The texts are sent even when the verdict is false, since onControllerChange compares the draft
  // with the fields and would overwrite them on a difference. A bio of blanks is sent as none.
  controller_.setNameUsernameAndBio(
      trimUnicode(name_.get_text().raw()), trimUnicode(user_.get_text().raw()),
      trimmedBio.empty() ? std::nullopt : std::optional<std::string>(trimmedBio), identityValid);
}

void IdentityStep::onControllerChange() {
  const auto& d = controller_.data();
  // Compared after trimming, so typing "Ana " against a stored "Ana" is no difference and the
  // blank at the cursor survives the notification.
  if (!adopting_ && (d.name.value_or("") != trimUnicode(name_.get_text().raw()) ||
                     d.username.value_or("") != trimUnicode(user_.get_text().raw()) ||
                     d.bio.value_or("") != trimUnicode(bioText(bio_))))
    adoptAnswers();
  // Year and month in one number: May 2010 gives 201005, and May without a year gives 5. A missing
  // part counts as 0.
  int key = d.birthYear.value_or(0) * 100 + d.birthMonth.value_or(0);
  // birthKey_ starts empty, so the first notification always takes the full path below; later ones
  // do so only when the date has changed.
  if (birthKey_ == key) {
    refresh();
    return;
  }
  // Stored before the sync below: if that leads to another notification, the nested call finds the
  // same key and stops after a refresh.
  birthKey_ = key;
  updatingBirth_ = true;
  month_->setValue(d.birthMonth);
  year_->setValue(d.birthYear);
  updatingBirth_ = false;
  auto bracket = identity::bracketForAge(age());
  // refresh hides the bio in these two brackets, so text already written is cleared rather than
  // left in the draft where the user cannot see it.
  if ((bracket == AgeBracket::under14 || bracket == AgeBracket::age14to15) &&
      !bioText(bio_).empty()) {
    bio_.get_buffer()->set_text("");  // its own listener re-validates and syncs
  }
  sync();
  refresh();
}

// Redraws from the current state and changes no answer, so it can be called at any time after
// buildLayout. The avatar, tip and age-note slots are emptied and built again each time.
void IdentityStep::refresh() {
  nameField_->set(nameError_, nameValid_, false, "Aparece no ranking e no seu perfil.");
  // Checking is tested first, then a free @; everything else gets the format rule, which set
  // replaces with userError_ when there is one.
  std::string userCaption = checking_            ? "Conferindo se está livre..."
                            : available_ == true ? "Livre. Esse @ é seu."
                                                 : "3 a 20 caracteres, começando com letra.";
  userField_->set(userError_, available_ == true, checking_, userCaption);
  bioField_->set(bioError_, false, false, "Até 200 caracteres. Sem telefone, rede social ou link.");

  const auto& d = controller_.data();
  bool birthSet = d.birthMonth && d.birthYear;
  birthCheck_->set_visible(birthSet);
  auto a = age();
  auto bracket = identity::bracketForAge(a);

  // Avatar row, the tip, the too-young note and the bio follow the answers.
  empty(avatarSlot_);
  if (!uid_.empty()) {
    auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 14);
    row->setPadding(EdgeInsets::all(12));
    row->setPainter([](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 16);
      canvas::setColour(c, kRest);
      cairo_fill_preserve(c);
      canvas::setColour(c, kHover);
      cairo_stroke(c);
    });
    UserAvatarOptions o;
    o.avatarConfig = d.avatarConfig.value_or(Json::object());
    o.showBorder = true;
    // Gold marks an avatar that has a configuration; otherwise the widget gets an empty object and
    // its default border colour.
    if (d.avatarConfig) o.borderColor = kGold;
    o.borderWidth = 2;
    o.showEditBadge = true;
    o.onTap = [this] { editAvatar(); };
    row->box().pack_start(*Gtk::make_managed<UserAvatarWidget>(uid_, name_.get_text().raw(), 64, o),
                          Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(*styledLabel("Seu avatar", {14, 700, palette::kWhite}), Gtk::PACK_SHRINK);
    texts->pack_start(
        *captionLabel(d.avatarConfig ? "Ficou a sua cara. Dá para mudar quando quiser."
                                     : "Deixe com a sua cara. Dá para pular e fazer depois."),
        Gtk::PACK_SHRINK);
    row->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    auto* edit = kitButton(
        "Editar", KitButtonKind::outlined, [this] { editAvatar(); }, 13);
    edit->set_name("identity-edit-avatar");
    edit->set_valign(Gtk::ALIGN_CENTER);
    row->box().pack_start(*edit, Gtk::PACK_SHRINK);
    avatarSlot_.pack_start(*row, Gtk::PACK_SHRINK);
  }
  empty(tipSlot_);
  // Shown only when a bracket below adult is known; without a bracket there is no tip.
  if (bracket && *bracket != AgeBracket::adult)
    tipSlot_.pack_start(*onboardingNote(0xE1C2,
                                        "Dica: use um apelido. Seu nome real não aparece no "
                                        "ranking nem no seu perfil público.",
                                        kLightGrey),
                        Gtk::PACK_SHRINK);
  empty(youngSlot_);
  // The same test makes sync report the step as invalid, so this note tells the user why.
  if (identity::tooYoung(a))
    youngSlot_.pack_start(*onboardingNote(0xE193,
                                          "O Pexaro é para quem tem 12 anos ou mais. Confira o "
                                          "mês e o ano que você escolheu.",
                                          kRed),
                          Gtk::PACK_SHRINK);
  // Without a bracket the bio is offered; a known bracket below 16 takes it away.
  bool bioShown = !bracket || *bracket == AgeBracket::age16to17 || *bracket == AgeBracket::adult;
  bioSlot_.set_visible(bioShown);
  // The slots hold newly made, still hidden widgets. bioSlot_ is left out because show_all would
  // make it visible again.
  avatarSlot_.show_all();
  tipSlot_.show_all();
  youngSlot_.show_all();
}

}  // namespace pexaro

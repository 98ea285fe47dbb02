// The guardian's passwordless sign-in: the e-mail form, the eight-box code form with its resend
// countdown, and the page that signs in with an e-mailed link.

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <chrono>

#include "core/app/my_app.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/auth/auth_service.h"
#include "core/notify/change_notifier.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/router.h"
#include "core/theme/palette.h"
#include "core/time/clock.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/rebuild_region.h"
#include "features/guardian/screens/guardian_screens.h"
#include "features/guardian/services/guardian_panel_service.h"
#include "features/guardian/widgets/guardian_formats.h"
#include "features/guardian/widgets/guardian_kit.h"

namespace pexaro {

using namespace guardian_kit;

namespace {

// The text of a button made by guardianButton.
Gtk::Label* buttonLabel(Gtk::Widget& w) {
  // Searches depth first and goes by the widget's name, not its type. The result is null when
  // nothing is named "label", so callers must test it.
  if (w.get_name() == "label") return dynamic_cast<Gtk::Label*>(&w);
  auto* c = dynamic_cast<Gtk::Container*>(&w);
  if (!c) return nullptr;
  for (Gtk::Widget* child : c->get_children())
    if (Gtk::Label* l = buttonLabel(*child)) return l;
  return nullptr;
}

// Eight boxes over a hidden field that takes digits only; typing always acts at the end.
class GuardianCodeInput : public Gtk::Overlay {
 public:
  explicit GuardianCodeInput(std::function<void()> onCompleted, std::function<void()> onChanged)
      : row_(Gtk::ORIENTATION_HORIZONTAL, 8) {
    row_.set_homogeneous(true);
    for (int i = 0; i < kLength; ++i) {
      auto* cell = Gtk::make_managed<Gtk::DrawingArea>();
      cell->set_size_request(-1, 52);
      // Captures the index, not a reference to the Border, because borders_ grows in this loop and
      // may move its elements.
      cell->signal_draw().connect([this, i](const Cairo::RefPtr<Cairo::Context>& cr) {
        drawCell(cr->cobj(), i);
        return true;
      });
      row_.pack_start(*cell, Gtk::PACK_EXPAND_WIDGET);
      cells_.push_back(cell);
      borders_.push_back(Border{});
      borders_.back().motion =
          &LookMotion::attach(*cell, "border", std::chrono::milliseconds(120), curves::linear, 1);
    }
    // Runs after the loop because it indexes all eight cells and borders, and without easing
    // because nothing has been shown yet.
    updateBorders(false);
    add(row_);
    field_.set_name("guardian-code");
    field_.set_max_length(kLength);
    // The field lies over the boxes, almost invisible: it takes the clicks and keys while the
    // boxes beneath show the digits.
    field_.set_opacity(0.01);
    field_.set_input_purpose(Gtk::INPUT_PURPOSE_DIGITS);
    field_.set_activates_default(false);
    field_.get_accessible()->set_name("Código de 8 números");
    add_overlay(field_);
    field_.signal_changed().connect([this, onChanged] {
      const std::string raw = field_.get_text();
      // When other characters are found the text is replaced and the handler returns. set_text()
      // emits changed again, and that nested run moves the cursor and calls onChanged, so "12a4"
      // is reported once, as "124".
      const std::string digits = guardianCodeDigits(raw, kLength);
      if (digits != raw) {
        field_.set_text(digits);
        return;
      }
      field_.set_position(-1);
      updateBorders(true);
      if (onChanged) onChanged();
    });
    field_.signal_activate().connect([onCompleted] {
      if (onCompleted) onCompleted();
    });
    // The active box depends on the focus as well as on the text, so the borders must follow both.
    field_.property_has_focus().signal_changed().connect([this] { updateBorders(true); });
    // Takes the focus whenever the field is mapped, so typing can start without a click.
    field_.signal_map().connect([this] { field_.grab_focus(); });
  }
  Gtk::Entry& field() { return field_; }
  // Called on each build of the code form, so repeating it with the same values must not restart
  // an animation; updateBorders() sees to that. The field turns read-only, not insensitive, which
  // would cost it the focus.
  void setState(bool busy, bool error) {
    busy_ = busy;
    error_ = error;
    field_.set_editable(!busy);
    updateBorders(true);
  }

 private:
  // The same length is written out again in the accessible name, in verify() and in its message;
  // change them together.
  static constexpr int kLength = 8;
  // A box's border: what it eases from and to (colour and width) over 120 ms.
  struct Border {
    Color from, to;
    double fromWidth = 1, toWidth = 1;
    // Set right after the Border is stored. colour() and width() use it without a check, so it
    // must be there before the first updateBorders() or draw.
    LookMotion* motion = nullptr;
    Color colour() const { return Color::lerp(from, to, motion->value()); }
    double width() const { return fromWidth + (toWidth - fromWidth) * motion->value(); }
  };
  // Each box's border follows the state: error, active, holding a digit or empty.
  void updateBorders(bool animate) {
    const std::string text = field_.get_text();
    // The box that takes the next digit is the active one: with 3 digits that is index 3, the
    // fourth box. A full code has no next box, so 8 is held at index 7.
    const int activeIndex = std::min<int>(static_cast<int>(text.size()), kLength - 1);
    for (int i = 0; i < kLength; ++i) {
      const bool active = field_.has_focus() && !busy_ && i == activeIndex;
      const bool filled = i < static_cast<int>(text.size());
      // The first match wins: an error colours all eight boxes whatever they hold, and the active
      // colour goes before the filled one.
      const Color colour = error_   ? kDestructive
                           : active ? kAccent
                           : filled ? palette::kOutline
                                    : kHairline;
      const double width = active && !error_ ? 2 : 1;
      Border& b = borders_[i];
      // Easing restarts when the target changes, not on each call; otherwise every rebuild of the
      // countdown would replay it.
      if (colour != b.to || width != b.toWidth) {
        // Starts from what is on screen, so a change in mid-fade does not jump: halfway from 1 to
        // 2 the width is 1.5, and turning back eases from 1.5 to 1. These readings must come
        // before the targets and the motion are overwritten, since they are computed from them.
        b.from = animate ? b.colour() : colour;
        b.fromWidth = animate ? b.width() : width;
        b.to = colour;
        b.toWidth = width;
        b.motion->jumpTo(0);
        if (animate)
          b.motion->setTarget(1);
        else
          b.motion->jumpTo(1);
      }
      // Redrawn even when the border is unchanged, as the digit inside may be new.
      cells_[i]->queue_draw();
    }
  }
  void drawCell(cairo_t* c, int i) {
    const double w = cells_[i]->get_allocated_width(), h = cells_[i]->get_allocated_height();
    const std::string text = field_.get_text();
    const bool filled = i < static_cast<int>(text.size());
    const Color border = borders_[i].colour();
    const double lw = borders_[i].width();
    // A stroke is centred on its path, so the path is inset by half the line: at width 2 it runs
    // from 1 to w - 1 and the ink from 0 to w. The fill preserves the path for the stroke.
    canvas::roundedRect(c, lw / 2, lw / 2, w - lw, h - lw, 12);
    canvas::setColour(c, kHairline);
    cairo_fill_preserve(c);
    canvas::setColour(c, border);
    cairo_set_line_width(c, lw);
    cairo_stroke(c);
    if (!filled) return;
    auto layout = Pango::Layout::create(cells_[i]->get_pango_context());
    Pango::FontDescription font("Poppins Bold 20");
    layout->set_font_description(font);
    // One byte is one digit, since the field keeps nothing else.
    layout->set_text(text.substr(i, 1));
    int tw = 0, th = 0;
    layout->get_pixel_size(tw, th);
    // Centres the digit by its measured size: 12 px of text in a 40 px box starts at 14.
    cairo_move_to(c, (w - tw) / 2, (h - th) / 2);
    canvas::setColour(c, kText);
    pango_cairo_show_layout(c, layout->gobj());
  }

  Gtk::Box row_;
  Gtk::Entry field_;
  std::vector<Gtk::DrawingArea*> cells_;
  std::vector<Border> borders_;
  bool busy_ = false, error_ = false;
};

// Both pages below hold one, set their fields first and then call changed(), which has the
// watching region build from the new values.
class LoginState : public ChangeNotifier {
 public:
  void changed() { notifyListeners(); }
};

// The message of a sign-in call's failure: a refusal's own, else (no network) the generic
// line, never silence. None when it succeeded.
template <typename T>
Task<std::optional<std::string>> failureOf(Task<T> call) {
  try {
    // The value of the call is dropped; what counts is whether it threw. Handlers are tried in
    // order, so the refusal with its own message stands ahead of the general one.
    co_await std::move(call);
  } catch (const GuardianPanelException& e) {
    co_return e.message();
  } catch (const std::exception&) {
    co_return GuardianPanelService::messageFor("network");
  }
  co_return std::nullopt;
}

Gtk::Widget* noticeBox(const std::string& text, bool error) {
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  box->setPadding(EdgeInsets::all(12));
  // The painter runs later, at each draw, so it holds error by value. The inset of 0.5 makes the 1
  // px line cover whole pixels along the straight edges.
  box->setPainter([error](cairo_t* c, double w, double h) {
    const Color tone = error ? kDestructive : kAccent;
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 12);
    canvas::setColour(c, tone.withOpacity(0.12));
    cairo_fill_preserve(c);
    canvas::setColour(c, tone.withOpacity(0.35));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  auto* g =
      Gtk::make_managed<GlyphIcon>(error ? kAlert : kInfo, 16, error ? kDestructive : kAccent);
  g->set_valign(Gtk::ALIGN_START);
  box->box().pack_start(*g, Gtk::PACK_SHRINK);
  // One-off: soft red of a sign-in error.
  box->box().pack_start(*guardianText(text, 13.5, error ? Color(0xFFFF8A80) : kText, 400, 1.4),
                        Gtk::PACK_EXPAND_WIDGET);
  box->set_name(error ? "guardian-error" : "guardian-notice");
  return box;
}

Gtk::Entry* emailEntry() {
  auto* e = Gtk::make_managed<Gtk::Entry>();
  e->set_name("guardian-email");
  e->set_placeholder_text("Seu e-mail");
  e->set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
  e->get_accessible()->set_name("Seu e-mail");
  return e;
}

// Runs both steps of the sign-in in one region, with codeSent_ choosing the step. send() asks for
// a code and moves to the second step, verify() submits it, and both go through attempt(), which
// handles the busy flag, the error and the lifetime check.
class GuardianLoginView : public Gtk::Box {
 public:
  explicit GuardianLoginView(std::optional<std::string> notice)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), notice_(std::move(notice)) {
    form_ = Gtk::make_managed<RebuildRegion>([this](RebuildRegion::Builder& b) { build(b); },
                                             Gtk::ORIENTATION_VERTICAL, 14);
    form_->watch(state_);
    form_->set_size_request(300, -1);
    pack_start(*guardianSplitLayout(
                   "Painel do responsável",
                   "Acompanhe a conta de quem tem de 12 a 15 anos no Pexaro: privacidade, tempo de "
                   "uso e com quem a conta interage.",
                   form_, true),
               Gtk::PACK_EXPAND_WIDGET);
    show_all();
  }

 private:
  void build(RebuildRegion::Builder& b) {
    if (!codeSent_) {
      guardianAdd(b, guardianText("Entrar", 22, kText, 700, 1.4));
      guardianAdd(b, guardianText("Sem senha: mandamos um código para o seu e-mail.", 14, kMuted,
                                  400, 1.4));
      addNotice(b);
      // Kept by its key, so the address stays typed while the form is built again for a busy state
      // or an error.
      auto& email = guardianKeyed<Gtk::Entry>(b, "email", [this] {
        auto* e = emailEntry();
        e->signal_activate().connect([this] { spawn(send()); });
        return e;
      });
      email.set_sensitive(!busy_);
      email_ = &email;
      auto& button = guardianKeyed<Surface>(b, "send", [this] {
        return guardianButton("Receber código", GuardianButtonKind::filled,
                              [this] { spawn(send()); });
      });
      guardianButtonBusy(button, busy_);
      guardianAdd(b, guardianText("Ainda não tem conta? Ela nasce do convite: o adolescente vai em "
                                  "Configurações, Responsável, e digita o seu e-mail.",
                                  13, kMuted, 400, 1.4));
      auto* student = guardianButton("Sou aluno, quero entrar na minha conta",
                                     GuardianButtonKind::text, [] { appRouter().go("/auth"); });
      student->set_halign(Gtk::ALIGN_START);
      guardianAdd(b, student);
      return;
    }
    guardianAdd(b, guardianText("Digite o código", 22, kText, 700, 1.4));
    guardianAdd(
        b, guardianText("Se " + sentTo_ +
                            " for de um responsável cadastrado, o código chega em instantes. Olhe "
                            "também o spam.",
                        14, kMuted, 400, 1.4));
    addNotice(b);
    auto& code = guardianKeyed<GuardianCodeInput>(b, "code", [this] {
      return Gtk::make_managed<GuardianCodeInput>([this] { spawn(verify()); },
                                                  [this] {
                                                    // Typing clears the last error. It notifies when
                                                    // there was one to clear, which spares a rebuild on
                                                    // each digit.
                                                    if (error_) {
                                                      error_.reset();
                                                      state_.changed();
                                                    }
                                                  });
    });
    // Passed on each build, outside the factory, because a kept input would otherwise miss later
    // changes.
    code.setState(busy_, error_.has_value());
    code_ = &code;
    auto& enter = guardianKeyed<Surface>(b, "enter", [this] {
      return guardianButton("Entrar", GuardianButtonKind::filled, [this] { spawn(verify()); });
    });
    guardianButtonBusy(enter, busy_);
    // Kept across the countdown's redraw every second, so the keys stay on these buttons.
    auto& row = guardianKeyed<Gtk::Box>(b, "code-actions", [this] {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      auto* change = guardianButton("Trocar e-mail", GuardianButtonKind::text, [this] {
        // Goes back to the first step. sentTo_ and the running countdown are left alone; the next
        // successful send() replaces both.
        codeSent_ = false;
        if (code_) code_->field().set_text("");
        error_.reset();
        state_.changed();
      });
      change->set_name("guardian-change-email");
      row->pack_start(*change, Gtk::PACK_SHRINK);
      auto* resend = guardianButton(guardianResendLabel(secondsLeft()), GuardianButtonKind::text,
                                    [this] { spawn(send()); });
      resend->set_name("guardian-resend");
      row->pack_end(*resend, Gtk::PACK_SHRINK);
      return row;
    });
    // The row is kept, so its enabled states and the countdown text are brought up to date here.
    // One reading of the clock serves both the label and the state.
    const int64_t left = secondsLeft();
    for (Gtk::Widget* child : row.get_children()) {
      auto* button = dynamic_cast<Surface*>(child);
      if (!button) continue;
      // Tells the two buttons apart by the name given in the factory above, so the two strings
      // must match.
      const bool resend = button->get_name() == "guardian-resend";
      // The resend waits for the countdown and for a running call; changing the address waits for
      // the call alone.
      button->setEnabled(resend ? left <= 0 && !busy_ : !busy_);
      if (!resend) continue;
      if (Gtk::Label* label = buttonLabel(*button)) label->set_text(guardianResendLabel(left));
    }
  }

  void addNotice(RebuildRegion::Builder& b) {
    // An error hides the notice for a while. notice_ itself is not cleared, so it shows again once
    // the error is gone.
    if (error_)
      guardianAdd(b, noticeBox(*error_, true));
    else if (notice_)
      guardianAdd(b, noticeBox(*notice_, false));
  }

  int64_t secondsLeft() const {
    // Whole seconds, rounded down: 59,400 ms gives 59, and 999 ms gives 0. No code sent yet, or a
    // moment already past, gives 0 too.
    if (!resendAtMs_) return 0;
    const int64_t ms = *resendAtMs_ - Clock::instance().nowMs();
    return ms > 0 ? ms / 1000 : 0;
  }

  Task<void> send() {
    if (busy_) co_return;
    const std::string raw = email_ ? email_->get_text().raw() : sentTo_;
    std::string address = raw;
    while (!address.empty() && std::isspace(static_cast<unsigned char>(address.back())))
      address.pop_back();
    while (!address.empty() && std::isspace(static_cast<unsigned char>(address.front())))
      address.erase(0, 1);
    // Just the "@" is checked here, after trimming, so " a@b " goes out as "a@b" and an empty
    // field is refused.
    if (address.find('@') == std::string::npos) {
      error_ = "Digite o e-mail que recebeu o convite.";
      state_.changed();
      co_return;
    }
    const std::optional<bool> sent =
        co_await attempt(GuardianPanelService::instance().requestLoginCode(address));
    // An empty result means the view is gone, so no member may be touched from here on. A false
    // one means failure: error_ is set and the notification at the end shows it.
    if (!sent) co_return;
    if (*sent) {
      codeSent_ = true;
      sentTo_ = address;
      // The resend opens 60 seconds from now. The old timer is cancelled first, so a second send
      // starts a fresh countdown.
      resendAtMs_ = Clock::instance().nowMs() + 60'000;
      countdown_.cancel();
      countdown_.startPeriodic(std::chrono::seconds(1), [this] {
        // The count reads 0 up to a second before the moment itself, and the timer runs on until
        // that moment has passed. The notification follows the cancel, so the last tick is drawn
        // as well.
        if (secondsLeft() <= 0 && Clock::instance().nowMs() > *resendAtMs_) countdown_.cancel();
        state_.changed();
      });
    }
    state_.changed();
  }

  Task<void> verify() {
    if (busy_ || !code_) co_return;
    const std::string digits = guardianCodeDigits(code_->field().get_text(), 100);
    // Pressing Enter or the button with fewer digits stops here, without a call; 7 digits give the
    // message and leave the typed text in place.
    if (digits.size() != 8) {
      error_ = "O código tem 8 números.";
      state_.changed();
      co_return;
    }
    // Uses the address the code was requested for, as kept by send().
    const std::optional<bool> entered =
        co_await attempt(GuardianPanelService::instance().verifyCode(sentTo_, digits));
    // Signed in, the session guard shows the panel; either way the form shows how it went.
    if (entered) state_.changed();
  }

  // Runs `call` with the form busy, then keeps its failure's message: whether it succeeded, none
  // once the view is gone.
  template <typename T>
  Task<std::optional<bool>> attempt(Task<T> call) {
    // The token is taken before the wait and tested before busy_ and error_ are written. Callers
    // check busy_ themselves, so one call runs at a time.
    auto alive = widgetLifetime(*this);
    busy_ = true;
    error_.reset();
    state_.changed();
    auto failure = co_await failureOf(std::move(call));
    if (!alive) co_return std::nullopt;
    busy_ = false;
    error_ = failure;
    // attempt() does not notify after the call, so the caller must, once it has set its own
    // fields. Callers test for a value first and then read it: false is a result too.
    co_return !failure;
  }

  std::optional<std::string> notice_;
  LoginState state_;
  RebuildRegion* form_ = nullptr;
  Gtk::Entry* email_ = nullptr;
  GuardianCodeInput* code_ = nullptr;
  bool codeSent_ = false, busy_ = false;
  std::optional<std::string> error_;
  std::string sentTo_;
  // Empty until the first code has gone out.
  std::optional<int64_t> resendAtMs_;
  // Its callback uses this, so it must not outlive the view; declared last, it is destroyed before
  // the other members.
  Timer countdown_;
};

// Signs in with the hash from an e-mailed link, once the session is known. maybeStart() is the
// single gate: the session listener and the first frame both call it, and started_ lets it act
// once. A student session holds it back until that account signs out.
class GuardianVerifyScreen : public Gtk::Box {
 public:
  explicit GuardianVerifyScreen(std::optional<std::string> th)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), th_(std::move(th)) {
    form_ = Gtk::make_managed<RebuildRegion>([this](RebuildRegion::Builder& b) { build(b); },
                                             Gtk::ORIENTATION_VERTICAL, 16);
    form_->watch(state_);
    form_->set_size_request(300, -1);
    pack_start(*guardianSplitLayout("Entrando no painel", "Conferindo o seu link de acesso.", form_,
                                    false),
               Gtk::PACK_EXPAND_WIDGET);
    show_all();
    auto& guard = AuthGuardProvider::instance();
    session_ = guard.addListener([this] { maybeStart(); });
    auto alive = widgetLifetime(*this);
    // The guard may be ready already and send no notification, so one attempt is made here. It
    // waits for the next frame because maybeStart() can navigate, which should not happen inside
    // the constructor; the token covers a page closed before then.
    first_ = beforeNextFrame([this, alive] {
      if (alive) maybeStart();
    });
  }

 private:
  bool studentHere() const {
    auto& g = AuthGuardProvider::instance();
    return g.isLoggedIn() && !g.isGuardianAccount();
  }

  void maybeStart() {
    auto& g = AuthGuardProvider::instance();
    // Until the guard is initialised it is not known who is signed in, so the spinner stays and a
    // later notification tries again.
    if (started_ || !g.isInitialized()) return;
    if (g.isLoggedIn() && g.isGuardianAccount()) {
      // A guardian who is already signed in goes straight to the panel and the link is not used.
      started_ = true;
      appRouter().go("/responsavel");
      return;
    }
    // started_ stays false here, so the notification after signing out comes back through this
    // method and goes on to the link.
    if (studentHere()) {
      state_.changed();
      return;
    }
    // Set before the call: signing in may notify the guard's listeners, and a second pass must not
    // submit the same hash or navigate twice.
    started_ = true;
    if (!th_ || th_->empty()) {
      error_ = "Link incompleto.";
      state_.changed();
      return;
    }
    spawn(verify(*th_));
  }

  // The hash is taken by value, so the coroutine frame holds its own copy for the whole wait.
  Task<void> verify(std::string th) {
    auto alive = widgetLifetime(*this);
    // started_ is now set, so this rebuild replaces a student notice left on screen with the
    // spinner.
    state_.changed();
    auto failure = co_await failureOf(GuardianPanelService::instance().verifyTokenHash(th));
    if (!alive) co_return;
    if (!failure) {
      appRouter().go("/responsavel");
      co_return;
    }
    error_ = failure;
    state_.changed();
  }

  void build(RebuildRegion::Builder& b) {
    auto icon = [&](char32_t glyph, Color c) {
      auto* g = Gtk::make_managed<GlyphIcon>(glyph, 32, c);
      g->set_halign(Gtk::ALIGN_START);
      guardianAdd(b, g);
    };
    // Shown just while the link is still waiting. Once started_ is set the page shows the spinner
    // or the error, whatever the session does meanwhile.
    if (!started_ && studentHere()) {
      icon(kUser, kAccent);
      guardianAdd(
          b, guardianText("Este aparelho está com uma conta de aluno aberta. Saia dela para entrar "
                          "como responsável, ou abra o link em outro aparelho.",
                          14, kMuted, 400, 1.4));
      guardianAdd(b, guardianButton("Sair desta conta", GuardianButtonKind::outlined, [] {
                    // The page needs no call of its own after this: the session listener picks up
                    // the sign-out and starts the verification.
                    spawn([]() -> Task<void> {
                      AuthService auth;
                      co_await auth.signOut();
                    }());
                  }));
      return;
    }
    if (error_) {
      icon(kAlert, kDestructive);
      guardianAdd(b, guardianText(*error_, 14, kText, 400, 1.4));
      guardianAdd(b, guardianButton("Entrar com o e-mail", GuardianButtonKind::filled,
                                    [] { appRouter().go("/responsavel"); }));
      return;
    }
    // Covers both waits, for the session to be known and for the link to be verified.
    auto* spinner = Gtk::make_managed<ArcSpinner>(32, 3, kAccent);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    guardianAdd(b, spinner);
  }

  std::optional<std::string> th_;
  LoginState state_;
  RebuildRegion* form_ = nullptr;
  Subscription session_;
  ScopedConnection first_;
  bool started_ = false;
  std::optional<std::string> error_;
};

}  // namespace

// Like the verify page below, the view is managed: the container it is added to owns it. An absent
// notice leaves the box above the form out.
Gtk::Widget* createGuardianLoginView(std::optional<std::string> notice) {
  return Gtk::make_managed<GuardianLoginView>(std::move(notice));
}

Gtk::Widget* createGuardianVerifyScreen(std::optional<std::string> tokenHash) {
  return Gtk::make_managed<GuardianVerifyScreen>(std::move(tokenHash));
}

}  // namespace pexaro

/*
 * Builds the student's guardian page from the status service's current status and builds it again
 * when that service notifies. rebuild() drops the old widget tree and asks the teen_guardian rules
 * which cards to show; statusCard(), actionCard() and inviteCard() turn the answers into widgets.
 * The invitation's sends, resends and cancels meet in run(), which holds busy_ while the service
 * works and schedules a rebuild before and after. Whatever has to survive a rebuild, such as the
 * typed address or the choice to write another invitation, lives in members, because the widgets
 * do not.
 */
#include "features/user/settings/screens/teen_guardian_screen.h"

#include <gtkmm/entry.h>
#include <gtkmm/scrolledwindow.h>

#include "core/build_config.h"
#include "core/theme/palette.h"
#include "core/user/age_service.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/responsive_widgets.h"
#include "features/user/settings/teen_guardian_rules.h"

namespace pexaro {

namespace tg = teen_guardian;

namespace {

constexpr Color kTeal{palette::kTeal};
constexpr Color kTgPage{palette::kBackground};
constexpr Color kCardFill{palette::kPanel};
constexpr Color kCardBorder{palette::kGrey2C};
constexpr Color kBodyText{palette::kGreyC8};
constexpr Color kTgMuted{palette::kGrey9A};
constexpr Color kOffGrey{0xFF757575};  // One-off: switched-off grey.
constexpr char32_t kEmblem = 0xE1FF;   // shield-check
constexpr char32_t kInfo = 0xE0F9;
constexpr char32_t kMail = 0xE10F;
constexpr char32_t kUsers = 0xE1A4;
constexpr char32_t kList = 0xE1D0;
constexpr char32_t kOnMark = 0xE226;   // circle-check
constexpr char32_t kOffMark = 0xE10B;  // lock

// Handed to run() as a plain int, the type its declaration in the header uses.
enum Request { kInvite, kResend, kCancel };

Gtk::Label* bodyText(const std::string& text, Color colour = kBodyText, double size = 13.5,
                     int weight = 400) {
  auto* l = styledLabel(text, {size, weight, colour, 0, 1.4, true});
  l->set_xalign(0);
  return l;
}

// The guardian page's card: icon and title over the body; highlighted in teal.
Surface* card(char32_t icon, const std::string& title, Gtk::Widget& body,
              bool highlighted = false) {
  auto* c = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 12);
  c->set_name("teen-guardian-card:" + title);
  c->setPadding(EdgeInsets::all(20));
  // The flag is captured by value because the painter runs at draw time, long after card() has
  // returned.
  c->setPainter([highlighted](cairo_t* cr, double w, double h) {
    // The half-pixel inset puts the middle of the 1-wide stroke between pixel edges, so the border
    // stays sharp and inside the surface.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 16);
    canvas::setColour(cr, highlighted ? kTeal.withOpacity(0.12) : kCardFill);
    // Keeps the path after filling; a plain cairo_fill would clear it and leave the stroke below
    // with nothing to draw.
    cairo_fill_preserve(cr);
    canvas::setColour(cr, highlighted ? kTeal.withOpacity(0.25) : kCardBorder);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 20, kTeal);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  head->pack_start(*glyph, Gtk::PACK_SHRINK);
  auto* t = styledLabel(title, {16, 600, palette::kWhite, 0, 0, true});
  t->set_xalign(0);
  head->pack_start(*t, true, true);
  c->box().pack_start(*head, Gtk::PACK_SHRINK);
  c->box().pack_start(body, Gtk::PACK_SHRINK);
  return c;
}

// One line per row of tg::controlRows: icon, label, value and a mark that is teal when the row is
// on. The age bracket comes from AgeNotifier and not from the status, and it is read here at build
// time, so a changed bracket shows from the next rebuild.
Gtk::Widget* controlsList(const MinorControls& controls) {
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  const bool under14 = AgeNotifier::instance().value() == AgeBracket::under14;
  for (const auto& row : tg::controlRows(controls, under14)) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    line->set_name("teen-control:" + row.label);
    auto* icon = Gtk::make_managed<GlyphIcon>(row.icon, 16, kTgMuted);
    icon->set_valign(Gtk::ALIGN_CENTER);
    line->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* label = styledLabel(row.label, {13.5, 500, palette::kWhite});
    label->set_xalign(0);
    line->pack_start(*label, true, true);
    auto* value = styledLabel(row.value, {12.5, 400, kTgMuted, 0, 0, true});
    value->set_xalign(1);
    value->set_justify(Gtk::JUSTIFY_RIGHT);
    line->pack_start(*value, Gtk::PACK_SHRINK);
    auto* mark =
        Gtk::make_managed<GlyphIcon>(row.on ? kOnMark : kOffMark, 16, row.on ? kTeal : kOffGrey);
    mark->set_valign(Gtk::ALIGN_CENTER);
    line->pack_start(*mark, Gtk::PACK_SHRINK);
    list->pack_start(*line, Gtk::PACK_SHRINK);
  }
  return list;
}

// The kit's button, greyed and inert while `enabled` is false.
Surface* button(const std::string& label, KitButtonKind kind, bool enabled,
                std::function<void()> onTap) {
  auto* b = kitButton(label, kind, std::move(onTap), 14);
  b->set_name("teen-guardian-button:" + label);
  // Its own width in the row: the kit's label asks to expand.
  b->set_hexpand(false);
  b->set_halign(Gtk::ALIGN_START);
  b->setEnabled(enabled);
  if (!enabled) b->set_opacity(0.45);
  return b;
}

}  // namespace

// A null service means the shared instance. The order matters: body_ must exist before rebuild()
// fills it, and the first rebuild() shows whatever status is already there, or a spinner, while
// the refresh runs.
TeenGuardianScreen::TeenGuardianScreen(Router* router, GuardianStatusService* service)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      router_(router),
      service_(service ? service : &GuardianStatusService::instance()) {
  set_name("teen-guardian-screen");
  // Connected with `false`, so it runs before the default draw handler and the page colour lands
  // beneath the children. Returning false lets that handler go on and draw them.
  signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), kTgPage);
        cairo_rectangle(cr->cobj(), 0, 0, get_allocated_width(), get_allocated_height());
        cairo_fill(cr->cobj());
        return false;
      },
      false);
  CustomAppBarConfig bar;
  bar.title = "Responsável";
  bar.router = router_;
  pack_start(*Gtk::make_managed<CustomAppBar>(bar), Gtk::PACK_SHRINK);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  pack_start(*body_, true, true);
  sub_ = service_->addListener([this] { scheduleRebuild(); });
  watch_ = std::make_unique<WindowWidthWatch>(*this, [this] {
    // A resize matters only when it crosses the layout limit: 970 to 990 schedules a rebuild, 1000
    // to 1200 does not. While the spinner is up built_ is false, so the test does not hold back a
    // rebuild then.
    if (tg::desktopLayout(windowMetricsOf(*this).width) == desktop_ && built_) return;
    scheduleRebuild();
  });
  rebuild();
  // The service is a parameter and not a capture: a coroutine's parameters are copied into its
  // frame, while captures would go away with this temporary lambda at its first suspension. The
  // refresh also never touches the screen, so it may end after it.
  spawn([](GuardianStatusService* s) -> Task<void> { co_await s->refresh(true); }(service_));
  show_all();
}

// Invalidating first makes frame callbacks and requests still in flight see a dead observer and
// stop before they use the screen. Dropping the subscription then ends the listener that holds
// `this`.
TeenGuardianScreen::~TeenGuardianScreen() {
  lifetime_.invalidate();
  sub_.reset();
}

// Never from inside a handler of what it replaces: the rebuild runs before the next frame.
void TeenGuardianScreen::scheduleRebuild() {
  // Several requests before one frame collapse into a single rebuild, as when a status change and
  // the end of run() come together.
  if (rebuildQueued_) return;
  rebuildQueued_ = true;
  auto alive = lifetime_.observer();
  beforeNextFrame([this, alive] {
    if (!alive) return;
    // Cleared before rebuild(), so that a request made while rebuilding queues another pass and is
    // not lost.
    rebuildQueued_ = false;
    rebuild();
  });
}

// Replaces the whole content of body_ with either the spinner or the cards. It deletes the widgets
// on screen, so after construction it is reached through scheduleRebuild().
void TeenGuardianScreen::rebuild() {
  // Saves what the student has typed so far before the entry is deleted; inviteCard() puts it back
  // into the new one.
  if (email_) typed_ = email_->get_text().raw();
  // The entry belongs to the tree deleted next, so the pointer is cleared first. It stays null
  // unless inviteCard() builds the form again, and send() and run() test it for that reason.
  email_ = nullptr;
  // get_children() returns a separate vector, so deleting a child does not disturb the loop; the
  // destructor also takes the widget out of body_.
  for (auto* child : body_->get_children()) delete child;
  const auto& status = service_->status();
  // No status has arrived yet, so there is nothing to choose cards from. built_ goes back to false
  // to keep the width watch from comparing with an outdated desktop_.
  if (!status) {
    built_ = false;
    auto* spinner = Gtk::make_managed<ArcSpinner>(36, 3.5, kTeal);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    body_->pack_start(*spinner, true, true);
    body_->show_all();
    return;
  }
  built_ = true;
  const double width = windowMetricsOf(*this).width;
  desktop_ = tg::desktopLayout(width);
  const auto statuses = tg::statusCards(*status);
  const auto actions = tg::actionCards(*status);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("teen-guardian-list");
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto add = [](Gtk::Box& column, Gtk::Widget* w) {
    w->set_margin_bottom(16);
    column.pack_start(*w, Gtk::PACK_SHRINK);
  };
  if (desktop_) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
    row->set_homogeneous(!actions.empty());
    row->set_margin_start(32);
    row->set_margin_end(32);
    row->set_margin_top(32);
    row->set_margin_bottom(32);
    auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    for (auto c : statuses) add(*left, statusCard(static_cast<int>(c), *status));
    row->pack_start(*left, true, true);
    if (!actions.empty()) {
      auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
      for (auto c : actions) add(*right, actionCard(static_cast<int>(c), *status));
      row->pack_start(*right, true, true);
    }
    // The cap counts the row's side margins: 1040 for the content plus 32 on each side, 1104 in
    // all.
    auto* capped = Gtk::make_managed<MaxWidthBox>(*row, 1040 + 64);
    capped->set_valign(Gtk::ALIGN_START);
    scroller->add(*capped);
  } else {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    column->set_margin_start(16);
    column->set_margin_end(16);
    column->set_margin_top(16);
    column->set_margin_bottom(40);
    // On a narrow page the first status card leads, the actions follow and the other status cards
    // close. After an ended supervision that gives ended, invite, why, controls. Reading
    // statuses[0] relies on tg::statusCards() never returning an empty list.
    add(*column, statusCard(static_cast<int>(statuses[0]), *status));
    for (auto c : actions) add(*column, actionCard(static_cast<int>(c), *status));
    for (std::size_t i = 1; i < statuses.size(); ++i)
      add(*column, statusCard(static_cast<int>(statuses[i]), *status));
    scroller->add(*column);
  }
  auto* pull = Gtk::make_managed<PullToRefresh>(
      *scroller, [this]() -> Task<void> { co_await service_->refresh(true); }, kTeal);
  body_->pack_start(*pull, true, true);
  body_->show_all();
}

// `which` is a tg::StatusCard passed as an int. The linked case reads s.link without a test, which
// holds because tg::statusCards() lists that card only when a link exists. The add helper in
// rebuild() dereferences the result, so a new enum value needs its own case here before it can be
// listed.
Gtk::Widget* TeenGuardianScreen::statusCard(int which, const TeenGuardianStatus& s) {
  switch (static_cast<tg::StatusCard>(which)) {
    case tg::StatusCard::linked: {
      auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
      body->pack_start(*bodyText(tg::linkedLine(*s.link), palette::kWhite, 14), Gtk::PACK_SHRINK);
      body->pack_start(*bodyText(tg::linkedMutedLine(), kTgMuted, 13), Gtk::PACK_SHRINK);
      if (auto usage = tg::linkedUsageLine(s))
        body->pack_start(*bodyText(*usage, palette::kWhite, 13, 600), Gtk::PACK_SHRINK);
      return card(kEmblem, "Sua conta é supervisionada", *body, true);
    }
    case tg::StatusCard::ended:
      return card(kInfo, "A supervisão terminou",
                  *bodyText(tg::endedReasonText(s.lastEndedReason) +
                            " Para ligar de novo, mande um convite."));
    case tg::StatusCard::controls:
      // Without a link the same list describes the account as it stands, and a status that brings
      // no controls is shown as everything switched off.
      return card(kList, s.link ? "O que vale agora" : "Como sua conta está",
                  *controlsList(s.controls.value_or(MinorControls::allOff())));
    case tg::StatusCard::notRequired:
      return card(
          kInfo, "Você não precisa de responsável vinculado",
          *bodyText(s.lastEnded ? tg::endedReasonText(s.lastEndedReason)
                                : "Pela sua idade, você usa o Pexaro sem supervisão obrigatória."));
  }
  return nullptr;
}

// Same contract as statusCard(): the values come from tg::actionCards(), and null is returned only
// for a number outside the enum.
Gtk::Widget* TeenGuardianScreen::actionCard(int which, const TeenGuardianStatus& s) {
  switch (static_cast<tg::ActionCard>(which)) {
    case tg::ActionCard::invite:
      return inviteCard(s);
    case tg::ActionCard::why:
      return card(kInfo, "Por que isso existe", *bodyText(tg::whyText()));
    case tg::ActionCard::change:
      return card(kUsers, "Quer mudar alguma coisa?",
                  *bodyText(tg::changeText(std::string(build::kGuardianWebOrigin) + "/responsavel",
                                           build::kSupportEmail)));
  }
  return nullptr;
}

// Shows one of two faces: the pending invitation with its buttons, or the address form. The form
// appears when nothing is pending or when composing_ asks for it over a pending invitation. busy_
// disables the controls of either face.
Gtk::Widget* TeenGuardianScreen::inviteCard(const TeenGuardianStatus& s) {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  const bool pending = s.invite.has_value();
  if (pending && !composing_) {
    body->pack_start(*bodyText(tg::inviteText(*s.invite, tg::shortDay(s.invite->expiresAt))),
                     Gtk::PACK_SHRINK);
    // The two outlined buttons side by side, the text button under them: fits from 320 wide.
    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    auto* pair = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    // Only a count of exactly 0 blocks resending, and it also changes the label; a request in
    // progress greys the button but keeps "Reenviar".
    const bool canResend = !busy_ && s.invite->sendsLeft != 0;
    pair->pack_start(*button(s.invite->sendsLeft == 0 ? "Reenvios esgotados" : "Reenviar",
                             KitButtonKind::outlined, canResend,
                             [this] { run(kResend, {}, "Convite reenviado."); }),
                     Gtk::PACK_SHRINK);
    pair->pack_start(*button("Usar outro e-mail", KitButtonKind::outlined, !busy_,
                             [this] {
                               // composing_ belongs to this screen and the service knows nothing
                               // of it, so no notification follows and the rebuild has to be asked
                               // for here.
                               composing_ = true;
                               scheduleRebuild();
                             }),
                     Gtk::PACK_SHRINK);
    buttons->pack_start(*pair, Gtk::PACK_SHRINK);
    buttons->pack_start(*button("Cancelar convite", KitButtonKind::text, !busy_,
                                [this] { run(kCancel, {}, "Convite cancelado."); }),
                        Gtk::PACK_SHRINK);
    body->pack_start(*buttons, Gtk::PACK_SHRINK);
  } else {
    body->pack_start(*bodyText("Digite o e-mail da sua mãe, pai ou de quem cuida de você. Ele "
                               "recebe um link, confirma, e a partir daí ajusta o que fica "
                               "liberado na sua conta. Nada é cobrado."),
                     Gtk::PACK_SHRINK);
    email_ = Gtk::make_managed<Gtk::Entry>();
    email_->set_name("guardian-invite-email");
    email_->set_placeholder_text("nome@exemplo.com.br");
    email_->set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
    email_->set_text(typed_);
    email_->set_sensitive(!busy_);
    // Enter in the field and a tap on the button share send(), so both get the same trimming and
    // check.
    email_->signal_activate().connect([this] { send(); });
    auto* label = styledLabel("E-mail do responsável", {12, 500, kTgMuted});
    label->set_xalign(0);
    body->pack_start(*label, Gtk::PACK_SHRINK);
    body->pack_start(*email_, Gtk::PACK_SHRINK);
    auto* go = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    go->set_name("teen-guardian-button:Mandar convite");
    go->set_size_request(-1, 48);
    go->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, kTeal);
      cairo_fill(cr);
    });
    if (busy_) {
      auto* spinner = Gtk::make_managed<ArcSpinner>(20, 2.5, palette::kWhite);
      go->box().set_center_widget(*spinner);
    } else {
      // One-off: dark ink on the teal button.
      go->box().set_center_widget(*styledLabel("Mandar convite", {15, 600, Color(0xFF0F2A26)}));
    }
    go->setHoverable(!busy_);
    go->setEnabled(!busy_);
    go->setOnTap([this] { send(); });
    body->pack_start(*go, Gtk::PACK_SHRINK);
    // A way back to the pending invitation, offered only when the form was opened through "Usar
    // outro e-mail"; a first invitation has nothing to return to.
    if (composing_)
      body->pack_start(*button("Voltar", KitButtonKind::text, !busy_,
                               [this] {
                                 composing_ = false;
                                 scheduleRebuild();
                               }),
                       Gtk::PACK_SHRINK);
  }
  return card(kMail, pending ? "Convite enviado" : "Ligar ao seu responsável", *body);
}

// Trims the address, checks that it holds an "@" and passes it to run(); any finer judgement is
// left to the service.
void TeenGuardianScreen::send() {
  if (busy_) return;
  std::string email = email_ ? email_->get_text().raw() : typed_;
  const auto b = email.find_first_not_of(" \t\r\n");
  // For " a@b " the first kept index is 1 and the last is 3, so the length is 3 - 1 + 1 = 3. Blank
  // input has no first index and becomes empty, which then fails the "@" test.
  email = b == std::string::npos ? "" : email.substr(b, email.find_last_not_of(" \t\r\n") - b + 1);
  if (email.find('@') == std::string::npos) {
    AppMessage::error(*this, "Digite um e-mail válido.");
    return;
  }
  run(kInvite, email, "Convite enviado. Agora é com o seu responsável.");
}

// Starts one request at a time and ignores calls while busy_ is set. The outcome is shown only if
// the screen still exists when the service answers.
void TeenGuardianScreen::run(int request, const std::string& email, std::string success) {
  if (busy_) return;
  if (email_) typed_ = email_->get_text().raw();
  // Set before the rebuild is scheduled, so the new card comes up with its controls disabled and
  // the form's button showing a spinner.
  busy_ = true;
  scheduleRebuild();
  // Everything the coroutine needs is a parameter, copied into its frame. `self` may dangle after
  // a co_await, so it is used again only once `alive` has been checked.
  spawn([](TeenGuardianScreen* self, LifetimeObserver alive, int request, std::string email,
           std::string success) -> Task<void> {
    GuardianStatusService* service = self->service_;
    std::optional<std::string> failure;
    try {
      if (request == kInvite)
        co_await service->invite(email);
      else if (request == kResend)
        co_await service->resendInvite();
      else
        co_await service->cancelInvite();
    } catch (const GuardianLinkException& e) {
      // This text is shown to the student as it is, while other exceptions get a general sentence.
      // It is copied because the exception ends with its handler and the message is shown later.
      failure = e.what();
    } catch (const std::exception&) {
      failure = "Não deu certo agora. Tenta de novo.";
    }
    // The screen may have been closed during the request; from here on the code touches its
    // members.
    if (!alive) co_return;
    self->busy_ = false;
    // After a failure the form stays open with the typed address, ready for another try. After a
    // success it gives way to what the status now says.
    if (!failure) self->composing_ = false;
    self->scheduleRebuild();
    if (failure)
      AppMessage::error(*self, *failure);
    else
      AppMessage::success(*self, success);
  }(this, lifetime_.observer(), request, email, std::move(success)));
}

}  // namespace pexaro

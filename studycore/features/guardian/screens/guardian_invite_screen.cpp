// The page an invitation e-mail opens: whose invitation it is, until when it holds, and the
// acceptance form (name and the declaration) or the decline.

#include <gtkmm/box.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>

#include "core/app/my_app.h"
#include "core/async/task.h"
#include "core/auth/auth_service.h"
#include "core/build_config.h"
#include "core/models/json_kinds.h"
#include "core/notify/change_notifier.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/router.h"
#include "core/user/user_avatar_widget.h"
#include "core/utils/app_message.h"
#include "core/utils/open_url_launcher.h"
#include "core/widgets/interaction.h"
#include "core/widgets/rebuild_region.h"
#include "features/guardian/screens/guardian_screens.h"
#include "features/guardian/services/guardian_panel_service.h"
#include "features/guardian/widgets/guardian_cards.h"
#include "features/guardian/widgets/guardian_formats.h"
#include "features/guardian/widgets/guardian_kit.h"

namespace pexaro {

using namespace guardian_kit;

namespace {

// Loads one invitation by its token and lets a guardian accept or decline it, drawing one form
// region from a few fields. load() fills view_ or loadError_, showPage() picks the page, and
// buildBody() chooses between a message and buildForm(). The accept and decline coroutines change
// the same fields and call state_.changed(), which makes the region build again; without that call
// a change waits for some later rebuild. These coroutines take a lifetime token before they wait
// and check it before touching members afterwards, as the page may close meanwhile.
class InviteState : public ChangeNotifier {
 public:
  void changed() { notifyListeners(); }
};

// Each word starts with a capital, as a name is written.
std::string capitalisedWords(const std::string& text) {
  // Works on characters, not bytes, so an accented first letter is handled too. The rest of a word
  // stays as typed: "ana éLi" becomes "Ana ÉLi". One character gives one character, so positions
  // in the text do not shift.
  Glib::ustring in(text), out;
  bool start = true;
  for (auto ch : in) {
    out += start ? Glib::Unicode::toupper(ch) : ch;
    start = Glib::Unicode::isspace(ch);
  }
  return out.raw();
}

class GuardianInviteScreen : public Gtk::Box {
 public:
  explicit GuardianInviteScreen(std::optional<std::string> token)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), token_(std::move(token)) {
    pack_start(pages_, Gtk::PACK_EXPAND_WIDGET);
    showPage();
    show_all();
    // The body depends on who is signed in on this device, so a session change rebuilds the form.
    // After "Sair desta conta" this is what brings up the acceptance form.
    session_ = AuthGuardProvider::instance().addListener([this] { state_.changed(); });
    spawn(load());
  }

 private:
  // The title changes once, when the invitation arrives; the form rebuilds on every change.
  void showPage() {
    // The key depends on view_ alone, so view_ must be set before the call. A failed load keeps
    // "loading", and its error reaches the screen through the form's rebuild.
    pages_.showPage(view_ ? "loaded" : "loading", [this] { return buildPage(); });
  }

  Gtk::Widget* buildPage() {
    // Each page built gets its own region, so form_ points at the latest one; the layout it is
    // placed in owns it.
    form_ = Gtk::make_managed<RebuildRegion>([this](RebuildRegion::Builder& fb) { buildBody(fb); },
                                             Gtk::ORIENTATION_VERTICAL, 14);
    form_->watch(state_);
    form_->set_size_request(300, -1);
    // An invitation without a username reads "uma conta", so the title does not open with a bare
    // "@".
    const std::string title =
        view_ ? (view_->username.empty() ? std::string("uma conta") : "@" + view_->username) +
                    " quer você como responsável"
              : std::string("Convite de responsável");
    return guardianSplitLayout(title,
                               "No Pexaro, quem tem de 12 a 15 anos usa o app ligado a um "
                               "responsável legal. Enquanto ninguém confirma, a conta fica com "
                               "todas as proteções no máximo.",
                               form_, true);
  }

  Task<void> load() {
    // Nothing has been awaited on this path, so no lifetime check is needed. view_ is still empty,
    // so the page stays and the notification swaps the spinner for the error.
    if (!guardianInviteTokenUsable(token_)) {
      loading_ = false;
      loadError_ = GuardianPanelService::messageFor("invite_not_found");
      state_.changed();
      co_return;
    }
    auto alive = widgetLifetime(*this);
    // The outcome is kept in locals, which live in the coroutine frame, because the page may be
    // gone when the wait ends. Members are written after the check below.
    std::optional<GuardianInviteView> view;
    std::optional<std::string> error;
    try {
      view = co_await GuardianPanelService::instance().viewInvite(*token_);
    } catch (const GuardianPanelException& e) {
      error = e.message();
    }
    if (!alive) co_return;
    loading_ = false;
    view_ = view;
    loadError_ = error;
    // Comes after the three assignments, as the title is made from view_ and the body reads all
    // three.
    showPage();
    state_.changed();
  }

  void message(RebuildRegion::Builder& b, char32_t icon, const std::string& title,
               const std::string& text, const std::string& action = {},
               std::function<void()> onAction = {}) {
    auto* g = Gtk::make_managed<GlyphIcon>(icon, 32, kAccent);
    g->set_halign(Gtk::ALIGN_START);
    guardianAdd(b, g);
    guardianAdd(b, guardianText(title, 18, kText, 700, 1.4));
    guardianAdd(b, guardianText(text, 14, kMuted, 400, 1.4));
    // An empty label leaves the button out, so callers can pass the callback regardless and decide
    // by the label alone.
    if (!action.empty())
      guardianAdd(b, guardianButton(action, GuardianButtonKind::outlined, onAction));
  }

  void buildBody(RebuildRegion::Builder& b) {
    // The order of these checks matters. Those after the view_ test dereference it, and declined_
    // is tested before the invitation because declining leaves view_ as it was loaded.
    if (loading_) {
      auto* s = Gtk::make_managed<ArcSpinner>(32, 3, kAccent);
      s->set_halign(Gtk::ALIGN_CENTER);
      guardianAdd(b, s);
      return;
    }
    if (declined_)
      return message(b, kDot, "Convite recusado",
                     "Pronto: este endereço não recebe mais convites do Pexaro pelos próximos 180 "
                     "dias. Não precisa fazer mais nada.");
    if (!view_) return message(b, kAlert, "Convite indisponível", loadError_.value_or(""));
    if (!view_->isOpen()) {
      // The panel button is offered for an accepted invitation alone; a closed one with another
      // status gets the text without a button, even when the account is already linked.
      const bool accepted = view_->status == "accepted";
      if (view_->teenLinked)
        return message(
            b, kEmblem, "Essa conta já tem responsável",
            "Essa conta já tem um responsável vinculado. Se não foi você, fale com o suporte.",
            accepted ? "Ir para o painel" : "", [] { appRouter().go("/responsavel"); });
      return message(b, kAlert, "Este convite não vale mais",
                     "O convite foi usado, recusado ou venceu. Peça um novo pelo app.",
                     accepted ? "Ir para o painel" : "", [] { appRouter().go("/responsavel"); });
    }
    if (view_->account == "student")
      return message(b, kAlert, "Esse e-mail é de uma conta de aluno",
                     GuardianPanelService::messageFor("email_is_student_account"));
    auto& guard = AuthGuardProvider::instance();
    // A signed-in guardian goes on to the form, while another kind of account has to sign out
    // first. The username is left out of the sentence when there is no profile.
    if (guard.isLoggedIn() && !guard.isGuardianAccount()) {
      std::string text = "A conta";
      if (guard.userProfile()) text += " @" + guard.userProfile()->username;
      text +=
          " está conectada aqui. Para confirmar, abra o link do e-mail em outro aparelho, ou saia "
          "desta conta e abra o link de novo.";
      return message(b, kUser, "Este aparelho está com outra conta aberta", text,
                     "Sair desta conta", [] {
                       // The lambda captures nothing, so the coroutine does not depend on the
                       // closure, which is gone once the call returns. AuthService lives in the
                       // coroutine frame until signOut() ends.
                       spawn([]() -> Task<void> {
                         AuthService auth;
                         co_await auth.signOut();
                       }());
                     });
    }
    buildForm(b);
  }

  void buildForm(RebuildRegion::Builder& b) {
    auto* who = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    UserAvatarOptions avatar;
    // The configuration goes through text to become a Json value of its own; a missing one becomes
    // an empty object.
    avatar.avatarConfig =
        view_->avatarConfig ? Json::parse(view_->avatarConfig->dump()) : Json::object();
    avatar.showBorder = true;
    avatar.borderColor = kAccent;
    who->pack_start(
        *Gtk::make_managed<UserAvatarWidget>(view_->username, view_->username, 52, avatar),
        Gtk::PACK_SHRINK);
    auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    names->set_valign(Gtk::ALIGN_CENTER);
    names->pack_start(*guardianText("@" + view_->username, 15, kText, 700, 1.4), Gtk::PACK_SHRINK);
    names->pack_start(
        *guardianText(view_->expiresAt ? "Convite vale até " + guardianFormatDay(*view_->expiresAt)
                                       : std::string("Convite aberto"),
                      13, kMuted, 400, 1.4),
        Gtk::PACK_SHRINK);
    who->pack_start(*names, Gtk::PACK_EXPAND_WIDGET);
    guardianAdd(b, who);
    guardianAdd(
        b, guardianText(view_->account == "guardian"
                            ? "Você já tem conta de responsável com " + view_->email +
                                  ". Esta conta entra no mesmo painel."
                            : "A sua conta de responsável vai usar " + view_->email +
                                  ". Para entrar depois, é só pedir um código para esse e-mail.",
                        14, kMuted, 400, 1.4));
    // The keyed pieces (name, consent, accept) are kept across rebuilds, so the typed name and the
    // tick survive when an error line appears. Whatever varies is applied after the lookup, as the
    // factory runs for a new widget.
    auto& name = guardianKeyed<Gtk::Entry>(b, "name", [] {
      auto* e = Gtk::make_managed<Gtk::Entry>();
      e->set_name("guardian-name");
      e->set_placeholder_text("Seu nome");
      e->set_max_length(80);
      e->get_accessible()->set_name("Seu nome");
      e->signal_changed().connect([e] {
        // set_text() emits changed again, and the nested run finds nothing left to capitalise and
        // stops. The position is read first because replacing the text loses it.
        const std::string fixed = capitalisedWords(e->get_text());
        if (fixed != e->get_text().raw()) {
          const int pos = e->get_position();
          e->set_text(fixed);
          e->set_position(pos);
        }
      });
      return e;
    });
    name.set_sensitive(!busy_);
    name_ = &name;
    auto& consent = guardianKeyed<Gtk::CheckButton>(b, "consent", [this] {
      auto* c = Gtk::make_managed<Gtk::CheckButton>();
      c->set_name("guardian-consent");
      auto* l = guardianText(view_->consentText, 13.5, kText, 400, 1.4);
      // The declaration comes with the invitation, so characters such as "&" and "<" are shown as
      // they are, not parsed as markup.
      l->set_use_markup(false);
      c->add(*l);
      // acceptInvite() reads consent_, not the widget. Ticking does not notify, so an earlier
      // request to tick the box stays on screen until the form is built again.
      c->signal_toggled().connect([this, c] { consent_ = c->get_active(); });
      return c;
    });
    consent.set_sensitive(!busy_);
    auto* links = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    links->pack_start(
        *guardianButton("Termos de Uso", GuardianButtonKind::text,
                        [] { spawn(openURL(std::string(build::kWebOrigin) + "/termos")); }),
        Gtk::PACK_SHRINK);
    links->pack_start(
        *guardianButton("Política de Privacidade", GuardianButtonKind::text,
                        [] { spawn(openURL(std::string(build::kWebOrigin) + "/privacidade")); }),
        Gtk::PACK_SHRINK);
    guardianAdd(b, links);
    if (formError_) guardianAdd(b, guardianText(*formError_, 13.5, kDestructive, 500, 1.4));
    auto& accept = guardianKeyed<Surface>(b, "accept", [this] {
      auto* s = guardianButton("Confirmar e abrir o painel", GuardianButtonKind::filled,
                               [this] { spawn(acceptInvite()); });
      s->set_size_request(-1, 48);
      return s;
    });
    guardianButtonBusy(accept, busy_);
    auto* note = guardianText("Nada é cobrado. A supervisão começa com todas as proteções ligadas.",
                              12.5, kMuted, 400, 1.4);
    note->set_justify(Gtk::JUSTIFY_CENTER);
    note->set_xalign(0.5);
    guardianAdd(b, note);
    auto* decline = guardianButton(
        "Não reconheço este convite", GuardianButtonKind::text, [this] { spawn(declineInvite()); },
        kMuted);
    decline->setEnabled(!busy_);
    decline->set_halign(Gtk::ALIGN_CENTER);
    guardianAdd(b, decline);
  }

  Task<void> acceptInvite() {
    // busy_ stops a second click while a call runs, and name_ is null until the form has been
    // built once.
    if (busy_ || !name_) co_return;
    // Both ends are trimmed byte by byte. The cast is needed because std::isspace must not get a
    // negative value, which the bytes of accented letters are where char is signed.
    std::string name = name_->get_text();
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front())))
      name.erase(0, 1);
    // Counts characters, not bytes: "É" takes two bytes but is one character, so it is refused,
    // while "Lé" passes.
    if (Glib::ustring(name).size() < 2) {
      formError_ = "Digite seu nome.";
      state_.changed();
      co_return;
    }
    if (!consent_) {
      formError_ = "Marque a declaração para continuar.";
      state_.changed();
      co_return;
    }
    auto alive = widgetLifetime(*this);
    // Set before the first wait so the rebuilt form is locked during the call. Success leaves it
    // set, as the page is being left; a failure clears it below.
    busy_ = true;
    formError_.reset();
    state_.changed();
    std::optional<std::string> failure;
    try {
      auto& service = GuardianPanelService::instance();
      auto hash = co_await service.acceptInvite(name, *token_);
      // Without a hash the accounts are linked but nobody is signed in here, so "/responsavel"
      // opens with a notice asking for the e-mail. With one, the sign-in finishes before the panel
      // is opened.
      if (!hash) {
        if (alive)
          appRouter().go("/responsavel",
                         std::string("Pronto, as contas estão ligadas. Entre com o seu e-mail."));
        co_return;
      }
      co_await service.verifyTokenHash(*hash);
      if (alive) appRouter().go("/responsavel");
      co_return;
    } catch (const GuardianPanelException& e) {
      failure = e.message();
    }
    if (!alive) co_return;
    busy_ = false;
    formError_ = failure;
    state_.changed();
  }

  Task<void> declineInvite() {
    if (busy_) co_return;
    // Taken before the dialog, since the page can go away while it waits for an answer. Cancelling
    // changes nothing.
    auto alive = widgetLifetime(*this);
    const bool confirmed = co_await guardianConfirm(
        *this, "Não reconheço",
        "O convite fica fechado, e este endereço para de receber convites do Pexaro por 180 dias.",
        "Não reconhece este convite?");
    if (!alive || !confirmed) co_return;
    try {
      co_await GuardianPanelService::instance().declineInvite(*token_);
      if (!alive) co_return;
      // buildBody() tests this flag ahead of the invitation, so setting it is enough to replace
      // the form with the closing message.
      declined_ = true;
      state_.changed();
    } catch (const GuardianPanelException& e) {
      if (alive) AppMessage::error(*this, e.message());
    }
  }

  std::optional<std::string> token_;
  // Declared before pages_, so it is destroyed after the region that watches it. session_ comes
  // later still and goes before both, as its callback uses state_.
  InviteState state_;
  GuardianPages pages_;
  RebuildRegion* form_ = nullptr;
  Gtk::Entry* name_ = nullptr;
  Subscription session_;
  std::optional<GuardianInviteView> view_;
  std::optional<std::string> loadError_, formError_;
  bool loading_ = true, consent_ = false, busy_ = false, declined_ = false;
};

}  // namespace

// The widget is managed: the container it is added to owns it, and the caller must not delete it.
Gtk::Widget* createGuardianInviteScreen(std::optional<std::string> token) {
  return Gtk::make_managed<GuardianInviteScreen>(std::move(token));
}

}  // namespace pexaro

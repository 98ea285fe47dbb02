/*
 * Builds the cards of the guardian panel as GTK widget trees: four that act through the
 * controller, and read-only ones for usage, contacts, history and the header. Each builder reads a
 * current record and returns a new managed widget for the caller to place. An action spawns a
 * coroutine that may show a dialog, awaits the controller and, where there is something to report,
 * shows a toast. Since a rebuild can destroy a card during an await, lifetime observers are
 * checked before it is touched again. The controller is held by reference and has to outlive the
 * cards and their running actions.
 */
#include "features/guardian/widgets/guardian_cards.h"

#include <cmath>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/entry.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/tooltip.h>

#include <any>

#include "core/models/json_kinds.h"
#include "core/theme/palette.h"
#include "core/user/user_avatar_widget.h"
#include "core/utils/app_message.h"
#include "core/utils/custom_dialog.h"
#include "core/utils/date_time.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_dropdown.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/overlay_host.h"
#include "features/guardian/controllers/guardian_panel_controller.h"
#include "features/guardian/services/guardian_panel_service.h"
#include "features/guardian/widgets/guardian_formats.h"
#include "features/guardian/widgets/guardian_kit.h"

namespace pexaro {

using namespace guardian_kit;

namespace {

Gtk::Box* column(int spacing) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing);
}

Json avatarJson(const std::optional<nlohmann::json>& config) {
  return config ? Json::parse(config->dump()) : Json::object();
}

// The scrolling page around a card, which outlives the card's rebuilds.
Gtk::Widget* guardianPageOf(Gtk::Widget& card) {
  // The search starts at the parent and stops at the nearest scrolled window. It needs the card to
  // be placed already: a card without such an ancestor is returned as its own page.
  for (Gtk::Widget* w = card.get_parent(); w; w = w->get_parent())
    if (dynamic_cast<Gtk::ScrolledWindow*>(w)) return w;
  return &card;
}

// For actions whose report may be dropped: a card that is gone gets no toast. `alive` is tested
// before `at` is used, and no message means success.
void toastError(LifetimeObserver alive, Gtk::Widget* at, const std::optional<std::string>& m) {
  if (alive && m) AppMessage::error(*at, *m);
}

// Where the toast of a card's action goes once the action is done: the card, or the page that
// scrolls it when the action rebuilt the panel without the card; none once both are gone.
class ToastTarget {
 public:
  // Make one while the card is still in its tree, before awaiting the action: the page is found by
  // walking up from the card, which can't be done once a rebuild has taken it away.
  explicit ToastTarget(Gtk::Widget& card)
      : card_(&card),
        page_(guardianPageOf(card)),
        cardAlive_(widgetLifetime(card)),
        pageAlive_(widgetLifetime(*page_)) {}
  Gtk::Widget* get() const { return cardAlive_ ? card_ : pageAlive_ ? page_ : nullptr; }

 private:
  Gtk::Widget* card_;
  // Has to stay declared before pageAlive_: members are initialised in declaration order, and that
  // observer is made from this pointer.
  Gtk::Widget* page_;
  LifetimeObserver cardAlive_, pageAlive_;
};

// The column of a card's edit dialog, with its title.
Gtk::Box* dialogContent(const std::string& title) {
  auto* content = column(16);
  content->set_margin_start(24);
  content->set_margin_end(24);
  content->set_margin_top(24);
  content->set_margin_bottom(20);
  content->pack_start(*guardianText(title, 18, kText, 700, 1.4), Gtk::PACK_SHRINK);
  return content;
}

// Shows `content` as a dialog over the card's page, with "Cancelar" and "Salvar" below it;
// "Salvar" closes it with what `saved` gives. What it closed with (nothing when cancelled or
// when there is no page to show it on).
Task<std::any> editDialog(Gtk::Widget* card, Gtk::Box* content, std::function<std::any()> saved) {
  // The whole form has to be in `content` before this call, since the buttons are added below it
  // and the Enter handlers are connected by one walk over what it holds.
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  actions->set_halign(Gtk::ALIGN_END);
  actions->pack_start(*guardianButton(
                          "Cancelar", GuardianButtonKind::text,
                          [content] { OverlayHost::closeModalOf(*content); }, kMuted),
                      Gtk::PACK_SHRINK);
  // saved() is an argument of closeModalOf(), so it runs before the dialog closes and can still
  // read the form's fields.
  actions->pack_start(
      *guardianButton("Salvar", GuardianButtonKind::filled,
                      [content, saved] { OverlayHost::closeModalOf(*content, saved()); }),
      Gtk::PACK_SHRINK);
  content->pack_start(*actions, Gtk::PACK_SHRINK);
  // Enter in a field of the form is "Salvar", as in the app's other forms.
  std::function<void(Gtk::Widget&)> enterSaves = [&](Gtk::Widget& w) {
    if (auto* entry = dynamic_cast<Gtk::Entry*>(&w)) {
      entry->signal_activate().connect(
          [content, saved] { OverlayHost::closeModalOf(*content, saved()); });
      return;
    }
    if (auto* c = dynamic_cast<Gtk::Container*>(&w))
      for (Gtk::Widget* child : c->get_children()) enterSaves(*child);
  };
  enterSaves(*content);
  auto* frame = Gtk::make_managed<Surface>();
  frame->setPainter([](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 20, kSurface, kHairline);
  });
  frame->box().pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  frame->show_all();
  auto* host = OverlayHost::of(*card);
  if (!host) {
    // Nothing owns a managed widget that was never placed, so the frame is deleted by hand and
    // takes the form with it. Callers mustn't use their field pointers after an empty result.
    delete frame;
    co_return std::any();
  }
  DialogOptions options;
  options.maxWidth = 440;
  co_return co_await host->showDialog(*frame, options).future();
}

// `key` and `value` are taken by value because the coroutine outlives the tap that started it.
// Success shows no toast, and a failure is dropped if the card was rebuilt meanwhile.
Task<void> applyControl(Gtk::Widget* card, GuardianPanelController* ctrl, std::string key,
                        nlohmann::json value) {
  auto alive = widgetLifetime(*card);
  auto failure = co_await ctrl->setControl(key, value);
  toastError(alive, card, failure);
}

Gtk::Widget* toggleRow(const GuardianToggleRow& row, char32_t icon, bool busy,
                       std::function<void(bool)> onChange) {
  // A row reacts to taps when the control may be changed, a handler was given and no change of it
  // is under way; a busy row thus can't send a second change.
  const bool enabled = row.changeable && onChange && !busy;
  auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  tile->setPadding(EdgeInsets::symmetric(4, 8));
  tile->set_name("toggle-" + row.key);
  tile->setHoverable(enabled);
  tile->setPainter([tile](cairo_t* c, double w, double h) {
    if (!tile->hovered() || !tile->tappable()) return;
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, palette::kWhiteA0D);
    cairo_fill(c);
  });
  tile->signalHover().connect([tile](bool) { tile->queue_draw(); });
  auto* g = Gtk::make_managed<GlyphIcon>(icon, 18, kMuted);
  g->set_valign(Gtk::ALIGN_START);
  g->set_margin_top(2);
  tile->box().pack_start(*g, Gtk::PACK_SHRINK);
  auto* texts = column(2);
  texts->pack_start(*guardianText(row.title, 14.5, kText, 600, 1.4), Gtk::PACK_SHRINK);
  texts->pack_start(*guardianText(row.explanation, 12.5, kMuted, 400, 1.4), Gtk::PACK_SHRINK);
  if (row.note) {
    auto* n = guardianText(*row.note, 12, kDim, 400, 1.4);
    n->set_margin_top(2);
    texts->pack_start(*n, Gtk::PACK_SHRINK);
  }
  tile->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  auto* end = column(4);
  end->set_valign(Gtk::ALIGN_CENTER);
  auto* slot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  // A fixed slot keeps the row from shifting when the switch gives way to the spinner and back.
  slot->set_size_request(48, 28);
  if (busy) {
    auto* s = Gtk::make_managed<ArcSpinner>(16, 2, kAccent);
    s->set_halign(Gtk::ALIGN_CENTER);
    s->set_valign(Gtk::ALIGN_CENTER);
    slot->set_center_widget(*s);
  } else {
    // The switch gets an empty handler and just shows the value; the tap is taken by the whole row
    // below.
    auto* sw = guardianSwitch(row.value, enabled, {});
    slot->set_center_widget(*sw);
  }
  end->pack_start(*slot, Gtk::PACK_SHRINK);
  auto* word = guardianText(row.value ? "Liberado" : "Protegido", 11, kDim, 400, 1.35, false);
  word->set_xalign(0.5);
  end->pack_start(*word, Gtk::PACK_SHRINK);
  tile->box().pack_end(*end, Gtk::PACK_SHRINK);
  // Copied because `row` is the caller's object and is gone by the time of a tap. The handler
  // sends the opposite of the built value: a row built with true sends false, and sends false
  // again if tapped twice before a rebuild.
  const bool value = row.value;
  if (enabled) tile->setOnTap([onChange, value] { onChange(!value); });
  return tile;
}

}  // namespace

Task<bool> guardianConfirm(Gtk::Widget& context, std::string confirmLabel, std::string message,
                           std::string title) {
  CustomDialogConfig config;
  config.icon = kWarn;
  config.iconColor = kWarning;
  config.title = title;
  config.subtitle = message;
  config.primaryAction = DialogAction::returning(confirmLabel, true, 0, true);
  config.secondaryAction = DialogAction::returning("Cancelar", false);
  std::any result = co_await CustomDialog::show(context, std::move(config)).future();
  // The pointer form of any_cast gives null instead of throwing when the dialog closed without a
  // bool. Closing it in that way therefore counts as a no, like "Cancelar".
  const bool* yes = std::any_cast<bool>(&result);
  co_return yes&&* yes;
}

Gtk::Widget* guardianControlsCard(GuardianPanelController& ctrl) {
  // The controller must already hold a teen's detail here, as in the two further cards that read
  // it. The reference serves during the build; the handlers keep their own copies of what they
  // need.
  const GuardianTeenDetail& d = *ctrl.detail();
  auto* body = column(0);
  // Matched to the rows by position, so a change in the order of guardianToggleRows() needs the
  // same change here, and each row needs an entry: four icons serve at most four rows.
  const char32_t icons[] = {kTrophy, kMap, kAi, kBell};
  auto rows = guardianToggleRows(d);
  Gtk::Widget* card = nullptr;
  // The handlers are made before the card that contains them, so they share this slot, which is
  // filled once the card exists. Copying the plain pointer at this point would give them null for
  // good.
  auto cardRef = std::make_shared<Gtk::Widget*>(nullptr);
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string key = rows[i].key;
    body->pack_start(*toggleRow(rows[i], icons[i], ctrl.busyControl() == key,
                                [cardRef, &ctrl, key](bool v) {
                                  if (*cardRef) spawn(applyControl(*cardRef, &ctrl, key, v));
                                }),
                     Gtk::PACK_SHRINK);
  }
  auto* sep = Gtk::make_managed<Gtk::Separator>();
  sep->set_margin_top(16);
  sep->set_margin_bottom(16);
  body->pack_start(*sep, Gtk::PACK_SHRINK);
  body->pack_start(*guardianText("Limite de tempo por dia", 14.5, kText, 600, 1.4),
                   Gtk::PACK_SHRINK);
  auto* hint = guardianText("Quando acaba, o app trava até a meia-noite (horário de Brasília).",
                            12.5, kMuted, 400, 1.4);
  hint->set_margin_top(2);
  hint->set_margin_bottom(12);
  body->pack_start(*hint, Gtk::PACK_SHRINK);
  // The choice of no limit is passed on as JSON null, so the key still has a value to send; 90
  // minutes goes as the number 90. The picker is marked busy under the same key that its handler
  // hands to applyControl().
  body->pack_start(
      *Gtk::make_managed<GuardianLimitPicker>(
          d.controls.dailyLimitMinutes,
          [cardRef, &ctrl](std::optional<int64_t> minutes) {
            if (*cardRef)
              spawn(applyControl(*cardRef, &ctrl, "daily_limit_minutes",
                                 minutes ? nlohmann::json(*minutes) : nlohmann::json(nullptr)));
          },
          ctrl.busyControl() == std::string("daily_limit_minutes")),
      Gtk::PACK_SHRINK);
  card = guardianCard(kEmblem, "Proteções", "Tudo começa protegido. Libere só o que achar certo.",
                      body);
  *cardRef = card;
  card->set_name("guardian-controls");
  return card;
}

Gtk::Widget* guardianTransparencyNote(const std::string& username) {
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  box->setPadding(EdgeInsets::all(16));
  box->setPainter([](cairo_t* c, double w, double h) {
    // Inset by half a pixel because a stroke straddles its path: with a width of 200 the path runs
    // from 0.5 to 199.5, and the 1 px line covers 0 to 1 and 199 to 200, sharp and unclipped.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 12);
    canvas::setColour(c, accentTint());
    cairo_fill_preserve(c);
    canvas::setColour(c, accentBorder());
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  auto* g = Gtk::make_managed<GlyphIcon>(kInfo, 18, kAccent);
  g->set_valign(Gtk::ALIGN_START);
  box->box().pack_start(*g, Gtk::PACK_SHRINK);
  box->box().pack_start(
      *guardianText("A conta @" + username +
                        " vê que é supervisionada e quais controles estão valendo. O painel não "
                        "mostra o que é estudado, as respostas nem as conversas com a Pexaro AI.",
                    13, kMuted, 400, 1.4),
      Gtk::PACK_EXPAND_WIDGET);
  return box;
}

Gtk::Widget* guardianBirthCard(GuardianPanelController& ctrl) {
  const GuardianTeenDetail& d = *ctrl.detail();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* date = guardianText(guardianBirthText(d.birthMonth, d.birthYear), 15, kText, 600, 1.4);
  date->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*date, Gtk::PACK_EXPAND_WIDGET);
  const int currentYear = DateTime::now().fields().year;
  // January stands in unless both parts are known, so a stored month without its year isn't
  // offered. The year falls back on its own to 13 years ago: in 2030 an unknown year starts at
  // 2017.
  const int startMonth = d.birthMonth && d.birthYear ? *d.birthMonth : 1;
  const int startYear = d.birthYear.value_or(currentYear - 13);
  auto cardRef = std::make_shared<Gtk::Widget*>(nullptr);
  auto* fix = guardianButton(
      "Corrigir", GuardianButtonKind::text, [cardRef, &ctrl, startMonth, startYear, currentYear] {
        Gtk::Widget* card = *cardRef;
        if (!card) return;
        // The lambda has no captures and takes what it needs as parameters: those are copied into
        // the coroutine, while captures would live in the lambda object, which is destroyed at the
        // end of this statement. The handlers further down that spawn a lambda follow the same
        // rule.
        spawn([](Gtk::Widget* card, GuardianPanelController* ctrl, int month, int year,
                 int current) -> Task<void> {
          auto alive = widgetLifetime(*card);
          // Shared between the dropdowns' handlers, which write it, and this coroutine, which
          // reads it after the dialog has closed. It starts with the offered date, so saving
          // without a choice sends that date.
          auto picked = std::make_shared<std::pair<int, int>>(month, year);
          auto* content = dialogContent("Corrigir a data de nascimento");
          content->pack_start(
              *guardianText(
                  "Se a correção deixar a conta com 16 anos ou mais, a supervisão termina.", 13,
                  kMuted, 400, 1.4),
              Gtk::PACK_SHRINK);
          auto* fields = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
          fields->set_homogeneous(true);
          std::vector<KitDropdown::Item> months, years;
          for (int m = 1; m <= 12; ++m) months.push_back({m, std::to_string(m)});
          for (int y : guardianBirthYears(current)) years.push_back({y, std::to_string(y)});
          auto* mField = Gtk::make_managed<KitDropdown>("Mês", kCalendar, months);
          mField->set_name("birth-month");
          mField->setValue(month);
          mField->signalChosen().connect([picked](int v) { picked->first = v; });
          auto* yField = Gtk::make_managed<KitDropdown>("Ano", kCalendar, years);
          yField->set_name("birth-year");
          yField->setValue(year);
          yField->signalChosen().connect([picked](int v) { picked->second = v; });
          fields->pack_start(*mField, Gtk::PACK_EXPAND_WIDGET);
          fields->pack_start(*yField, Gtk::PACK_EXPAND_WIDGET);
          content->pack_start(*fields, Gtk::PACK_SHRINK);
          std::function<std::any()> save = [] { return std::any(true); };
          std::any r = co_await editDialog(card, content, save);
          // The observer covers the time the dialog was open. Its test comes first, so a card that
          // went away in the meantime isn't touched below.
          if (!alive || !std::any_cast<bool>(&r)) co_return;
          // A correction that ends the link rebuilds the panel without this card.
          ToastTarget target(*card);
          auto [failure, ended] = co_await ctrl->setBirthDate(picked->first, picked->second);
          Gtk::Widget* top = target.get();
          if (!top) co_return;
          if (failure)
            AppMessage::error(*top, *failure);
          else
            AppMessage::success(
                *top, ended ? "Data corrigida. Com 16 anos ou mais, a supervisão terminou."
                            : "Data corrigida.");
        }(card, &ctrl, startMonth, startYear, currentYear));
      });
  row->pack_end(*fix, Gtk::PACK_SHRINK);
  auto* card =
      guardianCard(kCalendar, "Data de nascimento", "Com supervisão, só você corrige", row);
  *cardRef = card;
  return card;
}

Gtk::Widget* guardianEndLinkCard(GuardianPanelController& ctrl) {
  // Taken as a copy, because the button's handler runs long after the build, when the controller
  // may hold another detail or none.
  const std::string username = ctrl.detail()->username;
  auto* body = column(12);
  body->pack_start(*guardianText("A conta @" + username +
                                     " volta a ter todas as proteções no máximo. A supervisão "
                                     "termina sozinha quando a conta faz 16 anos.",
                                 13, kMuted, 400, 1.4),
                   Gtk::PACK_SHRINK);
  auto cardRef = std::make_shared<Gtk::Widget*>(nullptr);
  auto* button = guardianButton(
      "Encerrar supervisão", GuardianButtonKind::outlined,
      [cardRef, &ctrl, username] {
        if (!*cardRef) return;
        spawn([](Gtk::Widget* card, GuardianPanelController* ctrl, std::string user) -> Task<void> {
          auto alive = widgetLifetime(*card);
          const bool yes = co_await guardianConfirm(
              *card, "Encerrar",
              "A conta @" + user +
                  " perde o vínculo com você. Para voltar, ela manda um convite novo.",
              "Encerrar a supervisão?");
          if (!alive || !yes) co_return;
          // The card leaves with the account.
          ToastTarget target(*card);
          auto failure = co_await ctrl->endLink();
          Gtk::Widget* top = target.get();
          if (!top) co_return;
          if (failure)
            AppMessage::error(*top, *failure);
          else
            AppMessage::success(*top, "Supervisão encerrada.");
        }(*cardRef, &ctrl, username));
      },
      kMuted);
  button->set_halign(Gtk::ALIGN_START);
  body->pack_start(*button, Gtk::PACK_SHRINK);
  auto* card = guardianCard(kLock, "Encerrar a supervisão", std::nullopt, body, nullptr, kMuted);
  *cardRef = card;
  return card;
}

Gtk::Widget* guardianAccountCard(GuardianPanelController& ctrl) {
  const GuardianMe& me = *ctrl.me();
  auto cardRef = std::make_shared<Gtk::Widget*>(nullptr);
  auto* edit = guardianButton(
      "", GuardianButtonKind::text,
      [cardRef, &ctrl, name = me.name] {
        if (!*cardRef) return;
        spawn([](Gtk::Widget* card, GuardianPanelController* ctrl,
                 std::string current) -> Task<void> {
          auto alive = widgetLifetime(*card);
          auto* content = dialogContent("Seu nome");
          auto* field = Gtk::make_managed<Gtk::Entry>();
          field->set_name("guardian-rename");
          field->set_placeholder_text("Nome");
          field->set_max_length(80);
          field->set_text(current);
          field->get_accessible()->set_name("Nome");
          content->pack_start(*field, Gtk::PACK_SHRINK);
          // Glib::ustring counts characters, not bytes, and so does the entry's limit: "José" is 4
          // here though it takes 5 bytes. The counter thus reaches 80 exactly when the field is
          // full.
          auto* count = guardianText(std::to_string(field->get_text().size()) + "/80", 11, kDim,
                                     400, 1.35, false);
          count->set_xalign(1);
          field->signal_changed().connect([field, count] {
            count->set_text(std::to_string(field->get_text().size()) + "/80");
          });
          content->pack_start(*count, Gtk::PACK_SHRINK);
          // Focus waits for the map signal because the field isn't on screen while the form is
          // being built.
          field->signal_map().connect([field] { field->grab_focus(); });
          // The result must be held as exactly std::string: any_cast below matches the type
          // precisely, so a Glib::ustring would be taken for a cancel.
          std::function<std::any()> save = [field] {
            return std::any(std::string(field->get_text().raw()));
          };
          std::any r = co_await editDialog(card, content, save);
          const std::string* text = std::any_cast<std::string>(&r);
          // A null pointer means cancelled; an emptied field is still an answer and goes on to
          // rename(). `text` points into `r`, which the coroutine keeps across the await.
          if (!alive || !text) co_return;
          auto failure = co_await ctrl->rename(*text);
          toastError(alive, card, failure);
        }(*cardRef, &ctrl, name));
      },
      kMuted, kPencil);
  edit->set_name("guardian-rename-button");
  OverlayHost::attachTooltip(*edit, "Mudar o nome");
  auto* body = Gtk::make_managed<Gtk::FlowBox>();
  body->set_selection_mode(Gtk::SELECTION_NONE);
  body->set_column_spacing(8);
  body->set_row_spacing(8);
  body->set_max_children_per_line(2);
  body->add(*guardianButton(
      "Sair", GuardianButtonKind::outlined, [&ctrl] { spawn(ctrl.signOut()); }, kAccent, kSignOut));
  body->add(*guardianButton(
      "Excluir minha conta", GuardianButtonKind::text,
      [cardRef, &ctrl] {
        if (!*cardRef) return;
        spawn([](Gtk::Widget* card, GuardianPanelController* ctrl) -> Task<void> {
          auto alive = widgetLifetime(*card);
          const bool yes = co_await guardianConfirm(
              *card, "Excluir",
              "Todos os vínculos acabam, e cada conta supervisionada volta a ter as proteções no "
              "máximo.",
              "Excluir a conta de responsável?");
          if (!alive || !yes) co_return;
          ToastTarget target(*card);
          auto failure = co_await ctrl->deleteAccount();
          Gtk::Widget* top = target.get();
          // Success shows nothing here; a failure needs a card or page that still exists, so with
          // both gone it is dropped.
          if (failure && top) AppMessage::error(*top, *failure);
        }(*cardRef, &ctrl));
      },
      kDestructive));
  auto* card = guardianCard(kUser, me.name, me.email, body, edit);
  *cardRef = card;
  card->set_name("guardian-account");
  return card;
}

Gtk::Widget* guardianEmptyState(const GuardianMe& me) {
  auto* body = column(4);
  body->pack_start(
      *guardianText(
          "O vínculo nasce de um convite: o adolescente vai em Configurações, Responsável, "
          "digita o seu e-mail, e o link chega aqui. Você confirma e a conta aparece "
          "neste painel.",
          13.5, kMuted, 400, 1.4),
      Gtk::PACK_SHRINK);
  if (!me.recentlyEnded.empty()) {
    auto* head = guardianText("Encerrados há pouco", 13, kText, 600, 1.4);
    head->set_margin_top(16);
    body->pack_start(*head, Gtk::PACK_SHRINK);
    for (const auto& e : me.recentlyEnded) {
      auto* l = guardianText("@" + e.username + ": " + guardianEndedReason(e.reason) + ", em " +
                                 guardianFormatDay(e.endedAt),
                             13, kMuted, 400, 1.4);
      l->set_margin_top(4);
      body->pack_start(*l, Gtk::PACK_SHRINK);
    }
  }
  return guardianCard(kUsers, "Nenhuma conta ligada a você", std::nullopt, body);
}

// ---- activity ------------------------------------------------------------------------------

Gtk::Widget* guardianTodayCard(const GuardianTeenDetail& d) {
  const auto limit = d.controls.dailyLimitMinutes;
  const int64_t used = d.usageTodaySeconds();
  auto* body = column(0);
  auto* big = guardianText(guardianFormatUsage(used), 28, kText, 700, 1.2, false);
  big->set_name("guardian-today");
  body->pack_start(*big, Gtk::PACK_SHRINK);
  body->pack_start(*guardianText(guardianTodayLine(used, limit), 13, kMuted, 400, 1.4),
                   Gtk::PACK_SHRINK);
  if (limit) {
    // The limit is in minutes and the use in seconds, hence the 60. With a limit of 90, 2700 s
    // gives 2700 / 5400 = 0.5, and 7200 s gives 1.33, which the clamp holds at a full bar. Without
    // a limit there is no bar.
    const double fill =
        std::clamp(static_cast<double>(used) / static_cast<double>(*limit * 60), 0.0, 1.0);
    auto* bar = Gtk::make_managed<AppProgressBar>(
        fill, guardianLimitReached(used, limit) ? kWarning : kAccent, 8, kHairline);
    bar->set_margin_top(12);
    body->pack_start(*bar, Gtk::PACK_SHRINK);
  }
  return guardianCard(kClock, "Tempo de uso", "Conta só o app aberto na tela", body);
}

namespace {

// The fourteen days as bars against the scale, with the limit line and hover tooltips.
class UsageBars : public Gtk::DrawingArea {
 public:
  UsageBars(std::vector<GuardianUsageDay> days, std::optional<int64_t> limit, double height,
            const LookMemory* shown, const std::string& key)
      : days_(std::move(days)), limit_(limit), height_(height) {
    set_size_request(-1, static_cast<int>(height));
    // Each bar's height as shown, eased from the last build's over 300 ms.
    const int64_t scale = guardianUsageScale(days_, limit_);
    bool moved = false;
    for (size_t i = 0; i < days_.size(); ++i) {
      const double to = guardianBarHeight(days_[i].seconds, height_, scale);
      const std::string k = key + ":" + std::to_string(i);
      // The start is the height last shown under this key, or the final height when there is none,
      // so a first build doesn't move. Keys go by position in the list, not by date.
      const double from = shown && !key.empty() ? shown->shown(k).value_or(to) : to;
      moved = moved || std::abs(from - to) > 0.01;
      from_.push_back(from);
      to_.push_back(to);
    }
    // Has to come before remember(), as barHeight() reads grow_. Starting at 1 means already at
    // rest; starting at 0 lets setTarget(1) below run the bars from `from_` to `to_`.
    grow_ = &LookMotion::attach(*this, "heights", std::chrono::milliseconds(300), curves::linear,
                                moved ? 0 : 1);
    if (shown && !key.empty()) {
      // Copied because the step handler runs after the constructor has returned, when the caller's
      // pointer may no longer hold.
      const LookMemory memory = *shown;
      auto remember = [this, memory, key] {
        for (size_t i = 0; i < to_.size(); ++i)
          memory.remember(key + ":" + std::to_string(i), barHeight(i));
      };
      // Recorded at once and then on each step, so a rebuild in mid-motion goes on from what was
      // on screen: a bar going from 40 to 100 and cut off halfway is stored as 70, where the next
      // one starts.
      remember();
      grow_->onStep(remember);
    }
    grow_->setTarget(1);
    set_has_tooltip(true);
    signal_query_tooltip().connect([this](int x, int, bool, const Glib::RefPtr<Gtk::Tooltip>& t) {
      if (days_.empty()) return false;
      const double w = get_allocated_width() / static_cast<double>(days_.size());
      // At 280 px and 14 days a slot is 20 px, so x = 45 gives 2.25 and thus index 2. The clamp is
      // for the right edge, where 280 / 20 = 14 is one past the last day.
      const int i = std::clamp(static_cast<int>(x / w), 0, static_cast<int>(days_.size()) - 1);
      const auto& d = days_[i];
      t->set_text(guardianFormatDay(d.year, d.month, d.day) + ": " +
                  guardianFormatUsage(d.seconds));
      return true;
    });
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    const double W = get_allocated_width(), H = height_;
    const int64_t scale = guardianUsageScale(days_, limit_);
    const double slot = W / static_cast<double>(days_.size());
    for (size_t i = 0; i < days_.size(); ++i) {
      const double h = barHeight(i);
      // Leaves 3 px free on both sides: a 20 px slot gives a 14 px bar. Bars grow upwards from H,
      // and slots narrower than 7 px still get a 1 px bar.
      canvas::roundedRect(c, i * slot + 3, H - h, std::max(1.0, slot - 6), h,
                          canvas::Radii{4, 4, 0, 0});
      // Relies on the list running from the oldest day to today, as the last entry gets the full
      // colour. Earlier days are at half strength, or faint when unused.
      const bool today = i + 1 == days_.size();
      canvas::setColour(c,
                        today ? kAccent : kAccent.withOpacity(days_[i].seconds > 0 ? 0.5 : 0.15));
      cairo_fill(c);
    }
    if (auto y = guardianLimitLineY(limit_, H, scale)) {
      canvas::setColour(c, kWarning.withOpacity(0.7));
      // The line's distance is measured from the bottom while cairo counts from the top, hence H -
      // y. Rounding puts the 1 px line on one row of pixels rather than blurring it over two.
      cairo_rectangle(c, 0, std::round(H - *y), W, 1);
      cairo_fill(c);
    }
    return true;
  }

 private:
  // Moves straight from the old height to the new one: from 40 to 100 at t = 0.25 gives 55. From 1
  // on the exact target is returned, free of rounding.
  double barHeight(size_t i) const {
    const double t = grow_->value();
    return t >= 1 ? to_[i] : from_[i] + (to_[i] - from_[i]) * t;
  }
  std::vector<GuardianUsageDay> days_;
  std::optional<int64_t> limit_;
  double height_;
  std::vector<double> from_, to_;
  LookMotion* grow_ = nullptr;
};

}  // namespace

Gtk::Widget* guardianUsageCard(const GuardianTeenDetail& d, const LookMemory* shown) {
  auto* body = column(0);
  if (d.usage.empty()) {
    body->pack_start(*guardianText("Ainda sem uso registrado.", 13, kMuted, 400, 1.4),
                     Gtk::PACK_SHRINK);
  } else {
    // The teen's id in the key keeps the bars of one account from easing out of the heights of
    // another.
    auto* bars = Gtk::make_managed<UsageBars>(d.usage, d.controls.dailyLimitMinutes, 140, shown,
                                              "usage:" + d.teenId);
    bars->set_name("guardian-usage-bars");
    body->pack_start(*bars, Gtk::PACK_SHRINK);
    auto* initials = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    // Equal cells without spacing give each letter the same width as a bar's slot, so the letters
    // stand under their bars.
    initials->set_homogeneous(true);
    initials->set_margin_top(6);
    for (const auto& day : d.usage) {
      auto* l = guardianText(guardianWeekdayInitial(day.weekday()), 10.5, kDim, 400, 1.35, false);
      l->set_xalign(0.5);
      initials->pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
    }
    body->pack_start(*initials, Gtk::PACK_SHRINK);
    auto* summary = guardianText(guardianUsageSummary(d.usage, d.controls.dailyLimitMinutes), 12.5,
                                 kMuted, 400, 1.4);
    summary->set_margin_top(12);
    body->pack_start(*summary, Gtk::PACK_SHRINK);
  }
  return guardianCard(kChart, "Últimos 14 dias", std::nullopt, body);
}

Gtk::Widget* guardianAdultsCard(const GuardianTeenDetail& d) {
  auto* body = column(0);
  if (d.adults.empty())
    body->pack_start(
        *guardianText("Nenhum perfil de adulto segue, é seguido ou esteve numa sala de "
                      "simulado com a conta nos últimos 90 dias.",
                      13, kMuted, 400, 1.4),
        Gtk::PACK_SHRINK);
  for (const auto& a : d.adults) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->set_margin_top(6);
    row->set_margin_bottom(6);
    UserAvatarOptions o;
    o.avatarConfig = avatarJson(a.avatarConfig);
    row->pack_start(*Gtk::make_managed<UserAvatarWidget>(a.username, a.name, 36, o),
                    Gtk::PACK_SHRINK);
    auto* texts = column(0);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(
        *guardianText(a.name.empty() ? "@" + a.username : a.name, 14, kText, 600, 1.35, false),
        Gtk::PACK_SHRINK);
    texts->pack_start(*guardianText("@" + a.username + " · " + guardianContactKinds(a.kinds), 12,
                                    kMuted, 400, 1.35, false),
                      Gtk::PACK_SHRINK);
    row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    body->pack_start(*row, Gtk::PACK_SHRINK);
  }
  return guardianCard(kUsers, "Adultos com quem a conta interage",
                      "Seguir e salas de simulado. O app não tem mensagem privada.", body);
}

Gtk::Widget* guardianHistoryCard(const GuardianTeenDetail& d) {
  auto* body = column(0);
  if (d.events.empty())
    body->pack_start(*guardianText("Nada ainda.", 13, kMuted, 400, 1.4), Gtk::PACK_SHRINK);
  for (const auto& e : d.events) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_margin_top(5);
    row->set_margin_bottom(5);
    auto* g = Gtk::make_managed<GlyphIcon>(kDot, 12, kAccent);
    g->set_valign(Gtk::ALIGN_START);
    g->set_margin_top(3);
    row->pack_start(*g, Gtk::PACK_SHRINK);
    row->pack_start(*guardianText(guardianDescribeEvent(e), 13, kText, 400, 1.4),
                    Gtk::PACK_EXPAND_WIDGET);
    auto* when = guardianText(guardianFormatDay(e.at), 11.5, kDim, 400, 1.35, false);
    // Icon and date are both held at the top, so a long entry that wraps keeps its date beside the
    // first line.
    when->set_valign(Gtk::ALIGN_START);
    row->pack_end(*when, Gtk::PACK_SHRINK);
    body->pack_start(*row, Gtk::PACK_SHRINK);
  }
  return guardianCard(kClock, "Histórico", std::nullopt, body);
}

Gtk::Widget* guardianTeenHeader(const GuardianTeenDetail& d) {
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 16);
  box->setPadding(EdgeInsets::all(20));
  box->setPainter([](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 16);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    const Color a = kAccent.withOpacity(0.16), b = kSurface;
    cairo_pattern_add_color_stop_rgba(g, 0, a.redF(), a.greenF(), a.blueF(), a.opacity());
    cairo_pattern_add_color_stop_rgba(g, 1, b.redF(), b.greenF(), b.blueF(), b.opacity());
    cairo_set_source(c, g);
    cairo_fill_preserve(c);
    // The context holds its own reference to the pattern; this gives back the one from creation,
    // which would otherwise leak on each draw.
    cairo_pattern_destroy(g);
    canvas::setColour(c, accentBorder());
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  UserAvatarOptions o;
  o.avatarConfig = avatarJson(d.avatarConfig);
  o.showBorder = true;
  o.borderColor = kAccent;
  o.borderWidth = 2;
  auto* avatar = Gtk::make_managed<UserAvatarWidget>(d.teenId, d.name, 64, o);
  avatar->set_valign(Gtk::ALIGN_CENTER);
  box->box().pack_start(*avatar, Gtk::PACK_SHRINK);
  auto* texts = column(4);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* title =
      guardianText(d.name.empty() ? "@" + d.username : d.name, 20, kText, 700, 1.3, false);
  title->set_name("guardian-teen-name");
  texts->pack_start(*title, Gtk::PACK_SHRINK);
  texts->pack_start(*guardianText("@" + d.username + " · " + guardianAgeText(d.bracket), 13, kMuted,
                                  400, 1.35, false),
                    Gtk::PACK_SHRINK);
  auto* pills = Gtk::make_managed<Gtk::FlowBox>();
  pills->set_selection_mode(Gtk::SELECTION_NONE);
  pills->set_column_spacing(8);
  pills->set_row_spacing(4);
  pills->set_margin_top(4);
  pills->add(
      *guardianPill(kEmblem, "Supervisão desde " + guardianFormatShortDay(d.since), kAccent));
  // A suspension without an end date still gets a pill, with the general text in place of a day.
  if (d.suspended)
    pills->add(*guardianPill(kAlert,
                             d.suspensionEndsAt
                                 ? "Suspensa até " + guardianFormatShortDay(*d.suspensionEndsAt)
                                 : std::string("Conta suspensa"),
                             kSuspension));
  texts->pack_start(*pills, Gtk::PACK_SHRINK);
  box->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  return box;
}

}  // namespace pexaro

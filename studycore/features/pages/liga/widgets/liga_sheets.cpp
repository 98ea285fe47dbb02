/*
 * Provides the modal forms and menus of the League tab, each built as a body widget and handed to
 * `showLigaSheet`, which wraps it in a desktop dialog or a bottom sheet. A body ends by closing
 * its own modal with a `std::any`, and that value (a league, a bool or nothing) is what the
 * caller's `PushResult` delivers. Bodies receive their work as callbacks and hold no controller.
 * Taps that close or rebuild widgets are put off to the next frame, so a button is not destroyed
 * inside its own handler, and coroutines check a lifetime observer after each wait.
 */
#include "features/pages/liga/widgets/liga_sheets.h"

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <any>
#include <memory>

#include "core/async/lifetime.h"
#include "core/log/log.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/pages/liga/utils/liga_texts.h"
#include "features/pages/today/widgets/today_kit.h"
#include "features/pages/today/widgets/today_view_rules.h"

namespace pexaro {

namespace {

using namespace today_colour;
const Color kSheetPurple(palette::kBrandPurple);
constexpr char32_t kPrivateIcon = 0xE2B4, kJoinIcon = 0xE049, kCopyIcon = 0xE086,
                   kShareIcon = 0xE156;
// Shown for failures that are not a `LeagueException`; those bring their own message.
constexpr const char* kSheetFailure = "Não deu certo agora. Tenta de novo daqui a pouco.";

// A one-form sheet: the field, help or error, and the button that runs the submit callback.
class LeagueForm : public Gtk::Box {
 public:
  struct Fields {
    std::string label, hint, help, action;
    // Counted in characters as typed, separators included.
    int maxLength = 30;
    bool code = false;
  };
  // The same form serves creating and joining; `fields_.code` switches the widget names, the input
  // hints, the spaced bold font and the formatting while typing.
  LeagueForm(Fields fields, LeagueSubmit submit)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10),
        fields_(std::move(fields)),
        submit_(std::move(submit)) {
    set_name(fields_.code ? "liga-join-form" : "liga-create-form");
    pack_start(*todayText(fields_.label, 13, 600, kSecondary), false, false);
    entry_.set_name(fields_.code ? "liga-join-code" : "liga-create-name");
    entry_.set_placeholder_text(fields_.hint);
    entry_.set_max_length(fields_.maxLength);
    // Enter is handled by the activate signal below, which calls `go` just as the button does.
    entry_.set_activates_default(false);
    entry_.set_input_hints(fields_.code ? Gtk::INPUT_HINT_UPPERCASE_CHARS
                                        : Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
    if (fields_.code) {
      Pango::AttrList attrs;
      // Pango takes these values in units of 1/PANGO_SCALE, and the scale is 1024: 18 * 1024 =
      // 18432 stands for an 18 point font.
      auto spacing = Pango::Attribute::create_attr_letter_spacing(3 * PANGO_SCALE);
      attrs.insert(spacing);
      auto bold = Pango::Attribute::create_attr_weight(Pango::WEIGHT_BOLD);
      attrs.insert(bold);
      auto size = Pango::Attribute::create_attr_size(18 * PANGO_SCALE);
      attrs.insert(size);
      entry_.set_attributes(attrs);
    }
    entry_.signal_changed().connect([this] { onChanged(); });
    entry_.signal_activate().connect([this] { go(); });
    pack_start(entry_, false, false);
    note_ = todayText(fields_.help, 12, 400, kMuted, 0, true);
    note_->set_name("liga-form-note");
    pack_start(*note_, false, false);
    buttonSlot_.set_margin_top(6);
    pack_start(buttonSlot_, false, false);
    showButton();
    show_all();
    // Focus waits until the form is on screen; in the constructor it has no window that could hold
    // it.
    signal_map().connect([this] { entry_.grab_focus(); });
  }
  ~LeagueForm() override { lifetime_.invalidate(); }

  bool busy() const { return busy_; }

 private:
  void onChanged() {
    // `set_text` below fires the changed signal again, and this flag ends that inner call before
    // it can format a second time.
    if (formatting_) return;
    if (fields_.code) {
      const std::string shown = formatLeagueCodeInput(entry_.get_text());
      if (shown != entry_.get_text()) {
        formatting_ = true;
        entry_.set_text(shown);
        // -1 puts the cursor at the end, since replacing the text would otherwise lose the typing
        // position.
        entry_.set_position(-1);
        formatting_ = false;
      }
    }
    // The first edit after a failure swaps the error back for the help text.
    if (errored_) setNote(fields_.help, false);
  }

  void setNote(const std::string& text, bool error) {
    errored_ = error;
    note_->set_text(text);
    setLabelColour(*note_, error ? kDanger : kMuted);
  }

  // Replaces the button instead of changing it: while busy it reads "Aguarde..." and has no tap
  // handler. The old button is deleted here, so this must not run from inside that button's own
  // tap.
  void showButton() {
    for (auto* ch : buttonSlot_.get_children()) {
      buttonSlot_.remove(*ch);
      delete ch;
    }
    TodayButtonLook look;
    look.label = busy_ ? "Aguarde..." : fields_.action;
    look.expand = true;
    if (!busy_) look.onTap = [this] { go(); };
    auto* b = todayPrimaryButton(look);
    b->set_name("liga-form-submit");
    buttonSlot_.pack_start(*b, true, true);
    buttonSlot_.show_all();
  }

  void go() {
    std::string text = entry_.get_text();
    const auto first = text.find_first_not_of(" \t\n");
    // Blank input is ignored without a message, and so is a second Enter while a submit is under
    // way.
    if (first == std::string::npos || busy_) return;
    // For "  ABC " the first kept index is 2 and the last is 4, so the length is 4 - 2 + 1 = 3.
    text = text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
    busy_ = true;
    setNote(fields_.help, false);
    // The button is rebuilt after this tap's handler has left.
    beforeNextFrame([alive = lifetime_.observer(), this] {
      if (alive) showButton();
    });
    // The coroutine owns its copy of the text, and is static with an explicit observer because the
    // form can be destroyed while the call is pending.
    spawn(run(this, lifetime_.observer(), std::move(text)));
  }

  static Task<void> run(LeagueForm* self, LifetimeObserver alive, std::string text) {
    std::string failure;
    try {
      PrivateLeague league = co_await self->submit_(text);
      // The sheet may have been closed during the wait, so `self` is not touched before this
      // check.
      if (!alive) co_return;
      // `busy_` stays true on success, which blocks a second submit while the modal closes. The
      // league travels as the result for the screen to read.
      OverlayHost::closeModalOf(*self, std::any(league));
      co_return;
    } catch (const LeagueException& e) {
      failure = e.message();
    } catch (const std::exception& e) {
      // Whatever failed, the sheet leaves its busy state and says so.
      failure = kSheetFailure;
    }
    if (!alive) co_return;
    // Only failures get here: the form becomes usable again with the typed text still in the
    // entry.
    self->busy_ = false;
    self->setNote(failure, true);
    self->showButton();
  }

  Fields fields_;
  LeagueSubmit submit_;
  Gtk::Entry entry_;
  Gtk::Label* note_ = nullptr;
  Gtk::Box buttonSlot_{Gtk::ORIENTATION_VERTICAL, 0};
  bool busy_ = false, errored_ = false, formatting_ = false;
  LifetimeToken lifetime_;
};

}  // namespace

// Picks the container for a body: a `DesktopDialog` where it applies, else a sheet with its own
// painted panel and heading. `maxWidth` is for the dialog alone; the sheet is limited to 760.
PushResult showLigaSheet(Gtk::Widget& context, const std::string& title, char32_t icon,
                         Gtk::Widget& body, Color accent, int maxWidth,
                         std::optional<std::string> subtitle) {
  if (DesktopDialog::applies(context)) {
    DesktopDialogConfig config;
    config.icon = icon;
    config.accent = accent;
    config.title = title;
    config.subtitle = subtitle;
    config.child = &body;
    config.maxWidth = maxWidth;
    auto* dialog = Gtk::make_managed<DesktopDialog>(std::move(config));
    return DesktopDialog::show(context, *dialog);
  }
  auto* frame = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 16);
  frame->set_name("liga-sheet");
  frame->setPadding(EdgeInsets::symmetric(20, 18));
  frame->setPainter([](cairo_t* cr, double w, double h) {
    // Drawn 24 past the bottom edge, so the lower rounded corners fall outside and the panel meets
    // the edge with straight sides.
    canvas::roundedRect(cr, 0, 0, w, h + 24, 24);
    canvas::setColour(cr, kPanel);
    cairo_fill(cr);
  });
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  head->pack_start(*todayIconChip(icon, accent, 40), false, false);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->set_valign(Gtk::ALIGN_CENTER);
  titles->pack_start(*todayText(title, 18, 700, kText), false, false);
  if (subtitle) titles->pack_start(*todayText(*subtitle, 12.5, 400, kMuted), false, false);
  head->pack_start(*titles, true, true);
  frame->box().pack_start(*head, false, false);
  frame->box().pack_start(body, false, false);
  frame->show_all();
  SheetOptions options;
  options.maxWidth = 760;
  return OverlayHost::of(context)->showSheet(*frame, options);
}

PushResult showCreateLeague(Gtk::Widget& context, LeagueSubmit submit) {
  // The entry stops at 30 characters, but the lower limit of 3 in the help text is not tested in
  // the form; a name that is too short goes to `submit` like any other.
  auto* form = Gtk::make_managed<LeagueForm>(
      LeagueForm::Fields{"Nome da liga", "Ex.: 3º ano B",
                         "De 3 a 30 caracteres. Todo mundo da liga vê esse nome. Depois de criar, "
                         "você recebe um código para chamar a galera.",
                         "Criar liga", 30, false},
      std::move(submit));
  return showLigaSheet(context, "Criar liga", kPrivateIcon, *form, kSheetPurple, 480,
                       std::string("Para a sua turma, escola ou cursinho"));
}

PushResult showJoinLeague(Gtk::Widget& context, LeagueSubmit submit) {
  // The limit of 9 is the 8 code characters plus the hyphen, as in "ABCD-EFGH".
  auto* form = Gtk::make_managed<LeagueForm>(
      LeagueForm::Fields{"Código", "ABCD-EFGH",
                         "São 8 letras e números. Maiúscula ou minúscula, tanto faz.", "Entrar", 9,
                         true},
      std::move(submit));
  return showLigaSheet(context, "Entrar numa liga", kJoinIcon, *form, kSheetPurple, 480,
                       std::string("Peça o código para quem criou"));
}

PushResult showLeagueCode(Gtk::Widget& context, const PrivateLeague& league,
                          std::function<void(const PrivateLeague&)> copy,
                          std::function<void(const PrivateLeague&)> share) {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  body->set_name("liga-code-sheet");
  body->pack_start(*todayText("Mande este código para a galera entrar. Só você, que é o dono, vê "
                              "o código; dá para trocar quando quiser.",
                              13, 400, kSecondary, 0, true),
                   false, false);
  auto* box = Gtk::make_managed<Surface>();
  box->setPadding(EdgeInsets::symmetric(16, 18));
  box->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 14, kWell, kStrongBorder);
  });
  auto* code = todayText(league.codeLabel(), 26, 800, kText);
  code->set_selectable(true);
  code->set_halign(Gtk::ALIGN_CENTER);
  code->set_name("liga-new-code");
  box->box().pack_start(*code, true, true);
  body->pack_start(*box, false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_homogeneous(true);
  // The league and the callbacks are captured by value, because the buttons are pressed long after
  // the references passed in here have ended. Either callback may be empty.
  auto* c = todayGhostButton("Copiar", kCopyIcon, [copy, league] {
    if (copy) copy(league);
  });
  auto* s = todayGhostButton("Compartilhar", kShareIcon, [share, league] {
    if (share) share(league);
  });
  row->pack_start(*c, true, true);
  row->pack_start(*s, true, true);
  body->pack_start(*row, false, false);
  TodayButtonLook done;
  done.label = "Pronto";
  done.expand = true;
  auto* doneButton = todayPrimaryButton(done);
  // The handler is set after construction because it needs the button's own pointer, both to watch
  // its lifetime and to find the modal to close.
  doneButton->setOnTap([doneButton] {
    beforeNextFrame([alive = widgetLifetime(*doneButton), doneButton] {
      if (alive) OverlayHost::closeModalOf(*doneButton, std::any());
    });
  });
  doneButton->set_name("liga-code-done");
  body->pack_start(*doneButton, false, false);
  body->show_all();
  return showLigaSheet(context, "Liga criada", kPrivateIcon, *body, kSheetPurple, 440, league.name);
}

// Lists the tiers from the highest down and closes before reporting the choice. `pick` gets the
// tier index, 0 to 5; dismissing the sheet calls nothing.
PushResult showLigaLadder(Gtk::Widget& context, std::function<void(int tier)> pick, int shownTier,
                          const std::optional<LeagueSummary>& summary) {
  // Indexed by tier, so it needs one entry for each step of the loop below.
  static constexpr char32_t kTierIcons[] = {0xE1EB, 0xE36F, 0xE373, 0xE529, 0xE412, 0xE1D6};
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  body->set_name("liga-ladder");
  body->pack_start(*todayText("Ela sobe sozinha conforme você ganha XP e nunca cai. Toque numa "
                              "Liga para ver o placar dela.",
                              13, 400, kSecondary, 0, true),
                   false, false);
  for (int t = 5; t >= 0; --t) {
    const LigaTier& tier = ligaTierFromIndex(t);
    // The OR fills the top byte with 0xFF, making the colour opaque whatever the tier table holds
    // there.
    const Color colour(0xFF000000 | tier.colour);
    // Two separate marks: the viewed tier gets the tinted tile, the player's own gets the "você"
    // pill. With `shownTier` 4 and a summary tier of 2, tile 4 is tinted and tile 2 has the pill;
    // without a summary there is no pill.
    const bool shown = t == shownTier, own = summary && summary->tier == t;
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->pack_start(*todayIconChip(kTierIcons[t], colour, 38), false, false);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(
        *todayText(std::string("Liga ") + tier.name, 14.5, 700, AppTheme::readableOnDark(colour)),
        false, false);
    texts->pack_start(*todayText(ligaLadderLine(tier), 12, 400, kMuted), false, false);
    row->pack_start(*texts, true, true);
    if (own) {
      auto* pill = Gtk::make_managed<Surface>();
      pill->setPadding(EdgeInsets::symmetric(8, 2));
      pill->setPainter([](cairo_t* cr, double w, double h) {
        canvas::roundedRect(cr, 0, 0, w, h, h / 2);
        canvas::setColour(cr, kAccent.withOpacity(0.18));
        cairo_fill(cr);
      });
      pill->box().pack_start(*todayText("você", 11, 700, kAccent), false, false);
      pill->set_valign(Gtk::ALIGN_CENTER);
      row->pack_start(*pill, false, false);
    }
    auto* inner = Gtk::make_managed<Surface>();
    inner->setPadding(EdgeInsets::symmetric(14, 10));
    inner->setPainter([shown, colour](cairo_t* cr, double w, double h) {
      // The half pixel inset centres the 1 pixel stroke so that it covers whole pixels: the left
      // edge runs from 0 to 1 instead of blurring across two.
      canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 14);
      canvas::setColour(cr, shown ? colour.withOpacity(0.14) : kRaised);
      // Keeps the path for the border stroke; a plain fill would clear it.
      cairo_fill_preserve(cr);
      canvas::setColour(cr, shown ? colour.withOpacity(0.55) : kPanelBorder);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    inner->box().pack_start(*row, true, true);
    // The tap closure is built before the tile it has to refer to, so it reads the pointer from
    // this shared cell, filled right after construction.
    auto holder = std::make_shared<Gtk::Widget*>(nullptr);
    auto* tile = Gtk::make_managed<TodayPressable>(
        *inner,
        [holder, pick, t] {
          Gtk::Widget* self = *holder;
          if (!self) return;
          // The modal closes once the tap handler has returned. `pick` is copied into the closure,
          // so it can still be called after the tile is gone.
          beforeNextFrame([alive = widgetLifetime(*self), self, pick, t] {
            if (!alive) return;
            OverlayHost::closeModalOf(*self, std::any());
            if (pick) pick(t);
          });
        },
        14, std::string("Liga ") + tier.name);
    *holder = tile;
    tile->set_name("liga-ladder-tile");
    body->pack_start(*tile, false, false);
  }
  body->show_all();
  return showLigaSheet(context, "Ligas", 0xE373, *body, kAccent, 480,
                       std::string("A Liga é o seu nível"));
}

namespace {

// A pressable on the danger red's wash with its edge.
TodayPressable* dangerButton(const std::string& label, std::function<void()> onTap) {
  auto* inner = Gtk::make_managed<Surface>();
  inner->setPadding(EdgeInsets::symmetric(16, 12));
  inner->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
    canvas::setColour(cr, kDanger.withOpacity(0.12));
    cairo_fill_preserve(cr);
    canvas::setColour(cr, kDanger.withOpacity(0.45));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* l = todayText(label, 14, 700, AppTheme::readableOnDark(kDanger));
  l->set_halign(Gtk::ALIGN_CENTER);
  inner->box().pack_start(*l, true, true);
  return Gtk::make_managed<TodayPressable>(*inner, std::move(onTap), 12, label);
}

// Runs `work` on the next turn when `w` still exists (a tap's handler must leave first).
void later(Gtk::Widget& w, std::function<void()> work) {
  // The work belongs to the queued closure and not to `w`, so it runs to its end even when it
  // destroys `w`; it is skipped if `w` died before the frame.
  beforeNextFrame([alive = widgetLifetime(w), work = std::move(work)] {
    if (alive) work();
  });
}

// Body of the manage sheet. Owners get renaming, the code with its rotation, and deletion; other
// members get only the leave button. One act runs at a time, guarded by `busy_`, and all of them
// pass through `run`.
class ManageBody : public Gtk::Box {
 public:
  ManageBody(LeagueManageHandlers h, PrivateLeague league)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), h_(std::move(h)), league_(std::move(league)) {
    set_name("liga-manage");
    const bool owner = league_.isOwner();
    if (owner) {
      pack_start(*todayText("Nome", 13, 600, kSecondary), false, false);
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
      name_.set_name("liga-rename");
      name_.set_max_length(30);
      name_.set_text(league_.name);
      // Connected after the name is filled in, so the initial text does not trigger a rebuild; the
      // direct `syncSave` call below makes the first button.
      name_.signal_changed().connect([this] { syncSave(); });
      row->pack_start(name_, true, true);
      row->pack_start(saveSlot_, false, false);
      pack_start(*row, false, false);
      syncSave();
      code_ = todayText(h_.currentCode ? h_.currentCode() : league_.codeLabel(), 22, 800, kText);
      code_->set_selectable(true);
      code_->set_name("liga-manage-code");
      auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
      box->setPadding(EdgeInsets::symmetric(14, 10));
      box->setPainter([](cairo_t* cr, double w, double hh) {
        canvas::borderedRect(cr, w, hh, 12, kWell, kStrongBorder);
      });
      box->box().pack_start(*code_, true, true);
      auto icon = [&](char32_t g, const std::string& tip, std::function<void()> tap) {
        auto* b = Gtk::make_managed<TodayPressable>(
            *Gtk::make_managed<GlyphIcon>(g, 18, kSecondary), std::move(tap), 10, tip);
        b->setPadding(EdgeInsets::all(8));
        b->set_valign(Gtk::ALIGN_CENTER);
        OverlayHost::attachTooltip(*b, tip);
        box->box().pack_start(*b, false, false);
      };
      // `league_` is the copy from when the sheet opened. The screen's handlers look up the
      // current code themselves, so copying after a rotation still gives the new one.
      icon(kCopyIcon, "Copiar código", [this] {
        if (h_.onCopyCode) h_.onCopyCode(league_);
      });
      icon(kShareIcon, "Compartilhar", [this] {
        if (h_.onShareCode) h_.onShareCode(league_);
      });
      codeBox_ = box;
      pack_start(*box, false, false);
      auto* rotate = todayGhostButton("Trocar código", 0xE145, [this] {
        if (busy_) return;
        // Going through `later` lets the tap finish before a second modal opens over this one.
        later(*this, [this] { spawn(confirmThenRun(this, lifetime_.observer(), kRotate)); });
      });
      rotate->set_name("liga-rotate-code");
      rotate->set_halign(Gtk::ALIGN_START);
      pack_start(*rotate, false, false);
    }
    error_ = todayText("", 12.5, 500, kDanger, 0, true);
    error_->set_name("liga-manage-error");
    // Keeps `show_all` from revealing the empty error line; `setError` shows it when there is a
    // text.
    error_->set_no_show_all(true);
    pack_start(*error_, false, false);
    auto* leave = dangerButton("Sair da liga", [this] {
      if (busy_) return;
      later(*this, [this] { spawn(confirmThenRun(this, lifetime_.observer(), kLeave)); });
    });
    leave->set_name("liga-leave");
    pack_start(*leave, false, false);
    if (owner) {
      auto* del = dangerButton("Apagar liga para todos", [this] {
        if (busy_) return;
        later(*this, [this] { spawn(confirmThenRun(this, lifetime_.observer(), kDelete)); });
      });
      del->set_name("liga-delete");
      pack_start(*del, false, false);
    }
    show_all();
    // Has to follow `show_all`, which would bring the box back. `codeBox_` is tested first because
    // a non-owner has neither the box nor `code_`.
    if (codeBox_ && code_->get_text().empty()) codeBox_->hide();
  }
  ~ManageBody() override { lifetime_.invalidate(); }

 private:
  enum Act { kRename, kRotate, kLeave, kDelete };

  // Trims spaces and tabs at both ends; a blank name gives an empty string, which `syncSave`
  // treats as nothing to save.
  std::string trimmedName() const {
    std::string t = name_.get_text();
    const auto a = t.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return t.substr(a, t.find_last_not_of(" \t") - a + 1);
  }

  void syncSave() {
    for (auto* ch : saveSlot_.get_children()) {
      saveSlot_.remove(*ch);
      delete ch;
    }
    const std::string t = trimmedName();
    // Save works only for a real change: with the league named "Turma A", typing " Turma A " trims
    // to the same name and the button stays without a tap.
    const bool on = !busy_ && !t.empty() && t != league_.name;
    std::function<void()> tap;
    if (on)
      tap = [this] {
        // The name is read when the deferred closure runs, so it is the text in the entry at that
        // moment.
        later(*this, [this] { spawn(run(this, lifetime_.observer(), kRename, trimmedName())); });
      };
    auto* b = todayGhostButton("Salvar", std::nullopt, std::move(tap));
    b->set_name("liga-rename-save");
    b->set_valign(Gtk::ALIGN_CENTER);
    saveSlot_.pack_start(*b, false, false);
    saveSlot_.show_all();
  }

  // Asks first, then hands the act to `run`. Renaming does not come through here, so the default
  // branch is deletion.
  static Task<void> confirmThenRun(ManageBody* self, LifetimeObserver alive, Act act) {
    std::string title, message, label;
    bool destructive = true;
    switch (act) {
      case kRotate:
        title = "Trocar o código?";
        message = "O código de agora deixa de valer. Quem já está na liga continua nela.";
        label = "Trocar";
        destructive = false;
        break;
      case kLeave:
        title = "Sair da liga?";
        // Read before the first wait, while `self` is known to exist.
        message = self->league_.isOwner()
                      ? "Você deixa de ser o dono: a liga passa para o membro mais antigo. Se você "
                        "for o último, ela é apagada."
                      : "Você sai do placar de " + self->league_.name +
                            ". Para voltar, precisa do código de novo.";
        label = "Sair";
        break;
      default:
        title = "Apagar a liga?";
        message = "Todo mundo sai e o placar some. Isso não tem volta.";
        label = "Apagar";
        break;
    }
    std::any answer = co_await ligaConfirm(*self, label, message, title, destructive);
    if (!alive) co_return;
    // Dismissing the question may leave no bool in the answer; the cast then gives null, which
    // counts as a no.
    const bool* yes = std::any_cast<bool>(&answer);
    if (!yes || !*yes) co_return;
    co_await run(self, alive, act, {});
  }

  static Task<void> run(ManageBody* self, LifetimeObserver alive, Act act, std::string name) {
    // Tested again although the buttons test it too, because the confirmation leaves time for
    // another act to start.
    if (self->busy_) co_return;
    // Marks the act as running and takes the tap off Save for its duration; clearing the old error
    // next keeps a stale message from standing beside it.
    self->setBusy(true);
    self->setError({});
    std::string failure;
    try {
      switch (act) {
        case kRename:
          co_await self->h_.onRename(name);
          break;
        case kRotate:
          co_await self->h_.onRotateCode();
          break;
        case kLeave:
          co_await self->h_.onLeave();
          break;
        case kDelete:
          co_await self->h_.onDelete();
          break;
      }
      // The sheet may have been closed while the call ran, so its widgets are not touched before
      // this check.
      if (!alive) co_return;
      // Rotation keeps the sheet open so the owner can read the new code. The other acts change or
      // end what the sheet describes, so they close it, and `busy_` stays set.
      if (act == kRotate) {
        // The box shows the code that now lets people in.
        if (self->h_.currentCode) self->code_->set_text(self->h_.currentCode());
        // An empty label hides the box, and a code arriving where there was none shows it again.
        if (self->codeBox_) self->codeBox_->set_visible(!self->code_->get_text().empty());
        self->setBusy(false);
      } else {
        OverlayHost::closeModalOf(*self, std::any());
      }
      co_return;
    } catch (const LeagueException& e) {
      failure = e.message();
    } catch (const std::exception&) {
      failure = kSheetFailure;
    }
    if (!alive) co_return;
    // On failure the sheet stays open with the error shown and its buttons working again.
    self->setBusy(false);
    self->setError(failure);
  }

  void setBusy(bool busy) {
    busy_ = busy;
    // Only owners have a Save button to rebuild.
    if (league_.isOwner()) syncSave();
  }
  void setError(const std::string& text) {
    error_->set_text(text);
    error_->set_visible(!text.empty());
  }

  LeagueManageHandlers h_;
  PrivateLeague league_;
  Gtk::Entry name_;
  Gtk::Box saveSlot_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Label* code_ = nullptr;
  Gtk::Widget* codeBox_ = nullptr;
  Gtk::Label* error_ = nullptr;
  bool busy_ = false;
  LifetimeToken lifetime_;
};

}  // namespace

// A yes or no question whose result is a bool: true from the confirm button, false from
// "Cancelar". Callers cast with a pointer and treat a result without a bool as a no.
PushResult ligaConfirm(Gtk::Widget& context, const std::string& confirmLabel,
                       const std::string& message, const std::string& title, bool destructive) {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  body->set_name("liga-confirm");
  body->pack_start(*todayText(message, 13.5, 400, kSecondary, 0, true), false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_homogeneous(true);
  // Shared by both buttons. `body` stands for the modal to close, and `later` skips the closing if
  // it has already gone.
  auto closeWith = [body](bool v) {
    later(*body, [body, v] { OverlayHost::closeModalOf(*body, std::any(v)); });
  };
  auto* cancel = todayGhostButton("Cancelar", std::nullopt, [closeWith] { closeWith(false); });
  cancel->set_name("liga-confirm-cancel");
  row->pack_start(*cancel, true, true);
  TodayPressable* confirm = nullptr;
  // Destructive questions get the red outlined button; the rest use the ordinary primary one.
  if (destructive) {
    confirm = dangerButton(confirmLabel, [closeWith] { closeWith(true); });
  } else {
    TodayButtonLook look;
    look.label = confirmLabel;
    look.expand = true;
    look.onTap = [closeWith] { closeWith(true); };
    confirm = todayPrimaryButton(look);
  }
  confirm->set_name("liga-confirm-ok");
  row->pack_start(*confirm, true, true);
  body->pack_start(*row, false, false);
  body->show_all();
  return showLigaSheet(context, title, destructive ? 0xE077 : 0xE0F9, *body,
                       destructive ? kDanger : kAccent, 420);
}

PushResult showManageLeague(Gtk::Widget& context, LeagueManageHandlers handlers,
                            const PrivateLeague& league) {
  // The handlers and the league move into the body, which keeps them for as long as the sheet
  // exists.
  auto* body = Gtk::make_managed<ManageBody>(std::move(handlers), league);
  return showLigaSheet(context, league.isOwner() ? "Gerenciar liga" : "Opções da liga",
                       kPrivateIcon, *body, kSheetPurple, 480, league.name);
}

PushResult showMemberMenu(Gtk::Widget& context, const RankingEntry& member,
                          std::function<Task<void>()> remove, std::function<void()> profile) {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  body->set_name("liga-member-menu");
  // A member without a username has no profile to open, so both this button and the "@" subtitle
  // are left out.
  if (!member.username.empty()) {
    auto* see = todayGhostButton("Ver perfil", 0xE1A4, [body, profile] {
      later(*body, [body, profile] {
        // The menu closes first, so the profile does not open beneath it.
        OverlayHost::closeModalOf(*body, std::any());
        if (profile) profile();
      });
    });
    see->set_name("liga-member-profile");
    body->pack_start(*see, false, false);
  }
  const std::string name = member.displayName();
  // Removal asks in a second modal above this menu. Name and callback are captured by value, since
  // they are used after this function has returned.
  auto* kick = dangerButton("Remover da liga", [body, remove, name] {
    later(*body, [body, remove, name] {
      auto alive = widgetLifetime(*body);
      ligaConfirm(*body, "Remover",
                  "A pessoa sai da liga. Se ela tiver o código, pode entrar de novo; troque o "
                  "código para impedir.",
                  "Remover " + name + "?", true)
          .then([alive, body, remove](const std::any& v) {
            const bool* yes = std::any_cast<bool>(&v);
            // Nothing happens without a clear yes, or if the menu went away while the question was
            // open.
            if (!yes || !*yes || !alive) return;
            // The menu closes before the call starts, so the outcome cannot be shown here; the
            // task passed in has to report it, as `kickThenSay` does with a toast.
            OverlayHost::closeModalOf(*body, std::any());
            if (remove) spawn(remove());
          });
    });
  });
  kick->set_name("liga-member-remove");
  body->pack_start(*kick, false, false);
  body->show_all();
  std::optional<std::string> subtitle;
  if (!member.username.empty()) subtitle = "@" + member.username;
  return showLigaSheet(context, name, 0xE1A4, *body, kSheetPurple, 400, subtitle);
}

}  // namespace pexaro

/*
 * Offers a newer desktop version and carries the user through idle, working, then done or failed.
 * maybeShow() awaits the check and opens the dialog over a page that is still in front; a tap then
 * leads to update(), which spawns the runner and changes the phase when it ends. rebuild() redraws
 * the whole panel from info_, phase_, progress_ and copied_, so state is set first and rebuild()
 * called after. Progress reports are the exception: they are stored, and a timer moves the bar.
 * Work that outlives a wait checks a lifetime observer before it touches the widget.
 */
#include "features/screens/update/desktop_update_dialog.h"

#include <glibmm/main.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>

#include "core/async/timer.h"
#include "core/build_config.h"
#include "core/router/navigator.h"
#include "core/theme/app_theme.h"
#include "core/update/desktop_update_io.h"
#include "core/utils/open_url_launcher.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/maintenance/status_page_kit.h"

namespace pexaro {

using namespace status_kit;
using namespace canvas;

// The panel is built once and kept; what rebuild() replaces is the content of its box. bar points
// at one of those children and is null outside the working phase.
struct DesktopUpdateDialog::Parts {
  Surface panel{Gtk::ORIENTATION_VERTICAL, 14};
  Gtk::ProgressBar* bar = nullptr;
  Timer pulse;  // keeps an indeterminate bar moving and a determinate one current
};

namespace {

bool copyToClipboard(const std::string& text) {
  auto clipboard = Gtk::Clipboard::get();
  if (!clipboard) return false;
  clipboard->set_text(text);
  // Asks the clipboard manager to keep the text, so it can still be pasted after the app has
  // closed.
  clipboard->store();
  return true;
}

}  // namespace

DesktopUpdateDialog::DesktopUpdateDialog(DesktopUpdateInfo info, Runner run,
                                         std::function<bool(const std::string&)> copy)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      info_(std::move(info)),
      run_(std::move(run)),
      copy_(std::move(copy)),
      parts_(std::make_unique<Parts>()) {
  set_name("desktop-update-dialog");
  // Calling an empty std::function throws, so both callbacks get a default here before any tap can
  // use them.
  if (!run_)
    run_ = [](DesktopUpdateInfo i, std::function<void(std::optional<double>)> p) {
      return runDesktopUpdate(std::move(i), std::move(p));
    };
  if (!copy_) copy_ = copyToClipboard;
  set_size_request(-1, -1);
  parts_->panel.setPadding(EdgeInsets::all(24));
  parts_->panel.setPainter([](cairo_t* cr, double w, double h) {
    // The half-pixel inset puts the 1-wide line on whole pixels: at width 460 its edges run at 0.5
    // and 459.5 and cover 0..1 and 459..460.
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 20);
    setColour(cr, palette::kSurface);
    cairo_fill_preserve(cr);
    setColour(cr, kCardBorder);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  pack_start(parts_->panel, Gtk::PACK_EXPAND_WIDGET);
  rebuild();
  show_all();
}

// Defined here because unique_ptr needs the complete Parts to delete it, and the header just
// declares that type.
DesktopUpdateDialog::~DesktopUpdateDialog() = default;

void DesktopUpdateDialog::copyCommand() {
  // The check mark only follows a clipboard that took the text.
  if (copy_ && copy_(info_.command)) {
    // Nothing clears this flag, so the check mark also shows in a command box drawn in a later
    // phase.
    copied_ = true;
    rebuild();
  }
}

// Starts the runner from the idle or failed phase; a call during a run is ignored, so two updates
// never overlap in one dialog. Clearing the progress makes a retry start with a pulsing bar and
// not with the last run's fraction.
void DesktopUpdateDialog::update() {
  if (phase_ == Phase::working) return;
  phase_ = Phase::working;
  progress_.reset();
  rebuild();
  auto alive = widgetLifetime(*this);
  // The coroutine gets its values as parameters because those are copied into its frame. Captures
  // would live in the lambda object, a temporary that is gone once the first suspension returns
  // here.
  spawn([](DesktopUpdateDialog* self, LifetimeObserver alive, Runner run,
           DesktopUpdateInfo info) -> Task<void> {
    auto onProgress = [self, alive](std::optional<double> p) {
      if (!alive) return;
      // A report only stores the number; redrawing the panel for it would replace the bar at each
      // step.
      self->progress_ = p;
    };
    bool ok = co_await run(info, onProgress);
    if (!alive) co_return;
    self->phase_ = ok ? Phase::done : Phase::failed;
    self->rebuild();
  }(this, alive, run_, info_));
}

void DesktopUpdateDialog::rebuild() {
  auto& box = parts_->panel.box();
  for (auto* old : box.get_children()) delete old;
  // The old bar went with the children above, so its pointer is cleared and the timer that reads
  // it stopped; the working phase sets both up again.
  parts_->bar = nullptr;
  parts_->pulse.cancel();
  bool windows = info_.method == DesktopUpdateMethod::windowsInstaller;
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* glyph =
      Gtk::make_managed<GlyphIcon>(info_.mandatory ? icon::warning : icon::download, 22,
                                   info_.mandatory ? palette::kErrorRed : palette::kAccentGold);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  head->pack_start(*glyph, Gtk::PACK_SHRINK);
  head->pack_start(*text(info_.mandatory ? "Atualização obrigatória" : "Tem versão nova do Pexaro",
                         18, palette::kWhite, 700),
                   Gtk::PACK_EXPAND_WIDGET);
  box.pack_start(*head, Gtk::PACK_SHRINK);
  box.pack_start(
      *text(std::string("Você está na ") + kRunningVersion + " e a nova é a " + info_.version + ".",
            13, palette::kSecondaryText),
      Gtk::PACK_SHRINK);
  box.pack_start(
      *text(info_.mandatory ? "Esta versão saiu de circulação e precisa ser atualizada para o "
                              "app voltar a funcionar direito."
                            : "Tem novidade no Pexaro. Atualizar leva menos de um minuto.",
            14, palette::kWhite, 400, 0, 1.4),
      Gtk::PACK_SHRINK);

  auto small = [&](const std::string& s, Color colour = palette::kSecondaryText) {
    box.pack_start(*text(s, 13, colour, 400, 0, 1.4), Gtk::PACK_SHRINK);
  };
  auto commandBox = [&] {
    auto* c = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    c->set_name("desktop-update-command");
    c->setPadding(EdgeInsets{12, 8, 6, 8});
    c->setPainter([](cairo_t* cr, double w, double h) {
      roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 10);
      setColour(cr, palette::kPageBackground);
      cairo_fill_preserve(cr);
      setColour(cr, palette::kOutline);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    auto* command = Gtk::make_managed<Gtk::Label>(info_.command);
    command->set_name("desktop-update-command-text");
    command->set_selectable(true);
    // GTK selects a selectable label's whole text when it takes the focus, and the dialog's
    // first focus lands here: the command would open painted as a selection.
    command->signal_grab_focus().connect([command] { command->select_region(0, 0); }, true);
    command->set_line_wrap(true);
    command->set_line_wrap_mode(Pango::WRAP_CHAR);
    command->set_xalign(0);
    command->override_font(Pango::FontDescription("Monospace 10"));
    command->override_color(Gdk::RGBA("#ECC855"));
    c->box().pack_start(*command, Gtk::PACK_EXPAND_WIDGET);
    auto* copyButton = Gtk::make_managed<Surface>();
    copyButton->set_name("desktop-update-copy");
    copyButton->setPadding(EdgeInsets::all(6));
    copyButton->setHoverable(true);
    copyButton->box().pack_start(
        *Gtk::make_managed<GlyphIcon>(copied_ ? icon::check : icon::copy, 16,
                                      copied_ ? palette::kGreen : palette::kSecondaryText),
        Gtk::PACK_SHRINK);
    copyButton->set_tooltip_text(copied_ ? "Copiado!" : "Copiar comando");
    auto alive = widgetLifetime(*this);
    copyButton->setOnTap([this, alive] {
      // copyCommand() rebuilds the panel and deletes this very button, so it runs after the tap
      // handler has returned. The dialog may be gone by then, hence the check.
      beforeNextFrame([this, alive] {
        if (alive) copyCommand();
      });
    });
    copyButton->set_valign(Gtk::ALIGN_CENTER);
    c->box().pack_start(*copyButton, Gtk::PACK_SHRINK);
    box.pack_start(*c, Gtk::PACK_SHRINK);
  };

  switch (phase_) {
    case Phase::working: {
      auto* bar = Gtk::make_managed<Gtk::ProgressBar>();
      if (progress_)
        bar->set_fraction(*progress_);
      else
        bar->pulse();
      parts_->bar = bar;
      // Polls about eight times a second. progress_ may turn from empty to a number while this
      // runs, and the same bar then changes from pulsing to a fraction: 0.4 fills 40% of it.
      parts_->pulse.startPeriodic(std::chrono::milliseconds(120), [this] {
        if (!parts_->bar) return;
        if (progress_)
          parts_->bar->set_fraction(*progress_);
        else
          parts_->bar->pulse();
      });
      box.pack_start(*bar, Gtk::PACK_SHRINK);
      small(windows ? "Baixando o instalador…" : "Baixando e instalando…");
      break;
    }
    case Phase::done:
      small(windows
                ? "Confirme a permissão do Windows. O instalador fecha o Pexaro e abre de novo já "
                  "atualizado."
                : "Pronto! Feche o Pexaro e abra de novo para usar a versão nova.",
            palette::kGreen);
      break;
    case Phase::failed:
      small("Não deu para atualizar sozinho. Cole isto no terminal:", palette::kErrorRed);
      commandBox();
      break;
    case Phase::idle:
      switch (info_.method) {
        case DesktopUpdateMethod::windowsInstaller:
          small("O app baixa o instalador e abre. O Windows vai pedir uma permissão.");
          break;
        case DesktopUpdateMethod::linuxPortable:
          small("O app atualiza sozinho, sem pedir senha. Depois é só abrir de novo.");
          break;
        case DesktopUpdateMethod::linuxSystem:
          if (info_.canAutoUpdate) {
            small(
                "Ao clicar em \"Atualizar agora\", o sistema vai pedir a sua senha de "
                "administrador "
                "numa janela própria.");
          } else {
            small("Cole no terminal e confirme a senha quando ele pedir:");
            commandBox();
          }
          break;
        case DesktopUpdateMethod::linuxAppImageFile:
          small(
              "Baixe o arquivo novo, dê permissão de execução e abra no lugar do antigo. Ou rode "
              "no "
              "terminal para instalar no menu de programas:");
          commandBox();
          break;
      }
      break;
  }

  // Secondary actions on one line, the main one under them: the panel is at most 460 wide.
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_top(6);
  auto* mainRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  mainRow->set_halign(Gtk::ALIGN_END);
  // No way out is offered here while the update runs, and a mandatory one has no such button in
  // any phase.
  if (!info_.mandatory && phase_ != Phase::working) {
    auto* later =
        linkButton(phase_ == Phase::done ? "Fechar" : "Depois", 0, palette::kSecondaryText, 14,
                   [this] { OverlayHost::closeModalOf(*this); });
    later->setPadding(EdgeInsets::symmetric(12, 10));
    actions->pack_start(*later, Gtk::PACK_SHRINK);
  }
  if (phase_ != Phase::working && phase_ != Phase::done) {
    auto* manual =
        linkButton("Atualizar manualmente", icon::download, palette::kAccentGold, 14,
                   [] { spawn(openURL(std::string(build::kWebsiteUrl) + "/downloads/")); });
    manual->setPadding(EdgeInsets::symmetric(14, 10));
    manual->setPainter([](cairo_t* cr, double w, double h) {
      roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
      setColour(cr, palette::kAccentGold.withAlpha(150));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    actions->pack_start(*manual, Gtk::PACK_SHRINK);
  }
  // After a failure the same button serves as a retry. It needs canAutoUpdate, so otherwise the
  // user has the command or the downloads page.
  if (info_.canAutoUpdate && (phase_ == Phase::idle || phase_ == Phase::failed)) {
    auto alive = widgetLifetime(*this);
    auto* now = primaryButton(
        "Atualizar agora", icon::refresh,
        [this, alive] {
          // update() also rebuilds at once and would delete the pressed button inside its own
          // handler.
          beforeNextFrame([this, alive] {
            if (alive) update();
          });
        },
        44);
    now->set_size_request(200, 44);
    mainRow->pack_start(*now, Gtk::PACK_SHRINK);
  }
  box.pack_start(*actions, Gtk::PACK_SHRINK);
  box.pack_start(*mainRow, Gtk::PACK_SHRINK);
  // New children start hidden, and the constructor's show_all() covers the first build alone.
  box.show_all();
}

Task<bool> DesktopUpdateDialog::maybeShow(Gtk::Widget& context) {
  // Taken before the wait, since the page can close during the check. The test below reads it
  // ahead of isFrontPage(), which needs a live widget.
  auto alive = widgetLifetime(context);
  auto info = co_await checkForDesktopUpdate();
  if (!info || !alive || !isFrontPage(context)) co_return false;
  auto* host = OverlayHost::of(context);
  if (!host) co_return false;
  auto* dialog = Gtk::make_managed<DesktopUpdateDialog>(*info);
  DialogOptions options;
  options.maxWidth = 460;
  options.dismissible = !info->mandatory;
  PushResult shown = host->showDialog(*dialog, options);
  // Waits until the dialog has closed, so a caller that awaits this does not go on while it is
  // open.
  co_await shown;
  co_return true;
}

}  // namespace pexaro

/*
 * Builds the export sheet and runs the export behind its main button. One shared state joins the
 * two: the body builder stores its widgets there, the switches write their flags into it, and the
 * export coroutine reads both. A run loads the study windows if asked, builds the bytes, saves
 * them, closes the sheet and then hands the saved path to the share step. The first failure skips
 * the remaining work and is reported with the sheet still open. A process-wide slot can replace
 * the save and share steps.
 */
#include "features/screens/study_cycle/sharing/export_group_sheet.h"

#include <algorithm>
#include <memory>

#include <gtkmm.h>

#include "core/platform/desktop_glue.h"
#include "core/utils/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/focus_ring.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/study_cycle/services/study_cycle_export_service.h"
#include "features/screens/study_cycle/sharing/sharing_parts.h"
#include "features/screens/study_cycle/sheets/cycle_group_icons.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro {

namespace {

using namespace cycle;

constexpr char32_t kExpLayers = 0xE529;    // layers
constexpr char32_t kExpClock = 0xE087;     // clock
constexpr char32_t kExpSliders = 0xE29A;   // sliders-horizontal
constexpr char32_t kExpIncluded = 0xE226;  // circle-check
constexpr char32_t kExpDownload = 0xE0B2;  // download

// An empty function means the default step is used, so a default-constructed slot leaves the
// normal behaviour in place.
struct ExportSaverSlot {
  ExportGroupSheet::Saver saver;
  ExportGroupSheet::Sharer sharer;
};

// Created on first use and shared by the setters and every export in the process; a replacement
// stays until it is set again.
ExportSaverSlot& exportSlot() {
  static ExportSaverSlot slot;
  return slot;
}

// The saved file's path, or why it was not saved.
struct SavedExport {
  std::optional<std::string> path;
  bool noFolder = false;
};

// Takes its strings by value so that they live in the coroutine's frame across the await. A
// replacement saver can only say "no path", so `noFolder` stays false for it; the default route
// passes on whether the folder was missing. A path is returned only when the save reports both
// success and a path.
Task<SavedExport> saveToDownloads(std::string bytes, std::string base) {
  if (exportSlot().saver)
    co_return SavedExport{co_await exportSlot().saver(std::move(bytes), std::move(base))};
  const SaveImageResult r =
      co_await GallerySaver::saveFileBytes(std::move(bytes), std::move(base), "pxa");
  if (!r.saved || !r.path) co_return SavedExport{std::nullopt, r.noFolder};
  co_return SavedExport{r.path};
}

// Only a replacement sharer receives `text`; the default step uses the path alone.
void shareSaved(const std::string& path, const std::string& text) {
  if (exportSlot().sharer) {
    exportSlot().sharer(path, text);
    return;
  }
  // The desktop has no share sheet for files: the file manager opens on the saved file's
  // folder. The export has succeeded by now; a failure here is not reported.
  spawn(GallerySaver::revealSavedFile(path));
}

// The widget pointers are borrowed: the widgets belong to the sheet, not to this state. `close`
// and `cancel` may stay null, while the other widgets must be set before `refresh` runs.
struct ExportState {
  StudyCycleController* controller = nullptr;
  StudyCycleGroup group;
  bool windowsOn = false;
  bool prefsOn = false;
  bool busy = false;
  Gtk::Entry* signature = nullptr;
  Gtk::Switch* windowsSwitch = nullptr;
  Gtk::Switch* prefsSwitch = nullptr;
  SheetButton* main = nullptr;
  Surface* close = nullptr;
  SheetButton* cancel = nullptr;
};

// Derives the controls from `busy` alone, so whoever changes that flag has to call this
// afterwards. During a run the inputs, the close button and cancel are all disabled.
void refresh(ExportState& st) {
  st.main->setBusy(st.busy);
  st.main->setText(st.busy ? "Exportando..." : "Exportar .pxa");
  st.main->setEnabled(!st.busy);
  st.signature->set_sensitive(!st.busy);
  st.windowsSwitch->set_sensitive(!st.busy);
  st.prefsSwitch->set_sensitive(!st.busy);
  if (st.close) st.close->setEnabled(!st.busy);
  if (st.cancel) st.cancel->setEnabled(!st.busy);
}

// Holds the state by shared pointer so that it survives the sheet being closed while the coroutine
// is suspended. Each stage runs only while `failure` is empty, so the message shown names the
// first thing that went wrong.
Task<void> runExport(std::shared_ptr<ExportState> st) {
  // A second tap during a run ends here, before a second file can be written.
  if (st->busy) co_return;
  st->busy = true;
  refresh(*st);
  Gtk::Widget* anchor = st->main;
  // Taken before the first suspension, because the raw `anchor` pointer cannot tell whether its
  // widget still exists. It is tested after the save, before any result is shown.
  auto alive = widgetLifetime(*anchor);
  std::optional<std::string> failure;
  std::optional<std::vector<StudyWindow>> windows;
  if (st->windowsOn) {
    bool loaded = false;
    try {
      windows = co_await st->controller->loadWindows();
      loaded = true;
    } catch (const std::exception&) {
    }
    if (!loaded) failure = "não deu para carregar seus horários.";
  }
  std::string bytes;
  // Used both as the file name handed to the saver and in the success message.
  const std::string base = pxaBaseName(st->group.label);
  if (!failure) {
    try {
      bytes = StudyCycleExportService::instance().buildExportBytes(
          std::string(st->signature->get_text()), st->group, st->prefsOn, st->windowsOn,
          st->controller->state().get(), windows);
    } catch (const std::exception&) {
      failure = "não deu para montar o arquivo.";
    }
  }
  std::optional<std::string> path;
  if (!failure) {
    // The coroutine suspends here with the file's bytes already complete, so later changes to the
    // state do not reach the file.
    const SavedExport saved = co_await saveToDownloads(bytes, base);
    path = saved.path;
    // Tested before the missing path because a missing folder also leaves the path empty, and the
    // more general message would hide the reason.
    if (saved.noFolder)
      failure = "nenhuma pasta de downloads foi encontrada.";
    else if (!path)
      failure = "não deu para salvar na pasta Downloads.";
  }
  // Dismissed meanwhile: the file is written (or not) and nothing more is shown.
  if (!alive || !anchor->get_mapped()) co_return;
  // Clearing `busy` enables the controls again, so the student can retry with the same signature
  // and switches.
  if (failure) {
    st->busy = false;
    refresh(*st);
    AppMessage::error(*anchor, "Não foi possível exportar: " + *failure);
    co_return;
  }
  // Looked up before closing, since the anchor leaves the screen with the sheet. The success
  // message then hangs on the host, which stays.
  Gtk::Widget* screen = OverlayHost::of(*anchor);
  OverlayHost::closeModalOf(*anchor);
  if (screen) AppMessage::success(*screen, "Ciclo exportado: " + base + ".pxa");
  // `path` holds a value here: every route that leaves it empty has set `failure` and returned
  // above.
  shareSaved(*path, "Meu ciclo de estudos \"" + st->group.label + "\" no Pexaro");
}

// Besides building the body, stores the two switches and the signature entry in the state, so it
// has to run before `refresh` or an export uses them.
Gtk::Widget* exportBody(const std::shared_ptr<ExportState>& st, Color accent) {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* heading = sheetLabel("O que vai no arquivo .pxa", 14, 700, kSheetWhite, true);
  heading->set_xalign(0);
  body->pack_start(*heading, false, false);
  auto* line = sheetLabel(
      "Nunca inclui progresso, XP ou tempo investido, só a estrutura, pra qualquer aluno poder "
      "reaproveitar.",
      12.5, 400, kSheetGrey, true);
  line->set_xalign(0);
  line->set_margin_top(4);
  line->set_margin_bottom(14);
  body->pack_start(*line, false, false);

  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  const auto subjects = st->group.subjects();
  // A group with 3 subjects and 12 topics reads "3 matérias · 12 conteúdos, com peso e
  // dificuldade".
  const std::string counts = std::to_string(subjects.size()) + " matérias · " +
                             std::to_string(st->group.topicsCount()) +
                             " conteúdos, com peso e dificuldade";
  auto* fixed = Gtk::make_managed<GlyphIcon>(kExpIncluded, 20, accent);
  rows->pack_start(*sharing::checklistTile("export-structure", kExpLayers, accent,
                                           "Matérias e conteúdos", counts, *fixed),
                   false, false);
  // Weak, so that the switch handlers do not extend the state's life; once it is gone they do
  // nothing.
  std::weak_ptr<ExportState> weak = st;
  st->windowsSwitch = Gtk::make_managed<Gtk::Switch>();
  st->windowsSwitch->set_name("export-windows-switch");
  showFocusRing(*st->windowsSwitch);
  // Mirrors the switch into a plain flag, which the export reads instead of the widget.
  st->windowsSwitch->property_active().signal_changed().connect([weak] {
    if (auto p = weak.lock()) p->windowsOn = p->windowsSwitch->get_active();
  });
  rows->pack_start(
      *sharing::checklistTile("export-windows", kExpClock, accent, "Horários de estudo",
                              "Suas janelas de horário salvas", *st->windowsSwitch),
      false, false);
  st->prefsSwitch = Gtk::make_managed<Gtk::Switch>();
  st->prefsSwitch->set_name("export-prefs-switch");
  showFocusRing(*st->prefsSwitch);
  st->prefsSwitch->property_active().signal_changed().connect([weak] {
    if (auto p = weak.lock()) p->prefsOn = p->prefsSwitch->get_active();
  });
  rows->pack_start(*sharing::checklistTile(
                       "export-prefs", kExpSliders, accent, "Preferências e compromissos fixos",
                       "Duração do bloco, pausa, revisão e dias fixos (ex: Redação toda segunda)",
                       *st->prefsSwitch),
                   false, false);
  body->pack_start(*rows, false, false);

  body->pack_start(*sectionTitle("Assinatura (opcional)", 18), false, false);
  st->signature = sheetEntry("export-signature", "Ex: apelido de quem montou", 40, false);
  body->pack_start(*st->signature, false, false);
  return body;
}

}  // namespace

// Passing an empty function restores the default save, since the slot is tested before use.
void ExportGroupSheet::setSaverForTesting(Saver saver) {
  exportSlot().saver = std::move(saver);
}

void ExportGroupSheet::setSharerForTesting(Sharer sharer) {
  exportSlot().sharer = std::move(sharer);
}

// Takes the group by value and moves it into the state, so the sheet exports the group as it was
// when opened. The controller is kept as a bare pointer and must outlive the sheet and a running
// export.
PushResult ExportGroupSheet::show(Gtk::Widget& context, StudyCycleController& controller,
                                  StudyCycleGroup group) {
  auto st = std::make_shared<ExportState>();
  st->controller = &controller;
  st->group = std::move(group);
  const Color accent = parseHexColor(st->group.colorHex);
  const char32_t icon = groupIconGlyph(st->group.iconName);
  Gtk::Widget* body = exportBody(st, accent);
  // The button sees the state weakly; the strong reference sits in the otherwise empty handler on
  // the signature entry, which therefore must not be removed as dead code.
  std::weak_ptr<ExportState> weak = st;
  st->main = Gtk::make_managed<SheetButton>("export-main", "Exportar .pxa", kExpDownload, accent,
                                            true, [weak] {
                                              if (auto p = weak.lock()) spawn(runExport(p));
                                            });
  // The sheet's widgets hold the state; callbacks only look.
  st->signature->signal_changed().connect([st] {});

  sharing::SharingSheet sheet;
  sheet.name = "export";
  sheet.icon = icon;
  sheet.accent = accent;
  sheet.title = "Exportar grupo";
  sheet.subtitle = st->group.label;
  sheet.dialogMaxWidth = 620;
  sheet.content = body;
  sheet.main = st->main;
  // These are addresses of fields inside the shared state, for the sheet builder to fill in;
  // `refresh` checks both for null.
  sheet.cancel = &st->cancel;
  sheet.close = &st->close;
  // Uses 62 percent of the window height, at most 480: a window 600 high gives 372, while one 900
  // high would give 558 and is held to 480.
  sheet.onSheetScroll = [&context](Gtk::ScrolledWindow& scroll) {
    // Wrapped text is measured short inside a bottom sheet: room for the whole list where the
    // window allows, scrolling below that.
    scroll.set_min_content_height(
        std::min(480, static_cast<int>(windowMetricsOf(context).height) * 62 / 100));
  };
  sheet.fill = [st] { refresh(*st); };
  return sharing::showSharingSheet(context, std::move(sheet));
}

}  // namespace pexaro

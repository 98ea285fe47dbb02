/*
 * Runs the import in two phases inside one sheet: pick a file, then preview and confirm it. A
 * shared state decides what is seen, and its `file` field is the switch: empty shows the picker
 * text, filled shows the preview. The same main button starts the coroutine for the current phase.
 * Each coroutine changes the state and then calls `rebuild`, which replaces the view and brings
 * the buttons in line. A successful import closes the sheet with the new group's id; a failed one
 * returns to the current view with an error box.
 */
#include "features/screens/study_cycle/sharing/import_group_sheet.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include <glib.h>
#include <gtkmm.h>

#include "core/platform/downloads_folder.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/utils/plugin_channel.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "engine/plugin_channels.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/services/study_cycle_export_service.h"
#include "features/screens/study_cycle/sharing/import_texts.h"
#include "features/screens/study_cycle/sharing/sharing_parts.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro {

namespace {

using namespace cycle;

constexpr char32_t kImpFileUp = 0xE32A;    // file-up
constexpr char32_t kImpFolder = 0xE247;    // folder-open
constexpr char32_t kImpDownload = 0xE0B2;  // download
constexpr char32_t kImpInfo = 0xE0F9;      // info
constexpr char32_t kImpCheck = 0xE06C;     // check
constexpr const char* kImpOpenFailed = "Não foi possível abrir esse arquivo.";

// One slot per process; while it is empty the platform's file dialog is used.
ImportGroupSheet::Picker& importPicker() {
  static ImportGroupSheet::Picker picker;
  return picker;
}

// Failures of the dialog call are not caught here but reach the caller as exceptions, which is how
// it tells them from a dismissed dialog.
Task<std::vector<std::string>> pickWithDialog() {
  if (importPicker()) co_return co_await importPicker()();
  // No filter on the kind of file: files that chats and e-mails hand over rarely keep ".pxa".
  nlohmann::json args = {{"title", "Escolher arquivo .pxa"}};
  if (const auto downloads = downloadsFolder()) args["initialDirectory"] = *downloads;
  nlohmann::json reply = co_await invokePlugin(std::string(PEXARO_CHANNEL_FILE_SELECTOR),
                                               std::string("openFile"), args);
  // A reply that is not an array, or that holds no strings, ends as an empty list, which the
  // caller treats as nothing chosen.
  std::vector<std::string> paths;
  if (reply.is_array())
    for (const auto& p : reply)
      if (p.is_string()) paths.push_back(p.get<std::string>());
  co_return paths;
}

// `opening` and `importing` mark a running coroutine of their phase and block a second one. The
// widget pointers are borrowed from the sheet; `close` and `cancel` may be null.
struct ImportState {
  StudyCycleController* controller = nullptr;
  bool dialog = false;
  std::optional<StudyCycleExportFile> file;
  bool applyRoutine = false;
  std::optional<std::string> error;
  bool opening = false;
  bool importing = false;
  std::optional<std::string> progress;
  Gtk::Box* content = nullptr;
  // The bottom sheet's scroller and the window's height; none in the dialog.
  Gtk::ScrolledWindow* scroll = nullptr;
  int windowHeight = 0;
  SheetButton* main = nullptr;
  Surface* close = nullptr;
  SheetButton* cancel = nullptr;
};

// Declared ahead because the preview's routine row calls it, while it in turn builds the preview.
void rebuild(const std::shared_ptr<ImportState>& st);

Task<void> pickFile(std::shared_ptr<ImportState> st);
Task<void> runImport(std::shared_ptr<ImportState> st);

// The main button changes its role with the phase, so icon, text and busy state are all set in
// both branches; otherwise some would linger from the phase before.
void refreshButtons(ImportState& st) {
  if (!st.file) {
    st.main->setIcon(kImpFolder);
    st.main->setText(st.opening ? "Abrindo..." : "Selecionar arquivo .pxa");
    st.main->setBusy(st.opening);
    st.main->setEnabled(!st.opening);
  } else {
    st.main->setIcon(kImpDownload);
    st.main->setText(st.importing ? st.progress.value_or("Importando…") : "Importar");
    st.main->setBusy(st.importing);
    st.main->setEnabled(!st.importing);
  }
  // Closing is blocked only during the import. While a file is being opened the sheet may still be
  // dismissed, and `pickFile` allows for that.
  if (st.close) st.close->setEnabled(!st.importing);
  if (st.cancel) st.cancel->setEnabled(!st.importing);
}

Gtk::Widget* pickerView(const ImportState& st) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  box->set_name("import-picker");
  auto* text = sheetLabel(
      "Escolha um arquivo .pxa exportado por você, por outro aluno do Pexaro ou montado por uma "
      "IA. Você vai ver o conteúdo antes de confirmar, nada é criado até você tocar em "
      "\"Importar\".",
      13, 400, kSheetGrey, true);
  text->set_xalign(0);
  // The dialog's scroller asks for the height at the text's natural width: kept under the
  // dialog's own width, the text gets all its lines instead of losing the last.
  if (st.dialog) text->set_max_width_chars(56);
  box->pack_start(*text, false, false);
  if (st.error) box->pack_start(*sharing::errorBox("import-error", *st.error), false, false);
  return box;
}

// One heading with the topic count, followed by the wrapped chips; a subject that yields no chip
// names gets the heading alone.
Gtk::Widget* subjectBlock(const StudyCycleExportSubject& s) {
  auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  block->set_name("import-subject");
  auto* title = screenLabel(s.name + " · " + std::to_string(s.topics.size()) + " conteúdos", 13.5,
                            700, kSheetWhite);
  title->set_xalign(0);
  block->pack_start(*title, false, false);
  std::vector<Gtk::Widget*> chips;
  const auto names = importTopicChips(s);
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Above 12 topics the last entry is drawn as plain muted text instead of a chip. With 15
    // topics that is the final name in the list; with exactly 12 every entry is a chip.
    const bool more = s.topics.size() > 12 && i == names.size() - 1;
    if (more) {
      auto* l = sheetLabel(names[i], 12, 600, kSheetMuted);
      l->set_valign(Gtk::ALIGN_CENTER);
      chips.push_back(l);
      continue;
    }
    auto* chip = Gtk::make_managed<Surface>();
    chip->setPadding({10, 5, 10, 5});
    chip->setPainter([](cairo_t* cr, double w, double h) {
      // One-off: a member chip's rim.
      ringedRect(cr, w, h, h / 2, palette::kGrey26, Color(0xFF353535), 1);
    });
    auto* l = sheetLabel(names[i], 12, 500, Color(0xFFD8D8D8));  // One-off: a member's name.
    // Long names are cut with an ellipsis at about 28 characters, so one topic cannot stretch the
    // wrapped row.
    l->set_ellipsize(Pango::ELLIPSIZE_END);
    l->set_max_width_chars(28);
    chip->box().pack_start(*l, false, false);
    chips.push_back(chip);
  }
  if (!chips.empty()) block->pack_start(*chipWrap(chips), false, false);
  return block;
}

// Needs `st->file` to be set, since it is dereferenced unchecked; `rebuild` calls this only in
// that case. The error box appears here too, so a failed import is explained above the file it
// concerns.
Gtk::Widget* previewView(const std::shared_ptr<ImportState>& st) {
  const StudyCycleExportFile& f = *st->file;
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  box->set_name("import-preview");
  if (st->error) box->pack_start(*sharing::errorBox("import-error", *st->error), false, false);

  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 4);
  card->set_name("import-summary");
  card->setPadding({14, 12, 14, 12});
  card->setPainter([](cairo_t* cr, double w, double h) {
    ringedRect(cr, w, h, 14, kCycleAccent.withOpacity(0.08), kCycleAccent.withOpacity(0.35), 1);
  });
  auto* label = screenLabel(f.group.label, 16, 800, kSheetWhite);
  label->set_xalign(0);
  card->box().pack_start(*label, false, false);
  auto* line = screenLabel(importSummaryLine(f.group), 12.5, 400, kSheetGrey);
  line->set_xalign(0);
  card->box().pack_start(*line, false, false);
  if (f.exportedBy) {
    auto* by = screenLabel("Exportado por " + *f.exportedBy, 11.5, 400, kSheetMuted);
    by->set_xalign(0);
    card->box().pack_start(*by, false, false);
  }
  box->pack_start(*card, false, false);

  // Archived groups count as well, so a name that clashes with a group hidden from the active list
  // is still pointed out. The notice only informs and does not block the import.
  std::vector<std::string> labels;
  for (const auto& g : st->controller->groups()) labels.push_back(g.label);
  for (const auto& g : st->controller->archivedGroups()) labels.push_back(g.label);
  if (auto notice = importSameNameNotice(f.group.label, labels))
    box->pack_start(*sharing::noticeBox("import-same-name", kImpInfo, palette::kWarning, *notice),
                    false, false);

  if (f.hasRoutine()) {
    auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->set_name("import-routine");
    row->setPadding({12, 10, 12, 10});
    // Fixed when the row is built, which is enough because the view is rebuilt whenever an import
    // starts or fails.
    row->setHoverable(!st->importing);
    row->setCursorName("pointer");
    row->setPainter([](cairo_t* cr, double w, double h) {
      ringedRect(cr, w, h, 12, palette::kGrey22, palette::kGrey2F, 1);
    });
    auto* check = Gtk::make_managed<Surface>();
    check->set_size_request(22, 22);
    check->set_valign(Gtk::ALIGN_CENTER);
    // Copied into the painter, so the box keeps the look it was built with; a changed tick shows
    // only after a rebuild, which also adds or removes the mark.
    const bool on = st->applyRoutine;
    check->setPainter([on](cairo_t* cr, double w, double h) {
      ringedRect(cr, w, h, 6, on ? kCycleAccent : palette::kTransparent,
                 on ? kCycleAccent : Color(0xFF777777), 2);  // One-off: an unticked box.
    });
    if (on) {
      auto* mark = Gtk::make_managed<GlyphIcon>(kImpCheck, 15, kSheetWhite);
      mark->set_halign(Gtk::ALIGN_CENTER);
      mark->set_valign(Gtk::ALIGN_CENTER);
      check->box().pack_start(*mark, true, true);
    }
    row->box().pack_start(*check, false, false);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* t = sheetLabel("Usar a rotina do arquivo", 14, 600, kSheetWhite, true);
    t->set_xalign(0);
    texts->pack_start(*t, false, false);
    auto* sub = sheetLabel(
        "Horários, preferências e compromissos fixos. Horários e preferências substituem os "
        "seus, em todos os ciclos.",
        12, 400, kSheetMuted, true);
    sub->set_xalign(0);
    texts->pack_start(*sub, false, false);
    row->box().pack_start(*texts, true, true);
    std::weak_ptr<ImportState> weak = st;
    row->setOnTap([weak] {
      auto p = weak.lock();
      // Ignored during an import, because the choice has already been sent and a changed tick
      // would show something else.
      if (!p || p->importing) return;
      p->applyRoutine = !p->applyRoutine;
      // Rebuilt on the next turn: the row is still inside its own handler.
      Glib::signal_idle().connect_once([weak] {
        // Locked again since the sheet may have gone between the tap and this idle turn.
        if (auto q = weak.lock()) rebuild(q);
      });
    });
    box->pack_start(*row, false, false);
  }

  if (auto fixes = importFixesLine(f.fixes())) {
    auto* l = screenLabel(*fixes, 12, 400, Color(0xFFFFC46B));  // One-off: the fixes note.
    l->set_name("import-fixes");
    l->set_xalign(0);
    box->pack_start(*l, false, false);
  }
  for (const auto& s : f.group.subjects) box->pack_start(*subjectBlock(s), false, false);
  return box;
}

// Replaces the whole view, so no pointer to a widget inside the old one may be kept across a call.
// In the bottom sheet it also sets the scroller's minimum height: the preview takes 62 percent of
// the window up to 560, so 800 high gives 496 and 1000 high gives 560; the picker takes 110, or
// 190 with an error box.
void rebuild(const std::shared_ptr<ImportState>& st) {
  // `get_children` returns its own list, so removing widgets inside the loop does not disturb the
  // walk.
  for (auto* c : st->content->get_children()) st->content->remove(*c), delete c;
  Gtk::Widget* view = st->file ? previewView(st) : pickerView(*st);
  st->content->pack_start(*view, false, false);
  st->content->show_all();
  // Wrapped text is measured short inside a bottom sheet: the scroller keeps room for what
  // each view shows (the preview scrolls past it).
  if (st->scroll)
    st->scroll->set_min_content_height(st->file ? std::min(560, st->windowHeight * 62 / 100)
                                                : (st->error ? 190 : 110));
  refreshButtons(*st);
}

// Opens the file dialog, reads and parses the choice, and stores the result. `file` is assigned
// only after a successful parse, so any failure leaves the picker on screen with a message.
Task<void> pickFile(std::shared_ptr<ImportState> st) {
  if (st->opening) co_return;
  st->opening = true;
  st->error.reset();
  // Drawn before the wait, so that the old error disappears and the button shows it is busy while
  // the dialog is open.
  rebuild(st);
  // Follows the content box and not a view inside it, since the views are replaced by every
  // rebuild.
  auto alive = widgetLifetime(*st->content);
  std::vector<std::string> paths;
  // A failed dialog and a dismissed one both leave `paths` empty; this flag separates them, so
  // only the failure produces an error.
  bool picked = false;
  try {
    paths = co_await pickWithDialog();
    picked = true;
  } catch (const std::exception&) {
  }
  if (!alive) co_return;
  // Dismissing the dialog is not an error: the picker simply returns to its idle state.
  if (picked && paths.empty()) {
    st->opening = false;
    rebuild(st);
    co_return;
  }
  // An import exception brings its own text for the student; any other exception, including a
  // failed dialog or two files chosen at once, ends in the one general message.
  std::optional<std::string> error;
  try {
    if (!picked || paths.size() != 1) throw std::runtime_error("escolha inválida");
    const std::string bytes = ImportGroupSheet::readPicked(paths.front());
    st->file = StudyCycleExportService::instance().parseImportFile(bytes);
    // The routine replaces settings beyond this group, so it stays unticked until the student
    // chooses it.
    st->applyRoutine = false;
  } catch (const StudyCycleImportException& e) {
    error = e.message();
  } catch (const std::exception&) {
    error = kImpOpenFailed;
  }
  st->opening = false;
  st->error = error;
  rebuild(st);
}

// Sends the previewed file through the controller and closes the sheet on success. The state is
// held by shared pointer, so it stays valid while the call is pending even if the sheet goes away.
Task<void> runImport(std::shared_ptr<ImportState> st) {
  if (!st->file || st->importing) co_return;
  st->importing = true;
  st->progress = "Importando…";
  st->error.reset();
  rebuild(st);
  Gtk::Widget* anchor = st->content;
  auto alive = widgetLifetime(*anchor);
  // Both the routine choice and the file are copied before the wait, so the request and the
  // messages after it describe the same import.
  const bool routine = st->applyRoutine && st->file->hasRoutine();
  const StudyCycleExportFile file = *st->file;
  std::optional<Json> reply = co_await st->controller->importGroup(routine, file.toJson());
  // The sheet is gone or off screen: the import may still have succeeded, but neither a message
  // nor a result is given from here.
  if (!alive || !anchor->get_mapped()) co_return;
  // Success is judged by a string `group_id` alone. No reply, a reply that is not an object, or an
  // id of another type counts as a failure.
  std::optional<std::string> groupId;
  if (reply && reply->is_object())
    if (auto it = reply->find("group_id"); it != reply->end() && it->is_string())
      groupId = it->get<std::string>();
  if (!groupId) {
    // `file` is kept, so the preview stays and the main button can try the same import again.
    st->importing = false;
    st->progress.reset();
    st->error = st->controller->error().value_or("Não foi possível criar o grupo.");
    rebuild(st);
    co_return;
  }
  // Found before closing, while the anchor is still inside the overlay; the messages below need a
  // widget that remains on screen.
  Gtk::Widget* screen = OverlayHost::of(*anchor);
  // The result is a `std::any` holding a `std::string`, so a reader must cast to that type.
  OverlayHost::closeModalOf(*anchor, std::any(*groupId));
  if (!screen) co_return;
  AppMessage::success(*screen, importSuccessToast(file.group.label, *reply));
  // `reply` is known to be an object here, because `groupId` could not have been set otherwise.
  // The warning needs the flag to be a true boolean and the file to have no target date; with a
  // date in the file it is left out.
  auto missing = reply->find("olympiad_missing");
  if (missing != reply->end() && missing->is_boolean() && missing->get<bool>() &&
      !file.group.targetDate)
    AppMessage::warning(*screen,
                        "A olimpíada do arquivo não existe no Pexaro, então o ciclo entrou sem "
                        "data da prova. Dá pra colocar a data editando o ciclo.");
}

}  // namespace

// An empty picker restores the platform dialog.
void ImportGroupSheet::setPickerForTesting(Picker picker) {
  importPicker() = std::move(picker);
}

// Throws two kinds of error on purpose: the import exception carries text to show as it is, while
// a runtime error marks an unreadable file and is replaced by the general message in `pickFile`.
std::string ImportGroupSheet::readPicked(const std::string& path) {
  constexpr std::size_t kLimit = StudyCycleExportService::kMaxFileBytes;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw std::runtime_error("arquivo ilegível");
  // Refused by its size before a byte is read.
  if (size > kLimit)
    throw StudyCycleImportException(
        "Esse arquivo é grande demais para ser um ciclo exportado do Pexaro.");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("arquivo ilegível");
  // One byte more than the limit, so a file that grew after the size check comes back longer than
  // the limit instead of looking complete at exactly that length.
  std::string bytes(kLimit + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Only `bad` is tested: a file shorter than the buffer also sets the fail and end-of-file bits,
  // which is the normal case here. A file of 5 bytes reads 5 and the string is then cut to 5.
  if (in.bad()) throw std::runtime_error("arquivo ilegível");
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Creates the state, the empty content box and the main button; the first view is built later by
// `fill`. The controller must outlive the sheet and any running import.
PushResult ImportGroupSheet::show(Gtk::Widget& context, StudyCycleController& controller) {
  auto st = std::make_shared<ImportState>();
  st->controller = &controller;
  st->dialog = DesktopDialog::applies(context);
  st->content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The button's handler holds the state weakly. The strong reference is the capture in the
  // otherwise empty unmap handler on the content box, so that connection has to stay.
  std::weak_ptr<ImportState> weak = st;
  st->main = Gtk::make_managed<SheetButton>("import-main", "Selecionar arquivo .pxa", kImpFolder,
                                            kCycleAccent, true, [weak] {
                                              auto p = weak.lock();
                                              if (!p) return;
                                              // The phase is decided at the moment of the tap, so
                                              // one handler serves both without being reconnected.
                                              if (p->file)
                                                spawn(runImport(p));
                                              else
                                                spawn(pickFile(p));
                                            });
  // The sheet's widgets hold the state; the callbacks only look.
  st->content->signal_unmap().connect([st] {});

  sharing::SharingSheet sheet;
  sheet.name = "import";
  sheet.icon = kImpFileUp;
  sheet.accent = kCycleAccent;
  sheet.title = "Importar arquivo .pxa";
  sheet.dialogMaxWidth = 640;
  sheet.content = st->content;
  sheet.main = st->main;
  sheet.cancel = &st->cancel;
  sheet.close = &st->close;
  // Remembers the scroller and the window height for `rebuild`; the height is read once, so later
  // resizing does not change the minimum.
  sheet.onSheetScroll = [st, &context](Gtk::ScrolledWindow& scroll) {
    st->scroll = &scroll;
    st->windowHeight = static_cast<int>(windowMetricsOf(context).height);
  };
  // Builds the first view with no file set, so the sheet opens on the picker.
  sheet.fill = [st] { rebuild(st); };
  return sharing::showSharingSheet(context, std::move(sheet));
}

}  // namespace pexaro

/*
 * Carries a card's PNG to its destination, each `execute` being a coroutine that ends in a
 * CardShareResult. Saving awaits a chooser for a path and then a writer; both are functions held
 * by the action, so either can be replaced. Copying hands the bytes to the clipboard helper and
 * turns its yes or no into a result. The story action decodes the card with cairo, draws it on a
 * gradient canvas, writes a temporary file and passes its path to the platform. The default
 * chooser is process-wide state, read when a save action is constructed.
 */
#include "features/exports/card_share_actions.h"

#include <cairo.h>

#include <cstring>

#include <filesystem>

#include "core/log/log.h"
#include "core/platform/desktop_glue.h"
#include "core/time/clock.h"
#include "core/utils/atomic_file.h"
#include "core/utils/plugin_channel.h"
#include "core/widgets/icon_glyph.h"
#include "engine/plugin_channels.h"

namespace pexaro {

namespace {

constexpr char32_t kCardSaveIcon = 0xE0B2;    // download
constexpr char32_t kCardCopyIcon = 0xE09E;    // copy
constexpr char32_t kCardStoryIcon = 0xE0FA;   // instagram
constexpr char32_t kCardShareIcon = 0xE156;   // share-2
constexpr char32_t kCardFolderIcon = 0xE247;  // folder-open

// Held in a function-local static, so it is ready on first use whatever the order of static
// initialisation. It starts empty, which leads to the system dialog.
SaveCardAction::PathChooser& defaultCardChooser() {
  static SaveCardAction::PathChooser chooser;
  return chooser;
}

}  // namespace

CardShareResult CardShareResult::success(std::optional<std::string> message,
                                         std::optional<AppMessageAction> action) {
  CardShareResult r;
  r.ok = true;
  r.message = std::move(message);
  r.action = std::move(action);
  return r;
}

CardShareResult CardShareResult::failure(std::string error) {
  CardShareResult r;
  r.error = std::move(error);
  return r;
}

// Leaves `ok` false and sets no error text, so a caller has to look at `cancelled` before treating
// the result as a failure.
CardShareResult CardShareResult::cancel() {
  CardShareResult r;
  r.cancelled = true;
  return r;
}

Gtk::Widget* CardShareAction::buildIcon(Color colour, double size) const {
  return Gtk::make_managed<IconGlyph>(icon(), size, colour);
}

// ---- SaveCardAction

SaveCardAction::SaveCardAction(std::string fileStem, PathChooser chooser, Writer writer)
    : fileStem_(std::move(fileStem)), chooser_(std::move(chooser)), writer_(std::move(writer)) {
  // The chooser passed in wins, then the default one, then the system dialog. The choice is fixed
  // here, so a later change of the default leaves existing actions as they are.
  if (!chooser_) chooser_ = defaultCardChooser() ? defaultCardChooser() : systemSaveDialog;
  if (!writer_) writer_ = writeFile;
}

void SaveCardAction::setDefaultChooserForTesting(PathChooser chooser) {
  defaultCardChooser() = std::move(chooser);
}

char32_t SaveCardAction::icon() const {
  return kCardSaveIcon;
}

Task<bool> SaveCardAction::isAvailable() {
  co_return true;
}

// The milliseconds keep the names of successive saves apart: the stem "foco" at 1700000000000
// gives "pexaro_foco_1700000000000.png".
std::string SaveCardAction::suggestedName(int64_t nowMs) const {
  return "pexaro_" + fileStem_ + "_" + std::to_string(nowMs) + ".png";
}

Task<std::optional<std::string>> SaveCardAction::systemSaveDialog(std::string suggestedName) {
  nlohmann::json args{
      {"title", "Salvar imagem"},
      {"acceptLabel", "Salvar"},
      {"suggestedName", suggestedName},
      {"filters",
       nlohmann::json::array(
           {{{"label", "Imagem PNG"}, {"patterns", {"*.png"}}, {"mimeTypes", {"image/png"}}}})}};
  nlohmann::json reply = co_await invokePlugin(std::string(PEXARO_CHANNEL_FILE_SELECTOR),
                                               std::string("saveFile"), std::move(args));
  // A reply that is not a string, such as null, counts as a closed dialog, and so does an empty
  // path; `execute` turns both into a cancel. The type is tested first because `get` throws on a
  // mismatch.
  if (!reply.is_string() || reply.get<std::string>().empty()) co_return std::nullopt;
  co_return reply.get<std::string>();
}

Task<bool> SaveCardAction::writeFile(std::string path, std::string bytes) {
  // A new file as the umask allows, like any other download.
  co_return writeFileAtomically(std::filesystem::path(path), bytes, 0666);
}

Task<CardShareResult> SaveCardAction::execute(std::string png) {
  const std::string name = suggestedName(Clock::instance().nowMs());
  std::optional<std::string> path;
  try {
    path = co_await chooser_(name);
  } catch (const std::exception& e) {
    debugLog("⚠️ SaveCardAction: {}", e.what());
    co_return CardShareResult::failure("Não foi possível salvar a imagem.");
  }
  if (!path) co_return CardShareResult::cancel();
  if (!co_await writer_(*path, std::move(png)))
    co_return CardShareResult::failure("Não foi possível salvar a imagem.");
  // The button may be pressed after this coroutine has ended, so the callback captures its own
  // copy of the path.
  const std::string saved = *path;
  co_return CardShareResult::success(
      "Salvo em " + saved,
      AppMessageAction::callback(
          "Abrir pasta", [saved] { spawn(GallerySaver::revealSavedFile(saved)); },
          kCardFolderIcon));
}

// ---- CopyCardAction

char32_t CopyCardAction::icon() const {
  return kCardCopyIcon;
}

Task<bool> CopyCardAction::isAvailable() {
  co_return co_await ImageClipboard::isSupported();
}

Task<CardShareResult> CopyCardAction::execute(std::string png) {
  if (co_await ImageClipboard::copyPng(std::move(png)))
    co_return CardShareResult::success("Imagem copiada!");
  co_return CardShareResult::failure("Não foi possível copiar a imagem.");
}

// ---- InstagramStoryAction

char32_t InstagramStoryAction::icon() const {
  return kCardStoryIcon;
}

Task<bool> InstagramStoryAction::isAvailable() {
  co_return false;
}

// A code other than these two gets the general text, which `execute` also uses for failures that
// carry no code.
std::string InstagramStoryAction::errorText(const std::string& platformCode) {
  if (platformCode == "INSTAGRAM_NOT_INSTALLED")
    return "Instagram não está instalado neste aparelho.";
  if (platformCode == "FILE_PROVIDER_ERROR")
    return "Não foi possível preparar a imagem para compartilhar.";
  return "Não foi possível abrir o Instagram.";
}

// The height follows the card's aspect ratio at the fixed width. A 1080 x 1350 card gives h = 1350
// * 864 / 1080 = 1080 and y = (1920 - 1080) / 2 = 420. When h exceeds 1920, y turns negative and
// the card is cut equally at top and bottom. A width of zero or less gives a height of zero, which
// avoids the division.
InstagramStoryAction::Placement InstagramStoryAction::storyPlacement(double width, double height) {
  const double h = width > 0 ? height * 864.0 / width : 0;
  return {108, (1920 - h) / 2, 864, h};
}

std::optional<std::string> InstagramStoryAction::composeStory(const std::string& png) {
  struct Reader {
    const std::string* bytes;
    size_t at = 0;
  } reader{&png};
  cairo_surface_t* card = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* data, unsigned int length) -> cairo_status_t {
        auto* r = static_cast<Reader*>(closure);
        // cairo expects the exact length it asks for, so a request past the end is an error, not a
        // short read. A truncated PNG therefore ends as a failed surface.
        if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, r->bytes->data() + r->at, length);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
      },
      &reader);
  // cairo reports a failed decode through a surface in an error state, not a null pointer, so the
  // status is checked before the size is read, and that surface is destroyed too.
  if (cairo_surface_status(card) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(card);
    return std::nullopt;
  }
  const double w = cairo_image_surface_get_width(card), h = cairo_image_surface_get_height(card);
  cairo_surface_t* story = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1080, 1920);
  cairo_t* cr = cairo_create(story);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 1920);
  cairo_pattern_add_color_stop_rgb(g, 0, 0x34 / 255.0, 0x12 / 255.0, 0x4A / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0x23 / 255.0, 0x11 / 255.0, 0x2F / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, 0x1A / 255.0, 0x1A / 255.0, 0x1A / 255.0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  // The context holds its own reference to the gradient, so this drops only the local one.
  cairo_pattern_destroy(g);
  const Placement p = storyPlacement(w, h);
  cairo_save(cr);
  // Translating before scaling keeps the offset in story pixels. A card 1080 wide is scaled by 864
  // / 1080 = 0.8 on both axes.
  cairo_translate(cr, p.x, p.y);
  cairo_scale(cr, p.width / w, p.height / h);
  cairo_set_source_surface(cr, card, 0, 0);
  // The filter belongs to the source pattern, so it has to be set after the source and before the
  // paint.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_destroy(cr);
  std::string out;
  const cairo_status_t status = cairo_surface_write_to_png_stream(
      story,
      [](void* closure, const unsigned char* data, unsigned int length) -> cairo_status_t {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  cairo_surface_destroy(story);
  cairo_surface_destroy(card);
  if (status != CAIRO_STATUS_SUCCESS || out.empty()) return std::nullopt;
  return out;
}

Task<CardShareResult> InstagramStoryAction::execute(std::string png) {
  try {
    std::optional<std::string> story = composeStory(png);
    if (!story) co_return CardShareResult::failure(errorText({}));
    const std::string path = co_await InstagramStoryShare::writeTempPngFile(std::move(*story));
    try {
      co_await InstagramStoryShare::shareToStory(path);
    } catch (...) {
      // The `error_code` overload keeps a failed removal from throwing in place of the sharing
      // error, which is then rethrown for the outer handlers to turn into a text.
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
      throw;
    }
    co_return CardShareResult::success();
  } catch (const PluginCallError& e) {
    // The platform's code picks the text here; other exceptions are logged and get the general
    // one.
    co_return CardShareResult::failure(errorText(e.code));
  } catch (const std::exception& e) {
    debugLog("⚠️ InstagramStoryAction: {}", e.what());
    co_return CardShareResult::failure(errorText({}));
  }
}

// ---- SystemShareAction

char32_t SystemShareAction::icon() const {
  return kCardShareIcon;
}

Task<bool> SystemShareAction::isAvailable() {
  co_return false;
}

Task<CardShareResult> SystemShareAction::execute(std::string) {
  // The desktop has no share sheet to hand the image to.
  co_return CardShareResult::failure("Não foi possível compartilhar.");
}

}  // namespace pexaro

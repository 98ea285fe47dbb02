/*
 * Hands a finished PDF to the installed preview, or to the printing plugin when none is installed.
 * The plugin route sends the document and its name as JSON arguments over the plugin channel.
 */
#include "features/exports/pdf_preview.h"

#include <glib.h>

#include "core/platform/downloads_folder.h"
#include "core/utils/plugin_channel.h"
#include "engine/plugin_channels.h"

namespace pexaro {

namespace {

class PluginPdfPreview : public PdfPreview {
 public:
  Task<void> show(std::string bytes, std::string documentName) override {
    // JSON strings cannot hold raw binary, so the bytes travel as base64. The buffer is GLib's,
    // copied into the arguments and then freed.
    gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    nlohmann::json args = nlohmann::json::object();
    args["data"] = std::string(b64);
    args["name"] = documentName;
    // Where "Print to file" proposes to write.
    if (const auto downloads = downloadsFolder()) args["outputDir"] = *downloads;
    g_free(b64);
    co_await invokePlugin(PEXARO_CHANNEL_PRINTING, "printPdf", std::move(args));
  }
};

std::shared_ptr<PdfPreview>& pdfPreviewSlot() {
  static std::shared_ptr<PdfPreview> preview;
  return preview;
}

}  // namespace

void setPdfPreview(std::shared_ptr<PdfPreview> preview) {
  pdfPreviewSlot() = std::move(preview);
}

std::shared_ptr<PdfPreview> pdfPreview() {
  if (auto p = pdfPreviewSlot()) return p;
  return std::make_shared<PluginPdfPreview>();
}

}  // namespace pexaro

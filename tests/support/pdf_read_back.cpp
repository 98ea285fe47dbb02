/*
 * Parses PDF bytes with poppler and gives back what a test can check: document properties,
 * per-page text, link targets and image boxes, or one page drawn as a PNG. Reading and drawing
 * each parse the bytes afresh and release their poppler objects before returning. The text
 * comparisons strip whitespace from both sides first.
 */
#include "support/pdf_read_back.h"

#include <cairo.h>
#include <poppler.h>

#include <cctype>

namespace pexaro::test {

namespace {
// `*data` is set even when parsing fails and null comes back, so the caller must unref it on
// either path.
PopplerDocument* openPdf(const std::string& bytes, GBytes** data) {
  *data = g_bytes_new(bytes.data(), bytes.size());
  GError* error = nullptr;
  PopplerDocument* doc = poppler_document_new_from_bytes(*data, nullptr, &error);
  if (error) g_error_free(error);
  return doc;
}
}  // namespace

PdfReadBack pdfRead(const std::string& bytes) {
  PdfReadBack out;
  GBytes* data = nullptr;
  PopplerDocument* doc = openPdf(bytes, &data);
  if (!doc) {
    g_bytes_unref(data);
    return out;
  }
  out.opened = true;
  out.pages = poppler_document_get_n_pages(doc);
  if (gchar* t = poppler_document_get_title(doc)) out.title = t, g_free(t);
  if (gchar* a = poppler_document_get_author(doc)) out.author = a, g_free(a);
  // Each pass adds one entry to `texts`, `uris` and `images`, empty or not, so an index means the
  // same page in all three.
  for (int i = 0; i < out.pages; ++i) {
    PopplerPage* page = poppler_document_get_page(doc, i);
    gchar* text = poppler_page_get_text(page);
    out.texts.emplace_back(text ? text : "");
    g_free(text);
    std::set<std::string> uris;
    GList* links = poppler_page_get_link_mapping(page);
    for (GList* l = links; l; l = l->next) {
      auto* m = static_cast<PopplerLinkMapping*>(l->data);
      // Links within the document are passed over, and two links to one address count once.
      if (m->action && m->action->type == POPPLER_ACTION_URI) uris.insert(m->action->uri.uri);
    }
    poppler_page_free_link_mapping(links);
    out.uris.push_back(std::move(uris));
    std::vector<PdfImageArea> areas;
    GList* imgs = poppler_page_get_image_mapping(page);
    for (GList* l = imgs; l; l = l->next) {
      auto* m = static_cast<PopplerImageMapping*>(l->data);
      // Poppler's image areas already count from the top left (unlike its link areas).
      areas.push_back({m->area.x1, m->area.y1, m->area.x2, m->area.y2});
    }
    poppler_page_free_image_mapping(imgs);
    out.images.push_back(std::move(areas));
    g_object_unref(page);
  }
  g_object_unref(doc);
  g_bytes_unref(data);
  return out;
}

std::string pdfSquash(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

// Blank `text` is found in any page: an empty needle matches at position 0.
bool pdfHas(const std::string& page, const std::string& text) {
  return pdfSquash(page).find(pdfSquash(text)) != std::string::npos;
}

int pdfCount(const std::string& page, const std::string& text) {
  const std::string hay = pdfSquash(page), needle = pdfSquash(text);
  int n = 0;
  // Resuming after the whole match counts without overlap: "aa" in "aaaa" gives 2. A blank needle
  // gives 0; unguarded, it would match at the same place forever.
  for (size_t at = hay.find(needle); !needle.empty() && at != std::string::npos;
       at = hay.find(needle, at + needle.size()))
    ++n;
  return n;
}

bool pdfPageToPng(const std::string& bytes, int index, double scale, const std::string& path) {
  GBytes* data = nullptr;
  PopplerDocument* doc = openPdf(bytes, &data);
  bool ok = false;
  if (doc && index < poppler_document_get_n_pages(doc)) {
    PopplerPage* page = poppler_document_get_page(doc, index);
    double w = 0, h = 0;
    poppler_page_get_size(page, &w, &h);
    // Fractions of a pixel are cut off: 595 by 842 points at 1.5 gives 892 by 1263.
    cairo_surface_t* s = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(w * scale), static_cast<int>(h * scale));
    cairo_t* cr = cairo_create(s);
    // The new surface is transparent, so the paper is painted white before poppler draws on it.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    poppler_page_render(page, cr);
    cairo_destroy(cr);
    ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    g_object_unref(page);
  }
  if (doc) g_object_unref(doc);
  g_bytes_unref(data);
  return ok;
}

}  // namespace pexaro::test

#pragma once
// A PDF read back with poppler: its pages' texts, link targets and placed images, and a page
// drawn to a PNG for a look.

#include <set>
#include <string>
#include <vector>

namespace pexaro::test {

struct PdfImageArea {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // points, from the page's top left
  double width() const { return x2 - x1; }
  double height() const { return y2 - y1; }
};

struct PdfReadBack {
  bool opened = false;
  int pages = 0;
  std::string title, author;
  std::vector<std::string> texts;                 // per page
  std::vector<std::set<std::string>> uris;        // per page
  std::vector<std::vector<PdfImageArea>> images;  // per page
};

PdfReadBack pdfRead(const std::string& bytes);
// Poppler's text runs lines and words with its own spacing; these compare without blanks.
std::string pdfSquash(const std::string& s);
bool pdfHas(const std::string& page, const std::string& text);
// Occurrences of `text` in the page, blanks ignored.
int pdfCount(const std::string& page, const std::string& text);
// Page `index` (from 0) drawn at `scale` pixels per point into a PNG file.
bool pdfPageToPng(const std::string& bytes, int index, double scale, const std::string& path);

}  // namespace pexaro::test

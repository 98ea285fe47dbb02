/*
 * Lays out a question booklet as a PDF: headers, questions, a closing notice and an answer sheet.
 * The drawing methods take a `draw` flag and return a height, so one piece of code both measures
 * and paints, and the two must agree. buildQuestionsPdf loads the fonts, then planBody cuts the
 * questions into units, measures them and queues blocks on the writer, while a cursor tracks where
 * they will land. The writer then calls those blocks and the header and footer callbacks to paint
 * the pages. All closures share one Parts, which refers to the build input.
 */
#include "features/exports/booklet/questions_pdf_document.h"

#include <cairo.h>
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "core/async/loop_turn.h"
#include "core/theme/palette.h"
#include "features/exports/pdf_document.h"

namespace pexaro {

namespace {

// In points: the page width less a 44 margin on both sides, 595.28 - 88 = 507.28, rounded down.
// Boxes, rules and text widths below derive from it and kLeft.
constexpr double kW = 507;  // content width
constexpr double kLeft = 44;
constexpr PdfPageSetup kPage{595.28, 841.89, 44, 36, 44, 56};

const Color kPurple(palette::kBrandPurple), kDeep(palette::kDeepPurple),
    kGold(palette::kAccentGold), kSlate(palette::kPrintSlate),
    kLightSlate(palette::kPrintLightSlate), kRule(palette::kPrintRule),
    // One-off: the answer key's print green and red.
    kPanel(palette::kPrintPanel), kLavender(palette::kPrintLavender), kGreen(0xFF2E7D32),
    kRed(0xFFC62828), kBlack(palette::kBlack), kWhite(palette::kWhite);

PdfStyle st(double size, int weight, Color c, double spacing = 0) {
  PdfStyle s;
  s.size = size;
  s.weight = weight;
  s.colour = c;
  s.letterSpacing = spacing;
  return s;
}

PdfStyle aligned(PdfStyle s, PangoAlignment a) {
  s.align = a;
  return s;
}

// Upper-cases by Unicode character, so accented letters change too; a byte-wise toupper would miss
// them in UTF-8. GLib allocates the result, which is copied and then freed with g_free.
std::string upper(const std::string& s) {
  gchar* u = g_utf8_strup(s.c_str(), -1);
  std::string out = u;
  g_free(u);
  return out;
}

// For plain text that is joined into Pango markup: a bare & or < would otherwise be read as
// markup.
std::string escape(const std::string& s) {
  gchar* e = g_markup_escape_text(s.c_str(), -1);
  std::string out = e;
  g_free(e);
  return out;
}

// Strokes the path already on the context and uses it up, so callers build the path first, or keep
// it after filling with cairo_fill_preserve.
void stroke(cairo_t* cr, Color c, double width) {
  pdfSet(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

double labelText(cairo_t* cr, const std::string& t, double x, double y, double w, bool draw,
                 PangoAlignment a = PANGO_ALIGN_LEFT) {
  return pdfText(cr, t, aligned(st(6, 600, kLightSlate, 0.8), a), x, y, w, draw);
}

void dividerThick(cairo_t* cr, double y) {
  pdfRect(cr, kLeft, y, kW, 1.5, kBlack);
}
void dividerThin(cairo_t* cr, double y) {
  pdfRect(cr, kLeft, y, kW, 0.5, kRule);
}

// A bar on the left edge of a box, its left corners rounded.
void leftBar(cairo_t* cr, double x, double y, double h, double r, Color c) {
  // Drops any leftover path, which would otherwise become part of the clip.
  cairo_new_path(cr);
  // A clip can only be widened again by restoring the saved state. The clip shape is 3 + 2r wide
  // so that its right-hand corners lie beyond the bar: with r = 6 it is 15 wide and they begin at
  // 9, while the bar ends at 3.
  cairo_save(cr);
  // Clipped to the box's rounded left edge.
  pdfRound(cr, x, y, 3 + 2 * r, h, r);
  cairo_clip(cr);
  cairo_rectangle(cr, x, y, 3, h);
  pdfSet(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
}

// ---- pictures ----

// The printed size of a picture: inside its bounds, each at most half its pixels (144 dpi).
std::pair<double, double> pictureSize(const PdfImage& img, double maxW, double maxH) {
  const double pw = img.pixelWidth(), ph = img.pixelHeight();
  if (pw <= 0 || ph <= 0) return {0, 0};
  // Traced for 1000 x 400 pixels within 380 x 240: the bounds become min(380, 500) = 380 and
  // min(240, 200) = 200, the scale is min(0.38, 0.5) = 0.38 and the picture prints at 380 x 152. A
  // single scale for both sides keeps the proportions.
  const double bw = std::min(maxW, pw / 2), bh = std::min(maxH, ph / 2);
  const double s = std::min(bw / pw, bh / ph);
  return {pw * s, ph * s};
}

// Paints or measures one piece of content and returns its height. A picture wins over text when a
// block has both, and a block with neither takes no room. `maxHeight`, when given, replaces the
// block's own limit; that is how a picture is shrunk for a page's end.
double contentBlock(cairo_t* cr, const PdfContentBlock& b, double size, double spacing, double x,
                    double y, double w, bool draw, std::optional<double> maxHeight = {}) {
  if (b.image) {
    const double maxW = std::min(w, b.maxWidth.value_or(380));
    const double maxH = maxHeight ? *maxHeight : b.maxHeight.value_or(240);
    // The floor of 1 keeps a zero or negative height limit from giving a picture a zero or
    // negative scale.
    auto [pw, ph] = pictureSize(*b.image, maxW, std::max(1.0, maxH));
    if (draw) b.image->draw(cr, b.centered ? x + (w - pw) / 2 : x, y, pw, ph);
    return ph;
  }
  if (b.text && !b.text->empty()) {
    PdfStyle s = st(size, 400, kBlack);
    s.lineSpacing = spacing;
    return pdfText(cr, *b.text, s, x, y, w, draw);
  }
  return 0;
}

// A picture from the question's separate image list, centred in the content width and at most 380
// wide.
double figure(cairo_t* cr, const PdfImage& img, double maxH, double y, bool draw) {
  auto [pw, ph] = pictureSize(img, 380, std::max(1.0, maxH));
  if (draw) img.draw(cr, kLeft + (kW - pw) / 2, y, pw, ph);
  return ph;
}

// ---- headers and footer ----

class Parts {
 public:
  Parts(const QuestionsPdfBuildInput& in) : in_(in), c_(in.config) {}

  // Returns the height used, gaps included. planBody and the writer measure it from 0 and it is
  // painted from the top margin, so nothing in it may make the height depend on y0.
  double firstHeader(cairo_t* cr, double y0, bool draw) {
    double y = y0;
    // The banner.
    const double ww = pdfTextWidth(cr, in_.weekdayText, st(9, 600, kGold));
    const double dw = pdfTextWidth(cr, in_.dateText, st(8, 400, kLightSlate));
    // Both lines share a column as wide as the longer one; the extra point guards against rounding
    // that would wrap it.
    const double colW = std::max(ww, dw) + 1;
    const double wh = pdfText(cr, in_.weekdayText, st(9, 600, kGold), 0, 0, colW, false);
    const double dh = pdfText(cr, in_.dateText, st(8, 400, kLightSlate), 0, 0, colW, false);
    // The logo is 26 high, so the banner never gets lower than 13 + 26 + 13 = 52; taller text
    // stretches it, and the logo and the text are then centred in `inner`.
    const double inner = std::max(26.0, wh + dh);
    const double bannerH = 13 + inner + 13;
    if (draw) {
      pdfRound(cr, kLeft, y, kW, bannerH, 8);
      pdfSet(cr, kDeep);
      cairo_fill(cr);
      pdfBrandingLogo(cr, in_.brand, kGold, 26, kLeft + 16, y + 13 + (inner - 26) / 2);
      const double cx = kLeft + kW - 16 - colW, cy = y + 13 + (inner - wh - dh) / 2;
      pdfText(cr, in_.weekdayText, aligned(st(9, 600, kGold), PANGO_ALIGN_RIGHT), cx, cy, colW,
              true);
      pdfText(cr, in_.dateText, aligned(st(8, 400, kLightSlate), PANGO_ALIGN_RIGHT), cx, cy + wh,
              colW, true);
    }
    y += bannerH + 12;
    y += pdfText(cr, upper(c_.title), aligned(st(15, 700, kBlack, 0.5), PANGO_ALIGN_CENTER), kLeft,
                 y, kW, draw);
    y += 10;
    if (draw) dividerThick(cr, y);
    y += 1.5 + 10;
    y += studentBox(cr, y, draw) + 8;
    y += instructions(cr, y, draw) + 12;
    if (draw) dividerThick(cr, y);
    y += 1.5 + 14;
    return y - y0;
  }

  // Three columns, student, count and source, split by two hairlines. The count and source columns
  // are as wide as their widest text and the student's name gets what is left, so a long name
  // wraps there and makes the box taller.
  double studentBox(cairo_t* cr, double y, bool draw) {
    const std::string count = std::to_string(c_.questions.size());
    const std::string source =
        c_.sourceContext == PdfSourceContext::simulado ? "Simulado" : "Banco de Questões";
    const double qW = std::max(pdfTextWidth(cr, "QUESTÕES", st(6, 600, kLightSlate, 0.8)),
                               pdfTextWidth(cr, count, st(24, 700, kPurple))) +
                      2;
    const double fW = std::max(pdfTextWidth(cr, "FONTE", st(6, 600, kLightSlate, 0.8)),
                               pdfTextWidth(cr, source, st(10, 700, kBlack))) +
                      2;
    const double innerW = kW - 32;
    // The fixed parts, two hairlines of 0.5 and three gaps of 16, come to 49, so this is 475 - 49
    // - qW - fW.
    const double leftW = innerW - (0.5 + 16 + qW + 16 + 0.5 + 16 + fW);
    auto leftCol = [&](double x, double yy, bool d) {
      double h = labelText(cr, "ALUNO", x, yy, leftW, d) + 3;
      h += pdfText(cr, c_.studentName, st(11, 700, kBlack), x, yy + h, leftW, d);
      if (!c_.username.empty())
        h += pdfText(cr, "@" + c_.username, st(8.5, 400, kSlate), x, yy + h, leftW, d);
      return h;
    };
    auto centreCol = [&](const std::string& label, const std::string& value, const PdfStyle& vs,
                         double x, double w, double yy, bool d) {
      double h = labelText(cr, label, x, yy, w, d, PANGO_ALIGN_CENTER) + 3;
      h += pdfText(cr, value, aligned(vs, PANGO_ALIGN_CENTER), x, yy + h, w, d);
      return h;
    };
    // Heights come first because centring a column needs the tallest one. The 44 in `inner` is the
    // length of the hairlines.
    const double lh = leftCol(0, 0, false);
    const double qh = centreCol("QUESTÕES", count, st(24, 700, kPurple), 0, qW, 0, false);
    const double fh = centreCol("FONTE", source, st(10, 700, kBlack), 0, fW, 0, false);
    const double inner = std::max({lh, 44.0, qh, fh});
    const double h = 10 + inner + 10;
    if (draw) {
      pdfRound(cr, kLeft, y, kW, h, 6);
      pdfSet(cr, kPanel);
      // The fill keeps the path so that the same rounded box can then be outlined.
      cairo_fill_preserve(cr);
      stroke(cr, kRule, 0.5);
      const double iy = y + 10;
      double x = kLeft + 16;
      leftCol(x, iy + (inner - lh) / 2, true);
      x += leftW;
      pdfRect(cr, x, iy + (inner - 44) / 2, 0.5, 44, kRule);
      x += 0.5 + 16;
      centreCol("QUESTÕES", count, st(24, 700, kPurple), x, qW, iy + (inner - qh) / 2, true);
      x += qW + 16;
      pdfRect(cr, x, iy + (inner - 44) / 2, 0.5, 44, kRule);
      x += 0.5 + 16;
      centreCol("FONTE", source, st(10, 700, kBlack), x, fW, iy + (inner - fh) / 2, true);
    }
    return h;
  }

  // `body` runs once to find the box height and, when drawing, again over the painted background.
  // The text has to come last, or the fill would cover it.
  double instructions(cairo_t* cr, double y, bool draw) {
    const double x = kLeft + 3 + 12, w = kW - 3 - 24;
    // The bullet's width includes its trailing spaces, and the text starts after it, so wrapped
    // lines hang under the text and not under the bullet.
    const double bulletW = pdfTextWidth(cr, "•  ", st(8.5, 400, kPurple));
    auto body = [&](double yy, bool d) {
      double h = pdfText(cr, "ORIENTAÇÕES AO CANDIDATO", st(6.5, 600, kPurple, 0.9), x, yy, w, d);
      h += 6;
      for (const auto& line : pdfInstructions(c_)) {
        PdfStyle s = st(8.5, 400, kSlate);
        const double th = pdfText(cr, line, s, x + bulletW, yy + h, w - bulletW, d);
        if (d) pdfText(cr, "•  ", st(8.5, 400, kPurple), x, yy + h, bulletW + 1, true);
        h += th + 3;
      }
      return h;
    };
    const double h = 9 + body(0, false) + 9;
    if (draw) {
      pdfRound(cr, kLeft, y, kW, h, 6);
      pdfSet(cr, kLavender);
      cairo_fill_preserve(cr);
      stroke(cr, kRule, 0.5);
      leftBar(cr, kLeft, y, h, 6, kPurple);
      body(y + 9, true);
    }
    return h;
  }

  // The header of the pages after the first. The title is held to a single line so that a long one
  // doesn't make this header taller and take room from the questions.
  double compactHeader(cairo_t* cr, double y, bool draw) {
    const PdfLogoGeometry g = pdfBrandingLogoGeometry(in_.brand, 14);
    const double tx = kLeft + g.width() + 8 + 0.5 + 8, tw = kLeft + kW - tx;
    PdfStyle s = aligned(st(8, 400, kSlate), PANGO_ALIGN_RIGHT);
    s.singleLine = true;
    const double th = pdfText(cr, c_.title, s, 0, 0, tw, false);
    const double rowH = std::max(14.0, th);
    if (draw) {
      pdfBrandingLogo(cr, in_.brand, kDeep, 14, kLeft, y + (rowH - 14) / 2);
      pdfRect(cr, kLeft + g.width() + 8, y + (rowH - 12) / 2, 0.5, 12, kRule);
      pdfText(cr, c_.title, s, tx, y + (rowH - th) / 2, tw, true);
      dividerThin(cr, y + rowH + 5);
    }
    return rowH + 5 + 0.5 + 10;
  }

  // Returns the whole footer height, the rule and gaps included. planBody measures it with a
  // placeholder page text, so the real page text must come out equally tall; both fit on one line.
  double footer(cairo_t* cr, double y, const std::string& pageText, bool draw) {
    const double th = pdfText(cr, pageText, st(9, 400, kSlate), 0, 0, 200, false);
    const double rowH = std::max(12.0, th);
    if (draw) {
      dividerThin(cr, y);
      const double ry = y + 0.5 + 7;
      const double hw = pdfTextWidth(cr, kPdfProductHost, st(9, 400, kSlate));
      // The link tag encloses both the icon and the host text, so a click on either follows it.
      // The begin and end calls must stay paired around what they cover.
      cairo_tag_begin(cr, CAIRO_TAG_LINK, pdfLinkAttr(kPdfProductUrl).c_str());
      pdfDrawSvg(cr, in_.brand.icon, kLeft, ry + (rowH - 12) / 2, 12, 12);
      pdfText(cr, kPdfProductHost, st(9, 400, kSlate), kLeft + 16, ry + (rowH - th) / 2, hw + 1,
              true);
      cairo_tag_end(cr, CAIRO_TAG_LINK);
      const double pw = pdfTextWidth(cr, pageText, st(9, 400, kSlate)) + 1;
      pdfText(cr, pageText, aligned(st(9, 400, kSlate), PANGO_ALIGN_RIGHT), kLeft + kW - pw,
              ry + (rowH - th) / 2, pw, true);
    }
    return 0.5 + 7 + rowH + 4;
  }

  // ---- question parts ----

  double questionHeader(cairo_t* cr, const PdfQuestion& q, double y, bool draw) {
    const std::string badge = pdfBadgeText(q.number);
    const PdfStyle bs = st(9, 700, kWhite, 0.5);
    const double bw = pdfTextWidth(cr, badge, bs) + 1, bh = pdfText(cr, badge, bs, 0, 0, bw, false);
    const double badgeW = bw + 20, badgeH = bh + 8;
    double lh = 0;
    const PdfStyle ls = st(8, 500, kSlate, 0.4);
    const double lx = kLeft + badgeW + 9, lw = kW - badgeW - 9;
    if (q.sourceLabel) lh = pdfText(cr, *q.sourceLabel, ls, 0, 0, lw, false);
    const double h = std::max(badgeH, lh);
    if (draw) {
      pdfRound(cr, kLeft, y + (h - badgeH) / 2, badgeW, badgeH, 4);
      pdfSet(cr, kPurple);
      cairo_fill(cr);
      pdfText(cr, badge, bs, kLeft + 10, y + (h - badgeH) / 2 + 4, bw, true);
      if (q.sourceLabel) pdfText(cr, *q.sourceLabel, ls, lx, y + (h - lh) / 2, lw, true);
    }
    return h;
  }

  double alternative(cairo_t* cr, const ResolvedPdfAlternative& a, double y, bool draw) {
    // Static because `first` may be bound to it. An alternative without content still gets its
    // lettered circle and a row 21 high.
    static const PdfContentBlock kEmpty{std::string(), nullptr, {}, {}, false};
    const PdfContentBlock& first = a.blocks.empty() ? kEmpty : a.blocks[0];
    const double tx = kLeft + 29, tw = kW - 29;
    // A first line shorter than the letter's circle sits on its middle.
    const double firstH = contentBlock(cr, first, 10, 1.5, tx, y, tw, false);
    // The circle is 20 across and starts 1 below the top, hence 21. A first piece 13 high moves
    // down by (21 - 13) / 2 = 4; one of 21 or more starts level with the row.
    const double lift = firstH < 21 ? (21 - firstH) / 2 : 0;
    if (draw) contentBlock(cr, first, 10, 1.5, tx, y + lift, tw, true);
    double h = std::max(21.0, firstH);
    if (draw) {
      cairo_new_path(cr);
      cairo_arc(cr, kLeft + 10, y + 1 + 10, 10 - 0.45, 0, 2 * M_PI);
      stroke(cr, kPurple, 0.9);
      const PdfStyle ls = aligned(st(8, 700, kPurple), PANGO_ALIGN_CENTER);
      const double lh = pdfText(cr, a.letter, ls, 0, 0, 20, false);
      pdfText(cr, a.letter, ls, kLeft, y + 1 + (20 - lh) / 2, 20, true);
    }
    for (size_t i = 1; i < a.blocks.size(); ++i)
      h += 4 + contentBlock(cr, a.blocks[i], 10, 1.5, tx, y + h + 4, tw, draw);
    return h + 6;
  }

  // A notice with a link, placed before the answer sheet. Its paragraph is markup, so the plain
  // parts go through `escape` and the coloured span is added unescaped.
  double disclaimer(cairo_t* cr, double y0, bool draw) {
    const double tx = kLeft + 3 + 10 + 16 + 8, tw = kLeft + kW - 12 - tx;
    PdfStyle ps = st(8, 400, kSlate);
    ps.markup = true;
    const std::string para =
        escape(
            "As questões deste documento foram compiladas a partir do banco de questões da "
            "plataforma ") +
        "<span weight=\"600\" foreground=\"#8B45A3\">Pexaro</span>" + escape(". Acesse em:");
    PdfStyle us = st(8, 500, kPurple);
    us.underline = true;
    auto body = [&](double yy, bool d) {
      double h = pdfText(cr, para, ps, tx, yy, tw, d) + 2;
      // The link target is passed only when drawing; a measuring pass has nothing to link.
      h += pdfText(cr, kPdfProductUrl, us, tx, yy + h, tw, d, nullptr,
                   d ? std::optional<std::string>(kPdfProductUrl) : std::nullopt);
      return h;
    };
    const double inner = std::max(9 + 16 + 9.0, 9 + body(0, false) + 9);
    const double y = y0 + 4;
    if (draw) {
      pdfRound(cr, kLeft, y, kW, inner, 6);
      pdfSet(cr, kLavender);
      cairo_fill_preserve(cr);
      stroke(cr, kRule, 0.5);
      leftBar(cr, kLeft, y, inner, 6, kPurple);
      const double cx = kLeft + 3 + 10 + 8, cy = y + 9 + 8;
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, 8, 0, 2 * M_PI);
      pdfSet(cr, kPurple);
      cairo_fill(cr);
      const PdfStyle is = aligned(st(9, 700, kWhite), PANGO_ALIGN_CENTER);
      const double ih = pdfText(cr, "i", is, 0, 0, 16, false);
      pdfText(cr, "i", is, cx - 8, cy - ih / 2, 16, true);
      body(y + 9, true);
    }
    return 4 + inner + 16;
  }

  // The answer sheet; `rowEnds` collects where its rows end (the places a page may cut it).
  double answerSheet(cairo_t* cr, double y0, bool draw, std::vector<double>* rowEnds = nullptr) {
    auto layout = pdfAnswerSheetLayout(c_.questions);
    // Without questions or letters there is no sheet: it takes no height and adds no row ends.
    if (!layout) return 0;
    const int n = static_cast<int>(layout->letters.size());
    // With two columns this is (507 - 20) / 2 = 243.5. Of that, 34 go to the number on the left
    // and 6 to the right edge, so five letters could have 40.7 each and are capped at 22.
    const double colW = (kW - 20 * (layout->columns - 1)) / layout->columns;
    // Cells narrow when many letters share a column.
    const double cell = std::min(22.0, std::max(12.0, (colW - 12 - 28) / std::max(1, n)));
    double y = y0 + 4;
    if (draw) dividerThick(cr, y);
    y += 1.5 + 14;
    // One known correct letter is enough to turn the blank sheet into an answer key, and the hint
    // text follows.
    const bool keyed =
        std::any_of(c_.questions.begin(), c_.questions.end(),
                    [](const PdfQuestion& q) { return q.correctLetter.has_value(); });
    const std::string hint = keyed ? "· Certa preenchida em verde; a sua, quando errou, em vermelho"
                                   : "· Registre sua resposta marcando a alternativa correta";
    const PdfStyle hs = st(13, 700, kBlack, 1);
    const double gw = pdfTextWidth(cr, "GABARITO", hs) + 2;
    const double gh = pdfText(cr, "GABARITO", hs, 0, 0, gw, false);
    const double hintX = kLeft + 4 + 8 + gw + 8;
    const double hh = pdfText(cr, hint, st(8, 400, kSlate), 0, 0, kLeft + kW - hintX, false);
    const double headH = std::max({18.0, gh, hh});
    if (draw) {
      pdfRound(cr, kLeft, y + (headH - 18) / 2, 4, 18, 2);
      pdfSet(cr, kPurple);
      cairo_fill(cr);
      pdfText(cr, "GABARITO", hs, kLeft + 12, y + (headH - gh) / 2, gw, true);
      pdfText(cr, hint, st(8, 400, kSlate), hintX, y + (headH - hh) / 2, kLeft + kW - hintX, true);
    }
    y += headH + 12;
    // Row ends are offsets from the top of the block, gap included, not page positions. The order
    // is the title, the header row, each question row and last the foot of the sheet.
    if (rowEnds) rowEnds->push_back(y - y0);
    // Header rows, then the question rows of every column side by side.
    const PdfStyle nh = st(7, 700, kWhite, 0.3),
                   lh = aligned(st(7, 700, kWhite), PANGO_ALIGN_CENTER);
    const double headerRowH = 4 + pdfText(cr, "Nº", nh, 0, 0, 24, false) + 4;
    const double rowH =
        4 + std::max(14.0, pdfText(cr, "00", st(8, 700, kBlack), 0, 0, 24, false)) + 4;
    for (int j = 0; j < layout->columns; ++j) {
      const double x = kLeft + j * (colW + 20);
      if (!draw) continue;
      pdfRound(cr, x, y, colW, headerRowH, 4);
      pdfSet(cr, kPurple);
      cairo_fill(cr);
      pdfText(cr, "Nº", nh, x + 6, y + 4, 24, true);
      for (int k = 0; k < n; ++k)
        pdfText(cr, layout->letters[k], lh, x + 6 + 24 + 4 + k * cell, y + 4, cell, true);
    }
    y += headerRowH + 3;
    if (rowEnds) rowEnds->push_back(y - y0);
    for (int r = 0; r < layout->rowsPerColumn; ++r) {
      for (int j = 0; j < layout->columns; ++j) {
        // Questions run down a column before moving to the next. With 20 questions in rows of 7,
        // row 0 holds indexes 0, 7 and 14. The size check below skips the empty places of a short
        // last column, which would otherwise read past the list.
        const int idx = j * layout->rowsPerColumn + r;
        if (r >= layout->columnSizes[j] || !draw) continue;
        const PdfQuestion& q = c_.questions[idx];
        const double x = kLeft + j * (colW + 20);
        // Stripes follow the question's number and not its row, so neighbouring columns can be
        // shaded on different rows.
        if (q.number % 2 == 0) pdfRect(cr, x, y, colW, rowH, kPanel);
        char num[16];
        std::snprintf(num, sizeof num, "%02d", q.number);
        pdfText(cr, num, st(8, 700, kBlack), x + 6, y + 4, 24, true);
        // A circle is drawn for each letter on the sheet, including letters this question doesn't
        // offer, so that the columns of letters stay aligned.
        for (int k = 0; k < n; ++k) {
          const std::string& letter = layout->letters[k];
          const bool correct = q.correctLetter && *q.correctLetter == letter;
          const bool chosen = q.userLetter && *q.userLetter == letter;
          const double cx = x + 6 + 24 + 4 + k * cell + cell / 2, cy = y + rowH / 2;
          Color border = kRule, text = kLightSlate;
          double bw = 0.7;
          int weight = 400;
          cairo_new_path(cr);
          cairo_arc(cr, cx, cy, 7, 0, 2 * M_PI);
          // The correct letter is a filled green circle, with a thicker ring if it was also the
          // one chosen. Another chosen letter gets a red ring and no fill. The path is kept after
          // the fill because the ring is stroked on it.
          if (correct) {
            pdfSet(cr, kGreen);
            cairo_fill_preserve(cr);
            border = kGreen;
            bw = chosen ? 1.4 : 0.7;
            text = kWhite;
            weight = 700;
          } else if (chosen) {
            border = kRed;
            bw = 1.4;
            text = kRed;
          }
          stroke(cr, border, bw);
          const PdfStyle cs = aligned(st(6.5, weight, text), PANGO_ALIGN_CENTER);
          const double th = pdfText(cr, letter, cs, 0, 0, 14, false);
          pdfText(cr, letter, cs, cx - 7, cy - th / 2, 14, true);
        }
      }
      y += rowH;
      if (rowEnds) rowEnds->push_back(y - y0);
    }
    y += 10;
    if (rowEnds) rowEnds->push_back(y - y0);
    return y - y0;
  }

  // Fills the rest of a page with a framed space for rough work, 8 short of its end. Too small a
  // rest stays blank. The label sits at the lower left, 8 above the frame's bottom edge.
  void scratch(cairo_t* cr, double y, double available) {
    if (!pdfScratchHasFrame(available)) return;
    pdfRound(cr, kLeft, y, kW, available - 8, 6);
    stroke(cr, kRule, 0.5);
    const PdfStyle ls = st(7, 500, kLightSlate, 1.2);
    const double lh = pdfText(cr, "RASCUNHO", ls, 0, 0, 200, false);
    pdfText(cr, "RASCUNHO", ls, kLeft + 12, y + available - 8 - 8 - lh, 200, true);
  }

 private:
  // References, not copies: the build input must outlive this object and all closures that hold
  // it. buildQuestionsPdf keeps the input for its whole run.
  const QuestionsPdfBuildInput& in_;
  const QuestionsPdfConfig& c_;
};

// A unit of the planner: its block, and how to make it smaller for a page's end.
struct Unit {
  PdfBlock block;
  // Empty for a unit that can't shrink. `available` is the height for the whole unit, its top gap
  // included.
  std::function<PdfBlock(double available)> split;
};

// Makes a block from one function that measures at 0 and paints at y. The function must return the
// same height in both uses, or later blocks would overlap or leave gaps.
PdfBlock fixedBlock(std::function<double(cairo_t*, double, bool)> f) {
  PdfBlock b;
  b.height = [f](cairo_t* cr) { return f(cr, 0, false); };
  b.draw = [f](cairo_t* cr, double y) { f(cr, y, true); };
  return b;
}

// Cuts one question into units in print order: the head, the other statement pieces, the images,
// the alternatives and a closing rule. The units keep pointers into `rq`, so it has to stay in
// place until the pages are written.
std::vector<Unit> questionUnits(std::shared_ptr<Parts> parts, const ResolvedPdfQuestion& rq) {
  std::vector<Unit> units;
  // Shared by the closures below, which also keep raw pointers to its elements, so it must not
  // grow once the first unit is made. The plain statement stands in only when there are no
  // resolved blocks.
  auto blocks = std::make_shared<std::vector<PdfContentBlock>>(rq.blocks);
  if (blocks->empty()) {
    const std::string text = pdfCleanText(rq.question.statement);
    if (!text.empty()) blocks->push_back(PdfContentBlock{text, nullptr, {}, {}, false});
  }
  const PdfQuestion* q = &rq.question;
  // The head: the question row and the first piece of the statement.
  {
    auto f = [parts, q, blocks](cairo_t* cr, double y, bool draw) {
      double h = 10 + parts->questionHeader(cr, *q, y + 10, draw) + 9;
      if (!blocks->empty()) h += contentBlock(cr, (*blocks)[0], 10.5, 2, kLeft, y + h, kW, draw);
      return h;
    };
    Unit u{fixedBlock(f), {}};
    // Only text can be cut between lines. A picture in the head has neither breaks nor a split, so
    // it stays whole with its question row.
    if (!blocks->empty() && !(*blocks)[0].isPicture() && (*blocks)[0].text) {
      u.block.breaks = [parts, q, blocks](cairo_t* cr) {
        const double top = 10 + parts->questionHeader(cr, *q, 0, false) + 9;
        // Size, line spacing and width must match those contentBlock uses for this text, or the
        // cuts would run through lines.
        PdfStyle s = st(10.5, 400, kBlack);
        s.lineSpacing = 2;
        std::vector<double> out{top};
        for (double e : pdfTextLineEnds(cr, *(*blocks)[0].text, s, kW)) out.push_back(top + e);
        return out;
      };
    }
    units.push_back(std::move(u));
  }
  for (size_t i = 1; i < blocks->size(); ++i) {
    const PdfContentBlock* b = &(*blocks)[i];
    auto f = [blocks, b](std::optional<double> maxH) {
      return [blocks, b, maxH](cairo_t* cr, double y, bool draw) {
        return 8 + contentBlock(cr, *b, 10.5, 2, kLeft, y + 8, kW, draw, maxH);
      };
    };
    Unit u{fixedBlock(f(std::nullopt)), {}};
    if (b->isPicture()) {
      // The unit is its picture plus a gap of 8 above, so the picture may have `a - 8`.
      u.split = [f](double a) { return fixedBlock(f(a - 8)); };
    } else if (b->text) {
      u.block.breaks = [blocks, b](cairo_t* cr) {
        PdfStyle s = st(10.5, 400, kBlack);
        s.lineSpacing = 2;
        std::vector<double> out{8};
        for (double e : pdfTextLineEnds(cr, *b->text, s, kW)) out.push_back(8 + e);
        return out;
      };
    }
    units.push_back(std::move(u));
  }
  // The copied list shares ownership of the images, which keeps the raw `img` pointers in the
  // closures valid.
  auto images = std::make_shared<std::vector<std::shared_ptr<const PdfImage>>>(rq.images);
  for (size_t i = 0; i < images->size(); ++i) {
    const PdfImage* img = (*images)[i].get();
    auto f = [images, img](double maxH) {
      return [images, img, maxH](cairo_t* cr, double y, bool draw) {
        return 8 + figure(cr, *img, maxH, y + 8, draw);
      };
    };
    units.push_back({fixedBlock(f(240)), [f](double a) { return fixedBlock(f(a - 8)); }});
  }
  auto alts = std::make_shared<std::vector<ResolvedPdfAlternative>>(rq.alternatives);
  for (size_t i = 0; i < alts->size(); ++i) {
    const ResolvedPdfAlternative* a = &(*alts)[i];
    // Sets the list of alternatives off from the statement; the later ones already have the 6
    // below their predecessor.
    const double gap = i == 0 ? 10 : 0;
    units.push_back({fixedBlock([parts, alts, a, gap](cairo_t* cr, double y, bool draw) {
                       return gap + parts->alternative(cr, *a, y + gap, draw);
                     }),
                     {}});
  }
  units.push_back({fixedBlock([](cairo_t* cr, double y, bool draw) {
                     if (draw) dividerThin(cr, y + 10);
                     return 10 + 0.5 + 14.0;
                   }),
                   {}});
  return units;
}

// Cuts the booklet into units and plans them over the pages, following the real position the
// writer will give each block.
Task<void> planBody(std::shared_ptr<const QuestionsPdfBuildInput> in, std::shared_ptr<Parts> parts,
                    PdfDocumentWriter* w) {
  constexpr auto kSlice = std::chrono::milliseconds(12);
  cairo_t* cr = w->cr();
  const double firstH = parts->firstHeader(cr, 0, false);
  // Measured once here and assumed for all later pages; the writer measures its headers and
  // footers through the same methods, which keeps the plan in step with the real pages.
  const double compactH = parts->compactHeader(cr, 0, false);
  const double footerH = parts->footer(cr, 0, "Página 00 de 00", false);
  const double bottom = kPage.height - kPage.bottom - footerH;
  const double laterBody = bottom - kPage.top - compactH;
  // Units up to 60% of a later page's body stay in one piece. With a footer of 23.5 and a compact
  // header of 29.5 the body is 762.39 - 36 - 29.5 = 696.89, so the limit is about 418.
  const double keepLimit = 0.6 * laterBody;
  PdfFlowCursor cursor([=](int i) { return kPage.top + (i == 0 ? firstH : compactH); }, bottom);
  // Places the unit on the cursor and queues it on the writer. The two must go together and in the
  // same order, or the cursor's idea of the room left would drift from the real pages. Breaks are
  // worked out just for units too tall to keep together.
  auto emit = [&](PdfBlock b, double h) {
    b.keepTogether = h <= keepLimit;
    std::vector<double> breaks;
    if (!b.keepTogether && b.breaks) breaks = b.breaks(cr);
    cursor.place(h, b.keepTogether, breaks, false);
    w->blocks.push_back(std::move(b));
  };
  // Its height is unknown until the page is written, so it goes in as 0 with the flag that it
  // takes the rest of the page.
  auto emitScratch = [&] {
    PdfBlock s;
    s.fillsPage = true;
    s.drawFill = [parts](cairo_t* cr, double y, double h) { parts->scratch(cr, y, h); };
    cursor.place(0, true, {}, true);
    w->blocks.push_back(std::move(s));
  };
  auto start = std::chrono::steady_clock::now();
  auto planUnits = [&](std::vector<Unit> units) {
    for (auto& u : units) {
      const double h = u.block.height(cr);
      const PdfPlanDecision d = pdfPlanUnit(h, cursor.remaining(), bool(u.split), cursor.atTop());
      if (d.step == PdfPlanStep::shrink) {
        // Measured again, since the unit made for the offered height can come out lower than it.
        PdfBlock small = u.split(d.shrinkTo);
        emit(small, small.height(cr));
        continue;
      }
      // After the scratch space the unit goes in at its full height, without being shrunk.
      if (d.step == PdfPlanStep::scratch) emitScratch();
      emit(std::move(u.block), h);
    }
  };
  for (const auto& q : in->questions) {
    planUnits(questionUnits(parts, q));
    // The time is checked between questions, so the interface gets a turn about every 12 ms, or
    // later when a single question takes longer to measure.
    if (std::chrono::steady_clock::now() - start >= kSlice) {
      co_await nextLoopTurn();
      start = std::chrono::steady_clock::now();
    }
  }
  std::vector<Unit> closing;
  closing.push_back({fixedBlock([parts](cairo_t* cr, double y, bool draw) {
                       return parts->disclaimer(cr, y, draw);
                     }),
                     {}});
  Unit sheet{fixedBlock([parts](cairo_t* cr, double y, bool draw) {
               return parts->answerSheet(cr, y, draw);
             }),
             {}};
  // Runs the sheet again without drawing, from 0, to collect the offsets where a long one may be
  // cut.
  sheet.block.breaks = [parts](cairo_t* cr) {
    std::vector<double> ends;
    parts->answerSheet(cr, 0, false, &ends);
    return ends;
  };
  closing.push_back(std::move(sheet));
  planUnits(std::move(closing));
}

void setUpWriter(PdfDocumentWriter& w, std::shared_ptr<const QuestionsPdfBuildInput> in,
                 std::shared_ptr<Parts> parts) {
  // Page index 0 gets the full header and the rest the compact one, the same rule the cursor in
  // planBody uses.
  w.headerHeight = [parts](cairo_t* cr, int i) {
    return i == 0 ? parts->firstHeader(cr, 0, false) : parts->compactHeader(cr, 0, false);
  };
  w.drawHeader = [parts](cairo_t* cr, int i) {
    if (i == 0)
      parts->firstHeader(cr, kPage.top, true);
    else
      parts->compactHeader(cr, kPage.top, true);
  };
  w.footerHeight = [parts](cairo_t* cr) { return parts->footer(cr, 0, "Página 00 de 00", false); };
  w.drawFooter = [parts](cairo_t* cr, int page, int total) {
    const std::string text = "Página " + std::to_string(page) + " de " + std::to_string(total);
    // Measured first because the footer is placed from below: its foot rests on the bottom margin.
    const double h = parts->footer(cr, 0, text, false);
    parts->footer(cr, kPage.height - kPage.bottom - h, text, true);
  };
  w.flowWhenEmpty = true;
  (void)in;
}

PdfMetadata metadataOf(const QuestionsPdfConfig& c) {
  return {c.title, c.studentName, "Pexaro", "Caderno de questões"};
}

}  // namespace

// Decides what to do with a unit of height `h`. At the top of a page it is placed whatever its
// height, since moving on would leave an empty page. For a picture unit of 248 with 200 left, the
// room is 192, above both 120 and 0.7 * 248 = 173.6, so it shrinks to 192. With 170 left the room
// is 162, and scratch space fills the page instead.
PdfPlanDecision pdfPlanUnit(double h, double remaining, bool canSplit, bool atPageTop) {
  if (h <= remaining || atPageTop) return {PdfPlanStep::place, 0};
  const double room = remaining - 8;
  if (canSplit && room >= 120 && room >= 0.7 * h) return {PdfPlanStep::shrink, room};
  return {PdfPlanStep::scratch, 0};
}

bool pdfScratchHasFrame(double available) {
  // The frame ends 8 short of the space, so it takes at least 128 to get one.
  return available - 8 >= 120;
}

std::optional<PdfAnswerSheetLayout> pdfAnswerSheetLayout(const std::vector<PdfQuestion>& qs) {
  // The set removes duplicates and sorts the letters, which gives the sheet its column order.
  std::set<std::string> letters;
  for (const auto& q : qs)
    for (const auto& a : q.alternatives) letters.insert(a.letter);
  if (qs.empty() || letters.empty()) return std::nullopt;
  PdfAnswerSheetLayout l;
  l.letters.assign(letters.begin(), letters.end());
  const int n = static_cast<int>(qs.size());
  // 15 questions give two columns of 8 and 7; 16 give three of 6, 6 and 4. The row count is
  // rounded up, so the shortfall lands in the last column, and one question leaves the second
  // column empty.
  l.columns = n < 16 ? 2 : 3;
  l.rowsPerColumn = (n + l.columns - 1) / l.columns;
  for (int j = 0; j < l.columns; ++j)
    l.columnSizes.push_back(std::clamp(n - j * l.rowsPerColumn, 0, l.rowsPerColumn));
  return l;
}

// Pads to two digits and lets longer numbers run on: 7 gives Q07 and 123 gives Q123.
std::string pdfBadgeText(int number) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "Q%02d", number);
  return buf;
}

Task<std::string> buildQuestionsPdf(std::shared_ptr<const QuestionsPdfBuildInput> input,
                                    std::function<void(double)> progress) {
  // Fonts come before any measuring, because the planned heights hold only if the same fonts are
  // used to paint.
  PdfFonts::fromBytes(input->fontBytes);
  auto parts = std::make_shared<Parts>(*input);
  PdfDocumentWriter w(kPage, metadataOf(input->config));
  setUpWriter(w, input, parts);
  co_await planBody(input, parts, &w);
  // Planning counts as the first 30% and writing as the rest, so half-way through writing reports
  // 0.3 + 0.7 * 0.5 = 0.65. The callback may be empty, hence the test before each call.
  if (progress) progress(0.3);
  // Named, not a temporary inside the co_await: GCC 12 destroys such a lambda twice.
  std::function<void(double)> writing = [progress](double p) {
    if (progress) progress(0.3 + 0.7 * p);
  };
  // Awaited here, not handed back as a task, because the writer is a local of this coroutine and
  // must live until the last page is done.
  co_return co_await w.writeOnLoop(std::move(writing));
}

}  // namespace pexaro

/*
 * Lays out the calendar as an A4 document with Cairo and Pango: a cover page, then a flow of
 * blocks with the legend, the exams, the months and the closing boxes. Many drawing functions take
 * a y position and a draw flag and return their height, so the same code measures and paints.
 * setUp gives the page writer callbacks that point back to the CalendarPdfWriter, so that object
 * and its input must outlive the writing. One entry point writes in a single call, and the other
 * does it as a coroutine.
 */
#include "features/screens/calendar/services/calendar_pdf_document.h"

#include <cairo.h>
#include <qrencode.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "features/exports/pdf_document.h"

namespace pexaro {

namespace {

// A4 in points of 1/72 inch. The side margins leave a content width of 595.28 - 44 - 44 = 507.28.
constexpr double kPdfW = 595.28, kPdfH = 841.89;
constexpr double kPdfLeft = 44, kPdfTop = 36, kPdfRight = 44, kPdfBottom = 52;
constexpr double kPdfContentW = kPdfW - kPdfLeft - kPdfRight;
constexpr PdfPageSetup kCalendarPdfPage{kPdfW, kPdfH, kPdfLeft, kPdfTop, kPdfRight, kPdfBottom};

const Color kInk(palette::kDeepPurple), kText(palette::kPrintInk), kAccent(palette::kBrandPurple),
    kMuted(palette::kPrintSlate), kFaint(palette::kPrintLightSlate), kHairline(palette::kPrintRule),
    // One-off: a past event on paper.
    kGold(palette::kAccentGold), kPast(0xFF9CA3AF), kPastChip(palette::kPrintPanel),
    kNotice(palette::kPrintLavender);

// Moves each channel 86% of the way to white, for chip backgrounds: 0 becomes 219, 100 becomes 233
// and 255 stays.
Color pdfTint(Color c) {
  auto ch = [](int x) { return static_cast<uint32_t>(std::lround(x + (255 - x) * 0.86)); };
  return Color(0xFF000000u | ch(c.red()) << 16 | ch(c.green()) << 8 | ch(c.blue()));
}
// Darkens each channel to 62%, so 200 becomes 124. It colours the chip text that stands on the
// pdfTint of the same colour.
Color pdfDeepen(Color c) {
  auto ch = [](int x) { return static_cast<uint32_t>(std::lround(x * 0.62)); };
  return Color(0xFF000000u | ch(c.red()) << 16 | ch(c.green()) << 8 | ch(c.blue()));
}

// Keeps the red, green and blue parts and forces the colour to be opaque.
Color pdfArgb(uint32_t argb) {
  return Color(argb | 0xFF000000u);
}

class CalendarPdfWriter {
 public:
  explicit CalendarPdfWriter(const CalendarPdfInput& in) : in_(in), d_(in.data) {}

  // The document laid out in a writer; drawn when the writer writes.
  void setUp(PdfDocumentWriter& w) {
    // Comes before the callbacks can run, because the heights they measure depend on the fonts.
    PdfFonts::fromBytes(in_.fontBytes);
    buildBlocks();
    w.leadingPages.push_back([this](cairo_t* cr) { cover(cr); });
    w.headerHeight = [this](cairo_t* cr, int) { return headerHeight(cr); };
    w.drawHeader = [this](cairo_t* cr, int) { pageHeader(cr); };
    w.footerHeight = [this](cairo_t* cr) { return footerHeight(cr); };
    w.drawFooter = [this](cairo_t* cr, int page, int total) { pageFooter(cr, page, total); };
    // The writer takes ownership of the blocks, but the functions inside them still point to this
    // object.
    w.blocks = std::move(blocks_);
  }

 private:
  // Has to mirror pageHeader: a 17 point logo, a gap of 6, a rule of 1.2 and 14 of space below. A
  // change to one without the other makes the content overlap the header or drift away from it.
  double headerHeight(cairo_t* cr) {
    return std::max(17.0, pdfText(cr, "Calendário", {8.5, 500, kMuted}, 0, 0, 200, false)) + 6 +
           1.2 + 14;
  }
  double footerHeight(cairo_t* cr) {
    return 8 + 0.5 + 6 + pdfText(cr, "Página", {8.5, 400, kMuted}, 0, 0, 200, false) + 4;
  }

  void pageHeader(cairo_t* cr) {
    double y = kPdfTop;
    pdfBrandingLogo(cr, in_.brand, kInk, 17, kPdfLeft, y);
    pdfText(cr, "Calendário Olímpico " + d_.yearLabel,
            {8.5, 500, kMuted, 0, 0, 0, PANGO_ALIGN_RIGHT}, kPdfLeft, y + 3, kPdfContentW, true);
    y += 17 + 6;
    pdfRect(cr, kPdfLeft, y, kPdfContentW, 1.2, kGold);
  }

  void pageFooter(cairo_t* cr, int page, int total) {
    const double textH = pdfText(cr, "Página", {8.5, 400, kMuted}, 0, 0, 200, false);
    // The footer is placed upwards from the bottom margin. With a text height of 10 the text
    // starts at 775.89 and the rule at 769.39.
    double y = kPdfH - kPdfBottom - textH - 4;
    pdfRect(cr, kPdfLeft, y - 6 - 0.5, kPdfContentW, 0.5, kHairline);
    // The icon and the domain, one link to the home page.
    const std::string domain = "pexaro.com.br";
    const PdfStyle domainStyle{8.5, 500, kMuted};
    const double dw = pdfTextWidth(cr, domain, domainStyle);
    // Whatever is drawn before the matching cairo_tag_end becomes part of the link, here both the
    // icon and the domain.
    cairo_tag_begin(cr, CAIRO_TAG_LINK, pdfLinkAttr(kCalendarPdfHomeUrl).c_str());
    pdfDrawSvg(cr, in_.brand.icon, kPdfLeft, y + (textH - 11) / 2, 11, 11);
    pdfText(cr, domain, domainStyle, kPdfLeft + 15, y, dw + 1, true);
    cairo_tag_end(cr, CAIRO_TAG_LINK);
    const std::string pageText = "Página " + std::to_string(page) + " de " + std::to_string(total);
    const double pw = pdfTextWidth(cr, pageText, {8.5, 400, kMuted});
    // The box is one point wider than the measured text, so rounding does not force a line break.
    pdfText(cr, pageText, {8.5, 400, kMuted, 0, 0, 0, PANGO_ALIGN_RIGHT},
            kPdfW - kPdfRight - pw - 1, y, pw + 1, true);
    // The notice gets what is left between the domain and the page number, with 14 points of space
    // on each side. A longer page number such as "Página 10 de 12" narrows it, down to a floor of
    // 40.
    const double mx = kPdfLeft + 15 + dw + 14, mw = kPdfW - kPdfRight - pw - 14 - mx;
    pdfText(cr,
            "Datas compiladas pelo Pexaro, sem vínculo com as organizadoras. Confira sempre o "
            "edital oficial.",
            {7, 400, kMuted, 0, 0, 0, PANGO_ALIGN_CENTER}, mx, y, std::max(40.0, mw), true);
  }

  // Measures both texts first, because the frame is drawn before them and needs the full height:
  // 11 + value + 3 + label + 11.
  double stat(cairo_t* cr, const std::string& value, const std::string& label, double x, double y,
              double w, bool draw) {
    const double vh = pdfText(cr, value, {24, 700, kAccent, 0, 1.0}, 0, 0, w - 24, false);
    const double lh = pdfText(cr, label, {8.5, 400, kMuted}, 0, 0, w - 24, false);
    const double h = 11 + vh + 3 + lh + 11;
    if (draw) {
      pdfRound(cr, x, y, w, h, 8);
      pdfSet(cr, kHairline);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
      pdfText(cr, value, {24, 700, kAccent, 0, 1.0}, x + 12, y + 11, w - 24, true);
      pdfText(cr, label, {8.5, 400, kMuted}, x + 12, y + 11 + vh + 3, w - 24, true);
    }
    return h;
  }

  // y is a running cursor: pdfText returns the height it used, and that moves the next item down.
  // The closing boxes are the exception, as they are placed from the foot of the page.
  void cover(cairo_t* cr) {
    double y = kPdfTop;
    pdfBrandingLogo(cr, in_.brand, kInk, 34, kPdfLeft, y);
    pdfText(cr, "Gerado em " + d_.generatedOn, {8.5, 400, kMuted, 0, 0, 0, PANGO_ALIGN_RIGHT},
            kPdfLeft, y + 11, kPdfContentW, true);
    y += 34 + 10;
    pdfRect(cr, kPdfLeft, y, kPdfContentW, 2.5, kGold);
    y += 2.5 + 70;
    y += pdfText(cr, "TODAS AS DATAS DAS OLIMPÍADAS, EM UM SÓ LUGAR", {8.5, 600, kAccent, 1.4},
                 kPdfLeft, y, kPdfContentW, true) +
         10;
    y += pdfText(cr, "Calendário", {44, 700, kInk, 0, 1.0}, kPdfLeft, y, kPdfContentW, true);
    y += pdfText(cr, "Olímpico", {44, 700, kInk, 0, 1.05}, kPdfLeft, y, kPdfContentW, true) + 6;
    y += pdfText(cr, d_.yearLabel, {44, 700, kAccent, 0, 1.05}, kPdfLeft, y, kPdfContentW, true) +
         14;
    pdfRect(cr, kPdfLeft, y, 64, 3, kGold);
    y += 3 + 14;
    const std::string intro =
        d_.upcomingOnly
            ? "Inscrições, provas, gabaritos, resultados e recursos das principais olimpíadas. "
              "Esta edição traz só o que ainda vai acontecer ou está rolando em " +
                  d_.generatedOn + "."
            : std::string(
                  "Inscrições, provas, gabaritos, resultados e recursos das principais "
                  "olimpíadas, organizados mês a mês para você não perder nenhum prazo.");
    y += pdfText(cr, intro, {11, 400, kMuted, 0, 0, 3}, kPdfLeft, y, 380, true) + 30;
    // Four boxes with three gaps of 10 share the width: (507.28 - 30) / 4 = 119.32 each.
    const double sw = (kPdfContentW - 30) / 4;
    const std::pair<int, const char*> stats[] = {
        {static_cast<int>(d_.olympiads.size()), "olimpíadas"},
        {d_.examCount, "provas"},
        {d_.inscriptionCount, "inscrições"},
        {d_.totalCount, "datas no total"}};
    double sh = 0;
    // The tallest box decides how far the cursor moves, since a label may wrap in one box and not
    // in another.
    for (int i = 0; i < 4; ++i)
      sh = std::max(sh, stat(cr, std::to_string(stats[i].first), stats[i].second,
                             kPdfLeft + i * (sw + 10), y, sw, true));
    y += sh;
    if (!d_.olympiads.empty()) {
      y += 22;
      y += pdfText(cr, "OLIMPÍADAS INCLUÍDAS", {7, 600, kFaint, 1.0}, kPdfLeft, y, kPdfContentW,
                   true) +
           7;
      double x = kPdfLeft, lineH = 0;
      // The names must stop 12 points above the closing boxes, whose height is measured here
      // because it depends on their wrapped text.
      const double limit = kPdfH - kPdfBottom - closingHeight(cr) - 12;
      for (const auto& name : d_.olympiads) {
        // The chip is measured without drawing, as its size decides whether it still fits on the
        // current line.
        auto [w, h] =
            pdfChip(cr, name, {8, 500, kInk}, palette::kWhite, kHairline, 8, 3, 10, 0, 0, false);
        // The second condition keeps a chip wider than the page on its line when it comes first;
        // wrapping it would just leave an empty line.
        if (x + w > kPdfLeft + kPdfContentW && x > kPdfLeft) {
          x = kPdfLeft;
          y += lineH + 5;
          lineH = 0;
        }
        if (y + h > limit) break;  // very many names: the ones that fit
        pdfChip(cr, name, {8, 500, kInk}, palette::kWhite, kHairline, 8, 3, 10, x, y, true);
        x += w + 5;
        lineH = std::max(lineH, h);
      }
    }
    // The rest sits at the foot of the page.
    closing(cr, kPdfH - kPdfBottom - closingHeight(cr), true);
  }

  double qrBlock(cairo_t* cr, double y, bool draw) {
    // The text column starts after 12 of padding, the 74 point code and a gap of 16, at x = 146,
    // and is 393.28 wide.
    const double textX = kPdfLeft + 12 + 74 + 16, textW = kPdfW - kPdfRight - 12 - textX;
    const std::string page = kCalendarPdfPageUrl;
    // Shows the address without its scheme. The constant must contain "://": otherwise npos + 3
    // wraps round to 2 and two characters are cut off.
    const std::string shown = page.substr(page.find("://") + 3);
    const PdfStyle h1{11.5, 700, kInk}, body{8.5, 400, kMuted, 0, 0, 2}, link{9, 600, kAccent};
    const char* bodyText =
        "Aponte a câmera para o QR code e acompanhe o Calendário Olímpico no Pexaro: filtre por "
        "olimpíada e ative o aviso de inscrição e de prova. Pelo Pexaro você também estuda com "
        "questões de olimpíadas e do ENEM, faz simulados e treina com o ciclo de estudos.";
    const double a =
        pdfText(cr, "Datas sempre atualizadas, com lembrete no celular", h1, 0, 0, textW, false);
    const double b = pdfText(cr, bodyText, body, 0, 0, textW, false);
    const double c = pdfText(cr, shown, link, 0, 0, textW, false);
    // The box is at least as high as the code, so its smallest height is 74 + 24 = 98.
    const double inner = std::max(74.0, a + 4 + b + 5 + c);
    const double h = inner + 24;
    if (!draw) return h;
    pdfRound(cr, kPdfLeft, y, kPdfContentW, h, 8);
    pdfSet(cr, kHairline);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Version 0 lets the library choose the symbol size. On failure it returns null, and the box
    // is drawn with its texts but no code.
    if (QRcode* qr = QRcode_encodeString(page.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1)) {
      // The module size is scaled so that the code fills 74 points whatever its width: 25 modules
      // give 2.96 points each.
      const double m = 74.0 / qr->width, qx = kPdfLeft + 12, qy = y + 12;
      cairo_tag_begin(cr, CAIRO_TAG_LINK, pdfLinkAttr(page).c_str());
      pdfSet(cr, kInk);
      // The data holds one byte per module, row by row, and its lowest bit marks a dark one.
      for (int r = 0; r < qr->width; ++r)
        for (int col = 0; col < qr->width; ++col)
          if (qr->data[r * qr->width + col] & 1)
            cairo_rectangle(cr, qx + col * m, qy + r * m, m, m);
      // The rectangles collect in one path and are painted together. The fill stays inside the
      // link tag so that the code itself can be clicked.
      cairo_fill(cr);
      cairo_tag_end(cr, CAIRO_TAG_LINK);
      QRcode_free(qr);
    }
    // Repeats the stacking measured above, with gaps of 4 and 5. A gap changed here must change in
    // inner too, or the text can leave the frame.
    double ty = y + 12;
    ty += pdfText(cr, "Datas sempre atualizadas, com lembrete no celular", h1, textX, ty, textW,
                  true) +
          4;
    ty += pdfText(cr, bodyText, body, textX, ty, textW, true) + 5;
    pdfText(cr, shown, link, textX, ty, textW, true, nullptr, page);
    return h;
  }

  double noticeBox(cairo_t* cr, double y, bool draw) {
    // Takes off the 3 point bar and 12 of padding on each side, leaving 480.28; the text therefore
    // starts 15 points in.
    const double w = kPdfContentW - 3 - 24;
    const char* text =
        "O Pexaro apenas compilou estas datas e não tem nenhum vínculo com as organizadoras das "
        "olimpíadas. Datas podem mudar: confira sempre o edital e o site oficial de cada "
        "olimpíada antes de se inscrever ou fazer a prova.";
    const double a = pdfText(cr, "Aviso importante", {9.5, 700, kInk}, 0, 0, w, false);
    const double b = pdfText(cr, text, {8.5, 400, kText, 0, 0, 2}, 0, 0, w, false);
    const double h = 9 + a + 3 + b + 9;
    if (draw) {
      // Painting order counts: the background comes first, or it would cover the bar and the text.
      pdfRect(cr, kPdfLeft, y, kPdfContentW, h, kNotice);
      pdfRect(cr, kPdfLeft, y, 3, h, kAccent);
      pdfText(cr, "Aviso importante", {9.5, 700, kInk}, kPdfLeft + 15, y + 9, w, true);
      pdfText(cr, text, {8.5, 400, kText, 0, 0, 2}, kPdfLeft + 15, y + 9 + a + 3, w, true);
    }
    return h;
  }

  // The 10 points between the boxes must match the step in closing(), since the cover uses this
  // sum to place them at the foot of the page.
  double closingHeight(cairo_t* cr) { return qrBlock(cr, 0, false) + 10 + noticeBox(cr, 0, false); }
  // The flag is unnamed and ignored, so this paints on every call. A caller that is just measuring
  // has to use closingHeight instead.
  void closing(cairo_t* cr, double y, bool) {
    y += qrBlock(cr, y, true) + 10;
    noticeBox(cr, y, true);
  }

  double sectionHeading(cairo_t* cr, const std::string& title, const std::string& trailing,
                        double size, double y, bool draw) {
    // The title may take 70% of the width and the trailing text 30%. The title alone sets the
    // height, so a trailing text that wraps does not enlarge the heading.
    const double th = pdfText(cr, title, {size, 700, kInk}, 0, 0, kPdfContentW * 0.7, false);
    if (draw) {
      pdfText(cr, title, {size, 700, kInk}, kPdfLeft, y, kPdfContentW * 0.7, true);
      const double trH = pdfText(cr, trailing, {8, 400, kFaint}, 0, 0, kPdfContentW * 0.3, false);
      // Lines up the bottom of the trailing text with the bottom of the title by starting it at y
      // + th - trH.
      pdfText(cr, trailing, {8, 400, kFaint, 0, 0, 0, PANGO_ALIGN_RIGHT},
              kPdfLeft + kPdfContentW * 0.7, y + th - trH, kPdfContentW * 0.3, true);
      pdfRect(cr, kPdfLeft, y + th + 4, kPdfContentW, 1.5, kGold);
    }
    return th + 4 + 1.5 + 4;
  }

  // Sets three columns side by side: the date, the type chip and the main text. The compact form,
  // used for the exam list where the type is the same throughout, drops the chip and starts the
  // main text at x = 110 instead of 172.
  double row(cairo_t* cr, const CalendarPdfRow& r, bool compact, double y, bool draw) {
    const bool past = r.isPast;
    const Color type = pdfArgb(r.typeArgb);
    const double mainX = kPdfLeft + 66 + (compact ? 0 : 62);
    // A past event gives up some main text width on the right for the word "passou" and a gap of
    // 6; other events keep the full width.
    const double pastW = past ? pdfTextWidth(cr, "passou", {6.5, 400, kPast}) + 6 : 0;
    const double mainW = kPdfW - kPdfRight - mainX - pastW;
    double top = y + 5;
    // The draw flag is passed down, so the measuring and painting passes add up the same heights
    // and cannot drift apart.
    double h1 = pdfText(cr, r.dayLabel, {10, 700, past ? kPast : kInk}, kPdfLeft, top, 62, draw);
    h1 += pdfText(cr, r.whenLabel, {7.5, 400, past ? kPast : kMuted}, kPdfLeft, top + h1, 62, draw);
    double h2 = 0;
    if (!compact)
      h2 =
          pdfChip(cr, r.typeLabel, {7, 600, past ? kPast : pdfDeepen(type)},
                  past ? kPastChip : pdfTint(type), std::nullopt, 6, 2, 8, kPdfLeft + 66, top, draw)
              .second;
    double h3 = 0;
    if (!r.olympiad.empty())
      h3 += pdfText(cr, r.olympiad, {8, 600, past ? kPast : kAccent}, mainX, top, mainW, draw);
    // Placed below the olympiad's name, or at the top of the row when there is none. An event with
    // an accepted address gets its title as a link.
    h3 += pdfText(cr, r.title, {9, 400, past ? kPast : kText, 0, 1.5}, mainX, top + h3, mainW, draw,
                  nullptr, r.url);
    if (!r.tags.empty()) {
      std::string tags;
      // The separator goes in front of each tag but the first, as in "Fase 1  ·  Nacional".
      for (const auto& t : r.tags) tags += (tags.empty() ? "" : "  ·  ") + t;
      h3 +=
          2 + pdfText(cr, tags, {7, 400, past ? kPast : kMuted}, mainX, top + h3 + 2, mainW, draw);
    }
    if (past && draw)
      pdfText(cr, "passou", {6.5, 400, kPast}, mainX + mainW + 6, top + 2, pastW, true);
    // The tallest column sets the row height, plus 5 points above and 5 below. The rule is drawn
    // inside that height.
    const double h = std::max({h1, h2, h3}) + 10;
    if (draw) pdfRect(cr, kPdfLeft, y + h - 0.4, kPdfContentW, 0.4, kHairline);
    return h;
  }

  static std::string plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  }

  // Turns one function into the two callbacks of a block. Measuring runs it at y = 0 and painting
  // at the real position, so the height it returns must not depend on y.
  void add(std::function<double(cairo_t*, double, bool)> f) {
    PdfBlock b;
    b.height = [f](cairo_t* cr) { return f(cr, 0, false); };
    b.draw = [f](cairo_t* cr, double y) { f(cr, y, true); };
    blocks_.push_back(std::move(b));
  }

  void buildBlocks() {
    // Without events there are no blocks. The cover is registered separately in setUp and has its
    // own closing boxes.
    if (d_.totalCount == 0) return;
    add([this](cairo_t* cr, double y, bool draw) {
      // The legend: chips with their descriptions, flowing in lines.
      double x = kPdfLeft, h = 0, lineH = 0;
      for (const auto& l : d_.legend) {
        const Color c = pdfArgb(l.argb);
        auto [cw, ch] = pdfChip(cr, l.label, {7, 600, pdfDeepen(c)}, pdfTint(c), std::nullopt, 6, 2,
                                8, 0, 0, false);
        const double dw = pdfTextWidth(cr, l.description, {8, 400, kMuted});
        const double ew = cw + 5 + dw;
        // An entry wraps as a unit, so a chip is not separated from its description. The first
        // entry on a line stays there even when it is too wide.
        if (x + ew > kPdfLeft + kPdfContentW && x > kPdfLeft) {
          x = kPdfLeft;
          h += lineH + 6;
          lineH = 0;
        }
        if (draw) {
          pdfChip(cr, l.label, {7, 600, pdfDeepen(c)}, pdfTint(c), std::nullopt, 6, 2, 8, x, y + h,
                  true);
          pdfText(cr, l.description, {8, 400, kMuted}, x + cw + 5, y + h + 1, dw + 1, true);
        }
        lineH = std::max(lineH, ch);
        x += ew + 16;
      }
      // The loop adds a line's height when it wraps, so the last line is still missing and is
      // added here.
      h += lineH + 6;
      h += pdfText(cr,
                   "Datas em cinza já passaram em " + d_.generatedOn +
                       ". Onde o título é um link, ele leva ao site oficial do evento.",
                   {8, 400, kMuted}, kPdfLeft, y + h, kPdfContentW, draw);
      return h + 18;
    });
    if (!d_.exams.empty()) {
      // The heading and the first exam share one block, so a page break cannot fall between them.
      // The remaining exams get a block each and can flow onto later pages.
      add([this](cairo_t* cr, double y, bool draw) {
        double h = sectionHeading(cr, "Provas para ficar de olho",
                                  plural(d_.exams.size(), "prova", "provas"), 16, y, draw);
        return h + row(cr, d_.exams[0], true, y + h, draw);
      });
      for (size_t i = 1; i < d_.exams.size(); ++i)
        add([this, i](cairo_t* cr, double y, bool draw) {
          return row(cr, d_.exams[i], true, y, draw);
        });
      // An empty block that just takes up space before the next section.
      add([](cairo_t*, double, bool) { return 26.0; });
    }
    add([](cairo_t* cr, double y, bool draw) {
      return pdfText(cr, "Mês a mês", {10, 700, kAccent, 1.2}, kPdfLeft, y, kPdfContentW, draw) + 8;
    });
    for (size_t m = 0; m < d_.months.size(); ++m) {
      add([this, m](cairo_t* cr, double y, bool draw) {
        // The 10 points of space above the heading are part of the block, so they are included in
        // the measured height as well.
        const auto& month = d_.months[m];
        double h = 10;
        h += sectionHeading(cr, month.label, plural(month.rows.size(), "data", "datas"), 14, y + h,
                            draw);
        // Relies on a month having at least one row, which fromEvents ensures by adding a row
        // right after it creates a month.
        return h + row(cr, month.rows[0], false, y + h, draw);
      });
      for (size_t i = 1; i < d_.months[m].rows.size(); ++i)
        add([this, m, i](cairo_t* cr, double y, bool draw) {
          return row(cr, d_.months[m].rows[i], false, y, draw);
        });
    }
    add([](cairo_t*, double, bool) { return 22.0; });
    add([this](cairo_t* cr, double y, bool draw) {
      // The measuring pass must leave before closing(), which would paint. Both passes return the
      // same height.
      if (!draw) return closingHeight(cr);
      closing(cr, y, true);
      return closingHeight(cr);
    });
  }

  const CalendarPdfInput& in_;
  // References, not copies, and d_ refers to a part of in_: the input has to live as long as this
  // object and the callbacks made from it.
  const CalendarPdfData& d_;
  std::vector<PdfBlock> blocks_;
};

PdfMetadata calendarPdfMetadata(const CalendarPdfData& d) {
  return {"Calendário Olímpico " + d.yearLabel, "Pexaro", "Pexaro",
          "Datas de inscrições, provas e resultados das olimpíadas"};
}

}  // namespace

std::string buildCalendarPdf(const CalendarPdfInput& input) {
  PdfDocumentWriter writer(kCalendarPdfPage, calendarPdfMetadata(input.data));
  // A named local that stays alive until write() returns, because the writer's callbacks point to
  // it.
  CalendarPdfWriter calendar(input);
  calendar.setUp(writer);
  return writer.write();
}

// The input is taken by value so that it lives in the coroutine's own frame. The calendar object
// refers to it across suspensions, when a caller's temporary could already be gone.
Task<std::string> buildCalendarPdfOnLoop(CalendarPdfInput input) {
  PdfDocumentWriter writer(kCalendarPdfPage, calendarPdfMetadata(input.data));
  CalendarPdfWriter calendar(input);
  calendar.setUp(writer);
  co_return co_await writer.writeOnLoop();
}

}  // namespace pexaro

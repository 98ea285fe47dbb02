#pragma once
// An exported text or JSON document in a terminal-like frame, to copy whole or hand to the mail
// program. Writes no file; everything it shows comes from its arguments.

#include <string>

#include "core/async/lifetime.h"
#include "core/theme/color.h"
#include "features/exports/export_format.h"
#include "features/exports/export_page.h"

namespace Gtk {
class Label;
}

namespace pexaro {

class FadeSwap;
class GlyphIcon;
class Surface;

class TextPreviewScreen : public ExportPage {
 public:
  TextPreviewScreen(std::string content, ExportFormat format, std::string subtitle,
                    std::string fileBaseName);
  ~TextPreviewScreen() override;

  // Opens the preview over `context`; completes when it is closed.
  static PushResult push(Gtk::Widget& context, std::string content, std::string fileBaseName,
                         ExportFormat format, std::string subtitle);

  bool isJson() const { return format_ == ExportFormat::json; }
  std::string fileName() const { return fileBaseName_ + (isJson() ? ".json" : ".txt"); }
  Color accent() const;
  bool copied() const { return copied_; }
  // Test hooks: the chip and the copy button's label, each cross-fading between its two states.
  FadeSwap& chipFade() const { return *chipFade_; }
  FadeSwap& copyLabelFade() const { return *copyLabelFade_; }
  const std::string& content() const { return content_; }
  // "mailto:?subject=…&body=…", every reserved character percent-encoded.
  static std::string mailtoUrl(const std::string& subject, const std::string& body);

  void copy();
  void share();

 private:
  void refresh();

  std::string content_;
  ExportFormat format_;
  std::string subtitle_;
  std::string fileBaseName_;
  bool copied_ = false;
  FadeSwap* chipFade_ = nullptr;
  Surface* copyChip_ = nullptr;
  Surface* copiedChip_ = nullptr;
  GlyphIcon* terminalIcon_ = nullptr;
  Surface* copyButton_ = nullptr;
  GlyphIcon* copyIcon_ = nullptr;
  FadeSwap* copyLabelFade_ = nullptr;
  Gtk::Label* copyLabel_ = nullptr;
  Gtk::Label* copiedLabel_ = nullptr;
  LifetimeToken lifetime_;
};

}  // namespace pexaro

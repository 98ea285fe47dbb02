#pragma once
// The code block view: a header with the language badge and a copy button, and the code in
// the monospace font, highlighted by the language's grammar, scrolling sideways.

#include <string>

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "markdown/markdown_theme.h"

namespace zeph::highlight {
class LanguageRegistry;
}

namespace pexaro {

// The grammars code blocks are highlighted with, by fence language.
const zeph::highlight::LanguageRegistry& codeLanguages();

class RichParagraph;
class GlyphIcon;

class CodeField : public Gtk::Box {
 public:
  CodeField(const std::string& code, const std::string& language, bool highlight,
            const markdown::CodeBlockStyle& style, bool dark, double fontSize);
  ~CodeField() override;

  const std::string& code() const { return code_; }
  const std::string& language() const { return language_; }
  bool highlighting() const { return highlight_; }
  // New code for the same language (a block still arriving): the text is laid out again in
  // this view; header, scroller and copy button stay.
  void setCode(const std::string& code);
  bool copiedShown() const { return copied_; }
  bool highlighted() const { return highlighted_; }
  Gtk::Button& copyButton() { return copy_; }
  GlyphIcon& copyIcon() { return *copyIcon_; }
  RichParagraph& codeParagraph() { return *paragraph_; }
  void copyToClipboard();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void showCopied(bool copied);
  void fill();
  void fit();
  std::string code_, language_;
  bool highlight_ = false, dark_ = true;
  double fontSize_ = 14;
  markdown::CodeBlockStyle style_;
  bool copied_ = false, highlighted_ = false;
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label badge_;
  Gtk::Button copy_;
  GlyphIcon* copyIcon_ = nullptr;
  RichParagraph* paragraph_ = nullptr;
  sigc::connection reset_;
};

}  // namespace pexaro

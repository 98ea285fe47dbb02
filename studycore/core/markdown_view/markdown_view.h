#pragma once
// The Markdown view of an answer, question text or notice. The text may grow many times a
// second: it is split into stable segments, only the growing one is parsed and rendered again,
// and a change is shown on the next main-loop turn. Selection runs across every paragraph,
// formula and code block inside; Ctrl+C copies it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glibmm/main.h>
#include <gtkmm/box.h>

#include "core/widgets/rich_paragraph.h"
#include "markdown/render_config.h"
#include "markdown/source.h"

namespace pexaro::mdview {
class DecodeQueue;
}

namespace markdown {
class IncrementalDocument;
class RevealEngine;
struct MdDocument;
}  // namespace markdown

namespace pexaro {

// A link's label as the view would draw it: pieces of text, each in its style.
struct StyledText {
  std::vector<std::pair<std::string, RunStyle>> pieces;
  std::string plain() const;
};

struct MarkdownViewOptions {
  markdown::SpanStyle style;  // base text style; size 14 and the scheme's text colour when unset
  bool dark = true;
  std::shared_ptr<const markdown::MarkdownViewThemeData> theme;  // none: the defaults
  // Called with the address and label of a clicked link; none: the view opens it itself
  // (web and mail addresses in the browser, harmless in-app locations through the router).
  std::function<void(const std::string& href, const std::string& label)> onLinkTap;
  // Makes the view of a Markdown image from its address and alternative text; none, or a
  // builder that gives none: the view's own image.
  std::function<Gtk::Widget*(const std::string& url, const std::string& alt)> imageBuilder;
  // Makes the view that stands on the text baseline in place of inline code, from the code and
  // the text style in force; none, or a builder that gives none: the view's own code box.
  std::function<Gtk::Widget*(const std::string& code, const RunStyle& style)> inlineCodeBuilder;
  // Makes the view that stands inline in place of a link, from its label, its address and the
  // text style in force; none, or a builder that gives none: the view's own link text.
  std::function<Gtk::Widget*(const StyledText& label, const std::string& href,
                             const RunStyle& style)>
      linkBuilder;
  bool reveal = false;  // paced reveal of new text
  // Text scale of every size in the view; 0 follows the desktop's (its font resolution
  // against 96 dpi).
  double textScale = 0;
};

// Where the view sends in-app ("appRoute://") locations that passed the allow-list.
void setMarkdownAppRouteHandler(std::function<void(const std::string& location)> handler);
// The view's own link handling, for hosts that want it. A link it may not open says so in a
// toast over `from`'s window (none: silently).
inline constexpr const char* kRefusedLinkMessage = "Esse link não abre aqui no app.";
void openMarkdownLink(const std::string& href, Gtk::Widget* from = nullptr);

class MarkdownView : public SelectionArea {
 public:
  explicit MarkdownView(MarkdownViewOptions options = {});
  ~MarkdownView() override;

  // The whole text; shown on the next main-loop turn.
  void setText(const std::string& utf8);
  void appendText(const std::string& utf8);
  const std::string& text() const { return text_; }
  void setOptions(MarkdownViewOptions options);

  // Builds now what is pending (tests, benchmarks).
  void flush();
  // Text grew within the last 250 ms.
  bool arriving() const { return arriving_; }
  int segmentCount() const { return static_cast<int>(segments_.size()); }
  // Segment views built since the view was made; unchanged segments keep theirs.
  long long segmentBuilds() const { return builds_; }
  // Views of a growing segment filled again in place instead of being built anew.
  long long segmentRefills() const { return refills_; }
  long long parses() const;
  Gtk::Box& column() { return column_; }
  // While text is still arriving (or being revealed) the view is busy for assistive
  // technology: its column is left out and the view itself carries the whole text as its name
  // when a screen reader runs.
  bool busy() const { return busy_; }
  // That name: the plain text of the shown segments, one line feed between them.
  std::string semanticsLabel();
  // The scale in force.
  double textScale() const;
  // The queue the view's image decodes wait in.
  const mdview::DecodeQueue& imageDecodes() const { return *decodes_; }

 private:
  struct Segment {
    std::shared_ptr<const markdown::MdDocument> document;
    markdown::SpanList spans;
    Gtk::Widget* widget = nullptr;
    Gtk::Widget* stale = nullptr;  // the view of the segment's previous text, still packed
    long long first = 0, count = 0;
    long long shown = -1;   // units shown in the widget; -1 all
    int packedThrough = 0;  // segment views in the column up to this one
    std::string plain;      // plain text for assistive technology, made when first asked for
    bool hasPlain = false;
  };
  void changed(bool appended, size_t from);
  void updateBusy(bool revealing);
  void schedule();
  void rebuild();
  void pack(Gtk::Widget& w);
  void unpack(Gtk::Widget& w);
  void drop(Gtk::Widget& w);  // unpacked and destroyed
  void startTicking();
  bool onTick(const Glib::RefPtr<Gdk::FrameClock>& clock);
  Gtk::Widget* segmentWidget(Segment& s);
  bool refill(Gtk::Widget& built, Segment& s);
  markdown::MarkdownViewConfig config() const;

  MarkdownViewOptions options_;
  std::shared_ptr<mdview::DecodeQueue> decodes_;
  std::string text_;
  markdown::StreamedSource source_;
  bool fed_ = false, fedReveal_ = false;
  std::unique_ptr<markdown::IncrementalDocument> document_;
  std::unique_ptr<markdown::RevealEngine> engine_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL};
  std::vector<Segment> segments_;
  std::vector<Gtk::Box*> pages_;  // the column's children, each holding segment views in order
  int pagePacked_ = 0;            // views packed into the last page
  long long total_ = 0, builds_ = 0, refills_ = 0;
  long long shownBefore_ = 0;  // units shown after the last rebuild
  bool arriving_ = false, firstBuild_ = true, dirty_ = false, busy_ = false;
  sigc::connection idle_, arrival_, hold_, dpi_;
  guint tick_ = 0;
  int columnRole_ = 0;  // the column's own accessible role, while it is hidden
  gint64 lastFrame_ = 0;
};

}  // namespace pexaro

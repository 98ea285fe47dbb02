#include "core/markdown_view/markdown_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <atk/atk.h>
#include <gdkmm/frameclock.h>
#include <gio/gio.h>
#include <gtkmm/settings.h>

#include "core/async/task.h"
#include "core/log/log.h"
#include "core/markdown_view/md_build.h"
#include "core/markdown_view/md_image.h"
#include "core/utils/app_message.h"
#include "core/utils/open_url_launcher.h"
#include "markdown/document_renderer.h"
#include "markdown/incremental_document.h"
#include "markdown/link_policy.h"
#include "markdown/render_span.h"
#include "markdown/reveal_engine.h"
#include "markdown/source.h"

namespace pexaro {

namespace {

std::function<void(const std::string&)>& appRouteHandler() {
  static std::function<void(const std::string&)> h;
  return h;
}

Task<void> openInBrowser(std::string url) {
  co_await openURL(std::move(url));
}

}  // namespace

void setMarkdownAppRouteHandler(std::function<void(const std::string& location)> handler) {
  appRouteHandler() = std::move(handler);
}

void openMarkdownLink(const std::string& href, Gtk::Widget* from) {
  auto d = markdown::decideLink(href);
  switch (d.action) {
    case markdown::LinkAction::openInBrowser:
      spawn(openInBrowser(d.target));
      break;
    case markdown::LinkAction::openInApp:
      if (appRouteHandler()) appRouteHandler()(d.target);
      break;
    case markdown::LinkAction::ignore:
      // A tap that does nothing reads as a broken app: say why nothing opened.
      if (from) AppMessage::info(*from, kRefusedLinkMessage);
      break;
  }
}

std::string StyledText::plain() const {
  std::string out;
  for (const auto& [text, style] : pieces) out += text;
  return out;
}

MarkdownView::MarkdownView(MarkdownViewOptions options)
    : options_(std::move(options)),
      decodes_(std::make_shared<mdview::DecodeQueue>()),
      document_(std::make_unique<markdown::IncrementalDocument>()) {
  set_name("markdown-view");
  set_visible_window(false);
  column_.set_name("markdown-column");
  column_.set_halign(Gtk::ALIGN_FILL);
  add(column_);
  column_.show();
  document_->onArmHold = [this] {
    if (hold_.connected()) return;
    hold_ = Glib::signal_timeout().connect(
        [this] {
          document_->releaseHold();
          dirty_ = true;
          schedule();
          return false;
        },
        1500);
  };
  document_->onCancelHold = [this] { hold_.disconnect(); };
  // A new desktop text scale renders every segment again.
  if (auto settings = Gtk::Settings::get_default())
    dpi_ = settings->property_gtk_xft_dpi().signal_changed().connect([this] {
      if (options_.textScale <= 0) setOptions(options_);
    });
}

MarkdownView::~MarkdownView() {
  idle_.disconnect();
  arrival_.disconnect();
  hold_.disconnect();
  dpi_.disconnect();
  if (tick_ && gobj()) remove_tick_callback(tick_);
}

double MarkdownView::textScale() const {
  if (options_.textScale > 0) return options_.textScale;
  auto settings = Gtk::Settings::get_default();
  int dpi = settings ? settings->property_gtk_xft_dpi().get_value() : -1;
  if (dpi <= 0) return 1.0;
  return std::clamp(dpi / (96.0 * 1024.0), 0.5, 3.0);
}

long long MarkdownView::parses() const {
  return document_->parses();
}

markdown::MarkdownViewConfig MarkdownView::config() const {
  markdown::MarkdownViewConfig c;
  c.style = options_.style;
  c.scheme = mdview::schemeFor(options_.dark);
  if (!c.style.color) c.style.color = c.scheme.onSurface;
  if (!c.style.fontSize) c.style.fontSize = 14;
  const double k = textScale();
  *c.style.fontSize *= k;
  c.theme = options_.theme;
  if (!c.theme) {
    auto data = std::make_shared<markdown::MarkdownViewThemeData>();
    data->inlineCodeStyle = markdown::InlineCodeStyle{}.resolve(c.scheme);
    data->ruleColor = c.scheme.outlineVariant;
    data->rulePadding = {0, 6, 0, 6};
    data->linkColor = options_.dark ? 0xFFAB68C4 : 0xFF7B3B93;
    data->linkHoverColor = options_.dark ? 0xFFECC855 : 0xFFB8860B;
    data->heading1Rule = false;
    const markdown::Color strong = c.scheme.onSurface;
    auto heading = [&](double size, int weight) {
      markdown::TextStyleRecord t;
      t.color = strong;
      t.fontSize = size;
      t.fontWeight = weight;
      t.height = 1.4;
      return t;
    };
    data->heading1Style = heading(20, 700);
    data->heading2Style = heading(18, 700);
    data->heading3Style = heading(16, 700);
    data->heading4Style = heading(16, 600);
    data->heading5Style = heading(14, 600);
    data->heading6Style = heading(14, 600);
    c.theme = data;
  }
  if (k != 1.0) {
    // Headings have sizes of their own; they scale with the text.
    auto scaled = std::make_shared<markdown::MarkdownViewThemeData>(*c.theme);
    for (auto* h : {&scaled->heading1Style, &scaled->heading2Style, &scaled->heading3Style,
                    &scaled->heading4Style, &scaled->heading5Style, &scaled->heading6Style})
      if (h->fontSize) *h->fontSize *= k;
    c.theme = scaled;
  }
  c.blocksRenderDirectly = true;
  c.hasInlineCodeBuilder = static_cast<bool>(options_.inlineCodeBuilder);
  c.hasLinkBuilder = static_cast<bool>(options_.linkBuilder);
  c.latexHook = [](markdown::U16View s) { return markdown::sanitizeLatexSource(s); };
  return c;
}

void MarkdownView::setOptions(MarkdownViewOptions options) {
  options_ = std::move(options);
  // The looks changed: every segment is rendered again from its kept document.
  for (auto& s : segments_) s.spans.clear(), s.document.reset();
  dirty_ = true;
  schedule();
}

void MarkdownView::setText(const std::string& utf8) {
  if (utf8 == text_) return;
  bool appended = utf8.size() > text_.size() && utf8.compare(0, text_.size(), text_) == 0;
  size_t from = appended ? text_.size() : 0;
  text_ = utf8;
  changed(appended, from);
}

void MarkdownView::appendText(const std::string& utf8) {
  if (utf8.empty()) return;
  text_ += utf8;
  changed(true, text_.size() - utf8.size());
}

void MarkdownView::changed(bool appended, size_t from) {
  // Only the new bytes are prepared; the document is told of an append when nothing before
  // them changed, so a long answer costs the same per chunk at its end as at its start.
  size_t before = source_.text().size();
  bool grew = appended ? source_.append(std::string_view(text_).substr(from))
                       : (source_.reset(text_), false);
  if (grew && fed_ && fedReveal_ == options_.reveal)
    document_->append(source_.text().substr(before));
  else
    document_->update(source_.text(), options_.reveal, true);
  fed_ = true;
  fedReveal_ = options_.reveal;
  if (appended) {
    arriving_ = true;
    arrival_.disconnect();
    arrival_ = Glib::signal_timeout().connect(
        [this] {
          arriving_ = false;
          // The answer has settled: assistive technology may read it now.
          updateBusy(tick_ != 0);
          return false;
        },
        250);
  }
  // A revision of the tail (or the dollar pair rewritten) goes on revealing from where it was.
  if (engine_ && document_->textReplaced()) engine_->reset();
  dirty_ = true;
  schedule();
}

void MarkdownView::schedule() {
  if (idle_.connected()) return;
  idle_ = Glib::signal_idle().connect(
      [this] {
        rebuild();
        return false;
      },
      Glib::PRIORITY_DEFAULT_IDLE);
}

void MarkdownView::flush() {
  idle_.disconnect();
  rebuild();
}

Gtk::Widget* MarkdownView::segmentWidget(Segment& s) {
  mdview::BuildContext ctx;
  ctx.config = config();
  ctx.decodes = decodes_;
  ctx.imageBuilder = options_.imageBuilder;
  ctx.inlineCodeBuilder = options_.inlineCodeBuilder;
  ctx.linkBuilder = options_.linkBuilder;
  ctx.onLink = options_.onLinkTap ? options_.onLinkTap
                                  : [this](const std::string& href, const std::string&) {
                                      openMarkdownLink(href, this);
                                    };
  const markdown::SpanList& spans =
      s.shown >= 0 ? markdown::applyReveal(s.spans, s.shown) : s.spans;
  ++builds_;
  return mdview::buildSpans(spans, ctx);
}

bool MarkdownView::refill(Gtk::Widget& built, Segment& s) {
  mdview::BuildContext ctx;
  ctx.config = config();
  ctx.decodes = decodes_;
  ctx.imageBuilder = options_.imageBuilder;
  ctx.inlineCodeBuilder = options_.inlineCodeBuilder;
  ctx.linkBuilder = options_.linkBuilder;
  ctx.onLink = options_.onLinkTap ? options_.onLinkTap
                                  : [this](const std::string& href, const std::string&) {
                                      openMarkdownLink(href, this);
                                    };
  if (!mdview::refillSpans(built, s.spans, ctx)) return false;
  ++refills_;
  return true;
}

// GTK works out a child's style position by walking its parent's children, so segment views
// are kept in pages of a bounded size: a view added to a long answer costs what one added to a
// short one does.
constexpr int kPageSize = 48;

void MarkdownView::pack(Gtk::Widget& w) {
  if (pages_.empty() || pagePacked_ >= kPageSize) {
    auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    page->set_name("markdown-page");
    column_.pack_start(*page, Gtk::PACK_SHRINK);
    page->show();
    pages_.push_back(page);
    pagePacked_ = 0;
  }
  pages_.back()->pack_start(w, Gtk::PACK_SHRINK);
  ++pagePacked_;
}

void MarkdownView::unpack(Gtk::Widget& w) {
  auto* parent = w.get_parent();
  if (!parent) return;
  if (!pages_.empty() && parent == pages_.back()) --pagePacked_;
  parent->remove(w);
}

void MarkdownView::drop(Gtk::Widget& w) {
  // Taken out, a managed view would live on (gtkmm keeps it): each one a stream replaced
  // would stay for as long as the app runs.
  unpack(w);
  delete &w;
}

void MarkdownView::rebuild() {
  if (!dirty_) return;
  dirty_ = false;
  const auto& visible = document_->prepare();
  auto cfg = config();
  // Kept segments are left where they are: a frame at the end of a long answer touches only
  // the segments that changed and those whose reveal state may have moved.
  size_t changedFrom = visible.size();
  for (size_t i = 0; i < visible.size(); ++i)
    if (i >= segments_.size() || segments_[i].document != visible[i].document) {
      changedFrom = i;
      break;
    }
  // Past the first change a segment still keeps its view when its document is the same.
  for (size_t i = visible.size(); i < segments_.size(); ++i)
    if (segments_[i].widget) drop(*segments_[i].widget);
  segments_.resize(visible.size());
  long long first =
      changedFrom ? segments_[changedFrom - 1].first + segments_[changedFrom - 1].count : 0;
  for (size_t i = changedFrom; i < visible.size(); ++i) {
    Segment& seg = segments_[i];
    if (seg.document != visible[i].document) {
      // A changed segment (mostly the growing tail) keeps its view for now: it may take the
      // new text in place.
      Gtk::Widget* stale = nullptr;
      if (seg.widget && seg.shown < 0)
        stale = seg.widget;
      else if (seg.widget)
        drop(*seg.widget);
      if (seg.stale && seg.stale != stale) drop(*seg.stale);
      seg = Segment{};
      seg.stale = stale;
      seg.document = visible[i].document;
      seg.spans = markdown::renderDocument(*seg.document, cfg);
      seg.count = markdown::countRevealCharacters(seg.spans);
    }
    seg.first = first;
    first += seg.count;
  }
  total_ = first;

  bool revealing = options_.reveal && Gtk::Settings::get_default() &&
                   Gtk::Settings::get_default()->property_gtk_enable_animations();
  if (!engine_) engine_ = std::make_unique<markdown::RevealEngine>();
  if (firstBuild_ || !revealing) engine_->snapToEnd(total_);
  firstBuild_ = false;
  long long shown = revealing ? engine_->wholePosition() : total_;

  // Segments wholly inside both the old and the new shown part, and not changed, are as they
  // were.
  size_t start = changedFrom;
  long long settled = std::min(shown, shownBefore_);
  while (start > 0 && segments_[start - 1].first + segments_[start - 1].count > settled) --start;
  shownBefore_ = shown;

  double gap = cfg.baseSize() * 1.15;
  int position = start ? segments_[start - 1].packedThrough : 0;
  // New views are packed at the end and kept ones stay in order, so the column needs sorting
  // only when a kept view follows a new one; reordering every child is quadratic in a long
  // answer.
  bool packedNew = false, outOfOrder = false;
  for (size_t i = start; i < segments_.size(); ++i) {
    auto& seg = segments_[i];
    bool visibleNow = seg.first < shown && !seg.spans.empty();
    long long want = shown < seg.first + seg.count ? shown - seg.first : -1;
    if (!visibleNow) {
      if (seg.widget) drop(*seg.widget), seg.widget = nullptr;
      if (seg.stale) drop(*seg.stale), seg.stale = nullptr;
      seg.packedThrough = position;
      continue;
    }
    if (seg.widget && seg.shown != want) {
      drop(*seg.widget);
      seg.widget = nullptr;
    }
    seg.shown = want;
    if (seg.stale) {
      // One paragraph or code block that grew: laid out again in its own view, which keeps
      // its place in the column; no widget tree is torn down and built again.
      Gtk::Widget* stale = std::exchange(seg.stale, nullptr);
      if (want < 0 && refill(*stale, seg)) {
        seg.widget = stale;
        stale->set_margin_top(position == 0 ? 0 : static_cast<int>(std::lround(gap)));
        outOfOrder = outOfOrder || packedNew;
        seg.packedThrough = ++position;
        continue;
      }
      drop(*stale);
    }
    if (!seg.widget) {
      seg.widget = segmentWidget(seg);
      if (!seg.widget) {
        seg.packedThrough = position;
        continue;
      }
      seg.widget->set_margin_top(position == 0 ? 0 : static_cast<int>(std::lround(gap)));
      pack(*seg.widget);
      seg.widget->show_all();
      packedNew = true;
    } else {
      seg.widget->set_margin_top(position == 0 ? 0 : static_cast<int>(std::lround(gap)));
      outOfOrder = outOfOrder || packedNew;
    }
    seg.packedThrough = ++position;
  }
  if (outOfOrder) {
    // Rare (an edit before kept text): every view is packed again in document order.
    for (auto& seg : segments_)
      if (seg.widget) {
        seg.widget->reference();
        unpack(*seg.widget);
      }
    for (auto* page : pages_) {
      column_.remove(*page);
      delete page;
    }
    pages_.clear();
    for (auto& seg : segments_)
      if (seg.widget) {
        pack(*seg.widget);
        seg.widget->unreference();
      }
  }
  if (revealing && engine_->wholePosition() < total_) startTicking();
  updateBusy(revealing && engine_->wholePosition() < total_);
}

std::string MarkdownView::semanticsLabel() {
  std::string out;
  for (auto& seg : segments_) {
    if (!seg.hasPlain) {
      markdown::U16 t = markdown::plainTextOf(seg.spans);
      seg.plain = markdown::isBlank(t) ? std::string() : markdown::toUtf8(t);
      seg.hasPlain = true;
    }
    if (seg.plain.empty()) continue;
    if (!out.empty()) out += '\n';
    out += seg.plain;
  }
  return out;
}

namespace {
// Whether a screen reader is running: the desktop's setting, when its schema is installed.
bool screenReaderOn() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return false;
  GSettingsSchema* schema =
      g_settings_schema_source_lookup(source, "org.gnome.desktop.a11y.applications", TRUE);
  if (!schema) return false;
  bool on = false;
  if (g_settings_schema_has_key(schema, "screen-reader-enabled")) {
    GSettings* settings = g_settings_new("org.gnome.desktop.a11y.applications");
    on = g_settings_get_boolean(settings, "screen-reader-enabled");
    g_object_unref(settings);
  }
  g_settings_schema_unref(schema);
  return on;
}
}  // namespace

void MarkdownView::updateBusy(bool revealing) {
  bool busy = arriving_ || revealing;
  AtkObject* view = get_accessible() ? get_accessible()->gobj() : nullptr;
  AtkObject* column = column_.get_accessible() ? column_.get_accessible()->gobj() : nullptr;
  if (!view || !column) return;
  if (busy) {
    // A half-arrived answer is one labelled container; its parts are not read one by one.
    atk_object_set_name(view, screenReaderOn() ? semanticsLabel().c_str() : "");
  }
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) columnRole_ = atk_object_get_role(column);
  atk_object_set_role(column, busy ? ATK_ROLE_REDUNDANT_OBJECT : static_cast<AtkRole>(columnRole_));
  if (!busy) atk_object_set_name(view, "");
  atk_object_notify_state_change(view, ATK_STATE_BUSY, busy);
}

void MarkdownView::startTicking() {
  if (tick_) return;
  lastFrame_ = 0;
  tick_ = add_tick_callback(sigc::mem_fun(*this, &MarkdownView::onTick));
}

bool MarkdownView::onTick(const Glib::RefPtr<Gdk::FrameClock>& clock) {
  gint64 now = clock->get_frame_time();
  double dt = lastFrame_ ? (now - lastFrame_) / 1e6 : 0;
  lastFrame_ = now;
  if (dt <= 0) return true;
  bool more = engine_->tick(total_, dt);
  dirty_ = true;
  rebuild();
  if (!more) {
    tick_ = 0;
    return false;
  }
  return true;
}

}  // namespace pexaro

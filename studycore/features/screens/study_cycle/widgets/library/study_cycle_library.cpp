#include "features/screens/study_cycle/widgets/library/study_cycle_library.h"

#include <gtkmm.h>

#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/widgets/library/library_rules.h"
#include "features/screens/study_cycle/widgets/library/library_views.h"

namespace pexaro {

namespace library_screen_detail {

using namespace library;

constexpr const char* kTitle = "Biblioteca de ciclos";
constexpr const char* kSubtitle =
    "Ciclos prontos: escolha um e ajuste ao seu nível antes de começar.";
constexpr const char* kDetailError = "Não deu para abrir esse ciclo. Confira sua conexão.";
constexpr double kLoadMoreRoom = 400;

enum class Page { browse, detail, install };

Task<LibraryInstallOutcome> installThrough(StudyCycleController* controller, std::string id,
                                           LibraryInstallChoices choices) {
  auto group = co_await controller->installLibraryItem(std::move(id), std::move(choices));
  if (group) co_return LibraryInstallOutcome{std::nullopt, group};
  co_return LibraryInstallOutcome{controller->error(), std::nullopt};
}

Task<void> removeThroughService(std::string id) {
  co_await StudyCycleService::instance().setLibraryItemStatus(std::move(id));
}

// `child` as wide as `parent` leaves it (less its margins), at most `max`.
void capWidth(Gtk::Widget& parent, Gtk::Widget& child, int max, int margins) {
  parent.signal_size_allocate().connect([&child, max, margins](Gtk::Allocation& a) {
    const int want = std::max(1, std::min(max, a.get_width() - margins));
    int w = 0, h = 0;
    child.get_size_request(w, h);
    if (w != want) child.set_size_request(want, -1);
  });
}

// A column exactly `width` wide, whatever its content asks.
class FixedWidth : public Gtk::Bin {
 public:
  explicit FixedWidth(int width) : width_(width) {}

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
  }
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    minimum = natural = width_;
  }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    get_preferred_height_for_width_vfunc(width_, minimum, natural);
  }
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    minimum = natural = 0;
    if (const Gtk::Widget* child = get_child())
      child->get_preferred_height_for_width(width, minimum, natural);
  }
  void on_size_allocate(Gtk::Allocation& allocation) override {
    set_allocation(allocation);
    if (Gtk::Widget* child = get_child()) child->size_allocate(allocation);
  }

 private:
  int width_;
};

class LibraryScreen : public Gtk::Box {
 public:
  LibraryScreen(const LibScale& scale, bool wide, LibraryBackend backend,
                LibraryInstaller installer, std::function<Task<void>(std::string)> remover)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
        s_(scale),
        wide_(wide),
        lib_(std::make_unique<StudyCycleLibraryController>(std::move(backend))),
        installer_(std::move(installer)),
        remover_(std::move(remover)) {
    set_name(wide ? "library-dialog" : "library-sheet");
    build();
    sub_ = lib_->addListener([this] { refresh(); });
    refresh();
    spawn(lib_->start());
  }

  ~LibraryScreen() override {
    scrollWatch_.disconnect();
    lib_->dispose();
    sub_.reset();
  }

  // The window's back request: closes on the results, steps back elsewhere.
  void requestClose() {
    if (page_ == Page::browse)
      OverlayHost::closeModalOf(*this);
    else
      back();
  }

 private:
  // ---- structure

  void build() {
    pages_ = Gtk::make_managed<Gtk::Stack>();
    pages_->set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
    pages_->set_transition_duration(unsigned(
        AppMotion::duration(MotionPreferences::contextFor(this), std::chrono::milliseconds(180))
            .count()));
    browse_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    browse_->set_name("library-browse");
    detailPage_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    detailPage_->set_name("library-detail");
    installPage_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    pages_->add(*browse_, "browse");
    pages_->add(*detailPage_, "detail");
    pages_->add(*installPage_, "install");
    buildBrowse();
    if (wide_) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
      auto* sideScroll = cycle::screenScroller("library-sidebar-scroll");
      // 232 wide whatever its labels ask.
      sideScroll->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
      sideScroll->set_size_request(232, -1);
      sidebar_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      sidebar_->set_name("library-sidebar");
      sidebar_->set_margin_start(12);
      sidebar_->set_margin_end(12);
      sidebar_->set_margin_top(16);
      sidebar_->set_margin_bottom(16);
      static_cast<Gtk::Container*>(sideScroll->get_child())->add(*sidebar_);
      auto* side = Gtk::make_managed<FixedWidth>(232);
      side->add(*sideScroll);
      row->pack_start(*side, false, false);
      // A one-pixel rule: the theme's separator brings margins of its own.
      auto* rule = Gtk::make_managed<Gtk::DrawingArea>();
      rule->set_size_request(1, -1);
      rule->signal_draw().connect([rule](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), kBorder);
        cairo_rectangle(cr->cobj(), 0, 0, 1, rule->get_allocated_height());
        cairo_fill(cr->cobj());
        return true;
      });
      row->pack_start(*rule, false, false);
      row->pack_start(*pages_, true, true);
      pack_start(*row, true, true);
    } else {
      auto* grab = sheetGrabber(palette::kHandle);
      grab->set_margin_top(10);
      grab->set_margin_bottom(6);
      pack_start(*grab, false, false);
      phoneHeader_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, int(s_(10)));
      phoneHeader_->set_margin_start(int(s_(16)));
      phoneHeader_->set_margin_end(int(s_(8)));
      phoneHeader_->set_margin_bottom(int(s_(6)));
      phoneHeader_->pack_start(*Gtk::make_managed<GlyphIcon>(glyph::library, s_.icon(20), kAccent),
                               false, false);
      phoneHeader_->pack_start(*libLine(s_, kTitle, 17, kWhite, 700), true, true);
      phoneHeader_->pack_end(
          *cycle::screenIconButton("library-close", glyph::close, "Fechar",
                                   [this](Gtk::Widget&) { OverlayHost::closeModalOf(*this); }),
          false, false);
      pack_start(*phoneHeader_, false, false);
      pack_start(*pages_, true, true);
    }
  }

  void buildBrowse() {
    auto* field = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, int(s_(8)));
    field->set_name("library-search-field");
    field->setPadding({s_(12), s_(4), s_(6), s_(4)});
    field->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 12, palette::kPanel, palette::kDivider);
    });
    auto* icon = Gtk::make_managed<GlyphIcon>(glyph::search, s_.icon(16), kMuted);
    icon->set_valign(Gtk::ALIGN_CENTER);
    field->box().pack_start(*icon, false, false);
    search_ = Gtk::make_managed<Gtk::Entry>();
    search_->set_name("library-search");
    search_->set_placeholder_text("Buscar por prova, matéria ou tema");
    search_->set_has_frame(false);
    search_->set_hexpand(true);
    // The field around it draws the frame.
    auto css = Gtk::CssProvider::create();
    css->load_from_data(
        "entry { background: transparent; border: none; box-shadow: none; outline: none; }");
    search_->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    search_->property_input_purpose() = Gtk::INPUT_PURPOSE_FREE_FORM;
    search_->signal_changed().connect([this] {
      clearSearch_->set_visible(!search_->get_text().empty());
      lib_->setQuery(search_->get_text());
    });
    field->box().pack_start(*search_, true, true);
    clearSearch_ = cycle::screenIconButton("library-search-clear", glyph::close, "Limpar busca",
                                           [this](Gtk::Widget&) {
                                             search_->set_text("");
                                             lib_->setQuery("");
                                           });
    clearSearch_->set_no_show_all(true);
    field->box().pack_end(*clearSearch_, false, false);
    field->set_margin_start(int(s_(16)));
    field->set_margin_end(int(s_(16)));
    field->set_margin_top(int(s_(wide_ ? 16 : 4)));
    field->set_margin_bottom(int(s_(10)));
    browse_->pack_start(*field, false, false);
    if (!wide_) {
      auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
      scroll->set_name("library-filter-strip");
      scroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
      scroll->set_size_request(-1, int(s_(44)));
      strip_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, int(s_(8)));
      strip_->set_margin_start(int(s_(16)));
      strip_->set_margin_end(int(s_(16)));
      scroll->add(*strip_);
      browse_->pack_start(*scroll, false, false);
    }
    tagRow_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, int(s_(6)));
    tagRow_->set_name("library-tag-row");
    tagRow_->set_margin_start(int(s_(16)));
    tagRow_->set_margin_top(int(s_(6)));
    tagRow_->set_no_show_all(true);
    browse_->pack_start(*tagRow_, false, false);
    thinBar_ = Gtk::make_managed<Gtk::DrawingArea>();
    thinBar_->set_name("library-thin-progress");
    thinBar_->set_size_request(-1, 2);
    thinBar_->set_margin_top(6);
    thinBar_->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
      const double w = thinBar_->get_allocated_width();
      canvas::setColour(cr->cobj(), kAccent.withOpacity(0.25));
      cairo_rectangle(cr->cobj(), 0, 0, w, 2);
      cairo_fill(cr->cobj());
      canvas::setColour(cr->cobj(), kAccent);
      cairo_rectangle(cr->cobj(), 0, 0, w * 0.35, 2);
      cairo_fill(cr->cobj());
      return true;
    });
    thinBar_->set_no_show_all(true);
    browse_->pack_start(*thinBar_, false, false);

    body_ = Gtk::make_managed<Gtk::Stack>();
    body_->set_name("library-body");
    auto* spinner = Gtk::make_managed<ArcSpinner>(28, 3, kAccent);
    spinner->set_name("library-loading");
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    body_->add(*spinner, "loading");
    errorBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(s_(10)));
    errorBox_->set_name("library-error");
    errorBox_->set_halign(Gtk::ALIGN_CENTER);
    errorBox_->set_valign(Gtk::ALIGN_CENTER);
    body_->add(*errorBox_, "error");
    emptyBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    body_->add(*emptyBox_, "empty");

    list_ = Gtk::make_managed<LazyList>(
        LazyListModel{[this] { return int(lib_->items().size()); },
                      {},
                      [this](Gtk::Widget& row, int i) {
                        const LibraryItem item = lib_->items().at(size_t(i));
                        static_cast<LibraryItemCard&>(row).show(item, [this, item] { open(item); });
                      }},
        s_(150));
    list_->set_name("library-results");
    list_->setKinds([this](int) { return columns_ > 1 ? 1 : 0; },
                    [this](int kind) { return Gtk::make_managed<LibraryItemCard>(s_, kind == 1); });
    list_->setPadding({s_(4), s_(24), s_(16)});
    list_->setLineGap(s_(10));
    list_->signal_map().connect([this] { watchScroll(); });
    list_->signal_size_allocate().connect(
        [this](Gtk::Allocation& a) { fitColumns(a.get_width()); });
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*list_);
    moreSpinner_ = Gtk::make_managed<ArcSpinner>(22, 2, kAccent);
    moreSpinner_->set_name("library-loading-more");
    moreSpinner_->set_halign(Gtk::ALIGN_CENTER);
    moreSpinner_->set_valign(Gtk::ALIGN_END);
    moreSpinner_->set_margin_bottom(4);
    moreSpinner_->set_no_show_all(true);
    overlay->add_overlay(*moreSpinner_);
    overlay->set_overlay_pass_through(*moreSpinner_, true);
    body_->add(*overlay, "results");
    browse_->pack_start(*body_, true, true);
  }

  void fitColumns(int width) {
    const int columns = wide_ ? resultColumns(width, s_.factor) : 1;
    if (columns == columns_) return;
    columns_ = columns;
    // Outside the allocation: the list lays its rows out again.
    beforeNextFrame([this, alive = widgetLifetime(*this)] {
      if (!alive) return;
      list_->setColumns(columns_, s_(12));
      list_->setLineGap(s_(columns_ > 1 ? 12 : 10));
      list_->reload();
    });
  }

  // The list may take another adjustment once realised: the watch follows it.
  void watchScroll() {
    auto adj = list_->get_vadjustment();
    if (adj == watched_) return;
    scrollWatch_.disconnect();
    watched_ = adj;
    scrollWatch_ = adj->signal_value_changed().connect([this] { maybeLoadMore(); });
  }

  void maybeLoadMore() {
    auto adj = list_->get_vadjustment();
    if (adj->get_upper() - (adj->get_value() + adj->get_page_size()) < kLoadMoreRoom)
      lib_->loadMore();
  }

  // ---- state to view

  void refresh() {
    watchScroll();
    refreshFilters();
    refreshTagRow();
    thinBar_->set_visible(lib_->loading() && !lib_->items().empty());
    refreshList();
    refreshBody();
    moreSpinner_->set_visible(lib_->loadingMore());
  }

  void refreshFilters() {
    if (sidebar_) {
      destroyChildren(*sidebar_);
      sidebar_->pack_start(*sideLabel(s_, "CATEGORIAS"), false, false);
      sidebar_->pack_start(
          *sideItem(s_, "library-side-all", 0xE0FF, "Todos", lib_->totalCount(), !lib_->category(),
                    [this] { goBrowse([this] { lib_->setCategory(std::nullopt); }); }),
          false, false);
      for (LibraryCategory c : kLibraryCategories) {
        const auto counts = lib_->categoryCounts();
        auto it = counts.find(c);
        sidebar_->pack_start(
            *sideItem(s_, "library-side-" + std::string(libraryCategoryWire(c)), categoryGlyph(c),
                      std::string(libraryCategoryLabel(c)), it == counts.end() ? 0 : it->second,
                      lib_->category() == c,
                      [this, c] { goBrowse([this, c] { lib_->setCategory(c); }); }),
            false, false);
      }
      auto* order = sideLabel(s_, "ORDEM");
      order->set_margin_top(18);
      sidebar_->pack_start(*order, false, false);
      for (LibrarySort o : {LibrarySort::popular, LibrarySort::recent})
        sidebar_->pack_start(
            *sideItem(s_, "library-side-" + std::string(librarySortWire(o)), sortGlyph(o),
                      std::string(librarySortLabel(o)), std::nullopt, lib_->sort() == o,
                      [this, o] { goBrowse([this, o] { lib_->setSort(o); }); }),
            false, false);
      auto* filter = sideLabel(s_, "FILTRO");
      filter->set_margin_top(18);
      sidebar_->pack_start(*filter, false, false);
      sidebar_->pack_start(
          *sideItem(s_, "library-side-verified", glyph::verified, "Só verificados", std::nullopt,
                    lib_->verifiedOnly(),
                    [this] { goBrowse([this] { lib_->setVerifiedOnly(!lib_->verifiedOnly()); }); }),
          false, false);
      sidebar_->show_all();
    }
    if (strip_) {
      destroyChildren(*strip_);
      const LibrarySort other =
          lib_->sort() == LibrarySort::popular ? LibrarySort::recent : LibrarySort::popular;
      strip_->pack_start(
          *filterChip(
              s_, "library-chip-sort", std::string(librarySortLabel(lib_->sort())), glyph::sortBy,
              false, std::nullopt, [this, other] { lib_->setSort(other); }, &chipLooks_),
          false, false);
      strip_->pack_start(
          *filterChip(
              s_, "library-chip-verified", "Verificados", glyph::verified, lib_->verifiedOnly(),
              std::nullopt, [this] { lib_->setVerifiedOnly(!lib_->verifiedOnly()); }, &chipLooks_),
          false, false);
      strip_->pack_start(
          *filterChip(
              s_, "library-chip-all", "Todos", std::nullopt, !lib_->category(), std::nullopt,
              [this] { lib_->setCategory(std::nullopt); }, &chipLooks_),
          false, false);
      for (LibraryCategory c : kLibraryCategories) {
        const auto counts = lib_->categoryCounts();
        auto it = counts.find(c);
        const bool selected = lib_->category() == c;
        strip_->pack_start(
            *filterChip(
                s_, "library-chip-" + std::string(libraryCategoryWire(c)),
                std::string(libraryCategoryLabel(c)), categoryGlyph(c), selected,
                it == counts.end() ? std::nullopt : std::optional<int64_t>(it->second),
                [this, c, selected] {
                  lib_->setCategory(selected ? std::nullopt : std::optional<LibraryCategory>(c));
                },
                &chipLooks_),
            false, false);
      }
      strip_->show_all();
    }
  }

  void refreshTagRow() {
    destroyChildren(*tagRow_);
    if (!lib_->tag()) {
      tagRow_->hide();
      return;
    }
    tagRow_->pack_start(*tagChip(s_, *lib_->tag(), true), false, false);
    auto* x = cycle::screenIconButton("library-tag-clear", glyph::close, "Tirar a tag",
                                      [this](Gtk::Widget&) { lib_->setTag(std::nullopt); });
    tagRow_->pack_start(*x, false, false);
    tagRow_->set_no_show_all(false);
    tagRow_->show_all();
  }

  void refreshList() {
    const auto& items = lib_->items();
    std::vector<std::string> ids;
    ids.reserve(items.size());
    for (const auto& i : items) ids.push_back(i.id);
    if (ids == shownIds_) return;
    const size_t n = shownIds_.size();
    if (n > 0 && ids.size() > n && std::equal(shownIds_.begin(), shownIds_.end(), ids.begin())) {
      list_->itemsInserted(int(n), int(ids.size() - n));
    } else if (ids.size() + 1 == n) {
      size_t at = 0;
      while (at < ids.size() && ids[at] == shownIds_[at]) ++at;
      if (std::equal(ids.begin() + long(at), ids.end(), shownIds_.begin() + long(at) + 1))
        list_->itemsRemoved(int(at));
      else
        list_->reload();
    } else {
      list_->reload();
    }
    shownIds_ = std::move(ids);
  }

  void refreshBody() {
    const bool none = lib_->items().empty();
    if (lib_->loading() && none) {
      body_->set_visible_child("loading");
    } else if (lib_->error() && none) {
      destroyChildren(*errorBox_);
      auto* text = libText(s_, *lib_->error(), 13.5, kBody);
      text->set_name("library-error-text");
      text->set_justify(Gtk::JUSTIFY_CENTER);
      text->set_xalign(0.5);
      errorBox_->pack_start(*text, false, false);
      auto* retry = Gtk::make_managed<cycle::SheetButton>(
          "library-retry", "Tentar de novo", 0, kAccent, false, [this] { lib_->refresh(); });
      retry->setPainter({});
      retry->set_halign(Gtk::ALIGN_CENTER);
      errorBox_->pack_start(*retry, false, false);
      errorBox_->show_all();
      body_->set_visible_child("error");
    } else if (none) {
      destroyChildren(*emptyBox_);
      emptyBox_->pack_start(*emptyState(s_, lib_->hasFilters() || lib_->verifiedOnly(),
                                        [this] {
                                          search_->set_text("");
                                          lib_->setVerifiedOnly(false);
                                          lib_->clearFilters();
                                        }),
                            true, true);
      emptyBox_->show_all();
      body_->set_visible_child("empty");
    } else {
      body_->set_visible_child("results");
    }
  }

  // ---- pages

  void showPage(Page p) {
    page_ = p;
    if (phoneHeader_) phoneHeader_->set_visible(p == Page::browse);
    pages_->set_visible_child(p == Page::browse   ? "browse"
                              : p == Page::detail ? "detail"
                                                  : "install");
  }

  void goBrowse(std::function<void()> action) {
    action();
    if (page_ != Page::browse) {
      selectedId_.reset();
      showPage(Page::browse);
    }
  }

  void back() {
    if (page_ == Page::install) {
      showPage(Page::detail);
      return;
    }
    selectedId_.reset();
    showPage(Page::browse);
  }

  void done(const std::string& groupId) { OverlayHost::closeModalOf(*this, groupId); }

  void filterByTag(const std::string& tag) {
    lib_->setTag(tag);
    selectedId_.reset();
    showPage(Page::browse);
  }

  void open(const LibraryItem& item) {
    selectedId_ = item.id;
    detail_.reset();
    detailError_.reset();
    buildDetailPage();
    showPage(Page::detail);
    spawn(loadDetail(item.id));
  }

  Task<void> loadDetail(std::string id) {
    auto alive = widgetLifetime(*this);
    std::optional<LibraryItemDetail> detail;
    std::string failure;
    try {
      detail = co_await lib_->loadDetail(id);
    } catch (const StudyCycleException& e) {
      failure = e.message();
    } catch (...) {
      failure = kDetailError;
    }
    if (!alive || selectedId_ != id) co_return;
    if (detail)
      detail_ = std::move(detail);
    else
      detailError_ = failure;
    buildDetailPage();
  }

  void buildDetailPage() {
    destroyChildren(*detailPage_);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    top->set_margin_start(int(s_(8)));
    top->set_margin_end(int(s_(12)));
    top->set_margin_top(int(s_(8)));
    auto* backButton = Gtk::make_managed<cycle::SheetButton>(
        "library-detail-back", "Biblioteca", glyph::back, kBody, false, [this] { back(); });
    backButton->setPainter({});
    top->pack_start(*backButton, false, false);
    if (detail_ && detail_->canManage) {
      auto* remove = Gtk::make_managed<cycle::SheetButton>(
          "library-remove", "Tirar do ar", glyph::remove, kRed, false,
          [this, d = *detail_] { spawn(removeItem(d)); });
      remove->setPainter({});
      top->pack_end(*remove, false, false);
    }
    detailPage_->pack_start(*top, false, false);
    if (!detail_) {
      Gtk::Widget* w = nullptr;
      if (detailError_) {
        auto* t = libText(s_, *detailError_, 13.5, kBody);
        t->set_name("library-detail-error");
        t->set_justify(Gtk::JUSTIFY_CENTER);
        t->set_xalign(0.5);
        w = t;
      } else {
        auto* spin = Gtk::make_managed<ArcSpinner>(26, 3, kAccent);
        spin->set_name("library-detail-loading");
        w = spin;
      }
      w->set_halign(Gtk::ALIGN_CENTER);
      w->set_valign(Gtk::ALIGN_CENTER);
      w->set_vexpand(true);
      detailPage_->pack_start(*w, true, true);
      detailPage_->show_all();
      return;
    }
    auto* scroll = cycle::screenScroller("library-detail-scroll");
    auto* view = detailView(s_, *detail_, [this](const std::string& tag) { filterByTag(tag); });
    view->set_margin_start(int(s_(20)));
    view->set_margin_end(int(s_(20)));
    view->set_margin_top(int(s_(8)));
    view->set_margin_bottom(int(s_(20)));
    view->set_halign(Gtk::ALIGN_START);
    view->set_valign(Gtk::ALIGN_START);
    auto* cap = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    cap->pack_start(*view, false, false);
    capWidth(*cap, *view, 760, int(s_(40)));
    static_cast<Gtk::Container*>(scroll->get_child())->add(*cap);
    detailPage_->pack_start(*scroll, true, true);
    detailPage_->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, int(s_(12)));
    bar->set_margin_start(int(s_(16)));
    bar->set_margin_end(int(s_(16)));
    bar->set_margin_top(int(s_(12)));
    bar->set_margin_bottom(int(s_(12)));
    auto* use = Gtk::make_managed<cycle::SheetButton>("library-use", "Usar este ciclo", glyph::use,
                                                      kAccent, true, [this] { startInstall(); });
    if (wide_) {
      bar->pack_start(*libText(s_,
                               detail_->item.mode == StudyGroupMode::lista
                                   ? "Antes de criar, você marca o que já fez."
                                   : "Antes de criar, você diz quanta dificuldade tem em cada "
                                     "matéria.",
                               12.5, kMuted),
                      true, true);
      bar->pack_end(*use, false, false);
    } else {
      bar->pack_start(*use, true, true);
    }
    detailPage_->pack_start(*bar, false, false);
    detailPage_->show_all();
  }

  void startInstall() {
    if (!detail_) return;
    destroyChildren(*installPage_);
    auto* flow = Gtk::make_managed<LibraryInstallFlow>(
        s_, *detail_, installer_, [this] { back(); }, [this](const std::string& id) { done(id); });
    installPage_->pack_start(*flow, true, true);
    installPage_->show_all();
    showPage(Page::install);
  }

  Task<void> removeItem(LibraryItemDetail detail) {
    auto alive = widgetLifetime(*this);
    CustomDialogConfig c;
    c.icon = glyph::remove;
    c.iconColor = kRed;
    c.title = "Tirar da biblioteca?";
    c.subtitle = "Ninguém mais encontra este ciclo. Quem já usou continua com o ciclo dele.";
    c.primaryAction = DialogAction::returning("Tirar do ar", true, 0, true);
    c.secondaryAction = DialogAction::returning("Cancelar", false);
    std::any answer = co_await CustomDialog::show(*this, std::move(c));
    if (!alive) co_return;
    const bool* yes = std::any_cast<bool>(&answer);
    if (!yes || !*yes) co_return;
    std::optional<std::string> failure;
    try {
      co_await remover_(detail.item.id);
    } catch (const StudyCycleException& e) {
      failure = e.message();
    } catch (...) {
      // Not reported: the item stays and the moderator may try again.
      co_return;
    }
    if (!alive) co_return;
    if (failure) {
      AppMessage::error(*this, *failure);
      co_return;
    }
    lib_->dropItem(detail.item.id);
    back();
    AppMessage::success(*this, "Ciclo tirado da biblioteca.");
  }

  LibScale s_;
  bool wide_;
  std::unique_ptr<StudyCycleLibraryController> lib_;
  LibraryInstaller installer_;
  std::function<Task<void>(std::string)> remover_;
  Subscription sub_;
  Page page_ = Page::browse;
  std::optional<std::string> selectedId_;
  std::optional<LibraryItemDetail> detail_;
  std::optional<std::string> detailError_;
  Gtk::Stack* pages_ = nullptr;
  Gtk::Box* browse_ = nullptr;
  Gtk::Box* detailPage_ = nullptr;
  Gtk::Box* installPage_ = nullptr;
  Gtk::Box* phoneHeader_ = nullptr;
  Gtk::Box* sidebar_ = nullptr;
  Gtk::Box* strip_ = nullptr;
  LookMemory chipLooks_;  // what the rebuilt filter chips showed, so a new filter eases
  Gtk::Box* tagRow_ = nullptr;
  Gtk::Entry* search_ = nullptr;
  Surface* clearSearch_ = nullptr;
  Gtk::DrawingArea* thinBar_ = nullptr;
  Gtk::Stack* body_ = nullptr;
  Gtk::Box* errorBox_ = nullptr;
  Gtk::Box* emptyBox_ = nullptr;
  LazyList* list_ = nullptr;
  ArcSpinner* moreSpinner_ = nullptr;
  std::vector<std::string> shownIds_;
  Glib::RefPtr<Gtk::Adjustment> watched_;
  sigc::connection scrollWatch_;
  int columns_ = 1;
};

}  // namespace library_screen_detail

using namespace library_screen_detail;

LibraryInstaller StudyCycleLibrary::installerFor(StudyCycleController& controller) {
  StudyCycleController* c = &controller;
  return [c](std::string id, LibraryInstallChoices choices) {
    return installThrough(c, std::move(id), std::move(choices));
  };
}

Gtk::Widget* StudyCycleLibrary::buildView(const LibScale& scale, bool wide, LibraryBackend backend,
                                          LibraryInstaller installer,
                                          std::function<Task<void>(std::string)> remover) {
  return Gtk::make_managed<LibraryScreen>(scale, wide, std::move(backend), std::move(installer),
                                          std::move(remover));
}

PushResult StudyCycleLibrary::show(Gtk::Widget& context, StudyCycleController& controller) {
  return show(context, LibraryBackend::service(), installerFor(controller), removeThroughService);
}

PushResult StudyCycleLibrary::show(Gtk::Widget& context, LibraryBackend backend,
                                   LibraryInstaller installer,
                                   std::function<Task<void>(std::string)> remover) {
  OverlayHost* host = OverlayHost::of(context);
  if (!host) return PushResult();
  const bool wide = DesktopDialog::applies(context);
  const LibScale scale = LibScale::of(context);
  auto* screen = Gtk::make_managed<LibraryScreen>(scale, wide, std::move(backend),
                                                  std::move(installer), std::move(remover));
  const double windowHeight = host->get_allocated_height();
  if (wide) {
    DesktopDialogConfig config;
    config.icon = glyph::library;
    config.title = kTitle;
    config.subtitle = kSubtitle;
    config.child = screen;
    config.maxWidth = 1180;
    config.scrollable = false;
    config.bodyPadding = EdgeInsets{0, 0, 0, 0};
    config.onClose = [screen] { screen->requestClose(); };
    // The dialog is 90 % of the window's height: its body takes what the header leaves.
    screen->set_size_request(-1, std::max(200, int(windowHeight * 0.9) - 84));
    auto* dialog = Gtk::make_managed<DesktopDialog>(config);
    DialogOptions o;
    o.barrier = palette::kBlackAB3;
    o.dismissible = false;
    o.onBlockedDismiss = [screen] { screen->requestClose(); };
    o.maxWidth = 1180 + 2 * DesktopDialog::kShadowRoom;
    o.maxHeight = int(windowHeight * 0.9) + 2 * DesktopDialog::kShadowRoom;
    o.maxHeightFraction = 1.0;
    o.insetH = 32 - DesktopDialog::kShadowRoom;
    o.insetV = 24 - DesktopDialog::kShadowRoom;
    return host->showDialog(*dialog, o);
  }
  auto* panel = cycle::sheetPanel("library-panel", *screen, 24, 0);
  panel->set_size_request(-1, int(windowHeight * 0.96));
  panel->show_all();
  SheetOptions o;
  o.dismissible = false;
  o.onBlockedDismiss = [screen] { screen->requestClose(); };
  o.maxHeightFraction = 0.96;
  return host->showSheet(*panel, o);
}

}  // namespace pexaro

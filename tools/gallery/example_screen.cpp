// The example screen of core/widgets/README.md: a list that rebuilds from state, a form that opens
// as a dialog on wide windows and as a bottom sheet on narrow ones, and navigation to a detail.
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "core/notify/value_notifier.h"
#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/rebuild_region.h"
#include "gallery_blocks.h"

namespace pexaro::gallery {

namespace {

// State lives outside the widgets, in notifiers the screen watches.
struct Topics {
  ValueNotifier<std::vector<std::string>> items{{"Frações", "Geometria plana"}};
};

// The form's one content builder; the caller picks the host (dialog or sheet).
Gtk::Widget* topicForm() {
  auto* outer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  outer->get_style_context()->add_class("dialog");
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  box->set_border_width(24);
  outer->pack_start(*box, Gtk::PACK_EXPAND_WIDGET);
  auto* title = Gtk::make_managed<Gtk::Label>("Novo tópico");
  title->get_style_context()->add_class("headline-small");
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_name("topic-entry");
  entry->set_placeholder_text("Nome do tópico");
  auto* save = Gtk::make_managed<Gtk::Button>("Salvar");
  save->get_style_context()->add_class("elevated");
  // Closing the modal with a value completes the opener's result.
  save->signal_clicked().connect(
      [save, entry] { OverlayHost::closeModalOf(*save, std::string(entry->get_text())); });
  entry->signal_activate().connect([save] { save->clicked(); });
  box->pack_start(*title, Gtk::PACK_SHRINK);
  box->pack_start(*entry, Gtk::PACK_SHRINK);
  box->pack_start(*save, Gtk::PACK_SHRINK);
  return outer;
}

class TopicsScreen : public Gtk::Box {
 public:
  // The router is reached through its owner: the first page is built while the router is made.
  TopicsScreen(Topics& topics, std::unique_ptr<Router>& router)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
        topics_(topics),
        router_(router),
        list_([this](RebuildRegion::Builder& b) { buildList(b); }, Gtk::ORIENTATION_VERTICAL, 6) {
    get_style_context()->add_class("page");
    set_border_width(24);
    auto* title = Gtk::make_managed<Gtk::Label>("Tópicos");
    title->get_style_context()->add_class("headline-large");
    title->set_xalign(0);
    auto* add = Gtk::make_managed<Gtk::Button>("Adicionar");
    add->set_name("add-topic");
    add->get_style_context()->add_class("elevated");
    add->signal_clicked().connect([this] { openForm(); });
    pack_start(*title, Gtk::PACK_SHRINK);
    pack_start(add_note_, Gtk::PACK_SHRINK);
    pack_start(list_, Gtk::PACK_SHRINK);
    pack_start(*add, Gtk::PACK_SHRINK);
    list_.watch(topics_.items);
  }

 private:
  void buildList(RebuildRegion::Builder& b) {
    if (topics_.items.value().empty()) {
      b.add(Gtk::manage(new Gtk::Label("Nenhum tópico ainda.")));
      return;
    }
    int i = 0;
    for (const auto& name : topics_.items.value()) {
      // Keyed by the item: a row (and its state) survives rebuilds of the list.
      auto& row = b.keyed<Gtk::Button>("topic:" + name, [] { return new Gtk::Button(); });
      row.set_label(name);
      row.set_relief(Gtk::RELIEF_NONE);
      const int index = i++;
      row.signal_clicked().connect(
          [this, index] { router_->push("/topic/" + std::to_string(index)); });
    }
  }

  void openForm() {
    auto* host = OverlayHost::of(*this);
    if (!host) return;
    // Wide windows get a dialog, narrow ones a sheet: one content builder, two hosts.
    const bool wide = get_toplevel()->get_allocated_width() >= 700;
    DialogOptions dialog;
    dialog.maxWidth = 480;
    PushResult result = wide ? host->showDialog(*topicForm(), dialog)
                             : host->showSheet(*topicForm(), SheetOptions{});
    result.then([this](const std::any& value) {
      if (auto* name = std::any_cast<std::string>(&value); name && !name->empty()) {
        auto items = topics_.items.value();
        items.push_back(*name);
        topics_.items.setValue(items);
      }
    });
  }

  Topics& topics_;
  std::unique_ptr<Router>& router_;
  Gtk::Label add_note_{"Toque num tópico para abrir."};
  RebuildRegion list_;
};

class ExampleApp : public OverlayHost {
 public:
  ExampleApp() {
    RouterConfig config;
    RouteDef list;
    list.path = "/";
    list.builder = [this](const RouteState&) {
      return std::make_shared<WidgetPage>(new TopicsScreen(topics_, router_));
    };
    RouteDef detail;
    detail.path = "/topic/:index";
    detail.backFallback = "/";
    detail.builder = [this](const RouteState& s) {
      auto* page = new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12);
      page->get_style_context()->add_class("page");
      page->set_border_width(24);
      const auto& items = topics_.items.value();
      const size_t i = static_cast<size_t>(std::atoi(s.param("index").c_str()));
      auto* title = Gtk::make_managed<Gtk::Label>(i < items.size() ? items[i] : "?");
      title->get_style_context()->add_class("headline-large");
      auto* back = Gtk::make_managed<Gtk::Button>("Voltar");
      back->signal_clicked().connect([this] { router_->back(); });
      page->pack_start(*title, Gtk::PACK_SHRINK);
      page->pack_start(*back, Gtk::PACK_SHRINK);
      return std::make_shared<WidgetPage>(page);
    };
    config.routes = {list, detail};
    router_ = std::make_unique<Router>(std::move(config));
    navigator_ = std::make_unique<Navigator>(*router_);
    setContent(*navigator_);
  }
  ~ExampleApp() override {
    Gtk::Container::remove(*navigator_);
    navigator_.reset();
  }

 private:
  Topics topics_;
  std::unique_ptr<Router> router_;
  std::unique_ptr<Navigator> navigator_;
};

}  // namespace

std::unique_ptr<Gtk::Widget> buildExampleApp() {
  return std::make_unique<ExampleApp>();
}

}  // namespace pexaro::gallery

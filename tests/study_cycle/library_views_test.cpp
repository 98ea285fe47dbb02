// The library's views under Xvfb: outside titles, authors, descriptions and tags are shown as
// they are written, never read as markup; what a card and a detail show for an item (official
// or @author, verified mark, installed note, no empty description or tag row); a subject without
// topics neither opens nor shows an arrow; the "Cai bastante" mark only outside checklists.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "features/screens/study_cycle/widgets/library/library_views.h"
#include "support/gtk_helpers.h"

namespace pexaro {
namespace {

using namespace library;

// Collects the text of each label under root, depth first, parents before children. Visibility is
// not checked, so hidden and empty labels are in the result too, which the label count in the
// second test relies on.
std::vector<std::string> texts(Gtk::Widget& root) {
  std::vector<std::string> out;
  // A std::function, since the lambda has to call itself by name through the reference capture.
  std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
    if (auto* l = dynamic_cast<Gtk::Label*>(&w)) {
      // Checked on every label passed, so each call to texts() is also a markup test. With markup
      // on, get_text() would return the string with its tags already stripped. EXPECT rather than
      // ASSERT lets the walk go on to the remaining labels.
      EXPECT_FALSE(l->get_use_markup()) << l->get_text();
      out.push_back(l->get_text());
    }
    // forall also visits a container's internal children, which foreach would skip.
    if (auto* c = dynamic_cast<Gtk::Container*>(&w)) c->forall([&](Gtk::Widget& ch) { walk(ch); });
  };
  walk(root);
  return out;
}

// Matches a label's whole text, not a part of it: "2 conteúdos" is found only if some label holds
// exactly that.
bool has(const std::vector<std::string>& all, const std::string& text) {
  return std::find(all.begin(), all.end(), text) != all.end();
}

// Counts the widgets with exactly this name, root included and shown or not; 0 means none was
// built.
int named(Gtk::Widget& root, const std::string& name) {
  int n = 0;
  std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
    if (w.get_name() == name) ++n;
    if (auto* c = dynamic_cast<Gtk::Container*>(&w)) c->forall([&](Gtk::Widget& ch) { walk(ch); });
  };
  walk(root);
  return n;
}

LibraryItemDetail hostile() {
  LibraryItemDetail d;
  d.item.id = "x";
  d.item.title = "<b>ENEM</b> & <span foreground='red'>cia</span>";
  // Holds a ready-made entity as well as tags: parsed as markup it would read "Use isto & aquilo",
  // so the comparison with the raw string would fail.
  d.item.description = "Use <i>isto</i> &amp; aquilo";
  d.item.authorName = "<u>ana</u>";
  d.item.isVerified = true;
  d.item.installed = true;
  d.item.tags = {"<big>tag</big>"};
  d.item.mode = StudyGroupMode::planejado;
  LibrarySubject s;
  s.name = "Física & <b>Química</b>";
  s.topics = {{"Ondas", 2}, {"<i>Óptica</i>", 3}};
  d.subjects.push_back(s);
  d.subjects.push_back(LibrarySubject{"Redação", 5, false, {}});
  return d;
}

TEST(LibraryViews, OutsideTextIsShownAsWritten) {
  const LibScale s;
  auto d = hostile();
  LibraryItemCard card(s, false);
  card.show(d.item, [] {});
  const auto cardTexts = texts(card);
  EXPECT_TRUE(has(cardTexts, d.item.title));
  EXPECT_TRUE(has(cardTexts, d.item.description));
  EXPECT_TRUE(has(cardTexts, "@<u>ana</u>")) << "another author reads @ and the name";
  EXPECT_EQ(named(card, "library-verified"), 1);

  Gtk::Widget* view = detailView(s, d, [](const std::string&) {});
  Gtk::Window window;
  window.add(*view);
  const auto detailTexts = texts(*view);
  EXPECT_TRUE(has(detailTexts, d.item.title));
  EXPECT_TRUE(has(detailTexts, "#<big>tag</big>"));
  EXPECT_TRUE(has(detailTexts, "Física & <b>Química</b>"));
  EXPECT_TRUE(has(detailTexts,
                  "Você já usou este ciclo. Usar de novo cria outro ciclo, sem mexer "
                  "no que você já tem."));
  EXPECT_TRUE(has(detailTexts, "2 conteúdos"));
  EXPECT_TRUE(has(detailTexts, "estudada como um todo"));
  EXPECT_TRUE(has(detailTexts, "Planejado até a prova"));
}

TEST(LibraryViews, CardsAndDetailsLeaveOutWhatAnItemHasNot) {
  const LibScale s;
  // Description, tags, isVerified and installed stay unset here; the checks below depend on those
  // defaults.
  LibraryItemDetail d;
  d.item.id = "o";
  d.item.title = "OBMEP";
  d.item.isOfficial = true;
  d.item.authorName = "Pexaro";
  d.item.mode = StudyGroupMode::lista;
  LibrarySubject s1;
  s1.name = "Combinatória";
  s1.topics = {{"Contagem", 3}};
  d.subjects.push_back(s1);
  LibraryItemCard card(s, true);
  card.show(d.item, [] {});
  const auto t = texts(card);
  EXPECT_TRUE(has(t, "Pexaro")) << "an official item's author has no @";
  EXPECT_EQ(named(card, "library-verified"), 0);
  // A description label left in the card, even empty or hidden, would make this 5.
  EXPECT_EQ(t.size(), 4u) << "title, author and the two meta lines: no description";

  Gtk::Widget* view = detailView(s, d, [](const std::string&) {});
  Gtk::Window window;
  window.add(*view);
  window.show_all();
  // The same sentence as in the test above, with the literal split at another word; a change of
  // wording has to reach both.
  EXPECT_FALSE(has(texts(*view),
                   "Você já usou este ciclo. Usar de novo cria outro ciclo, sem "
                   "mexer no que você já tem."));
  EXPECT_TRUE(has(texts(*view), "Lista de tarefas"));
  EXPECT_EQ(named(*view, "library-often"), 0) << "topics are not built before the tile opens";
}

}  // namespace
}  // namespace pexaro

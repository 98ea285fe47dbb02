/*
 * Presents a formula to assistive technology as a tree of ATK objects, with the widget's
 * accessible at the top and one part per semantics node below. The tree is built lazily:
 * invalidateMathAccessible marks the root dirty, and the next child query runs refresh(), which
 * reads the view's semantics tree and has buildParts reuse known parts. Each listed part is held
 * by one reference in the root's map and one in its parent's child list. Pointers to parents and
 * to the widget are weak and turn null when the target goes.
 */
#include "math_accessible.h"

#include <gtk/gtk-a11y.h>
#include <gtkmm/widget.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "zeph_latex_view/math_view.h"
#include "zeph_latex_view/render_math.h"

namespace zeph::latex {
namespace {

// ---- one part of the formula

struct PartState {
  // Keeps the node alive as long as the part, so an address used as a key in RootState::parts
  // cannot be taken by a new node while the part is listed there.
  std::shared_ptr<SemanticsNode> node;
  std::vector<AtkObject*> children;  // owned references
  AtkObject* parent = nullptr;       // weak: parents own their children
  GtkWidget* widget = nullptr;       // weak
  int index = 0;
};

struct ZephMathPart {
  AtkObject parent_instance;
  // GObject allocates the instance without running C++ constructors, so the C++ members live
  // behind a pointer that init creates and finalize deletes.
  PartState* state;
};
struct ZephMathPartClass {
  AtkObjectClass parent_class;
};

void zeph_math_part_component_init(AtkComponentIface* iface);

G_DEFINE_TYPE_WITH_CODE(ZephMathPart, zeph_math_part, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, zeph_math_part_component_init))

PartState& partState(gpointer obj) {
  return *reinterpret_cast<ZephMathPart*>(obj)->state;
}

// GObject remembers the address of the slot and writes null there when the target goes away. The
// slot therefore must not move or be freed while registered, and an old registration is removed
// before the slot is reused.
void setWeak(gpointer& slot, gpointer target) {
  if (slot == target) return;
  if (slot) g_object_remove_weak_pointer(G_OBJECT(slot), &slot);
  slot = target;
  if (slot) g_object_add_weak_pointer(G_OBJECT(slot), &slot);
}

void unrefAll(std::vector<AtkObject*>& list) {
  for (AtkObject* o : list) g_object_unref(o);
  list.clear();
}

void zeph_math_part_init(ZephMathPart* self) {
  self->state = new PartState();
}

void zeph_math_part_finalize(GObject* obj) {
  PartState& s = partState(obj);
  unrefAll(s.children);
  // The weak pointers have to be removed before the state is deleted; otherwise GObject would
  // later write null into freed memory.
  setWeak(reinterpret_cast<gpointer&>(s.parent), nullptr);
  setWeak(reinterpret_cast<gpointer&>(s.widget), nullptr);
  delete &s;
  G_OBJECT_CLASS(zeph_math_part_parent_class)->finalize(obj);
}

gint partChildCount(AtkObject* obj) {
  return static_cast<gint>(partState(obj).children.size());
}

// The caller receives a reference of its own and must release it. An index out of range gives
// null.
AtkObject* partChild(AtkObject* obj, gint i) {
  const auto& c = partState(obj).children;
  if (i < 0 || static_cast<std::size_t>(i) >= c.size()) return nullptr;
  return ATK_OBJECT(g_object_ref(c[static_cast<std::size_t>(i)]));
}

// Lends the pointer without a reference, unlike partChild; it is null once the parent is gone.
AtkObject* partParent(AtkObject* obj) {
  return partState(obj).parent;
}

gint partIndex(AtkObject* obj) {
  return partState(obj).parent ? partState(obj).index : -1;
}

AtkStateSet* partStates(AtkObject* obj) {
  AtkStateSet* set = atk_state_set_new();
  GtkWidget* w = partState(obj).widget;
  // A client can hold a part longer than the widget lives; such a part reports itself as defunct
  // and nothing else.
  if (!w) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  if (gtk_widget_get_visible(w)) atk_state_set_add_state(set, ATK_STATE_VISIBLE);
  if (gtk_widget_get_mapped(w)) atk_state_set_add_state(set, ATK_STATE_SHOWING);
  return set;
}

void zeph_math_part_class_init(ZephMathPartClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = zeph_math_part_finalize;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_n_children = partChildCount;
  atk->ref_child = partChild;
  atk->get_parent = partParent;
  atk->get_index_in_parent = partIndex;
  atk->ref_state_set = partStates;
}

// Null for a null widget and also for one whose C++ wrapper is not a MathView, so callers have to
// test the result.
MathView* viewOf(GtkWidget* w) {
  return w ? dynamic_cast<MathView*>(Glib::wrap(w)) : nullptr;
}

// The part's rectangle: the widget's extents moved by where the formula is painted.
void partExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                 AtkCoordType coords) {
  const PartState& s = partState(component);
  gint wx = 0, wy = 0;
  MathView* view = viewOf(s.widget);
  if (view) {
    // The widget answers in the coordinate system the caller asked for, so adding the part's
    // offset works for screen and window coordinates alike.
    atk_component_get_extents(ATK_COMPONENT(gtk_widget_get_accessible(s.widget)), &wx, &wy, nullptr,
                              nullptr, coords);
  }
  const LocalRect r = s.node ? s.node->rect : LocalRect{};
  const double dy = view ? view->paintOffsetY() : 0;
  const int left = static_cast<int>(std::floor(r.left));
  const int top = static_cast<int>(std::floor(r.top + dy));
  if (x) *x = wx + left;
  if (y) *y = wy + top;
  // Left and top are rounded down, right and bottom up, so the whole part is covered: 2.3 to 7.1
  // becomes left 2 and width 6.
  if (width) *width = static_cast<int>(std::ceil(r.right)) - left;
  if (height) *height = static_cast<int>(std::ceil(r.bottom + dy)) - top;
}

void zeph_math_part_component_init(AtkComponentIface* iface) {
  iface->get_extents = partExtents;
}

// ---- the formula

struct RootState {
  // Starts true so that the first query builds the tree.
  bool dirty = true;
  std::vector<AtkObject*> children;                  // owned references
  std::map<const SemanticsNode*, AtkObject*> parts;  // owned references, every depth
};

struct ZephMathAccessible {
  GtkWidgetAccessible parent_instance;
  RootState* state;
};
struct ZephMathAccessibleClass {
  GtkWidgetAccessibleClass parent_class;
};

G_DEFINE_TYPE(ZephMathAccessible, zeph_math_accessible, GTK_TYPE_WIDGET_ACCESSIBLE)

RootState& rootState(gpointer obj) {
  return *reinterpret_cast<ZephMathAccessible*>(obj)->state;
}

void zeph_math_accessible_init(ZephMathAccessible* self) {
  self->state = new RootState();
}

// Drops both sets of references. A part that a client still holds lives on until the client lets
// go.
void releaseParts(RootState& s) {
  unrefAll(s.children);
  for (auto& [node, part] : s.parts) g_object_unref(part);
  s.parts.clear();
}

void zeph_math_accessible_finalize(GObject* obj) {
  RootState& s = rootState(obj);
  releaseParts(s);
  delete &s;
  G_OBJECT_CLASS(zeph_math_accessible_parent_class)->finalize(obj);
}

// Parts keep their identity while their semantics node does (the render box keeps nodes
// for spans that stay), so a screen reader's position survives a relayout.
std::vector<AtkObject*> buildParts(const std::vector<std::shared_ptr<SemanticsNode>>& nodes,
                                   AtkObject* parent, GtkWidget* widget,
                                   const std::map<const SemanticsNode*, AtkObject*>& old,
                                   std::map<const SemanticsNode*, AtkObject*>& fresh) {
  std::vector<AtkObject*> out;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const auto& node = nodes[i];
    // A node met a second time is skipped, so a part has one parent; since fresh is filled before
    // the recursion, a cycle ends here too.
    if (!node || fresh.count(node.get())) continue;
    auto it = old.find(node.get());
    AtkObject* part = it != old.end()
                          ? ATK_OBJECT(g_object_ref(it->second))
                          : ATK_OBJECT(g_object_new(zeph_math_part_get_type(), nullptr));
    fresh[node.get()] = part;  // the map's reference
    PartState& s = partState(part);
    s.node = node;
    // Counted from the parts kept, not from i, so that skipped nodes leave no gap: of a, null, b
    // the last gets index 1, which matches its place in the child list.
    s.index = static_cast<int>(out.size());
    setWeak(reinterpret_cast<gpointer&>(s.parent), parent);
    setWeak(reinterpret_cast<gpointer&>(s.widget), widget);
    atk_object_set_role(part, ATK_ROLE_TEXT);
    atk_object_set_name(part, node->label.c_str());
    std::vector<AtkObject*> children = buildParts(node->children, part, widget, old, fresh);
    // The new list is in place before the old references go, so no finalizer runs while the part
    // still lists a child being released.
    std::swap(s.children, children);
    unrefAll(children);
    out.push_back(ATK_OBJECT(g_object_ref(part)));  // the parent's reference
  }
  return out;
}

void refresh(AtkObject* obj) {
  RootState& s = rootState(obj);
  if (!s.dirty) return;
  // Cleared before the rebuild: setting names and roles can notify clients, and a query coming
  // back from there then gets the present list instead of starting a second rebuild.
  s.dirty = false;
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(obj));
  MathView* view = viewOf(widget);
  std::vector<std::shared_ptr<SemanticsNode>> nodes;
  if (view) nodes = view->semanticsTree();
  std::map<const SemanticsNode*, AtkObject*> fresh;
  std::vector<AtkObject*> children = buildParts(nodes, obj, widget, s.parts, fresh);
  std::swap(s.children, children);
  unrefAll(children);
  // After the swap fresh holds the old map, and its references are dropped. A part that stays goes
  // from four references, two old and two new, back to two; one that has left the formula loses
  // its last listed reference.
  std::swap(s.parts, fresh);
  for (auto& [node, part] : fresh) g_object_unref(part);
}

gint rootChildCount(AtkObject* obj) {
  refresh(obj);
  return static_cast<gint>(rootState(obj).children.size());
}

// Refreshes just as the count does, so a count and the child calls after it see the same tree
// unless it is invalidated in between.
AtkObject* rootChild(AtkObject* obj, gint i) {
  refresh(obj);
  const auto& c = rootState(obj).children;
  if (i < 0 || static_cast<std::size_t>(i) >= c.size()) return nullptr;
  return ATK_OBJECT(g_object_ref(c[static_cast<std::size_t>(i)]));
}

void zeph_math_accessible_class_init(ZephMathAccessibleClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = zeph_math_accessible_finalize;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_n_children = rootChildCount;
  atk->ref_child = rootChild;
}

}  // namespace

GType mathAccessibleType() {
  return zeph_math_accessible_get_type();
}

void invalidateMathAccessible(AtkObject* accessible) {
  // Null and accessibles of another type are ignored; rootState() would otherwise read a state
  // pointer that is not there.
  if (!accessible || !G_TYPE_CHECK_INSTANCE_TYPE(accessible, zeph_math_accessible_get_type()))
    return;
  // Marked before the signal, because a handler may query the children at once.
  rootState(accessible).dirty = true;
  g_signal_emit_by_name(accessible, "visible-data-changed");
}

}  // namespace zeph::latex

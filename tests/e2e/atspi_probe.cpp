// Reads, as a screen reader does over the accessibility bus (AT_SPI_BUS_ADDRESS), the states of
// the shown objects with the given names: one line per name,
// "<name> role=<role> checked=<0|1> selected=<0|1>", or "<name> missing"; then "END".

#include <atspi/atspi.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Found {
  std::string role;
  bool checked = false, selected = false;
};

// The app answers one question for all its toggle buttons (its tree is large: walking it call
// by call takes minutes); their names and states follow.
bool find(AtspiAccessible* app, const std::string& name, Found& out) {
  AtspiCollection* collection = atspi_accessible_get_collection_iface(app);
  if (!collection) return false;
  GArray* roles = g_array_new(FALSE, FALSE, sizeof(AtspiRole));
  const AtspiRole toggle = ATSPI_ROLE_TOGGLE_BUTTON;
  g_array_append_val(roles, toggle);
  AtspiMatchRule* rule = atspi_match_rule_new(
      nullptr, ATSPI_Collection_MATCH_NONE, nullptr, ATSPI_Collection_MATCH_NONE, roles,
      ATSPI_Collection_MATCH_ANY, nullptr, ATSPI_Collection_MATCH_NONE, FALSE);
  g_array_unref(roles);
  GError* error = nullptr;
  GArray* matches = atspi_collection_get_matches(
      collection, rule, ATSPI_Collection_SORT_ORDER_CANONICAL, 0, TRUE, &error);
  g_clear_error(&error);
  g_object_unref(rule);
  g_object_unref(collection);
  bool hit = false;
  for (guint i = 0; matches && i < matches->len; ++i) {
    AtspiAccessible* node = g_array_index(matches, AtspiAccessible*, i);
    gchar* own = atspi_accessible_get_name(node, &error);
    g_clear_error(&error);
    if (!hit && own && name == own) {
      gchar* role = atspi_accessible_get_role_name(node, &error);
      g_clear_error(&error);
      out.role = role ? role : "";
      g_free(role);
      AtspiStateSet* states = atspi_accessible_get_state_set(node);
      out.checked = states && atspi_state_set_contains(states, ATSPI_STATE_CHECKED);
      out.selected = states && atspi_state_set_contains(states, ATSPI_STATE_SELECTED);
      if (states) g_object_unref(states);
      hit = true;
    }
    g_free(own);
    g_object_unref(node);
  }
  if (matches) g_array_free(matches, TRUE);
  return hit;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s NAME...\n", argv[0]);
    return 2;
  }
  if (atspi_init() > 1) {
    std::fprintf(stderr, "no accessibility bus\n");
    return 3;
  }
  AtspiAccessible* desktop = atspi_get_desktop(0);
  for (int a = 1; a < argc; ++a) {
    const std::string name = argv[a];
    Found found;
    bool hit = false;
    GError* error = nullptr;
    const int apps = atspi_accessible_get_child_count(desktop, &error);
    g_clear_error(&error);
    for (int i = 0; i < apps && !hit; ++i) {
      AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
      g_clear_error(&error);
      if (!app) continue;
      hit = find(app, name, found);
      g_object_unref(app);
    }
    if (hit)
      std::printf("%s role=%s checked=%d selected=%d\n", name.c_str(), found.role.c_str(),
                  found.checked ? 1 : 0, found.selected ? 1 : 0);
    else
      std::printf("%s missing\n", name.c_str());
  }
  // The reader stops at this line; the bus's teardown is not waited for.
  std::printf("END\n");
  std::fflush(stdout);
  _exit(0);
}

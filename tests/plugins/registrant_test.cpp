// The runner's plugin table on a real view: order, channels, and wrong arguments everywhere.
#include <gtest/gtest.h>

#include "../engine/channel_call.h"
#include "engine/engine_view.h"
#include "engine/plugin_channels.h"
#include "plugin_registrant.h"

namespace {

// Puts a real engine view in a GtkWindow that is never shown, runs the plugin table on it and
// keeps the host for the tests to call through. The window is made by its member initialiser, so
// it already exists when the constructor body adds the view to it.
struct RegisteredView {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  EngineView* view;
  PexaroEngineHost* host;
  RegisteredView() {
    // This reference is dropped when the constructor returns, while the view lives on, so nothing
    // in the fixture may use the project later.
    g_autoptr(EngineProject) project = engine_project_new();
    view = engine_view_new(project);
    // The container holds the view from here on, which is why destroying the window in the
    // destructor is enough and the view is not destroyed on its own.
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    fl_register_plugins(ENGINE_PLUGIN_REGISTRY(view));
    host = engine_view_get_host(view);
  }
  ~RegisteredView() { gtk_widget_destroy(window); }
};

// The method channels, in the same order as the plugin names expected below. The two event
// channels are not listed because they are subscribed to with listen instead of called. A new
// plugin needs an entry here as well as in the expected names.
const char* const kChannels[] = {
    PEXARO_CHANNEL_DEEP_LINKS, PEXARO_CHANNEL_NOTIFICATIONS, PEXARO_CHANNEL_NOTIFICATIONS_CORE,
    PEXARO_CHANNEL_FILE_SAVER, PEXARO_CHANNEL_FILE_SELECTOR, PEXARO_CHANNEL_MEDIA,
    PEXARO_CHANNEL_PRINTING,   PEXARO_CHANNEL_LOTTIE,        PEXARO_CHANNEL_URL_LAUNCHER,
};

// Compares the whole list of names at once, so a missing, extra or moved plugin fails alike. It
// then probes each channel to show that a listed plugin also answers, which the names alone would
// not prove.
TEST(PluginRegistrantTest, RegistersTheNinePluginsInTheTablesOrder) {
  RegisteredView v;
  const char* const* names = engine_view_get_plugin_names(v.view);
  const std::vector<std::string> expected = {
      "DeepLinksPlugin", "NotificationsPlugin", "NotificationsCorePlugin",
      "FileSaverPlugin", "FileSelectorPlugin",  "MediaPlugin",
      "PrintingPlugin",  "LottiePlugin",        "UrlLauncherPlugin"};
  std::vector<std::string> got;
  // The array carries no length; a null entry ends it.
  for (size_t i = 0; names[i]; ++i) got.push_back(names[i]);
  EXPECT_EQ(got, expected);

  // Every channel is served: an unknown method is "not_implemented", not "channel_not_found".
  for (const char* channel : kChannels)
    EXPECT_EQ(engine_test::callHost(v.host, channel, "noSuchMethod", "{}").code, "not_implemented")
        << channel;
  // A listener has no reply to inspect, so the returned id is the evidence: the test takes 0 as a
  // refused subscription. The lambda captures nothing and can therefore pass as a plain function
  // pointer, with null as its user data.
  EXPECT_NE(v.host->listen(
                v.host, PEXARO_CHANNEL_DEEP_LINK_EVENTS, [](const char*, void*) {}, nullptr),
            0u);
  EXPECT_NE(v.host->listen(
                v.host, PEXARO_CHANNEL_MEDIA_EVENTS, [](const char*, void*) {}, nullptr),
            0u);
}

// Every row must come back as "bad_arguments", whatever the kind of mistake: JSON cut short ("{"),
// a missing field, a wrong type (id as "1" or 1.5), a relative path, or an id that was never
// handed out (player 999, animation 77).
TEST(PluginRegistrantTest, EveryChannelAnswersWrongArgumentsWithAnError) {
  RegisteredView v;
  // One call that must be refused. The arguments are raw JSON text instead of a Json value, so
  // that text which does not parse can be sent too.
  struct Case {
    const char* channel;
    const char* method;
    const char* args;
  };
  const Case cases[] = {
      {PEXARO_CHANNEL_DEEP_LINKS, "getInitialLink", "[1]"},
      {PEXARO_CHANNEL_DEEP_LINKS, "getInitialLink", "{"},
      {PEXARO_CHANNEL_NOTIFICATIONS, "show", "{}"},
      {PEXARO_CHANNEL_NOTIFICATIONS, "show", R"({"id":"1","title":"t"})"},
      {PEXARO_CHANNEL_NOTIFICATIONS, "show", R"({"id":1.5,"title":"t"})"},
      {PEXARO_CHANNEL_NOTIFICATIONS, "show", R"({"id":1,"title":"t","body":7})"},
      {PEXARO_CHANNEL_NOTIFICATIONS, "cancel", R"({"id":true})"},
      {PEXARO_CHANNEL_NOTIFICATIONS_CORE, "activeNotifications", "\"x\""},
      {PEXARO_CHANNEL_FILE_SAVER, "saveBytes", R"({"path":"rel.txt","data":""})"},
      {PEXARO_CHANNEL_FILE_SAVER, "saveBytes", R"({"path":"/tmp/pexaro-x","data":"***"})"},
      {PEXARO_CHANNEL_FILE_SAVER, "saveBytes", R"({"path":"/tmp/pexaro-x"})"},
      {PEXARO_CHANNEL_FILE_SAVER, "saveBytes", R"({"path":"/tmp/dir/","data":""})"},
      {PEXARO_CHANNEL_FILE_SELECTOR, "openFile", R"({"filters":"*.pdf"})"},
      {PEXARO_CHANNEL_FILE_SELECTOR, "openFile", R"({"filters":[{"label":"PDF"}]})"},
      {PEXARO_CHANNEL_FILE_SELECTOR, "openFile",
       R"({"filters":[{"label":"PDF","patterns":"*.pdf"}]})"},
      {PEXARO_CHANNEL_FILE_SELECTOR, "openFile", R"({"multiple":"yes"})"},
      {PEXARO_CHANNEL_FILE_SELECTOR, "saveFile", R"({"suggestedName":3})"},
      {PEXARO_CHANNEL_FILE_SELECTOR, "getDirectoryPath", R"({"title":["a"]})"},
      {PEXARO_CHANNEL_MEDIA, "create", "[]"},
      {PEXARO_CHANNEL_MEDIA, "open", R"({"playerId":999,"path":"/x.mp3"})"},
      {PEXARO_CHANNEL_MEDIA, "setVolume", R"({"playerId":"a","volume":1})"},
      {PEXARO_CHANNEL_PRINTING, "printPdf", "{}"},
      {PEXARO_CHANNEL_PRINTING, "printPdf", R"({"data":"%%%"})"},
      {PEXARO_CHANNEL_PRINTING, "exportPdf", R"({"data":"aGk=","path":"rel.pdf"})"},
      {PEXARO_CHANNEL_LOTTIE, "load", "{}"},
      {PEXARO_CHANNEL_LOTTIE, "load", R"({"json":"{}","data":"aGk="})"},
      {PEXARO_CHANNEL_LOTTIE, "renderFrame",
       R"({"animationId":77,"frame":0,"width":1,"height":1})"},
      {PEXARO_CHANNEL_URL_LAUNCHER, "launch", "{}"},
      {PEXARO_CHANNEL_URL_LAUNCHER, "launch", R"({"url":"www.example.com"})"},
      {PEXARO_CHANNEL_URL_LAUNCHER, "canLaunch", R"({"url":42})"},
  };
  for (const auto& c : cases) {
    auto r = engine_test::callHost(v.host, c.channel, c.method, c.args);
    // Checked apart from the code, so that a reply that never came can be told from a reply with
    // the wrong code.
    EXPECT_TRUE(r.arrived) << c.channel << " " << c.args;
    EXPECT_EQ(r.code, "bad_arguments") << c.channel << " " << c.method << " " << c.args;
  }
  // No dialog was opened by any of them.
  GList* toplevels = gtk_window_list_toplevels();
  // The fixture's own window is in this list too, but it is a plain window and passes the check.
  // The list is freed afterwards and the widgets are not, since they belong to GTK.
  for (GList* l = toplevels; l; l = l->next) EXPECT_FALSE(GTK_IS_DIALOG(l->data));
  g_list_free(toplevels);
}

// Two passes over the same method table. The first sends JSON that is not an object and demands
// "bad_arguments"; the second sends objects with extreme values and demands only that some reply
// arrives, be it a success or an error.
TEST(PluginRegistrantTest, OddArgumentShapesNeverCrashAChannel) {
  RegisteredView v;
  const std::pair<const char*, std::vector<const char*>> methods[] = {
      {PEXARO_CHANNEL_DEEP_LINKS, {"getInitialLink"}},
      {PEXARO_CHANNEL_NOTIFICATIONS, {"show", "cancel", "cancelAll"}},
      {PEXARO_CHANNEL_NOTIFICATIONS_CORE, {"activeNotifications"}},
      {PEXARO_CHANNEL_FILE_SAVER, {"saveBytes"}},
      {PEXARO_CHANNEL_FILE_SELECTOR, {"openFile", "saveFile", "getDirectoryPath"}},
      {PEXARO_CHANNEL_MEDIA,
       {"create", "open", "play", "pause", "stop", "seek", "setVolume", "state", "dispose"}},
      {PEXARO_CHANNEL_PRINTING, {"printPdf", "exportPdf"}},
      {PEXARO_CHANNEL_LOTTIE, {"load", "renderFrame", "dispose"}},
      {PEXARO_CHANNEL_URL_LAUNCHER, {"canLaunch", "launch"}},
  };
  // Arguments that are not an object are refused by every method.
  for (const auto& [channel, names] : methods)
    for (const char* method : names)
      for (const char* args : {"[]", "\"x\"", "7", "true", "[{}]"})
        EXPECT_EQ(engine_test::callHost(v.host, channel, method, args).code, "bad_arguments")
            << channel << " " << method << " " << args;

  // Objects with values of surprising kinds and sizes get an answer, never a crash. The file
  // selector is left out: a well-formed call opens a dialog.
  const char* objects[] = {
      R"({"playerId":1e300,"id":1e300,"animationId":1e300})",
      R"({"playerId":18446744073709551615,"animationId":-9223372036854775808,"frame":9223372036854775807,"width":2147483648,"height":-1})",
      R"({"id":-9223372036854775808,"title":"","body":"","payload":""})",
      R"({"url":"\u0000","path":"/","data":"====","json":"\u0000"})",
      R"({"url":"x:","path":"/dev/null/x","data":"","json":"[[[[[[[[[[]]]]]]]]]]","uri":"file:"})",
      R"({"playerId":1,"volume":-0.0,"positionMs":1e308,"path":"/"})",
  };
  // The numbers sit at or past integer limits: 18446744073709551615 is the largest unsigned 64-bit
  // value, 2147483648 is one more than a signed 32-bit int holds, and 1e300 fits no 64-bit
  // integer. A plugin that narrows them has to check the range first.
  for (const auto& [channel, names] : methods) {
    // The conversion to std::string makes this a comparison of text; two const char* would be
    // compared by address.
    if (std::string(channel) == PEXARO_CHANNEL_FILE_SELECTOR) continue;
    for (const char* method : names) {
      // exportPdf stays in the loop, as it writes to a path and asks nobody.
      if (std::string(method) == "printPdf") continue;  // a valid PDF would open the dialog
      for (const char* args : objects)
        EXPECT_TRUE(engine_test::callHost(v.host, channel, method, args, 15000).arrived)
            << channel << " " << method << " " << args;
    }
  }
}

}  // namespace

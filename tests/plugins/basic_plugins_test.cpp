// Deep links, URL launcher, file saver and notifications, hosted headless.
#include <gio/gio.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "deep_links/deep_links_plugin.h"
#include "engine/plugin_channels.h"
#include "file_saver/file_saver_plugin.h"
#include "notifications/notifications_plugin.h"
#include "notifications_core/notifications_core_plugin.h"
#include "plugin_fixture.h"
#include "url_launcher/url_launcher_plugin.h"

namespace {

using engine::Json;
using plugin_test::Headless;
using plugin_test::TempDir;

// Covers which arguments count as links, the order in which a listener receives them, and that
// getInitialLink gives the same answer before and after delivery.
TEST(DeepLinksPluginTest, CommandLineLinksComeFirstThenOpenedOnesInOrder) {
  // GIO makes the first application created in a process the default one. The application exists
  // before the plugin is registered, and nothing here hands it to the plugin directly.
  GApplication* app = g_application_new("br.com.pexaro.DeepLinksTest", G_APPLICATION_NON_UNIQUE);
  // Only the second and fourth arguments are expected back as links; the option, the plain words
  // and the empty string must be dropped.
  Headless host({"--verbose", "pexaro://sala/ABC", "plain words", "https://pexaro.app/x?y=1", ""});
  host.add(DEEP_LINKS_PLUGIN_NAME, deep_links_plugin_register_with_registrar);

  auto initial = host.call(PEXARO_CHANNEL_DEEP_LINKS, "getInitialLink");
  ASSERT_TRUE(initial.ok);
  EXPECT_EQ(initial.result, "pexaro://sala/ABC");

  // Opened before anyone listens: kept for the first listener.
  g_autoptr(GFile) early = g_file_new_for_uri("pexaro://desafio/semana");
  GFile* files[] = {early};
  // Emitting the signal by hand stands for GIO's file opening, so the application needs neither
  // registering nor running. The array is only borrowed and its GFile stays owned by the
  // g_autoptr.
  g_signal_emit_by_name(app, "open", files, 1, "");

  std::vector<Json> events;
  uint64_t id = host.messenger->listen(PEXARO_CHANNEL_DEEP_LINK_EVENTS,
                                       [&](const Json& e) { events.push_back(e); });
  ASSERT_NE(id, 0u);
  // Three events are due: two command line links, then the one opened before listening. The wait's
  // result is not checked because the full comparison below fails on a missing event.
  engine_test::spinUntil([&] { return events.size() == 3; });
  g_autoptr(GFile) late = g_file_new_for_uri("pexaro://sala/XYZ");
  files[0] = late;
  g_signal_emit_by_name(app, "open", files, 1, "");
  engine_test::spinUntil([&] { return events.size() == 4; });
  EXPECT_EQ(events, (std::vector<Json>{"pexaro://sala/ABC", "https://pexaro.app/x?y=1",
                                       "pexaro://desafio/semana", "pexaro://sala/XYZ"}));
  EXPECT_EQ(host.call(PEXARO_CHANNEL_DEEP_LINKS, "getInitialLink").result, "pexaro://sala/ABC");
  // The listener captures events by reference, and events is destroyed before host, so listening
  // has to end while the vector still exists.
  host.messenger->cancelListen(id);
  host.messenger->clear();
  g_object_unref(app);
}

// Neither an option nor a relative path counts as a link. Having no link is a successful call with
// a null result, not an error.
TEST(DeepLinksPluginTest, NoLinkGivesNullInitialLink) {
  Headless host({"-x", "relative/path"});
  host.add(DEEP_LINKS_PLUGIN_NAME, deep_links_plugin_register_with_registrar);
  auto r = host.call(PEXARO_CHANNEL_DEEP_LINKS, "getInitialLink");
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.result.is_null());
}

// Registers a throwaway scheme handler in private XDG directories, so the outcome does not depend
// on the desktop applications of the machine running the test.
TEST(UrlLauncherPluginTest, LaunchesTheDefaultHandlerWithTheAddressAsOneArgument) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("data/applications"));
  std::filesystem::create_directories(dir.file("config"));
  std::string marker = dir.file("launched");
  std::string script = dir.file("handler.sh");
  // The handler writes only its first argument, without a newline. The marker therefore equals the
  // URL only if the URL arrived whole and unexpanded in one piece.
  g_file_set_contents(script.c_str(),
                      ("#!/bin/sh\nprintf '%s' \"$1\" > '" + marker + "'\n").c_str(), -1, nullptr);
  // The file is created without execute permission, and the Exec entry below runs the script
  // directly.
  chmod(script.c_str(), 0755);
  g_file_set_contents(dir.file("data/applications/pexaro-test.desktop").c_str(),
                      ("[Desktop Entry]\nType=Application\nName=Pexaro Test\nExec=" + script +
                       " %u\nMimeType=x-scheme-handler/x-pexaro-test;\n")
                          .c_str(),
                      -1, nullptr);
  g_file_set_contents(
      dir.file("config/mimeapps.list").c_str(),
      "[Default Applications]\nx-scheme-handler/x-pexaro-test=pexaro-test.desktop\n", -1, nullptr);
  // GLib reads these directories from the environment once and caches them, so both must be set
  // before the first application lookup.
  g_setenv("XDG_DATA_HOME", dir.file("data").c_str(), TRUE);
  g_setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), TRUE);

  Headless host;
  host.add(URL_LAUNCHER_PLUGIN_NAME, url_launcher_plugin_register_with_registrar);
  // The ampersand, the command substitution and the semicolon would each be interpreted if the
  // address passed through a shell; the comparison with the marker would then fail.
  const std::string url = "x-pexaro-test://abrir?a=1&b=$(touch%20x);echo";
  EXPECT_EQ(host.call(PEXARO_CHANNEL_URL_LAUNCHER, "canLaunch", {{"url", url}}).result, true);
  EXPECT_EQ(
      host.call(PEXARO_CHANNEL_URL_LAUNCHER, "canLaunch", {{"url", "x-pexaro-none://a"}}).result,
      false);
  auto launched = host.call(PEXARO_CHANNEL_URL_LAUNCHER, "launch", {{"url", url}});
  ASSERT_TRUE(launched.ok) << launched.code << " " << launched.message;
  ASSERT_TRUE(
      engine_test::spinUntil([&] { return g_file_test(marker.c_str(), G_FILE_TEST_EXISTS); }));
  // The shell's redirection creates the marker before printf fills it, so existence alone does not
  // mean the content is there yet.
  engine_test::spinFor(100);
  EXPECT_EQ(plugin_test::readFile(marker), url);

  // A scheme without a handler has to surface as an error code instead of a silent success.
  auto none = host.call(PEXARO_CHANNEL_URL_LAUNCHER, "launch", {{"url", "x-pexaro-none://a"}});
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.code, "launch_failed");
}

TEST(FileSaverPluginTest, ReplacingKeepsTheModeAndWritesThroughSymlinks) {
  TempDir dir;
  Headless host;
  host.add(FILE_SAVER_PLUGIN_NAME, file_saver_plugin_register_with_registrar);
  auto save = [&](const std::string& path, const std::string& bytes) {
    auto r = host.call(PEXARO_CHANNEL_FILE_SAVER, "saveBytes",
                       {{"path", path}, {"data", plugin_test::b64(bytes)}});
    EXPECT_TRUE(r.ok) << r.code << " " << r.message;
  };
  // Masks off the file type and keeps the permission, setuid, setgid and sticky bits: a regular
  // file with st_mode 0100600 gives 0600.
  auto mode = [](const std::string& p) {
    struct stat st {};
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
  };
  // A private file stays private.
  const std::string secret = dir.file("notas.txt");
  save(secret, "um");
  // The mode is narrowed between two saves. Replacing the file with a freshly created one would
  // bring back the default, for example 0644 under umask 022, unless the old mode is carried over.
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  save(secret, "dois");
  EXPECT_EQ(mode(secret), 0600u);
  EXPECT_EQ(plugin_test::readFile(secret), "dois");
  // A link (relative, through a second link) keeps pointing at the file it names.
  std::filesystem::create_directory(dir.file("real"));
  const std::string target = dir.file("real/planilha.xlsx");
  save(target, "antiga");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  // A relative link target resolves against the folder holding the link, not the working
  // directory. Saving to atalho2 thus goes through atalho to real/planilha.xlsx.
  ASSERT_EQ(symlink("real/planilha.xlsx", dir.file("atalho").c_str()), 0);
  ASSERT_EQ(symlink(dir.file("atalho").c_str(), dir.file("atalho2").c_str()), 0);
  save(dir.file("atalho2"), "nova");
  // is_symlink looks at the link itself. Renaming a new file onto the given path would turn the
  // link into a regular file and leave the target with its old content.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("atalho")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("atalho2")));
  EXPECT_EQ(plugin_test::readFile(target), "nova");
  EXPECT_EQ(mode(target), 0640u);
  // A dangling link creates the file it names.
  ASSERT_EQ(symlink("real/novo.txt", dir.file("pendente").c_str()), 0);
  save(dir.file("pendente"), "criado");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("pendente")));
  EXPECT_EQ(plugin_test::readFile(dir.file("real/novo.txt")), "criado");
}

TEST(FileSaverPluginTest, WritesThroughATemporaryFileAndReplacesTheTarget) {
  TempDir dir;
  Headless host;
  host.add(FILE_SAVER_PLUGIN_NAME, file_saver_plugin_register_with_registrar);
  std::string path = dir.file("Relatório final.xlsx");
  // The explicit length is needed because the data holds a NUL at index 4, where a plain C string
  // would end. The 14 bytes are the 13 written characters plus the literal's terminating NUL.
  const std::string first("PK\x03\x04\x00\xff binary", 14), second = "segunda versão";

  auto r = host.call(PEXARO_CHANNEL_FILE_SAVER, "saveBytes",
                     {{"path", path}, {"data", plugin_test::b64(first)}});
  ASSERT_TRUE(r.ok) << r.code << " " << r.message;
  EXPECT_EQ(r.result, path);
  EXPECT_EQ(plugin_test::readFile(path), first);
  r = host.call(PEXARO_CHANNEL_FILE_SAVER, "saveBytes",
                {{"path", path}, {"data", plugin_test::b64(second)}});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(plugin_test::readFile(path), second);
  // Empty data is valid input and must create an empty file.
  r = host.call(PEXARO_CHANNEL_FILE_SAVER, "saveBytes",
                {{"path", dir.file("empty.txt")}, {"data", ""}});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(plugin_test::readFile(dir.file("empty.txt")), "");

  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path))
    names.push_back(e.path().filename());
  // Directory iteration has no defined order. Sorting by bytes puts the uppercase R before the
  // lowercase e.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Relatório final.xlsx", "empty.txt"}))
      << "no temporary file left";

  // The umask can only be read by setting it, so it is set to zero and restored at once.
  mode_t mask = umask(0);
  umask(mask);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // A file that did not exist before gets ordinary permissions, for example 0644 under umask 022.
  // Temporary files are often created as 0600, which must not remain on the result.
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

  struct Case {
    std::string path;
    const char* code;
  };
  // A missing parent folder is reported, not created, and an existing directory is refused as a
  // target.
  const Case failures[] = {
      {dir.file("no/such/folder/x.txt"), "directory_not_found"},
      {dir.path, "is_directory"},
  };
  for (const auto& c : failures) {
    auto f =
        host.call(PEXARO_CHANNEL_FILE_SAVER, "saveBytes", {{"path", c.path}, {"data", "aGk="}});
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.code, c.code) << c.path;
  }
}

// A private session bus with a stand-in desktop notification service that records its calls.
class FakeNotificationService {
 public:
  // Starts the bus, reads its address, publishes it in the environment, then exports the object
  // and claims the name. A failed start or connection records a test failure and returns early,
  // leaving the remaining members null for the destructor to skip.
  FakeNotificationService() {
    // The address is printed on descriptor 1, the pipe read below. Without forking, the spawned
    // pid stays that of the bus, which the destructor signals.
    const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr};
    int out = -1;
    GError* error = nullptr;
    if (!g_spawn_async_with_pipes(nullptr, const_cast<char**>(argv), nullptr,
                                  GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                                  nullptr, nullptr, &daemon_, nullptr, &out, nullptr, &error)) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
      return;
    }
    // The blocking read waits for the daemon to print its address line. End of file also ends the
    // loop, so a daemon that dies early leaves the address short or empty and the connection
    // fails.
    std::string address;
    char c;
    while (read(out, &c, 1) == 1 && c != '\n') address.push_back(c);
    close(out);
    // Code that looks up the session bus finds this one only if the variable is set before it
    // connects.
    g_setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), TRUE);
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!connection_) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
      return;
    }
    static const char xml[] =
        "<node><interface name='org.freedesktop.Notifications'>"
        "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/>"
        "<arg type='i' direction='in'/><arg type='u' direction='out'/></method>"
        "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
        "</interface></node>";
    info_ = g_dbus_node_info_new_for_xml(xml, nullptr);
    static const GDBusInterfaceVTable vtable = {onCall, nullptr, nullptr, {}};
    // The raw this pointer goes to onCall, which GIO dispatches from the main context of the
    // registering thread. Calls are therefore recorded only while a test runs the loop.
    g_dbus_connection_register_object(connection_, "/org/freedesktop/Notifications",
                                      info_->interfaces[0], &vtable, this, nullptr, nullptr);
    // The name is requested after the object is exported, so a client that sees the name finds the
    // object behind it. The synchronous call finishes this before the constructor returns.
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u), nullptr,
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
  }
  ~FakeNotificationService() {
    if (connection_) g_object_unref(connection_);
    if (info_) g_dbus_node_info_unref(info_);
    if (daemon_) {
      // Children inherit an ignored SIGTERM from CI: kill the bus if it does not end on it.
      kill(daemon_, SIGTERM);
      int i = 0;
      // WNOHANG returns 0 while the child still runs. With 300 polls of 10 ms the daemon gets
      // about three seconds before SIGKILL, and either path reaps it, as DO_NOT_REAP_CHILD
      // requires.
      while (waitpid(daemon_, nullptr, WNOHANG) == 0) {
        if (++i == 300) {
          kill(daemon_, SIGKILL);
          waitpid(daemon_, nullptr, 0);
          break;
        }
        g_usleep(10 * 1000);
      }
      g_spawn_close_pid(daemon_);
    }
    g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  // One line per call in order of arrival, either "notify summary | body" or "close id", where the
  // id is the one this service issued.
  std::vector<std::string> calls;

 private:
  static void onCall(GDBusConnection*, const char*, const char*, const char*, const char* method,
                     GVariant* params, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<FakeNotificationService*>(data);
    if (g_strcmp0(method, "Notify") == 0) {
      const char *summary = nullptr, *body = nullptr;
      // Children 3 and 4 are the summary and body, after three leading arguments. The "&s" format
      // borrows the text from params, so it is copied into the string before the call ends.
      g_variant_get_child(params, 3, "&s", &summary);
      g_variant_get_child(params, 4, "&s", &body);
      self->calls.push_back(std::string("notify ") + summary + " | " + body);
      // Ids start at 1 and grow by one per Notify, which lets tests predict the ids in later close
      // calls.
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++self->nextId_));
    } else {
      guint32 id = 0;
      g_variant_get(params, "(u)", &id);
      self->calls.push_back("close " + std::to_string(id));
      g_dbus_method_invocation_return_value(invocation, nullptr);
    }
  }

  GPid daemon_ = 0;
  GDBusConnection* connection_ = nullptr;
  GDBusNodeInfo* info_ = nullptr;
  guint32 nextId_ = 0;
};

// Showing must answer "unavailable" both without an application and with one whose session bus
// cannot be reached.
TEST(NotificationsPluginTest, WithoutASessionBusShowingIsUnavailable) {
  g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
  g_setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", TRUE);
  Headless host;
  host.add(NOTIFICATIONS_PLUGIN_NAME, notifications_plugin_register_with_registrar);
  EXPECT_EQ(host.call(PEXARO_CHANNEL_NOTIFICATIONS, "show", {{"id", 1}, {"title", "Oi"}}).code,
            "unavailable")
      << "no application yet";
  GApplication* app =
      g_application_new("br.com.pexaro.NotificationsTest", G_APPLICATION_NON_UNIQUE);
  g_application_register(app, nullptr, nullptr);
  EXPECT_EQ(host.call(PEXARO_CHANNEL_NOTIFICATIONS, "show", {{"id", 1}, {"title", "Oi"}}).code,
            "unavailable");
  g_object_unref(app);
}

TEST(NotificationsPluginTest, ShowAndCancelReachTheDesktopAndKeepTheSharedRecords) {
  // Comes first so that the bus address is in place when the application registers and connects.
  // Being declared first, it is also destroyed after host.
  FakeNotificationService service;
  Headless host;
  host.add(NOTIFICATIONS_PLUGIN_NAME, notifications_plugin_register_with_registrar);
  host.add(NOTIFICATIONS_CORE_PLUGIN_NAME, notifications_core_plugin_register_with_registrar);
  GApplication* app =
      g_application_new("br.com.pexaro.NotificationsTest", G_APPLICATION_NON_UNIQUE);
  ASSERT_TRUE(g_application_register(app, nullptr, nullptr));
  // Reads the records through the core plugin although the other plugin writes them, which proves
  // that both share the same store.
  auto active = [&] {
    return host.call(PEXARO_CHANNEL_NOTIFICATIONS_CORE, "activeNotifications").result;
  };

  EXPECT_TRUE(host.call(PEXARO_CHANNEL_NOTIFICATIONS, "show",
                        {{"id", 7},
                         {"title", "Hora de estudar"},
                         {"body", "Ciclo: Física"},
                         {"payload", "/ciclo-de-estudos"}})
                  .ok);
  EXPECT_TRUE(
      host.call(PEXARO_CHANNEL_NOTIFICATIONS, "show", {{"id", 8}, {"title", "Sequência"}}).ok);
  ASSERT_TRUE(engine_test::spinUntil([&] { return service.calls.size() == 2; }));
  // GIO sends a close only once the Notify reply has given it the desktop's id, so a cancel
  // right after the show could be dropped. A ping through the service comes back behind those
  // replies; draining the loop afterwards lets GIO take them in.
  GVariant* pong = g_dbus_connection_call_sync(
      g_application_get_dbus_connection(app), "org.freedesktop.Notifications",
      "/org/freedesktop/Notifications", "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr,
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  ASSERT_NE(pong, nullptr);
  g_variant_unref(pong);
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_EQ(service.calls[0], "notify Hora de estudar | Ciclo: Física");
  EXPECT_EQ(service.calls[1], "notify Sequência | ");
  // Omitted body and payload are stored as empty strings, not left out of the record.
  EXPECT_EQ(active(), (Json{{{"id", 7},
                             {"title", "Hora de estudar"},
                             {"body", "Ciclo: Física"},
                             {"payload", "/ciclo-de-estudos"}},
                            {{"id", 8}, {"title", "Sequência"}, {"body", ""}, {"payload", ""}}}));

  EXPECT_TRUE(host.call(PEXARO_CHANNEL_NOTIFICATIONS, "cancel", {{"id", 7}}).ok);
  ASSERT_TRUE(engine_test::spinUntil([&] { return service.calls.size() == 3; }));
  // The desktop receives its own id, not the caller's: notification 7 was the first Notify and got
  // id 1.
  EXPECT_EQ(service.calls[2], "close 1");
  // Cancelling an unknown id succeeds and must send nothing. A stray close would take the fourth
  // place in calls, where "close 2" is expected.
  EXPECT_TRUE(host.call(PEXARO_CHANNEL_NOTIFICATIONS, "cancel", {{"id", 99}}).ok) << "unknown id";
  EXPECT_EQ(active().size(), 1u);
  // Only notification 8 is still active, so one close follows, with desktop id 2, and the shared
  // records end up empty.
  EXPECT_TRUE(host.call(PEXARO_CHANNEL_NOTIFICATIONS, "cancelAll").ok);
  ASSERT_TRUE(engine_test::spinUntil([&] { return service.calls.size() == 4; }));
  EXPECT_EQ(service.calls[3], "close 2");
  EXPECT_TRUE(active().empty());
  g_object_unref(app);
}

}  // namespace

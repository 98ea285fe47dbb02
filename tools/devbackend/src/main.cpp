// pexaro-devbackend: the local stand-in for the hosted backend.

#include <glib-unix.h>
#include <glib.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "db.h"
#include "server.h"

namespace {
// Prints to stdout and returns, leaving the exit status to the caller: main answers 0 for --help
// and 2 for arguments it refuses.
void usage() {
  std::cout
      << "pexaro-devbackend [--port N] [--db PATH] [--key KEY] [--access-ttl SECONDS]\n"
         "                  [--test-hooks] [--clock-start EPOCH_MS] [--quiet] [--confirm-email]\n"
         "                  [--max-connections N] [--read-connections N]\n"
         "Serves auth, tables, procedures, realtime, data and downloads on 127.0.0.1.\n"
         "--port 0 picks a free port; the first line on stdout names the one in use.\n"
         "--clock-start (with --test-hooks) starts the server clock, seeds included, at\n"
         "that instant, so a test reads the same day and hour whenever it runs.\n"
         "--read-connections (4 unless set, 0 to 16) reads a database file beside its writer\n"
         "on that many connections, each on a thread of its own; 0 reads on the server loop.\n";
}
// Why the database would not open or fill, in the developer's language, with what mends it: a
// full disk, a folder or file that refuses writes, or a damaged file (deleting it re-seeds).
std::string databaseFailure(const std::string& path, const devbackend::SqlError& e) {
  const std::string detail = " (SQLite: " + std::string(e.what()) + ")";
  // With no file behind the database, the folder and permission checks below have nothing to look
  // at.
  if (path.empty() || path == ":memory:") return "o banco de dados em memória falhou" + detail;
  // GLib allocates this string, so it is copied and freed at once. A bare file name gives ".", the
  // working folder.
  gchar* parent = g_path_get_dirname(path.c_str());
  const std::string dir = parent;
  g_free(parent);
  // SQLite reports a side file it could not grow (the shared-memory index of a database that
  // exists) as an I/O error, without the system's errno: a folder with next to no free space
  // left is that cause.
  auto nearlyFull = [&dir] {
    // If statvfs itself fails, the answer is false and the SQLite code keeps its own meaning.
    struct statvfs fs {};
    if (statvfs(dir.c_str(), &fs) != 0) return false;
    // f_bfree counts the blocks reserved for root, which an ordinary user cannot fill, so others
    // are measured by f_bavail.
    const unsigned long long blocks = geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
    // The limit is 1 MiB: with 4096-byte fragments, 255 free ones (1,044,480 bytes) count as
    // nearly full and 256 do not.
    return blocks * fs.f_frsize < (1u << 20);
  };
  // The low byte of an extended SQLite code is its primary code: SQLITE_IOERR_WRITE is 778, and
  // 778 & 0xff gives 10, SQLITE_IOERR.
  int kind = e.code & 0xff;
  if (kind == SQLITE_IOERR && nearlyFull()) kind = SQLITE_FULL;
  switch (kind) {
    case SQLITE_FULL:
      return "o disco está cheio: não há espaço para gravar o banco " + path + " (pasta " + dir +
             ")" + detail + ". Libere espaço nesse disco e tente de novo.";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "o arquivo " + path + " não é um banco de dados válido ou está corrompido" + detail +
             ". Com nenhum pexaro-devbackend rodando, apague-o (e " + path + "-wal e " + path +
             "-shm, se houver): o próximo início semeia os dados de demonstração de novo.";
    default:
      break;
  }
  const std::string grant =
      ". Permita a gravação nesse local (ou use --db com um arquivo numa pasta gravável) e tente "
      "de novo.";
  // This goes before the access checks, because access also fails on a missing folder and refusal
  // would then call it a permission problem.
  if (!g_file_test(dir.c_str(), G_FILE_TEST_IS_DIR))
    return "a pasta " + dir + " do banco " + path + " não existe" + detail +
           ". Crie essa pasta e tente de novo.";
  auto refusal = [](int err) {
    if (err == EROFS) return std::string("sistema de arquivos somente leitura");
    if (err == ENOSPC || err == EDQUOT) return std::string("não há espaço livre no disco");
    return std::string("permissão negada");
  };
  // The folder matters as well as the file, since SQLite creates its journal or -wal and -shm
  // files beside the database.
  if (access(dir.c_str(), W_OK) != 0)
    return "não é possível gravar na pasta " + dir + " do banco " + path + ": " + refusal(errno) +
           detail + grant;
  // A file that does not exist yet is no refusal, hence the F_OK test first.
  if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0)
    return "não é possível gravar no banco " + path + ": " + refusal(errno) + detail + grant;
  if ((e.code & 0xff) == SQLITE_READONLY || (e.code & 0xff) == SQLITE_CANTOPEN)
    return "não foi possível abrir o banco " + path + " para gravação" + detail + grant;
  return "o banco " + path + " falhou" + detail + ".";
}
}  // namespace

int main(int argc, char** argv) {
  devbackend::Options options;
  // Read before the arguments, so that --key overrides the environment.
  if (const char* key = g_getenv("PEXARO_DEV_KEY")) options.publishableKey = key;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Captures i by reference: taking the value also moves the loop past it. A flag at the end of
    // the line with no value ends the process with 2.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--port")
      options.port = std::atoi(next().c_str());
    else if (a == "--db")
      options.dbPath = next();
    else if (a == "--key")
      options.publishableKey = next();
    else if (a == "--access-ttl")
      options.accessTokenTtlSeconds = std::atoi(next().c_str());
    else if (a == "--test-hooks")
      options.testHooks = true;
    else if (a == "--clock-start") {
      const std::string v = next();
      long long ms = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), ms);
      // from_chars stops at the first character that is not a digit, so "123abc" parses as 123 and
      // is caught by the end check; an overflowing number is caught by ec.
      if (ec != std::errc() || end != v.data() + v.size() || ms <= 0) {
        usage();
        return 2;
      }
      options.clockStartMs = ms;
    } else if (a == "--quiet")
      options.quiet = true;
    else if (a == "--confirm-email")
      options.confirmEmail = true;
    else if (a == "--max-connections")
      options.maxConnections = std::atoi(next().c_str());
    else if (a == "--read-connections")
      options.readConnections = std::atoi(next().c_str());
    else if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else {
      usage();
      return 2;
    }
  }
  // Checked after the loop, so --clock-start and --test-hooks may come in either order. A
  // clockStartMs of zero means unset, which is why the parser above refuses it.
  if (options.port < 0 || options.port > 65535 || options.accessTokenTtlSeconds <= 0 ||
      options.maxConnections < 0 || options.readConnections < 0 || options.readConnections > 16 ||
      (options.clockStartMs && !options.testHooks)) {
    usage();
    return 2;
  }
  try {
    // A broken seed (the question bank's files, say) stops the start with its reason.
    devbackend::Registry registry;
    // The registry has to be complete here, as it is moved into the server below.
    devbackend::registerFeatures(registry);
    if (options.testHooks) {
      devbackend::registerTestFixtures(registry);
      devbackend::registerSimulationTestSwitches(registry);
      devbackend::registerAiTutorTestSwitches(registry);
    }
    devbackend::Server server(options, std::move(registry));
    // With --port 0 the number asked for is not the one in use, so the line below prints what
    // start returns.
    int port = server.start();
    std::printf("pexaro-devbackend listening on http://127.0.0.1:%d\n", port);
    // Stdout is buffered when it goes to a pipe; without the flush, a program waiting for this
    // line could wait until exit.
    std::fflush(stdout);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    auto quit = [](gpointer l) -> gboolean {
      g_main_loop_quit(static_cast<GMainLoop*>(l));
      return G_SOURCE_REMOVE;
    };
    // GLib runs quit from the main loop, not inside the signal handler, so it may call
    // g_main_loop_quit. After the loop ends, the server is destroyed on leaving the try block.
    g_unix_signal_add(SIGINT, quit, loop);
    g_unix_signal_add(SIGTERM, quit, loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
  } catch (const devbackend::SqlError& e) {
    std::cerr << "pexaro-devbackend: não iniciou: " << databaseFailure(options.dbPath, e)
              << std::endl;
    return 1;
  } catch (const std::exception& e) {
    // Failures other than SqlError print their own text. Both handlers return 1, which keeps a
    // failed start apart from bad arguments (2).
    std::cerr << "pexaro-devbackend: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}

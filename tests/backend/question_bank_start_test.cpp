// pexaro-devbackend does not start on a question bank with a broken question: it says which
// question and why, and exits.

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include "pexaro_tree_paths.h"

namespace {

struct BankStartRun {
  int status = -1;
  bool exited = false;
  std::string err;
};

// Runs the server on the data folder `dir`, waiting at most ten seconds for it to end.
BankStartRun bankStartRun(const std::string& dir) {
  std::string exe = std::string(PEXARO_BINARY_DIR) + "/bin/pexaro-devbackend";
  std::string db = dir + "/dev.sqlite3";
  const gchar* argv[] = {exe.c_str(), "--port", "0", "--db", db.c_str(), "--quiet", nullptr};
  gchar** env = g_environ_setenv(g_get_environ(), "PEXARO_DEVBACKEND_DATA", dir.c_str(), TRUE);
  GPid pid = 0;
  gint errFd = -1;
  BankStartRun run;
  bool started =
      g_spawn_async_with_pipes(nullptr, const_cast<gchar**>(argv), env,
                               GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL),
                               nullptr, nullptr, &pid, nullptr, nullptr, &errFd, nullptr);
  g_strfreev(env);
  if (!started) return run;
  for (int i = 0; i < 1000 && !run.exited; ++i) {
    if (waitpid(pid, &run.status, WNOHANG) == pid)
      run.exited = true;
    else
      g_usleep(10 * 1000);
  }
  if (!run.exited) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  char buf[4096];
  for (ssize_t n; (n = read(errFd, buf, sizeof buf)) > 0;) run.err.append(buf, n);
  close(errFd);
  g_spawn_close_pid(pid);
  return run;
}

void bankStartWrite(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(QuestionBankStart, RefusesABankWithAKeyOutsideItsAlternatives) {
  gchar* dir = g_dir_make_tmp("pexaro-bank-start-XXXXXX", nullptr);
  ASSERT_NE(dir, nullptr);
  const std::string root = dir;
  g_mkdir_with_parents((root + "/questions/figures").c_str(), 0700);
  bankStartWrite(root + "/questions/olympiad_questions.json",
                 R"({"olympiads": [], "subjects": [], "questions": []})");
  bankStartWrite(root + "/questions/enem_questions.json", R"({"questions": [
      {"id": 7001, "year": 2020, "index": 136, "discipline": "matematica", "context": "",
       "correct": "F", "files": [],
       "alternatives": [{"letter": "A", "text": "1"}, {"letter": "B", "text": "2"}]}]})");
  BankStartRun run = bankStartRun(root);
  ASSERT_TRUE(run.exited) << "the server started on a broken bank";
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.status;
  EXPECT_NE(run.err.find("questão ENEM 7001"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("gabarito F fora das alternativas"), std::string::npos) << run.err;
  for (const char* f :
       {"/questions/olympiad_questions.json", "/questions/enem_questions.json", "/dev.sqlite3"})
    g_remove((root + f).c_str());
  g_rmdir((root + "/questions/figures").c_str());
  g_rmdir((root + "/questions").c_str());
  g_rmdir(dir);
  g_free(dir);
}

}  // namespace

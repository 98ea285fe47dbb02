/*
 * Exercises BoxStore, which keeps each named box in its own SQLite file inside one directory, and
 * the box handles it gives out. The store is a process-wide singleton, so tests that need a fresh
 * start call resetForTesting and then init with a directory saved beforehand. The first tests
 * cover ordinary use, file permissions and persistence; the middle ones check that failures to
 * create the folder or open a box carry the path and the cause. The rest cover refused values,
 * damaged rows, deletion and box names.
 */
#include "core/db/box_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "data_test_support.h"
#include "support/private_mounts.h"

namespace pexaro {
namespace {

using test_data::DataTest;

// The tests open boxes without calling init first, so they rely on the base fixture to have set
// the store up.
class BoxStoreTest : public DataTest {};

TEST_F(BoxStoreTest, PutGetDeleteKeysValues) {
  auto box = BoxStore::instance().openBox("things");
  // These are shared pointers, so equality means the same Box object and not merely equal
  // contents.
  EXPECT_EQ(box, BoxStore::instance().openBox("things"));  // the open box is handed out again
  box->put("b", BoxValue(2));
  box->put("a", BoxValue("one"));
  box->put("b", BoxValue(3));  // replaces
  EXPECT_EQ(box->get("a"), BoxValue("one"));
  EXPECT_EQ(box->get("b"), BoxValue(3));
  EXPECT_FALSE(box->get("missing"));
  // "b" was written first, yet "a" is expected first: this pins the order in which keys are
  // listed.
  EXPECT_EQ(box->keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(box->values().size(), 2u);
  EXPECT_EQ(box->length(), 2u);
  box->remove("a");
  EXPECT_FALSE(box->containsKey("a"));
  box->putAll({{"x", BoxValue(1)}, {"y", BoxValue(2)}});
  // Takes one key from the putAll and one from the earlier puts, leaving just "y".
  box->removeAll({"x", "b"});
  EXPECT_EQ(box->keys(), (std::vector<std::string>{"y"}));
  box->clear();
  EXPECT_EQ(box->length(), 0u);
  EXPECT_TRUE(box->isOpen());
}

TEST_F(BoxStoreTest, FilesAreReadableByTheUserAlone) {
  // Even under a permissive umask, and for a folder and files left too open by an older build.
  const mode_t old = ::umask(0);
  // Copied before the reset, so the same folder can be loosened and then handed back to init.
  auto dir = BoxStore::instance().directory();
  BoxStore::instance().resetForTesting();
  ::chmod(dir.c_str(), 0755);
  ::close(::open((dir / "older.sqlite").c_str(), O_CREAT | O_WRONLY, 0644));
  BoxStore::instance().init(dir);
  BoxStore::instance().openBox("chats")->put("k", BoxValue("conversa"));
  // The file made above is empty, which SQLite accepts as a new database; opening it has to
  // tighten its mode from 0644 to 0600.
  BoxStore::instance().openBox("older")->put("k", BoxValue(1));
  ::umask(old);
  // The mask drops the file type bits from st_mode and leaves the permission bits, so the result
  // compares directly with 0700 or 0600.
  auto mode = [](const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
  };
  EXPECT_EQ(mode(dir), 0700u);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Goes through whatever is in the folder, so side files that SQLite keeps next to a database
    // are held to the same mode. For the same reason the count below is a minimum: two boxes give
    // at least two files.
    EXPECT_EQ(mode(entry.path()), 0600u) << entry.path();
    ++files;
  }
  EXPECT_GE(files, 2);
}

TEST_F(BoxStoreTest, ValuesSurviveReopening) {
  BoxStore::instance().openBox("things")->put("k", BoxValue(BoxValue::List{BoxValue(1.5)}));
  auto dir = BoxStore::instance().directory();
  // Drops the open box, so the get below has to read the value from the file.
  BoxStore::instance().resetForTesting();
  BoxStore::instance().init(dir);
  EXPECT_EQ(BoxStore::instance().openBox("things")->get("k"),
            BoxValue(BoxValue::List{BoxValue(1.5)}));
}

// Start-up names the folder and the system's reason to the student, so both travel typed.
TEST_F(BoxStoreTest, AFolderThatCannotBeMadeIsReportedWithItsPathAndReason) {
  auto dir = BoxStore::instance().directory();
  BoxStore::instance().resetForTesting();
  const auto blocker = dir / "a-file";
  ::close(::open(blocker.c_str(), O_CREAT | O_WRONLY, 0600));
  // The first target lies beneath a regular file and the second is that file itself; both must be
  // reported as "not a directory".
  for (const auto& target : {blocker / "pexaro_db", blocker}) {
    try {
      BoxStore::instance().init(target);
      ADD_FAILURE() << "no failure for " << target;
    } catch (const BoxStoreFolderException& e) {
      EXPECT_EQ(e.folder(), target);
      EXPECT_EQ(e.cause(), std::errc::not_a_directory) << e.cause().message();
    }
    // A failed init must not leave the store half set up and claiming to be ready.
    EXPECT_FALSE(BoxStore::instance().isInitialized());
  }
  // Both attempts left the store uninitialized, so it is put back on the fixture's folder.
  BoxStore::instance().init(dir);
}

// In a folder that exists, a box that will not open names its file and why, typed for start-up.
TEST_F(BoxStoreTest, ABoxThatWillNotOpenIsReportedWithItsFileAndReason) {
  const auto dir = BoxStore::instance().directory();
  {
    const int fd = ::open((dir / "damaged.sqlite").c_str(), O_CREAT | O_WRONLY, 0600);
    // 8192 bytes of "x" have no SQLite header, so the file is recognised as not being a database.
    const std::string junk(8192, 'x');
    ASSERT_EQ(::write(fd, junk.data(), junk.size()), static_cast<ssize_t>(junk.size()));
    ::close(fd);
  }
  // A directory occupies the name the box file would have, which makes the open fail in the system
  // and not in the file's contents.
  std::filesystem::create_directory(dir / "taken.sqlite");
  struct Case {
    const char* box;
    BoxStoreFileException::Reason reason;
    std::error_code cause;
  };
  for (const Case& c : {Case{"damaged", BoxStoreFileException::Reason::damaged, {}},
                        Case{"taken", BoxStoreFileException::Reason::system,
                             std::make_error_code(std::errc::is_a_directory)}}) {
    try {
      BoxStore::instance().openBox(c.box);
      ADD_FAILURE() << c.box << " opened";
    } catch (const BoxStoreFileException& e) {
      EXPECT_EQ(e.file(), dir / (std::string(c.box) + ".sqlite"));
      EXPECT_EQ(e.folder(), dir);
      EXPECT_EQ(e.reason(), c.reason) << c.box;
      // For the damaged file the reason alone is checked; the empty cause in its table row is a
      // filler and is not compared.
      if (c.reason == BoxStoreFileException::Reason::system)
        EXPECT_EQ(e.cause(), c.cause) << e.cause().message();
    }
    // A box that failed to open must not stay listed as open, or a later openBox could hand it
    // out.
    EXPECT_FALSE(BoxStore::instance().isBoxOpen(c.box));
  }
}

// A store that exists on a disk that went read-only or full: the cause named is that one, not a
// missing file SQLite looked for on the way. A real tmpfs in a mount namespace of the test's own.
TEST_F(BoxStoreTest, AnExistingStoreOnAReadOnlyOrFullDiskNamesThatCause) {
  const auto dir = BoxStore::instance().directory();
  BoxStore::instance().resetForTesting();
  struct Case {
    bool readOnly;
    int cause;
  };
  for (const Case c : {Case{true, EROFS}, Case{false, ENOSPC}}) {
    SCOPED_TRACE(c.readOnly ? "read-only" : "full");
    // The lambda describes its outcome in the returned string and makes no test assertions itself;
    // the check after the call judges that text.
    const auto got = test::inPrivateMounts([&]() -> std::string {
      const auto disk = dir / "disk";
      // 4u << 20 is 4 MiB, small enough to fill quickly in the ENOSPC case.
      if (!test::mountTmpfs(disk, 4u << 20)) return "no tmpfs";
      const auto folder = disk / "pexaro_db";
      try {
        // As an earlier start left it: a box with a session in it, its side files gone.
        BoxStore::instance().init(folder);
        BoxStore::instance().openBox("timer_sessions")->put("s1", BoxValue("25 min"));
        // Closes the box while the disk is still writable, so the second init starts from files at
        // rest.
        BoxStore::instance().resetForTesting();
      } catch (const std::exception& e) {
        return std::string("setup: ") + e.what();
      }
      if (!(c.readOnly ? test::remountReadOnly(disk) : test::fillFileSystem(disk)))
        return "the disk stayed writable";
      try {
        BoxStore::instance().init(folder);
        BoxStore::instance().openBox("timer_sessions");
        return "opened";
      } catch (const BoxStoreFileException& e) {
        // The path is checked ahead of the cause: the right error number on the wrong file returns
        // a text that fails the comparison.
        if (e.file() != folder / "timer_sessions.sqlite") return "file " + e.file().string();
        return "cause " + std::to_string(e.cause().value()) + " " + e.cause().message();
      } catch (const std::exception& e) {
        return std::string("other: ") + e.what();
      }
    });
    // An empty optional means the private mounts could not be set up, which is a limit of the
    // machine and so a skip, not a failure.
    if (!got) GTEST_SKIP() << "no mount namespace of its own on this machine (unshare -m)";
    // "cause " is six characters long, so the search from index 6 finds the space after the number
    // and cuts off the system's message. "cause 30 Read-only file system" becomes "cause 30", the
    // value of EROFS on Linux. Texts such as "opened" have no space from there on and are compared
    // whole.
    EXPECT_EQ(got->substr(0, got->find(' ', 6)), "cause " + std::to_string(c.cause)) << *got;
  }
  BoxStore::instance().init(dir);
}

TEST_F(BoxStoreTest, RefusedValueWritesNothing) {
  auto box = BoxStore::instance().openBox("things");
  box->put("k", BoxValue(1));
  // The first pair could be stored by itself, but the record in the second has no adapter. putAll
  // is all or nothing, so "k" keeps 1 and does not become 2.
  EXPECT_THROW(box->putAll({{"k", BoxValue(2)}, {"j", BoxValue::record(99, 0)}}),
               BoxEncodeException);
  EXPECT_EQ(box->get("k"), BoxValue(1));
  EXPECT_FALSE(box->containsKey("j"));
}

TEST_F(BoxStoreTest, UndecodableValueIsSkipped) {
  auto box = BoxStore::instance().openBox("things");
  box->put("good", BoxValue("fine"));
  // Write a torn value straight into the file, as a damaged disk would leave it.
  sqlite3* db = nullptr;
  auto file = BoxStore::instance().directory() / "things.sqlite";
  // A second connection to the same file while the box is still open; the put above ensures that
  // the file and its table exist.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO entries VALUES ('bad', x'010503000000')", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  // get treats an undecodable value as missing, while containsKey and keys still report its row.
  // Callers therefore can't assume that keys and values have the same length: here it is two
  // against one.
  EXPECT_FALSE(box->get("bad"));
  EXPECT_TRUE(box->containsKey("bad"));
  EXPECT_EQ(box->values(), (std::vector<BoxValue>{BoxValue("fine")}));
  EXPECT_EQ(box->keys().size(), 2u);
}

TEST_F(BoxStoreTest, DeleteFromDiskClosesAndRemovesFiles) {
  auto& store = BoxStore::instance();
  auto box = store.openBox("things");
  box->put("k", BoxValue(1));
  store.deleteBoxFromDisk("things");
  // The test still holds its shared pointer, so the object outlives the deletion and has to know
  // that it is closed.
  EXPECT_FALSE(box->isOpen());
  EXPECT_THROW(box->get("k"), BoxStoreException);  // a closed handle fails, it does not crash
  EXPECT_FALSE(std::filesystem::exists(store.directory() / "things.sqlite"));
  EXPECT_NO_THROW(store.deleteBoxFromDisk("things"));  // nothing left to delete
  // Opening the name again creates a new, empty file; nothing of the deleted box comes back.
  EXPECT_FALSE(store.openBox("things")->containsKey("k"));
}

TEST_F(BoxStoreTest, BoxNamesCannotLeaveTheDirectory) {
  // A box name becomes a file name, so separators, dots, capitals, spaces and the empty name are
  // refused. Deletion applies the same check, since a name like "../x" would otherwise reach
  // outside the folder.
  for (const char* bad : {"", "../x", "a/b", "Upper", "x.sqlite", "a b"}) {
    EXPECT_THROW(BoxStore::instance().openBox(bad), BoxStoreException) << bad;
    EXPECT_THROW(BoxStore::instance().deleteBoxFromDisk(bad), BoxStoreException) << bad;
  }
}

}  // namespace
}  // namespace pexaro

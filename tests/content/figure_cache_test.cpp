// Figure memory budget, fragments, prefetch limits and the disk cache's names and prune.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/services/image/figure_bytes.h"
#include "core/services/image/figure_disk_cache.h"
#include "fake_http_client.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

namespace fs = std::filesystem;
using test::runTask;

// A PNG header of the given size followed by `extra` bytes.
std::string pngOf(uint32_t w, uint32_t h, std::size_t extra = 0) {
  // The length is passed because the literal contains zero bytes, at which a plain C string
  // conversion would stop. The 16 bytes are the 8-byte signature, a 4-byte chunk length and the
  // chunk type.
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  // Width and height go out as four bytes each, highest first, as PNG requires: 300 becomes 00 00
  // 01 2C.
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b += static_cast<char>((v >> s) & 0xFF);
  // Five zero bytes are added even when `extra` is 0, so the shortest result is 16 + 8 + 5 = 29
  // bytes. It holds no pixel data, so it only serves code that reads the header.
  return b + std::string(5 + extra, '\0');
}

// 120 bytes that declare 12000 x 12000 pixels.
const std::string kFigureSvgBomb =
    "<svg xmlns='http://www.w3.org/2000/svg' width='12000' height='12000'><rect width='100%' "
    "height='100%' fill='red'/></svg>";

// Each test gets a new fixture, so the memory cache, the request log and the temporary folder
// never carry over from one test to the next.
class FigureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    http_->yieldEachRequest = true;
    http_->on("GET", "/big/", [](const HttpRequest& r) {
      HttpResponse res;
      res.status = 200;
      // "huge" in the URL picks a body of 42,000,029 bytes; other "/big/" URLs give 3,000,029. The
      // budget test depends on this ratio.
      res.body = pngOf(10, 10, r.url.find("huge") != std::string::npos ? 42'000'000 : 3'000'000);
      return res;
    });
    http_->on("GET", "/f/", [](const HttpRequest&) {
      HttpResponse res;
      res.status = 200;
      res.body = pngOf(300, 150);
      return res;
    });
    http_->on("GET", "/raw/", [](const HttpRequest&) {
      HttpResponse res;
      res.status = 200;
      // With no size to be read from the header, the aspect has to come from the size decoder,
      // which the timeout test replaces.
      res.body = "no header a sniffer knows";
      return res;
    });
    http_->on("GET", "/oversized", [](const HttpRequest&) {
      HttpResponse res;
      res.status = 200;
      // The 29 header bytes come on top of the cap, so the body is 29 bytes too long.
      res.body = pngOf(10, 10, FigureBytes::kMaxBodyBytes);
      return res;
    });
    http_->on("GET", "/svg/", [](const HttpRequest&) {
      HttpResponse res;
      res.status = 200;
      res.body = kFigureSvgBomb;
      return res;
    });
    http_->on("GET", "/empty", [](const HttpRequest&) {
      HttpResponse res;
      res.status = 200;
      return res;
    });
  }
  // Counts logged requests whose URL contains `part`, so "/f/" covers the whole route and
  // "/f/shared.png" a single figure.
  int gets(const std::string& part) const {
    int n = 0;
    for (const auto& r : http_->requests) n += r.url.find(part) != std::string::npos;
    return n;
  }

  // Declaration order matters: the disk cache's path comes from `dir_`, and `figures_` is built
  // from `http_` and `diskPtr_`. Members are destroyed in reverse, so the folder object outlives
  // the fixture's users of it.
  test::TempDir dir_;
  std::shared_ptr<test::FakeHttpClient> http_ = std::make_shared<test::FakeHttpClient>();
  std::shared_ptr<FigureDiskCache> diskPtr_ =
      std::make_shared<FigureDiskCache>(dir_.path() / "figures");
  FigureDiskCache& disk_ = *diskPtr_;
  FigureBytes figures_{http_, diskPtr_};
};

TEST_F(FigureCacheTest, FragmentsGiveAspectsWithoutDownloadsAndShareOneFile) {
  // Both numbers must be present and usable, in either order: w=75.5 with h=150 gives about 0.503,
  // while a zero width, a missing height or a decimal comma gives no aspect.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"https://h/f/a.png#w=300&h=150", 2.0},        {"https://h/f/a.png#h=150&w=75.5", 75.5 / 150},
      {"https://h/f/a.png#w=0&h=150", std::nullopt}, {"https://h/f/a.png#w=300", std::nullopt},
      {"https://h/f/a.png#w=3,5&h=1", std::nullopt}, {"https://h/f/a.png", std::nullopt},
  };
  // Nothing has been loaded yet, so an answer here can only come from the URL itself.
  for (const auto& [url, aspect] : cases) EXPECT_EQ(figures_.knownAspect(url), aspect) << url;
  EXPECT_EQ(runTask(figures_.aspectOf("https://h/f/a.png#w=300&h=150")), 2.0);
  EXPECT_TRUE(http_->requests.empty());

  EXPECT_EQ(FigureDiskCache::fileNameOf("https://h/f/a.png#w=1&h=2"),
            FigureDiskCache::fileNameOf("https://h/f/a.png"));
  // The name has a fixed length of 40 whatever the URL, and the parent_path check below shows that
  // it adds no folder level.
  EXPECT_EQ(FigureDiskCache::fileNameOf("https://h/../../etc/passwd").size(), 40u);
  runTask(figures_.load("https://h/f/a.png#w=1&h=2"));
  EXPECT_EQ(http_->requests.back().url, "https://h/f/a.png") << "the fragment is not sent";
  // Polled, so the test does not depend on the file being there the moment the load returns.
  EXPECT_TRUE(test::runUntil([&] { return disk_.read("https://h/f/a.png").has_value(); }));
  EXPECT_EQ(
      fs::path(disk_.directory() / FigureDiskCache::fileNameOf("https://h/f/a.png")).parent_path(),
      disk_.directory());
}

TEST_F(FigureCacheTest, MemoryKeepsTheBudgetButAlwaysTheNewest) {
  runTask(figures_.load("https://h/big/huge.png"));
  EXPECT_TRUE(figures_.inMemory("https://h/big/huge.png"));
  // A single figure larger than the whole budget is still kept while it is the newest; the next
  // load pushes it out.
  EXPECT_GT(figures_.memoryTotal(), FigureBytes::kMemoryBudget);
  runTask(figures_.load("https://h/big/one.png"));
  EXPECT_FALSE(figures_.inMemory("https://h/big/huge.png"));
  // These make 15 bodies with one.png. The budget is below 42,000,029 bytes and 14 bodies take
  // 42,000,406, so at most 13 fit and "0" must go.
  for (int i = 0; i < 14; ++i) runTask(figures_.load("https://h/big/" + std::to_string(i)));
  EXPECT_LE(figures_.memoryTotal(), FigureBytes::kMemoryBudget);
  EXPECT_TRUE(figures_.inMemory("https://h/big/13"));
  EXPECT_FALSE(figures_.inMemory("https://h/big/0"));
}

TEST_F(FigureCacheTest, EmptyBodiesFailAndAreNotRemembered) {
  // Status 200 with no bytes counts as a failed load, not as an empty figure.
  EXPECT_THROW(runTask(figures_.load("https://h/empty")), ImageLoadException);
  EXPECT_FALSE(figures_.inMemory("https://h/empty"));
  EXPECT_THROW(runTask(figures_.load("https://h/empty")), ImageLoadException);
  EXPECT_EQ(gets("/empty"), 2) << "a failure is tried again";
}

TEST_F(FigureCacheTest, OversizedBodiesAreRefusedWithTheCapOnTheRequest) {
  EXPECT_THROW(runTask(figures_.load("https://h/oversized")), ImageLoadException);
  EXPECT_EQ(http_->requests.back().maxBodyBytes, FigureBytes::kMaxBodyBytes);
  EXPECT_FALSE(figures_.inMemory("https://h/oversized"));
  // Waits 100 ms for a file that must not appear, since a single immediate read could miss a late
  // write.
  EXPECT_FALSE(test::runUntil([&] { return disk_.read("https://h/oversized").has_value(); },
                              std::chrono::milliseconds(100)));
}

// A stand-in decoder that answers only when released, so the 5 s limit runs on the fake clock.
struct HeldDecoder {
  // Guards `released` and `calls`, which the test thread and the blocked decoder thread both use.
  std::mutex mu;
  std::condition_variable cv;
  bool released = false;
  int calls = 0;
  // The flag stays set, so decodes that start after this return at once.
  void release() {
    std::lock_guard<std::mutex> lock(mu);
    released = true;
    cv.notify_all();
  }
};

TEST_F(FigureCacheTest, SizeDecodeGivesUpAfterFiveSeconds) {
  // Shared ownership, because the decoder may still be waiting on this object after the load has
  // given up on it.
  auto held = std::make_shared<HeldDecoder>();
  figures_.setSizeDecoder([held](const std::string&) -> std::optional<ImageSize> {
    std::unique_lock<std::mutex> lock(held->mu);
    ++held->calls;
    held->cv.wait(lock, [&] { return held->released; });
    return ImageSize{400, 100};
  });
  test::FakeClock clock;
  auto slow = test::launch(figures_.aspectOf("https://h/raw/slow"));
  // The clock is moved only once the decoder is known to be running and blocked; otherwise the
  // limit could be tested without a decode in progress.
  ASSERT_TRUE(test::runUntil([&] {
    std::lock_guard<std::mutex> lock(held->mu);
    return held->calls == 1;
  }));
  clock.advance(std::chrono::milliseconds(4'999));
  EXPECT_FALSE(slow.done()) << "still within the limit";
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(test::runUntil([&] { return slow.done(); }));
  EXPECT_EQ(slow.result(), std::nullopt);
  // Lets the abandoned decode finish and also opens the way for the "fast" figure below, whose 400
  // x 100 gives 4.0.
  held->release();
  // The late answer is dropped; a decode within the limit is measured and remembered.
  EXPECT_FALSE(
      test::runUntil([&] { return figures_.knownAspect("https://h/raw/slow").has_value(); },
                     std::chrono::milliseconds(100)));
  EXPECT_EQ(runTask(figures_.aspectOf("https://h/raw/fast")), 4.0);
  EXPECT_EQ(figures_.knownAspect("https://h/raw/fast"), 4.0);
}

TEST_F(FigureCacheTest, PrefetchRunsAtMostFourAndSkipsWhatIsInMemory) {
  runTask(figures_.load("https://h/f/0.png"));
  std::vector<std::string> urls;
  for (int i = 0; i < 10; ++i) urls.push_back("https://h/f/" + std::to_string(i) + ".png");
  // A duplicate of an entry already in the list; it must not cause a second request.
  urls.push_back("https://h/f/3.png");
  figures_.prefetch(urls);
  EXPECT_EQ(figures_.activePrefetches(), 4);
  ASSERT_TRUE(test::runUntil([&] { return figures_.activePrefetches() == 0; }));
  EXPECT_EQ(figures_.maxActivePrefetches(), 4);
  // One request from the load of 0.png plus nine for 1 to 9: neither the figure in memory nor the
  // repeated 3.png is fetched again.
  EXPECT_EQ(gets("/f/"), 10);
  EXPECT_EQ(figures_.knownAspect("https://h/f/9.png"), 2.0);
}

TEST_F(FigureCacheTest, SvgAspectsComeFromTheRootTagWithoutAnyDecoder) {
  ASSERT_EQ(kFigureSvgBomb.size(), 120u);
  int decodes = 0;
  figures_.setSizeDecoder([&decodes](const std::string&) -> std::optional<ImageSize> {
    ++decodes;
    return ImageSize{1, 1};
  });
  // 12000 / 12000 is 1.0, but the fake decoder's 1 x 1 would give the same, so only the `decodes`
  // count tells the two paths apart.
  EXPECT_EQ(runTask(figures_.aspectOf("https://h/svg/bomb.svg")), 1.0);
  EXPECT_EQ(decodes, 0) << "an SVG is never rendered to learn its size";
  // The platform fallback refuses SVG outright, whoever calls it.
  EXPECT_EQ(decodeImageSize(kFigureSvgBomb), std::nullopt);
}

TEST_F(FigureCacheTest, EveryLoadOfAFigureSharesOneBuffer) {
  // Neither load is awaited before the other starts, so the second has to join the first instead
  // of sending its own request.
  auto first = test::launch(figures_.load("https://h/f/shared.png"));
  auto second = test::launch(figures_.load("https://h/f/shared.png"));
  ASSERT_TRUE(test::runUntil([&] { return first.done() && second.done(); }));
  FigureData a = first.result(), b = second.result();
  FigureData c = runTask(figures_.load("https://h/f/shared.png"));  // from memory
  EXPECT_EQ(gets("/f/shared.png"), 1);
  // Compares addresses, not contents: equal bytes in separate copies would fail.
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a.get(), c.get());
  EXPECT_EQ(*a, pngOf(300, 150));
}

TEST_F(FigureCacheTest, DiskCacheIsReadOffTheMainLoop) {
  // The cached file is a pipe: reading it waits until this thread writes, which it can only do
  // if the read does not run here. Should it run here after all, a rescuer lets it go.
  const std::string url = "https://h/f/pipe.png";
  fs::create_directories(disk_.directory());
  fs::path file = disk_.directory() / FigureDiskCache::fileNameOf(url);
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  std::mutex mu;
  std::condition_variable cv;
  bool returned = false;
  std::atomic<bool> rescued{false};
  std::thread rescuer([&] {
    std::unique_lock lock(mu);
    // The predicate covers a notification sent before this wait begins. If `launch` is stuck
    // opening the pipe, `returned` stays false and after 5 s the open and close below give the
    // reader an end of file.
    if (cv.wait_for(lock, std::chrono::seconds(5), [&] { return returned; })) return;
    int fd = open(file.c_str(), O_WRONLY);
    rescued = true;
    if (fd >= 0) close(fd);
  });
  auto load = test::launch(figures_.load(url));
  {
    std::lock_guard lock(mu);
    returned = true;
  }
  cv.notify_all();
  // Joined before the assertions that can leave the function, since destroying a joinable thread
  // ends the process.
  rescuer.join();
  EXPECT_FALSE(rescued) << "the disk read held the main loop";
  int fd = -1;
  ASSERT_TRUE(test::runUntil([&] {
    // A non-blocking open for writing fails while no reader has the pipe open, hence the retries.
    fd = open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // succeeds once the reader waits
    return fd >= 0;
  }));
  const std::string bytes = pngOf(40, 20);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  // The reader sees the end of the file only when the last writer closes, so the load cannot
  // finish before this.
  close(fd);
  ASSERT_TRUE(test::runUntil([&] { return load.done(); }));
  EXPECT_EQ(*load.result(), bytes);
  EXPECT_EQ(gets("/f/pipe.png"), 0) << "served from the disk cache";
}

// The inner braces close the stream before the resize and the time change; a later flush would
// give the file a new time.
void fillFile(const fs::path& p, std::uintmax_t size, int ageSeconds) {
  { std::ofstream(p, std::ios::binary).put('x'); }
  fs::resize_file(p, size);  // sparse: the size counts, the disk stays free
  // Aged from the stamp the file system has just given it, the clock the cache's writes get
  // too (a process clock set apart from it, as under faketime, would make these the newest).
  fs::last_write_time(p, fs::last_write_time(p) - std::chrono::seconds(ageSeconds));
}

TEST_F(FigureCacheTest, PruneOnTheFiftiethWriteKeepsTheNewestUnderNinetySixMiB) {
  fs::create_directories(disk_.directory());
  constexpr std::uintmax_t kMiB = 1024 * 1024;
  // Ages run from 1000 s for old0 down to 988 s for old12, so the order of removal is fixed.
  for (int i = 0; i < 13; ++i)  // 130 MiB, file 0 the oldest
    fillFile(disk_.directory() / ("old" + std::to_string(i)), 10 * kMiB, 1000 - i);
  for (int i = 0; i < 49; ++i) disk_.write("https://h/w" + std::to_string(i), "bytes");
  EXPECT_TRUE(fs::exists(disk_.directory() / "old0")) << "no prune before the 50th write";
  disk_.write("https://h/w49", "bytes");
  std::uintmax_t total = 0;
  for (const auto& e : fs::directory_iterator(disk_.directory())) total += e.file_size();
  EXPECT_LE(total, FigureDiskCache::kPruneToBytes);
  // Under 96 MiB there is room for nine 10 MiB files beside the 250 bytes of the fifty writes, so
  // old0 to old3 have to go.
  EXPECT_FALSE(fs::exists(disk_.directory() / "old3"));
  EXPECT_TRUE(fs::exists(disk_.directory() / "old12"));
  EXPECT_TRUE(disk_.read("https://h/w49"));
}

TEST_F(FigureCacheTest, UnusableFolderTurnsTheDiskCacheOff) {
  { std::ofstream(dir_.path() / "blocked") << "x"; }
  // The parent is a regular file, so the folder can't be created. The write must not throw, and
  // the read finds nothing.
  FigureDiskCache off(dir_.path() / "blocked" / "figures");
  off.write("https://h/a", "bytes");
  EXPECT_FALSE(off.read("https://h/a"));
  EXPECT_TRUE(off.disabled());
}

}  // namespace
}  // namespace pexaro

// Avatar and name widgets under Xvfb, with the dev backend's avatar stand-in.

#include <gtest/gtest.h>

#include <gtkmm/eventbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/offscreenwindow.h>
#include <gtkmm/window.h>
#include <filesystem>

#include "core/motion/frame_ticker.h"
#include "core/net/soup_http_client.h"
#include "core/services/avatar_disk_store.h"
#include "core/theme/app_fonts.h"
#include "core/user/avatar_svg_service.h"
#include "core/user/user_avatar_widget.h"
#include "core/user/user_name_widget.h"
#include "core/utils/study_day.h"
#include "core/widgets/overlay_host.h"
#include "features/user/profile/models/profile_showcase.h"
#include "features/user/profile/widgets/profile_boards.h"
#include "pexaro_tree_paths.h"
#include "profile_backend_support.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

// Pictures for a person to look at, in the tree's output folder (never left in /tmp).
std::string profileShot(const std::string& name) {
  // The folder may already exist from an earlier picture: create_directories accepts that, and
  // throws if the folder cannot be made.
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "profile";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

using test::runUntil;

// The app's fonts (Poppins, the icon font), once per process.
void prepareLook() {
  // The static's initialiser runs on the first call and later calls skip it, so each test can call
  // this freely. GTK must already be usable because a label is built here, which is why callers
  // check gtkAvailable() first.
  static bool done = [] {
    Gtk::Label probe("x");
    (void)probe.get_pango_context()->load_font(Pango::FontDescription("Sans 10"));
    // Comes after the probe has made Pango load a font through a GTK context, so keep this order.
    registerAppFonts(defaultFontsDir());
    return true;
  }();
  (void)done;
}

// Sends "sumido" to an unknown style (a real 404 of the stand-in) and never answers "lento".
class ScriptedAvatarHttp : public ForwardingHttpClient {
 public:
  using ForwardingHttpClient::ForwardingHttpClient;
  Task<HttpResponse> send(HttpRequest request) override {
    ++requests;
    // Tested before `offline`, so this seed hangs even with the network off instead of failing.
    if (request.url.find("seed=lento") != std::string::npos) {
      // The completer is shared with `stuck`: the coroutine stays suspended on its future until a
      // test completes it from there.
      auto never = std::make_shared<Completer<HttpResponse>>();
      stuck.push_back(never);
      co_return co_await never->future();
    }
    // Keeps what precedes the path, so the request still reaches the same server, and drops the
    // style and query it had. Without the path in the URL the request goes on unchanged.
    auto at = request.url.find("/v1/avatar/");
    if (request.url.find("seed=sumido") != std::string::npos && at != std::string::npos)
      request.url = request.url.substr(0, at) + "/v1/avatar/sem-estilo?seed=sumido";
    if (offline) throw HttpError(HttpError::Kind::connection, "offline (test)");
    co_return co_await inner()->send(std::move(request));
  }
  int requests = 0;
  bool offline = false;
  std::vector<std::shared_ptr<Completer<HttpResponse>>> stuck;
};

class ProfileWidgetTest : public test::ProfileBackendTest {
 protected:
  void SetUp() override {
    // The skip returns from SetUp at once, so neither the fonts nor the backend are prepared and
    // the test body does not run.
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    prepareLook();
    ProfileBackendTest::SetUp();
  }
  // Replaces the process-wide avatar service, so call it before building the widgets that should
  // use it. Calls within one test share the same disk folder, which lets a second service find
  // what the first one stored. The client is returned so that the test can release its stuck
  // requests.
  std::shared_ptr<ScriptedAvatarHttp> useService(bool offline = false) {
    auto http = std::make_shared<ScriptedAvatarHttp>(std::make_shared<SoupHttpClient>());
    http->offline = offline;
    AvatarSvgService::Parts parts;
    parts.http = http;
    parts.disk = std::make_shared<AvatarDiskStore>(dir_->path() / "avatars");
    AvatarSvgService::setInstanceForTesting(AvatarSvgService::custom(std::move(parts)));
    return http;
  }
};

Json config(const char* style, const char* seed, const char* bg) {
  Json c = Json::object();
  c["style"] = style;
  c["seed"] = seed;
  c["backgroundColor"] = bg;
  c["radius"] = 50;
  c["options"] = Json::object();
  return c;
}

struct Person {
  const char* id;
  const char* name;
  Json cfg;
};

// The order matters: the tests expect pictures at indexes 0 to 3, a failed load at 4 and an
// unanswered one at 5.
std::vector<Person> people() {
  return {{"u1", "Ana Beatriz Souza", config("micah", "ana", "b6e3f4")},
          {"u2", "João Pedro", config("openPeeps", "joao", "ffdfbf")},
          {"u3", "Lívia", config("lorelei", "livia", "c0aede")},
          {"u4", "Marcos Lima", config("micah", "marcos", "d1d4f9")},
          {"u5", "Sumido Silva", config("micah", "sumido", "ffd5dc")},
          {"u6", "Lento Alves", config("lorelei", "lento", "f0f4f8")}};
}

// Appends the avatars to `out` in the order of people(). The pointers do not own anything: the
// widgets are managed and live as long as the grid, which the caller must put in a container.
Gtk::Grid* grid(std::vector<UserAvatarWidget*>& out, double size) {
  auto* g = Gtk::make_managed<Gtk::Grid>();
  g->set_row_spacing(16);
  g->set_column_spacing(16);
  g->set_border_width(16);
  int i = 0;
  for (const auto& p : people()) {
    UserAvatarOptions o;
    o.avatarConfig = p.cfg;
    // Borders go to indexes 0 and 3, the first column.
    o.showBorder = i % 3 == 0;
    o.showEditBadge = i == 0;
    auto* w = Gtk::make_managed<UserAvatarWidget>(p.id, p.name, size, o);
    out.push_back(w);
    // Three to a row: index 4 lands in column 1, row 1.
    g->attach(*w, i % 3, i / 3);
    ++i;
  }
  g->show_all();
  return g;
}

TEST_F(ProfileWidgetTest, AvatarGridShowsStandInSvgsAndFallsBackToInitials) {
  signIn("aluna@pexaro.dev");
  auto http = useService();
  std::vector<UserAvatarWidget*> views;
  Gtk::Window window;
  window.add(*grid(views, 72));
  window.show_all();
  using S = UserAvatarWidget::Showing;
  // Waits for the first five only, since the sixth gets no answer and would keep this loop from
  // ending.
  ASSERT_TRUE(runUntil([&] {
    test::processGtkEvents();
    for (int i = 0; i < 5; ++i)
      if (views[i]->showing() == S::placeholder) return false;
    return true;
  }));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(views[i]->showing(), S::picture) << i;
  EXPECT_EQ(views[4]->showing(), S::initials);  // 404
  EXPECT_EQ(views[5]->showing(), S::placeholder);
  // Moves the fixture's clock by 12 seconds instead of waiting: the request is still unanswered,
  // yet the avatar has to give up and show initials.
  clock_->advance(std::chrono::milliseconds(12'000));
  ASSERT_TRUE(runUntil([&] { return views[5]->showing() == S::initials; }));
  EXPECT_TRUE(AvatarSvgService::instance().backingOff(views[5]->address()));

  for (bool dark : {true, false}) {
    Gtk::EventBox shot;
    std::vector<UserAvatarWidget*> again;
    auto* g = grid(again, 72);
    shot.override_background_color(dark ? Gdk::RGBA("#1A1A1A") : Gdk::RGBA("#F5F5F5"));
    shot.add(*g);
    shot.show_all();
    // Checked straight after show_all(), with no turn of the main loop in between, so a picture
    // that had to be loaded again would still be missing here.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(again[i]->showing(), S::picture);  // from memory
    EXPECT_TRUE(test::renderToPng(
        shot, profileShot(std::string("profile-avatars-") + (dark ? "dark" : "light") + ".png"),
        300, 220));
  }
  // An empty response resumes the coroutines suspended in send(), so that none is left waiting
  // when the test ends.
  for (auto& s : http->stuck) s->complete(HttpResponse{});
}

TEST_F(ProfileWidgetTest, AvatarsSurviveARestartFromTheDiskStore) {
  signIn("aluno@pexaro.dev");
  useService();
  std::vector<UserAvatarWidget*> views;
  Gtk::Window window;
  window.add(*grid(views, 48));
  window.show_all();
  // All four pictures have to arrive here first, as the second half depends on what this service
  // stored.
  ASSERT_TRUE(runUntil([&] {
    for (int i = 0; i < 4; ++i)
      if (views[i]->showing() != UserAvatarWidget::Showing::picture) return false;
    return true;
  }));
  // A fresh service with the network gone: the disk copies are enough.
  auto offline = useService(true);
  // New widgets are needed, because the first ones already hold their pictures and would prove
  // nothing about the new service.
  std::vector<UserAvatarWidget*> restarted;
  Gtk::Window second;
  second.add(*grid(restarted, 48));
  second.show_all();
  ASSERT_TRUE(runUntil([&] {
    for (int i = 0; i < 4; ++i)
      if (restarted[i]->showing() != UserAvatarWidget::Showing::picture) return false;
    return true;
  }));
  for (auto& s : offline->stuck) s->complete(HttpResponse{});
}

// The middle word is ignored, a single word gives one letter, and blank text gives "?". The last
// case covers a tab as separator and the capitals of accented letters.
TEST(UserAvatarInitials, FirstAndLastWords) {
  EXPECT_EQ(UserAvatarWidget::initials("ana beatriz souza"), "AS");
  EXPECT_EQ(UserAvatarWidget::initials("  lívia  "), "L");
  EXPECT_EQ(UserAvatarWidget::initials("   "), "?");
  EXPECT_EQ(UserAvatarWidget::initials(""), "?");
  EXPECT_EQ(UserAvatarWidget::initials("élio\tçarmo"), "ÉÇ");
}

// Share of drawn pixels whose colour leans to the given channel.
double share(const test::RenderedImage& img, int channel) {
  size_t drawn = 0, leaning = 0;
  for (auto px : img.pixels) {
    // Unpacks alpha, red, green and blue from the high byte down: 0xFFECC855 gives 255, 236, 200,
    // 85, which counts as gold because 85 is under 90.
    int a = px >> 24, r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
    // Faint pixels, such as the empty background and soft letter edges, are left out of both
    // counts, so they do not dilute the share.
    if (a < 200) continue;
    ++drawn;
    if (channel == 0 && r > 150 && g > 100 && b < 90) ++leaning;  // gold
    if (channel == 2 && b > r + 60) ++leaning;                    // blue water
  }
  // With nothing drawn the share is 0, so a blank image fails the caller's comparison instead of
  // dividing by zero.
  return drawn ? static_cast<double>(leaning) / drawn : 0;
}

TEST(UserNameWidgetTest, DrawsTheGoldAndBlueWaterGradients) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareLook();
  // The setting is shared by the process and holds the animation at one value, which makes the
  // colours below repeatable. It is switched off again at the end of the test.
  MotionPreferences::setAppReduced(true);
  NameTextSettings s;
  s.cssClass = "title-large";
  for (auto [style, channel, file] :
       {std::tuple{NameStyle::gold, 0, "gold"}, std::tuple{NameStyle::blueWater, 2, "water"}}) {
    UserNameWidget name("Ana Beatriz", NameStyleConfig{style, NameSpeed::fast}, s);
    ASSERT_TRUE(name.animated());
    name.show_all();
    auto img = test::renderWidget(name, 260, 40);
    EXPECT_GT(share(img, channel), 0.5) << file;
    EXPECT_DOUBLE_EQ(name.animated()->animationValue(), 0.5);  // still, mid-cycle
    Gtk::EventBox shot;
    shot.override_background_color(Gdk::RGBA("#1A1A1A"));
    auto* copy = Gtk::make_managed<UserNameWidget>("Ana Beatriz",
                                                   NameStyleConfig{style, NameSpeed::slow}, s);
    copy->set_border_width(12);
    shot.add(*copy);
    shot.show_all();
    test::renderToPng(shot, profileShot(std::string("profile-name-") + file + ".png"), 300, 60);
  }
  // Plain names stay plain labels; a speed change keeps the same view.
  UserNameWidget plain("Ana", NameStyleConfig{NameStyle::none, NameSpeed::fast});
  EXPECT_TRUE(plain.plain());
  UserNameWidget moving("Ana", NameStyleConfig{NameStyle::gold, NameSpeed::slow});
  // Kept to compare addresses: a new speed has to update this view in place, not build another.
  AnimatedNameArea* view = moving.animated();
  moving.setNameStyle(NameStyleConfig{NameStyle::gold, NameSpeed::fast});
  EXPECT_EQ(moving.animated(), view);
  EXPECT_EQ(view->config().speed, NameSpeed::fast);
  moving.setNameStyle(std::nullopt);
  EXPECT_TRUE(moving.plain());
  MotionPreferences::setAppReduced(false);
}

// A name stretched across a wide row (the profile's header) repaints, frame by frame, only the
// letters the shine runs through, never the whole row.
TEST(UserNameWidgetTest, AShineFrameRepaintsOnlyTheName) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareLook();
  // Remembered so that the process-wide setting can be put back at the end. Motion must be on
  // here, or no shine frames would come.
  const bool reduced = MotionPreferences::appReduced();
  MotionPreferences::setAppReduced(false);
  Gtk::OffscreenWindow window;
  UserNameWidget name("Ana Beatriz", NameStyleConfig{NameStyle::gold, NameSpeed::fast});
  // Far wider than the text, so a repaint of the whole row is easy to tell from one of the
  // letters.
  name.set_size_request(716, 34);
  window.add(name);
  window.show_all();
  ASSERT_TRUE(name.animated());
  int letters = 0, h = 0;
  // Measured with a layout made by the view itself, so the width follows the font it draws with.
  name.animated()->create_pango_layout("Ana Beatriz")->get_pixel_size(letters, h);
  std::vector<double> widths;
  // Connected ahead of the default handler, and returning false lets the normal drawing go on. The
  // clip's extents give the width of the area being repainted in that frame.
  name.animated()->signal_draw().connect(
      [&](const Cairo::RefPtr<Cairo::Context>& cr) {
        double x1, y1, x2, y2;
        cr->get_clip_extents(x1, y1, x2, y2);
        widths.push_back(x2 - x1);
        return false;
      },
      false);
  ASSERT_TRUE(test::runUntil([&] { return widths.size() >= 6; })) << "the shine moves";
  EXPECT_TRUE(name.animated()->running());
  // The first frames may repaint the whole area (the first layout); later ones the name only.
  const double last = widths.back();
  // The 8 px are slack around the letters; a repaint of the full 716 px row would go well past the
  // limit.
  EXPECT_LE(last, letters + 8) << "a frame repainted " << last << " px for a name " << letters
                               << " px wide";
  // Takes the name out of the window while `widths` still exists, since the draw handler holds it
  // by reference and it is destroyed before the name.
  window.remove();
  MotionPreferences::setAppReduced(reduced);
}

// Hovering a day of the activity map shows its date and XP in the page's own tooltip, over the
// cell; leaving the grid takes it away.
TEST(ProfileHeatmapTest, AHoveredDayShowsItsReadoutOverItsCell) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  const auto monday = StudyDay::weekStart().fields();
  std::vector<XpDayPoint> points{{DateTime::local(monday.year, monday.month, monday.day), 1240}};
  Gtk::OffscreenWindow window;
  window.set_default_size(900, 600);
  auto* host = Gtk::make_managed<OverlayHost>();
  auto* map = Gtk::make_managed<ProfileActivityHeatmap>(points);
  // Sits at the bottom of the page, which leaves room for the tooltip above the cell.
  map->set_valign(Gtk::ALIGN_END);
  host->setContent(*map);
  window.add(*host);
  window.show_all();
  Gtk::Widget* grid = test::findWidgetByName(*map, "heatmap-grid");
  ASSERT_TRUE(grid);
  // The events need the grid's GDK window and the positions need its final layout, so both are
  // awaited.
  ASSERT_TRUE(test::runUntil([&] {
    return map->columns() >= 1 && grid->get_realized() && grid->get_allocated_height() > 20;
  }));
  test::processGtkEvents();
  auto pointer = [&](GdkEventType type, double x, double y) {
    GdkEvent* e = gdk_event_new(type);
    // gdk_event_free() drops a reference to the window, so the event has to be given one of its
    // own.
    e->any.window = static_cast<GdkWindow*>(g_object_ref(grid->get_window()->gobj()));
    if (type == GDK_MOTION_NOTIFY) {
      e->motion.x = x;
      e->motion.y = y;
      e->motion.device =
          gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    } else {
      e->crossing.detail = GDK_NOTIFY_NONLINEAR;
      e->crossing.mode = GDK_CROSSING_NORMAL;
    }
    // Delivers the event directly to the grid's handlers before returning, without moving the real
    // pointer.
    gtk_widget_event(grid->gobj(), e);
    gdk_event_free(e);
  };
  // This Monday: the last column's first row.
  const double step = map->cellSize() + 3, lead = 26 + 3, top = 14 + 4;
  const double cx = lead + (map->columns() - 1) * step + 2, cy = top + 2;
  pointer(GDK_MOTION_NOTIFY, cx, cy);
  ASSERT_TRUE(test::runUntil([&] { return host->tooltip() != nullptr; }));
  Gtk::Widget* tip = host->tooltip();
  EXPECT_EQ(tip->get_name(), "heatmap-tooltip");
  auto* label = dynamic_cast<Gtk::Label*>(test::findWidget(
      *tip, [](Gtk::Widget& w) { return dynamic_cast<Gtk::Label*>(&w) != nullptr; }));
  ASSERT_TRUE(label);
  const std::string text = label->get_text();
  // The line break in the searched text checks that the XP starts a line of its own.
  EXPECT_NE(text.find("\n1240 XP"), std::string::npos) << text;
  EXPECT_EQ(label->get_layout()->get_line_count(), 2) << "the date over the XP";
  // Above the cell, where the page has room.
  ASSERT_TRUE(test::runUntil([&] { return tip->get_allocated_height() > 1; }));
  int tx = 0, ty = 0, gx = 0, gy = 0;
  tip->translate_coordinates(*host, 0, 0, tx, ty);
  grid->translate_coordinates(*host, 0, 0, gx, gy);
  // Both sides are in the host's coordinates: the tooltip's bottom edge may touch the top of the
  // first row but not cover it.
  EXPECT_LE(ty + tip->get_allocated_height(), gy + top);
  pointer(GDK_LEAVE_NOTIFY, 0, 0);
  // Checked without waiting: the tooltip has to be gone by the time the leave event has been
  // handled.
  EXPECT_EQ(host->tooltip(), nullptr);
}

}  // namespace
}  // namespace pexaro

// The avatar editor's state and the rules of its option tabs, and the avatar service stand-in
// drawing every choice of every picker differently.

#include <glib.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "avatar_art.h"
#include "core/async/completer.h"
#include "core/user/avatar_builder.h"
#include "features/user/avatar/avatar_editor_controller.h"
#include "features/user/avatar/avatar_editor_parts.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using namespace avatar_editor;

constexpr const char* kUid = "3f2b8c1e-9a4d-4e21-8b7f-0c5d6e7f8a9b";

// A backend whose answers the test decides; it records what was saved.
struct EditorBackendFake {
  Json stored = Json::object();
  bool saveOk = true, removeOk = true;
  int saves = 0, removals = 0;
  std::vector<Json> saved;
  std::shared_ptr<Completer<bool>> gate;  // holds the next save open while set

  AvatarEditorBackend backend() {
    AvatarEditorBackend b;
    b.load = [this](std::string) -> Task<Json> {
      Json copy = stored;
      co_return copy;
    };
    b.save = [this](Json config) -> Task<bool> {
      ++saves;
      saved.push_back(config);
      if (gate) {
        auto g = gate;
        co_return co_await g->future();
      }
      co_return saveOk;
    };
    b.remove = [this]() -> Task<bool> {
      ++removals;
      co_return removeOk;
    };
    return b;
  }
};

struct EditorFixture : ::testing::Test {
  EditorBackendFake fake;
  std::unique_ptr<AvatarEditorController> c;
  int notes = 0;
  Subscription sub;
  void open() {
    c = std::make_unique<AvatarEditorController>(kUid, fake.backend());
    sub = c->addListener([this] { ++notes; });
    test::runTask(c->load());
  }
};

TEST_F(EditorFixture, OpensOnTheDefaultAvatarAndComparesByTextForm) {
  open();
  EXPECT_FALSE(c->loading());
  EXPECT_EQ(c->config(), defaultAvatarConfig(kUid));
  EXPECT_FALSE(c->hasChanges());

  c->setOption("hair", Json::array({"pixie"}));
  EXPECT_TRUE(c->hasChanges());
  c->setOption("hair", Json::array({"turban"}));
  EXPECT_EQ(c->optionOf("hair"), "turban");

  // Picking and picking back: no change once the map is the same again.
  fake.stored = {{"style", "lorelei"}, {"seed", "abc"}, {"options", {{"hair", {"variant02"}}}}};
  open();
  c->setOption("hair", Json::array({"variant09"}));
  EXPECT_TRUE(c->hasChanges());
  c->setOption("hair", Json::array({"variant02"}));
  EXPECT_FALSE(c->hasChanges());
  // A key moved counts as a change (text form, insertion order).
  Json moved = {{"seed", "abc"}, {"style", "lorelei"}, {"options", {{"hair", {"variant02"}}}}};
  fake.stored = moved;
  open();
  c->setStyle("openPeeps");
  c->setStyle("lorelei");
  EXPECT_TRUE(c->hasChanges()) << "options emptied: the map differs";
  EXPECT_EQ(c->optionOf("missing"), std::nullopt);
  EXPECT_EQ(c->currentRadius(), 50);
}

TEST_F(EditorFixture, RandomizeDrawsFreshSeedsAndClearsOptionsOnly) {
  fake.stored = {{"style", "openPeeps"},
                 {"seed", "old"},
                 {"backgroundColor", "ffd5dc"},
                 {"radius", 20},
                 {"options", {{"face", {"calm"}}}}};
  open();
  c->randomize();
  const std::string first = c->config()["seed"];
  c->randomize();
  const std::string second = c->config()["seed"];
  const std::regex hex12("^[0-9a-f]{12}$");
  EXPECT_TRUE(std::regex_match(first, hex12)) << first;
  EXPECT_TRUE(std::regex_match(second, hex12)) << second;
  EXPECT_NE(first, second);
  EXPECT_TRUE(c->currentOptions().empty());
  EXPECT_EQ(c->config()["backgroundColor"], "ffd5dc");
  EXPECT_EQ(c->currentRadius(), 20);
  EXPECT_EQ(c->config()["style"], "openPeeps");
  EXPECT_EQ(c->thumbBase(), c->config());
  c->resetToSaved();
  EXPECT_FALSE(c->hasChanges());
}

TEST_F(EditorFixture, StyleChangeClearsOptionsAndTheSameStyleIsSilent) {
  open();
  c->setOption("eyes", Json::array({"round"}));
  const int before = notes;
  c->setStyle(avatar::portraitStyle());
  EXPECT_EQ(notes, before);
  EXPECT_EQ(c->optionOf("eyes"), "round");
  c->setStyle("lorelei");
  EXPECT_EQ(notes, before + 1);
  EXPECT_TRUE(c->currentOptions().empty());
  EXPECT_EQ(c->thumbBase(), c->config());
}

TEST_F(EditorFixture, ThumbnailsComeFromThumbBaseUntilRefreshed) {
  fake.stored = {{"style", "lorelei"}, {"seed", "s"}, {"options", {{"glasses", {"variant03"}}}}};
  open();
  Json none = c->thumbWith("glasses", std::nullopt, std::string("glassesProbability"));
  EXPECT_EQ(none["options"]["glassesProbability"], 0);
  EXPECT_EQ(none["options"]["glasses"], Json::array({"variant03"}));
  Json one = c->thumbWith("glasses", std::string("variant05"), std::string("glassesProbability"));
  EXPECT_EQ(one["options"]["glassesProbability"], 100);
  EXPECT_EQ(one["options"]["glasses"], Json::array({"variant05"}));
  Json plain = c->thumbWith("hair", std::string("variant07"), std::nullopt);
  EXPECT_FALSE(plain["options"].contains("hairProbability"));

  // Picking inside a tab leaves the thumbnails alone; settling a tab brings them up to date.
  c->setOption("hair", Json::array({"variant10"}));
  EXPECT_FALSE(c->thumbBase()["options"].contains("hair"));
  const int before = notes;
  c->refreshThumbs();
  EXPECT_EQ(c->thumbBase(), c->config());
  EXPECT_EQ(notes, before + 1);
  c->refreshThumbs();
  EXPECT_EQ(notes, before + 1) << "nothing new: no notification";
}

TEST_F(EditorFixture, RadiusIsClampedAndBackgroundStored) {
  open();
  for (auto [given, stored] : std::vector<std::pair<int, int>>{{70, 50}, {-3, 0}, {20, 20}}) {
    c->setRadius(given);
    EXPECT_EQ(c->currentRadius(), stored) << given;
  }
  c->setBackgroundColor("3d1e4d");
  EXPECT_EQ(c->config()["backgroundColor"], "3d1e4d");
}

TEST_F(EditorFixture, SaveFillsAnEmptySeedAndFailureKeepsTheEdit) {
  fake.stored = {{"style", "lorelei"}, {"seed", ""}, {"radius", 50}};
  open();
  c->setRadius(0);
  EXPECT_TRUE(test::runTask(c->save()));
  ASSERT_EQ(fake.saved.size(), 1u);
  EXPECT_EQ(fake.saved[0]["seed"], kUid);
  EXPECT_FALSE(c->hasChanges());
  EXPECT_FALSE(c->saving());

  fake.saveOk = false;
  c->setRadius(20);
  EXPECT_FALSE(test::runTask(c->save()));
  EXPECT_EQ(c->error(), "Erro ao salvar avatar. Tente novamente.");
  EXPECT_TRUE(c->hasChanges());
  EXPECT_EQ(c->currentRadius(), 20);
}

TEST_F(EditorFixture, ASecondSaveOrRemovalWhileOneRunsIsRefused) {
  open();
  c->randomize();
  fake.gate = std::make_shared<Completer<bool>>();
  auto first = test::launch(c->save());
  test::drainMainContext();
  EXPECT_TRUE(c->saving());
  EXPECT_FALSE(test::runTask(c->save()));
  EXPECT_FALSE(test::runTask(c->removeAvatar()));
  EXPECT_EQ(fake.saves, 1);
  EXPECT_EQ(fake.removals, 0);
  fake.gate->complete(true);
  test::runUntil([&] { return first.done(); });
  EXPECT_TRUE(first.result());
  EXPECT_FALSE(c->saving());
}

TEST_F(EditorFixture, RemovalGoesBackToTheDefault) {
  fake.stored = {{"style", "lorelei"}, {"seed", "x"}, {"options", {{"hair", {"variant02"}}}}};
  open();
  fake.removeOk = false;
  EXPECT_FALSE(test::runTask(c->removeAvatar()));
  EXPECT_EQ(c->error(), "Erro ao remover avatar. Tente novamente.");
  EXPECT_EQ(c->config()["style"], "lorelei");
  fake.removeOk = true;
  EXPECT_TRUE(test::runTask(c->removeAvatar()));
  EXPECT_EQ(c->config(), defaultAvatarConfig(kUid));
  EXPECT_EQ(c->thumbBase(), defaultAvatarConfig(kUid));
  EXPECT_FALSE(c->hasChanges());
  EXPECT_FALSE(c->error());
}

TEST(AvatarEditorRules, Captions) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"variant07", "Variante 7"},  {"variant10", "Variante 10"},
      {"happy3", "Feliz 3"},        {"happy03", "Feliz 3"},
      {"sad12", "Triste 12"},       {"lovingGrin1", "Loving Grin 1"},
      {"smileLOL", "Smile L O L"},  {"bun2", "Bun 2"},
      {"flat_top", "Flat Top"},     {"variant", "Variant"},
      {"moustache9", "Moustache 9"}};
  for (const auto& [id, caption] : cases) EXPECT_EQ(humanize(id, std::nullopt), caption) << id;
  EXPECT_EQ(humanize("variant07", std::string("Sardas")), "Sardas");
}

TEST(AvatarEditorRules, ThePortraitCreditNamesAuthorLicenceAndWhereTheArtFirstAppeared) {
  const std::string credit = portraitCredit();
  for (const char* part : {"Micah Lanier", "CC BY 4.0", "com adaptações",
                           "figma.com/community/file/829741575478342595"})
    EXPECT_NE(credit.find(part), std::string::npos) << part;
}

TEST(AvatarEditorRules, GridLayoutByWidth) {
  struct Case {
    double width;
    int columns, side;
  };
  for (auto [w, cols, side] : {Case{200, 3, 64}, Case{300, 3, 93}, Case{1000, 9, 102},
                               Case{450, 5, 82}, Case{2000, 9, 108}}) {
    auto g = gridLayout(w);
    EXPECT_EQ(g.columns, cols) << w;
    EXPECT_EQ(g.side, side) << w;
  }
}

TEST(AvatarEditorRules, ShapeChoiceAndColours) {
  for (auto [radius, index] : std::vector<std::pair<int, int>>{
           {50, 0}, {35, 0}, {34, 1}, {20, 1}, {10, 1}, {9, 2}, {0, 2}})
    EXPECT_EQ(selectedShape(radius), index) << radius;
  EXPECT_STREQ(shapeChoices()[selectedShape(35)].label, "Redondo");
  EXPECT_STREQ(shapeChoices()[selectedShape(34)].label, "Arredondado");

  EXPECT_TRUE(sameColour("ffdbb4", std::string("FFDBB4")));
  EXPECT_FALSE(sameColour("ffdbb4", std::string("ffdbb5")));
  EXPECT_FALSE(sameColour("ffdbb4", std::nullopt));

  EXPECT_EQ(checkMarkColour("ffffff"), 0xFF1A1A1Au);
  EXPECT_EQ(checkMarkColour("ffeba4"), 0xFF1A1A1Au);
  EXPECT_EQ(checkMarkColour("000000"), 0xFFFFFFFFu);
  EXPECT_EQ(checkMarkColour("9287ff"), 0xFFFFFFFFu);  // luminance about 0.3
  EXPECT_EQ(checkMarkColour("zz"), 0xFFFFFFFFu);
  EXPECT_EQ(hexColor("#b6e3f4"), 0xFFB6E3F4u);
  EXPECT_EQ(hexColor("nothex"), std::nullopt);
}

TEST(AvatarEditorRules, PartsFollowTheStyle) {
  auto titles = [](Tab t, const std::string& style) {
    std::vector<std::string> out;
    for (const auto& p : partsFor(t, style)) out.push_back(p.title);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(titles(Tab::face, ""), (V{"Olhos", "Sobrancelhas", "Nariz", "Boca"}));
  EXPECT_EQ(titles(Tab::face, "lorelei"),
            (V{"Formato do rosto", "Olhos", "Sobrancelhas", "Nariz", "Boca"}));
  EXPECT_EQ(titles(Tab::hair, "openPeeps"), (V{"Penteado", "Cor de contraste"}));
  auto colours = partsFor(Tab::colors, "lorelei");
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_TRUE(colours[0].note);
  auto hair = partsFor(Tab::hair, "openPeeps");
  EXPECT_EQ(hair[0].options.size(), 48u);
  EXPECT_EQ(hair[1].colours.size(), 10u);
  auto acc = partsFor(Tab::accessories, avatar::portraitStyle());
  EXPECT_EQ(acc[0].probabilityKey, "glassesProbability");
  EXPECT_DOUBLE_EQ(acc[2].focusY, 0.9);
  EXPECT_EQ(partsFor(Tab::face, "lorelei")[4].options.size(), 27u);
}

// The query of an address as the stand-in reads it.
std::pair<std::string, std::map<std::string, std::string>> requestOf(const std::string& uri) {
  const std::string marker = "/v1/avatar/";
  auto at = uri.find(marker);
  auto q = uri.find('?');
  std::string style = uri.substr(at + marker.size(), q - at - marker.size());
  std::map<std::string, std::string> params;
  std::string query = uri.substr(q + 1);
  std::size_t i = 0;
  while (i <= query.size()) {
    std::size_t amp = query.find('&', i);
    if (amp == std::string::npos) amp = query.size();
    std::string pair = query.substr(i, amp - i);
    auto eq = pair.find('=');
    gchar* v = g_uri_unescape_string(pair.substr(eq + 1).c_str(), nullptr);
    params[pair.substr(0, eq)] = v ? v : "";
    g_free(v);
    i = amp + 1;
  }
  return {style, params};
}

std::string drawn(const Json& config) {
  auto [style, params] = requestOf(buildAvatarUriWithBase("http://127.0.0.1:1", &config, kUid));
  auto svg = devbackend::drawAvatar(style, params);
  EXPECT_TRUE(svg) << style;
  return svg.value_or("");
}

TEST(AvatarEditorStandIn, EveryChoiceOfEveryPickerDrawsDifferently) {
  for (const auto& style : avatar::styles()) {
    for (const std::string seed : {"aluna-demo", "b6c1f0a2e9d4"}) {
      EditorBackendFake fake;
      fake.stored = {{"style", style},
                     {"seed", seed},
                     {"backgroundColor", "c0aede"},
                     {"radius", 50},
                     {"options", Json::object()}};
      AvatarEditorController c(kUid, fake.backend());
      test::runTask(c.load());
      for (int t = 0; t < kTabCount; ++t) {
        for (const Part& part : partsFor(static_cast<Tab>(t), style)) {
          std::set<std::string> seen;
          std::size_t tiles = 0;
          if (!part.colours.empty()) {
            for (const auto& colour : part.colours) {
              Json config = c.config();
              config["options"][part.optionKey] = Json::array({colour});
              seen.insert(drawn(config));
              ++tiles;
            }
          } else {
            if (part.probabilityKey) {
              seen.insert(drawn(c.thumbWith(part.optionKey, std::nullopt, part.probabilityKey)));
              ++tiles;
            }
            for (const auto& o : part.options) {
              seen.insert(drawn(c.thumbWith(part.optionKey, o.id, part.probabilityKey)));
              ++tiles;
            }
          }
          EXPECT_EQ(seen.size(), tiles) << style << " " << part.title << " seed " << seed;
        }
      }
    }
  }
}

TEST(AvatarEditorStandIn, BackgroundsAndCorners) {
  std::set<std::string> seen;
  Json config = defaultAvatarConfig(kUid);
  for (const auto& bg : avatar::backgroundColors()) {
    config["backgroundColor"] = bg;
    seen.insert(drawn(config));
  }
  EXPECT_EQ(seen.size(), avatar::backgroundColors().size());
  // "Quadrado" sends no radius: the stand-in then draws square corners.
  config["radius"] = 0;
  EXPECT_NE(drawn(config).find("rx=\"0\""), std::string::npos);
  config["radius"] = 20;
  EXPECT_NE(drawn(config).find("rx=\"20\""), std::string::npos);
}

}  // namespace
}  // namespace pexaro

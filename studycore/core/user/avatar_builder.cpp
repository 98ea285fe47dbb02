#include "core/user/avatar_builder.h"

#include <fmt/format.h>
#include <glib.h>

#include <algorithm>
#include <cmath>

#include "core/build_config.h"
#include "core/crypto/digest.h"
#include "core/net/url.h"

namespace pexaro {
namespace avatar {

namespace {

// "id" or "id=Label" entries.
AvatarOptionList list(std::initializer_list<const char*> entries) {
  AvatarOptionList out;
  for (const char* e : entries) {
    std::string s = e;
    auto eq = s.find('=');
    if (eq == std::string::npos)
      out.push_back({s, std::nullopt});
    else
      out.push_back({s.substr(0, eq), s.substr(eq + 1)});
  }
  return out;
}

AvatarOptionList labelled(const std::string& prefix, const std::string& labelPrefix, int from,
                          int to) {
  AvatarOptionList out;
  for (int i = from; i <= to; ++i)
    out.push_back({prefix + std::to_string(i), labelPrefix + std::to_string(i)});
  return out;
}

AvatarOptionList concat(AvatarOptionList a, const AvatarOptionList& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

using Tables = std::vector<std::pair<std::string, AvatarOptionList>>;

const Tables& portraitTables() {
  static const Tables t = {
      {"eyes", list({"eyes=Olhos", "eyesShadow=Olhos com Sombra", "round=Redondos",
                     "smiling=Sorridentes", "smilingShadow=Sorridentes com Sombra"})},
      {"eyebrows", list({"down=Baixas", "eyelashesDown=Cílios para Baixo",
                         "eyelashesUp=Cílios para Cima", "up=Altas"})},
      {"nose", list({"curve=Curvo", "pointed=Pontudo", "tound=Arredondado"})},
      {"mouth",
       list({"frown=Emburrada", "laughing=Rindo", "nervous=Nervosa", "pucker=Biquinho",
             "sad=Triste", "smile=Sorriso", "smirk=Sorriso de Lado", "surprised=Surpresa"})},
      {"hair",
       list({"dannyPhantom=Danny Phantom", "dougFunny=Doug Funny", "fonze=Fonze", "full=Cheio",
             "mrClean=Mr. Clean", "mrT=Mr. T", "pixie=Pixie", "turban=Turbante"})},
      {"glasses", list({"round=Redondos", "square=Quadrados"})},
      {"facialHair", list({"beard=Barba", "scruff=Barba Rala"})},
      {"shirt", list({"collared=Com Gola", "crew=Gola Careca", "open=Aberta"})},
      {"shirtColor", list({"000000", "6bd9e9", "9287ff", "77311d", "ac6651", "d2eff3", "e0ddff",
                           "f4d150", "fc909f", "ffeba4", "ffffff"})},
      {"baseColor",
       list({"614335", "ae5d29", "d08b5b", "edb98a", "f8d25c", "ffdbb4", "fd9841", "ffffff"})},
      {"hairColor", list({"2c1b18", "4a312c", "724133", "a55728", "b58143", "c93305", "e8e1ef",
                          "f59797", "d6b370", "ffffff", "1a1a1a"})},
  };
  return t;
}

const Tables& peepsTables() {
  static const Tables t = {
      {"face", list({"angryWithFang=Brava com Presa",
                     "awe=Admirada",
                     "blank=Neutra",
                     "calm=Calma",
                     "cheeky=Atrevida",
                     "concerned=Preocupada",
                     "concernedFear=Preocupada com Medo",
                     "contempt=Desdém",
                     "cute=Fofa",
                     "cyclops=Ciclope",
                     "driven=Determinada",
                     "eatingHappy=Comendo Feliz",
                     "explaining=Explicando",
                     "eyesClosed=Olhos Fechados",
                     "fear=Com Medo",
                     "hectic=Agitada",
                     "lovingGrin1=Sorriso Apaixonado 1",
                     "lovingGrin2=Sorriso Apaixonado 2",
                     "monster=Monstro",
                     "old=Idosa",
                     "rage=Raiva",
                     "serious=Séria",
                     "smile=Sorriso",
                     "smileBig=Sorriso Largo",
                     "smileLOL=Gargalhada",
                     "smileTeethGap=Sorriso com Dente Falho",
                     "solemn=Solene",
                     "suspicious=Desconfiada",
                     "tired=Cansada",
                     "veryAngry=Muito Brava"})},
      {"head", list({"afro=Afro",
                     "bangs=Franja",
                     "bangs2=Franja 2",
                     "bantuKnots=Nós Bantu",
                     "bear=Careca com Barba",
                     "bun=Coque",
                     "bun2=Coque 2",
                     "buns=Coques",
                     "cornrows=Tranças Nagô",
                     "cornrows2=Tranças Nagô 2",
                     "dreads1=Dreads 1",
                     "dreads2=Dreads 2",
                     "flatTop=Topete Reto",
                     "flatTopLong=Topete Reto Longo",
                     "grayBun=Coque Grisalho",
                     "grayMedium=Médio Grisalho",
                     "grayShort=Curto Grisalho",
                     "hatBeanie=Gorro",
                     "hatHip=Boné",
                     "hijab=Hijab",
                     "long=Longo",
                     "longAfro=Afro Longo",
                     "longBangs=Longo com Franja",
                     "longCurly=Longo Cacheado",
                     "medium1=Médio 1",
                     "medium2=Médio 2",
                     "medium3=Médio 3",
                     "mediumBangs=Médio com Franja",
                     "mediumBangs2=Médio com Franja 2",
                     "mediumBangs3=Médio com Franja 3",
                     "mediumStraight=Médio Liso",
                     "mohawk=Moicano",
                     "mohawk2=Moicano 2",
                     "noHair1=Careca 1",
                     "noHair2=Careca 2",
                     "noHair3=Careca 3",
                     "pomp=Topete Alto",
                     "shaved1=Raspado 1",
                     "shaved2=Raspado 2",
                     "shaved3=Raspado 3",
                     "short1=Curto 1",
                     "short2=Curto 2",
                     "short3=Curto 3",
                     "short4=Curto 4",
                     "short5=Curto 5",
                     "turban=Turbante",
                     "twists=Tranças Torcidas",
                     "twists2=Tranças Torcidas 2"})},
      {"headContrastColor", list({"2c1b18", "4a312c", "724133", "a55728", "b58143", "c93305",
                                  "d6b370", "e8e1e1", "ecdcbf", "f59797"})},
      {"accessories", list({"eyepatch=Tapa-olho", "glasses=Óculos", "glasses2=Óculos 2",
                            "glasses3=Óculos 3", "glasses4=Óculos 4", "glasses5=Óculos 5",
                            "sunglasses=Óculos de Sol", "sunglasses2=Óculos de Sol 2"})},
      {"facialHair",
       concat(list({"chin=Cavanhaque", "full=Completa", "full2=Completa 2", "full3=Completa 3",
                    "full4=Completa 4", "goatee1=Cavanhaque 1", "goatee2=Cavanhaque 2"}),
              labelled("moustache", "Bigode ", 1, 9))},
      {"mask", list({"medicalMask=Máscara Cirúrgica", "respirator=Respirador"})},
      {"clothingColor",
       list({"78e185", "8fa7df", "9ddadb", "e279c7", "e78276", "fdea6b", "ffcf77"})},
      {"skinColor", list({"694d3d", "ae5d29", "d08b5b", "edb98a", "ffdbb4"})},
  };
  return t;
}

const Tables& loreleiTables() {
  static const Tables t = {
      {"eyes", loreleiPrefixedVariants("variant", 24)},
      {"eyebrows", loreleiPrefixedVariants("variant", 13)},
      {"nose", loreleiPrefixedVariants("variant", 6)},
      {"mouth", concat(loreleiPrefixedVariants("happy", 18), loreleiPrefixedVariants("sad", 9))},
      {"hair", loreleiPrefixedVariants("variant", 48)},
      {"head", loreleiPrefixedVariants("variant", 4)},
      {"glasses", loreleiPrefixedVariants("variant", 5)},
      {"beard", loreleiPrefixedVariants("variant", 2)},
      {"earrings", loreleiPrefixedVariants("variant", 3)},
      {"hairAccessories", list({"flowers=Flores"})},
      {"freckles", list({"variant01=Sardas"})},
  };
  return t;
}

const AvatarOptionList& find(const Tables& t, const std::string& key) {
  static const AvatarOptionList none;
  for (const auto& [k, v] : t)
    if (k == key) return v;
  return none;
}

AvatarOptionsByStyle byStyle(const std::string& key, bool portrait, bool lorelei) {
  AvatarOptionsByStyle out;
  if (portrait) out[portraitStyle()] = find(portraitTables(), key);
  if (lorelei) out["lorelei"] = find(loreleiTables(), key);
  return out;
}

bool matchesSeed(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return g_ascii_isalnum(c) || c == '_' || c == '.' || c == '~' || c == '-';
  });
}

}  // namespace

namespace {
std::string& baseSlot() {
  static std::string base = build::kAvatarUrl;
  return base;
}
}  // namespace

const std::string& serviceBase() {
  return baseSlot();
}

void setServiceBase(std::string base) {
  baseSlot() = base.empty() ? std::string(build::kAvatarUrl) : std::move(base);
}

AvatarOptionList loreleiPrefixedVariants(const std::string& prefix, int count) {
  AvatarOptionList out;
  for (int i = 1; i <= count; ++i) out.push_back({fmt::format("{}{:02d}", prefix, i), {}});
  return out;
}

const std::string& portraitStyle() {
  static const std::string s = build::kAvatarPortraitStyle;
  return s;
}

const std::vector<std::string>& styles() {
  static const std::vector<std::string> s = {portraitStyle(), "openPeeps", "lorelei"};
  return s;
}

std::string styleLabel(const std::string& style) {
  if (style == "openPeeps") return "Peeps";
  if (style == "lorelei") return "Lorelei";
  return "Retratos";
}

std::string stylePath(const std::string& style) {
  if (style == "openPeeps") return "open-peeps";
  if (style == "lorelei") return "lorelei";
  return portraitStyle();
}

const std::vector<std::string>& backgroundColors() {
  static const std::vector<std::string> c = {"b6e3f4", "c0aede", "d1d4f9", "ffd5dc", "ffdfbf",
                                             "f0f4f8", "3d1e4d", "1a1a2e", "242424"};
  return c;
}

const std::vector<std::string>& probabilityKeys(const std::string& style) {
  static const std::vector<std::string> portrait = {"glassesProbability", "facialHairProbability"};
  static const std::vector<std::string> peeps = {"accessoriesProbability", "facialHairProbability",
                                                 "maskProbability"};
  static const std::vector<std::string> lorelei = {
      "glassesProbability", "beardProbability", "earringsProbability", "hairAccessoriesProbability",
      "frecklesProbability"};
  if (style == "openPeeps") return peeps;
  if (style == "lorelei") return lorelei;
  return portrait;
}

const std::vector<std::pair<std::string, AvatarOptionList>>& optionTables(
    const std::string& style) {
  if (style == "openPeeps") return peepsTables();
  if (style == "lorelei") return loreleiTables();
  return portraitTables();
}

const std::set<std::string>& allowed(const std::string& style, const std::string& key) {
  static const auto sets = [] {
    std::map<std::string, std::map<std::string, std::set<std::string>>> m;
    for (const auto& s : styles())
      for (const auto& [k, v] : optionTables(s))
        for (const auto& o : v) m[s][k].insert(o.id);
    return m;
  }();
  static const std::set<std::string> none;
  auto s = sets.find(style);
  if (s == sets.end()) return none;
  auto k = s->second.find(key);
  return k == s->second.end() ? none : k->second;
}

const AvatarOptionsByStyle& eyesByStyle() {
  static const auto m = byStyle("eyes", true, true);
  return m;
}
const AvatarOptionsByStyle& eyebrowsByStyle() {
  static const auto m = byStyle("eyebrows", true, true);
  return m;
}
const AvatarOptionsByStyle& noseByStyle() {
  static const auto m = byStyle("nose", true, true);
  return m;
}
const AvatarOptionsByStyle& mouthByStyle() {
  static const auto m = byStyle("mouth", true, true);
  return m;
}
const AvatarOptionsByStyle& hairByStyle() {
  static const auto m = byStyle("hair", true, true);
  return m;
}
const AvatarOptionsByStyle& glassesByStyle() {
  static const auto m = byStyle("glasses", true, true);
  return m;
}
const AvatarOptionsByStyle& headShapeByStyle() {
  static const auto m = byStyle("head", false, true);
  return m;
}
const AvatarOptionsByStyle& beardByStyle() {
  static const auto m = byStyle("beard", false, true);
  return m;
}
const AvatarOptionsByStyle& earringsByStyle() {
  static const auto m = byStyle("earrings", false, true);
  return m;
}

bool validSeed(const std::string& seed) {
  return matchesSeed(seed);
}

bool looksLikeUserId(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !g_ascii_isxdigit(s[i])) return false;
  }
  return true;
}

std::string opaqueSeed(const std::string& seed) {
  if (seed.empty()) return "pexaro";
  return sha256Hex(std::string(build::kAvatarSeedNamespace) + seed).substr(0, 24);
}

std::optional<std::string> firstString(const Json& value) {
  if (value.is_array() && !value.empty() && value.front().is_string())
    return value.front().get<std::string>();
  if (value.is_string()) return value.get<std::string>();
  return std::nullopt;
}

}  // namespace avatar

Json defaultAvatarConfig(const std::string& seed) {
  Json c = Json::object();
  c["seed"] = seed;
  c["style"] = avatar::portraitStyle();
  c["backgroundColor"] = "b6e3f4";
  c["radius"] = 50;
  c["options"] = Json::object();
  return c;
}

std::string buildAvatarUriWithBase(const std::string& base, const Json* config,
                                   const std::string& fallbackSeed) {
  using namespace avatar;
  const bool present =
      config && config->is_object() && !config->empty() && config->contains("style");
  std::string style = portraitStyle();
  std::string seed = fallbackSeed;
  std::optional<std::string> background;
  int64_t radius = 50;
  const Json* options = nullptr;
  if (present) {
    const Json& c = *config;
    if (c["style"].is_string()) {
      std::string s = c["style"].get<std::string>();
      if (std::find(styles().begin(), styles().end(), s) != styles().end()) style = s;
    }
    if (auto it = c.find("seed");
        it != c.end() && it->is_string() && !it->get<std::string>().empty())
      seed = it->get<std::string>();
    if (auto it = c.find("backgroundColor"); it != c.end() && it->is_string()) {
      gchar* lower = g_ascii_strdown(it->get<std::string>().c_str(), -1);
      std::string bg = lower;
      g_free(lower);
      const auto& all = backgroundColors();
      if (std::find(all.begin(), all.end(), bg) != all.end()) background = bg;
    }
    // A radius of another kind counts as missing.
    if (auto it = c.find("radius"); it != c.end() && it->is_number_integer())
      radius = it->get<int64_t>();
    if (auto it = c.find("options"); it != c.end() && it->is_object()) options = &*it;
  }
  if (looksLikeUserId(seed) || !validSeed(seed)) seed = opaqueSeed(seed);

  std::map<std::string, std::string> params;  // sorted by key, byte order
  params["seed"] = seed;
  if (background) params["bg"] = *background;
  radius = std::clamp<int64_t>(radius, 0, 50);
  int64_t r = static_cast<int64_t>(std::lround(static_cast<double>(radius) / 5.0));
  if (r != 0) params["radius"] = std::to_string(r * 5);
  if (options) {
    const auto& probs = probabilityKeys(style);
    for (auto it = options->begin(); it != options->end(); ++it) {
      const std::string& key = it.key();
      if (std::find(probs.begin(), probs.end(), key) != probs.end()) {
        const Json& v = it.value();
        if (v.is_number_integer() && (v.get<int64_t>() == 0 || v.get<int64_t>() == 100))
          params[key] = std::to_string(v.get<int64_t>());
        continue;
      }
      auto candidate = firstString(it.value());
      if (!candidate) continue;
      const auto& set = allowed(style, key);
      if (set.count(*candidate)) params[key] = *candidate;
    }
  }
  QueryParams query(params.begin(), params.end());
  std::string b = base;
  while (!b.empty() && b.back() == '/') b.pop_back();
  return appendQuery(b + "/v1/avatar/" + stylePath(style), query);
}

std::string buildAvatarUri(const Json* config, const std::string& fallbackSeed) {
  return buildAvatarUriWithBase(avatar::serviceBase(), config, fallbackSeed);
}

std::string buildAvatarUri(const Json& config, const std::string& fallbackSeed) {
  return buildAvatarUri(&config, fallbackSeed);
}

}  // namespace pexaro

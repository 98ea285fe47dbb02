// The support e-mail, the deletion word and the settings' width rules.

#include <gtest/gtest.h>

#include <glib.h>

#include <string>

#include "core/utils/open_url_launcher.h"
#include "features/user/settings/birth_date_rules.h"
#include "features/user/settings/settings_rules.h"

namespace pexaro::settings {
namespace {

// What a mail program reads back from one query field.
std::string field(const std::string& link, const std::string& name) {
  const auto start = link.find(name + "=");
  if (start == std::string::npos) return "<absent>";
  const auto from = start + name.size() + 1;
  const auto end = link.find('&', from);
  std::string raw = link.substr(from, end == std::string::npos ? std::string::npos : end - from);
  g_autofree char* d = g_uri_unescape_string(raw.c_str(), nullptr);
  return d ? d : "<bad>";
}

TEST(SupportMail, AnyMessageArrivesWholeAndSpacesStayEncodedAsPercentTwenty) {
  const std::string message = "  Deu erro na questão 3 + 4 & não sei?\nLinha 2 = 100%  ";
  const std::string body = supportBody(message, std::string("u-1"), std::string("a@b.dev"));
  const std::string subject = supportSubject(std::string("Bug / Erro"));
  const std::string link = supportMailto("suporte@pexaro.com.br", subject, body);

  EXPECT_EQ(link.rfind("mailto:suporte@pexaro.com.br?subject=", 0), 0u) << link;
  EXPECT_EQ(link.find('+'), std::string::npos) << link;
  EXPECT_EQ(link.find(' '), std::string::npos) << link;
  EXPECT_NE(link.find("%5BPexaro%5D%20Bug%20%2F%20Erro"), std::string::npos) << link;
  EXPECT_EQ(field(link, "subject"), "[Pexaro] Bug / Erro");
  EXPECT_EQ(field(link, "body"),
            "Deu erro na questão 3 + 4 & não sei?\nLinha 2 = 100%\n\n---\n"
            "App: Pexaro v5.0.0+83\nPlataforma: linux\nWeb: false\nUser ID: u-1\n"
            "E-mail: a@b.dev\n");
  // The launcher's own rebuilding keeps every byte.
  auto rebuilt = rebuiltMailto(link);
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(field(*rebuilt, "body"), field(link, "body"));
  EXPECT_EQ(field(*rebuilt, "subject"), "[Pexaro] Bug / Erro");
}

TEST(SupportMail, SignedOutAndWithoutSubject) {
  const std::string body = supportBody("oi", std::nullopt, std::nullopt);
  EXPECT_NE(body.find("User ID: desconhecido\nE-mail: desconhecido\n"), std::string::npos);
  EXPECT_EQ(supportSubject(std::nullopt), "[Pexaro] Contato");
}

TEST(SupportMail, ChecksRunTogether) {
  auto both = checkSupport(std::nullopt, " \n\t ");
  EXPECT_EQ(both.subject, std::string("Selecione um assunto"));
  EXPECT_EQ(both.message, std::string("Escreva sua mensagem"));
  EXPECT_TRUE(checkSupport(std::string("Outro"), " a ").ok());
}

TEST(DeletionWord, TrimmedAndLowerCasedOnly) {
  struct Case {
    const char* typed;
    bool ok;
  };
  const Case cases[] = {
      {"excluir", true},  {" Excluir ", true}, {"EXCLUIR\n", true}, {"excluir conta", false},
      {"excluír", false}, {"exclui", false},   {"", false},         {"ex cluir", false}};
  for (const auto& c : cases) EXPECT_EQ(deletionWordMatches(c.typed), c.ok) << c.typed;
}

TEST(SettingsPages, SitePagesAreHttpsAndWidthsSwitchAtTheirEdges) {
  EXPECT_EQ(sitePage("https://pexaro.com.br", "/faq"), "https://pexaro.com.br/faq");
  EXPECT_EQ(sitePage("http://pexaro.com.br/", "/termos"), "https://pexaro.com.br/termos");
  EXPECT_EQ(withoutScheme(sitePage("https://pexaro.com.br", "/faq")), "pexaro.com.br/faq");
  EXPECT_TRUE(settingsDesktop(600));
  EXPECT_FALSE(settingsDesktop(599));
  EXPECT_EQ(settingsSidebarWidth(1024), 260);
  EXPECT_EQ(settingsSidebarWidth(1023), 220);
}

}  // namespace
}  // namespace pexaro::settings

namespace pexaro::birth_date {
namespace {

BirthDateInfo record(int64_t cooldown, int64_t free, std::optional<int64_t> month = 3,
                     std::optional<int64_t> year = 2010) {
  BirthDateInfo info;
  info.cooldownDaysRemaining = cooldown;
  info.freeChangesLeft = free;
  info.month = month;
  info.year = year;
  return info;
}

TEST(BirthDateSection, SubtitleHintAndWhetherAChangeIsOffered) {
  EXPECT_EQ(subtitle(true, record(0, 1)), "Carregando...");
  EXPECT_EQ(subtitle(false, record(0, 1)), "03/2010");
  EXPECT_EQ(subtitle(false, record(0, 1, std::nullopt)), "Não informada");
  EXPECT_EQ(subtitle(false, std::nullopt), "Não informada");
  struct Case {
    std::optional<BirthDateInfo> info;
    const char* hint;
    bool offered;
  };
  const Case cases[] = {
      {std::nullopt, "", true},
      {record(12, 2), "Você poderá alterar de novo em 12 dia(s).", false},
      {record(0, 0), "Alterações passam a ter intervalo de 35 dias.", true},
      {record(0, 2), "Você ainda pode alterar 2 vez(es) sem esperar.", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hint(c.info), c.hint);
    EXPECT_EQ(changeOffered(c.info), c.offered) << c.hint;
  }
}

TEST(BirthDateSection, SaveOnlyForAChangedPairAndEightyYears) {
  const auto info = record(0, 1);
  EXPECT_FALSE(changed(info, 3, 2010));  // the stored pair again
  EXPECT_FALSE(changed(info, 4, std::nullopt));
  EXPECT_TRUE(changed(info, 4, 2010));
  EXPECT_TRUE(changed(info, 3, 2011));
  EXPECT_TRUE(changed(std::nullopt, 3, 2010));  // nothing stored yet
  EXPECT_TRUE(changed(record(0, 1, std::nullopt, std::nullopt), 3, 2010));
  auto list = years(2026);
  ASSERT_EQ(list.size(), 80u);
  EXPECT_EQ(list.front(), 2026);
  EXPECT_EQ(list.back(), 1947);
  EXPECT_EQ(monthNames().at(2), "Março");
}

}  // namespace
}  // namespace pexaro::birth_date

#pragma once
// The texts and checks of the settings screen that need no window: the support e-mail, the
// typed deletion word, the web pages it opens, and the width rules of its two forms.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pexaro::settings {

inline constexpr const char* kSupportSubjects[] = {"Bug / Erro", "Sugestão", "Dúvida",
                                                   "Conta / Login", "Outro"};
inline constexpr std::size_t kSupportMessageLimit = 500;

// "[Pexaro] " and the subject, "Contato" when none was chosen.
std::string supportSubject(const std::optional<std::string>& subject);
// The message trimmed and the lines that tell support which build and account wrote.
std::string supportBody(std::string_view message, const std::optional<std::string>& userId,
                        const std::optional<std::string>& email);
// A mailto link whose subject and body are percent-encoded (a space is %20, never "+").
std::string supportMailto(std::string_view address, std::string_view subject,
                          std::string_view body);

struct SupportErrors {
  std::optional<std::string> subject;
  std::optional<std::string> message;
  bool ok() const { return !subject && !message; }
};
SupportErrors checkSupport(const std::optional<std::string>& subject, std::string_view message);

// The typed deletion confirmation: "excluir" once trimmed and in lower case.
bool deletionWordMatches(std::string_view typed);

// The product site's page at `path`, as https; the address shown without its scheme.
std::string sitePage(std::string_view site, std::string_view path);
std::string withoutScheme(std::string_view url);

// Wide form from 600; its sidebar is 260 from 1024, else 220.
inline bool settingsDesktop(double width) {
  return width >= 600;
}
inline int settingsSidebarWidth(double width) {
  return width >= 1024 ? 260 : 220;
}

}  // namespace pexaro::settings

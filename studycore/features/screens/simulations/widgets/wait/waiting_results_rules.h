#pragma once
// The texts of the waiting-for-results screen, chosen by whether the student is alone in the
// room and by the layout. No GTK.

#include <cstddef>
#include <string>

namespace pexaro::waitresults {

// The wide layout from this window width.
inline constexpr double kWideFrom = 1024;
inline constexpr double kWideMaxWidth = 700;
inline constexpr double kNarrowMaxWidth = 480;

std::string title(bool alone);
std::string subtitle(bool alone, bool wide);
// "Ainda fazendo a prova", with the count in brackets when more than one is pending.
std::string pendingHeader(std::size_t count);
inline constexpr const char* kBannerTitle = "O tempo da sala acabou";
std::string bannerBody(bool wide);
inline constexpr const char* kAutoRefreshLine =
    "Atualiza sozinho quando alguém entrega · confere a cada 30s";

}  // namespace pexaro::waitresults

/*
 * Runs the export from format choice to preview as one coroutine, and builds the dashboard's link.
 * The flow suspends for the sheet and then for the profile, and after each wait it checks that the
 * calling widget still exists before using it. Only then is the content built, so a cancelled
 * sheet costs no profile request.
 */
#include "features/screens/study_cycle/dashboard/services/cycle_export_flow.h"

#include <gtkmm/widget.h>

#include "core/async/lifetime.h"
#include "core/net/url.h"
#include "core/user/user_profile_service.h"
#include "core/widgets/interaction.h"
#include "features/exports/export_format_sheet.h"
#include "features/exports/image_export_screen.h"
#include "features/exports/text_preview_screen.h"
#include "features/screens/study_cycle/dashboard/cards/cycle_story_card.h"
#include "features/screens/study_cycle/dashboard/services/cycle_text_export_service.h"

namespace pexaro {

// The dashboard is held by value, so it stays alive across the suspensions. The widget is only a
// reference, which is why its lifetime is tracked separately.
Task<void> CycleExportFlow::start(Gtk::Widget& context,
                                  std::shared_ptr<const StudyCycleDashboard> d,
                                  DashboardRange range) {
  if (!d) co_return;
  auto alive = widgetLifetime(context);
  const std::vector<ExportFormat> formats{ExportFormat::image, ExportFormat::text,
                                          ExportFormat::json};
  std::string label(dashboardRangeLabel(range));
  // The cast matters: std::tolower is undefined for negative values, which accented UTF-8 bytes
  // can be where char is signed.
  for (char& c : label) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::optional<ExportFormat> format =
      co_await ExportFormatSheet::show(context, formats, "Exportando " + label);
  if (!format || !alive) co_return;
  std::optional<UserProfile> profile = co_await UserProfileService::instance().getProfile();
  if (!alive) co_return;
  std::optional<std::string> name, username;
  if (profile) {
    name = profile->name;
    username = profile->username;
  }
  const std::string base = cycleExportFileBase(range);
  if (*format == ExportFormat::image) {
    auto card = std::make_shared<CycleStoryCard>(*d, range, name, username);
    co_await ImageExportScreen::push(
        context, std::move(card), base, "Meu Ciclo de Estudos no Pexaro 🔥",
        std::string(dashboardRangeLabel(range)) + ". Seu ciclo em uma imagem.",
        "Seu Ciclo de Estudos");
    co_return;
  }
  std::string content = *format == ExportFormat::json
                            ? CycleTextExportService::buildJson(*d, range, name)
                            : CycleTextExportService::buildText(*d, range, name);
  // For 12 weeks the name passed is "pexaro_ciclo_12sem"; the image branch passes the base without
  // the prefix.
  co_await TextPreviewScreen::push(context, std::move(content), "pexaro_" + base, *format,
                                   std::string(dashboardRangeLabel(range)));
}

std::string cycleDashboardLocation(const std::optional<std::string>& groupId) {
  std::string location = "/ciclo-de-estudos/dashboard?range=12";
  // An unusable id drops the group instead of failing: 64 bytes pass, 65 give the plain link.
  if (!groupId || groupId->empty() || groupId->size() > 64) return location;
  for (unsigned char c : *groupId)
    if (!std::isalnum(c) && c != '-' && c != '_') return location;
  return location + "&group=" + percentEncode(*groupId);
}

}  // namespace pexaro

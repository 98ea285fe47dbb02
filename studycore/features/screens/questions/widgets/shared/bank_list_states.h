#pragma once
// Pieces both bank tabs share: the tab strip under the app bar, and the states of a list
// besides its questions (placeholder, first-load error, empty result, further-page error, the
// strip for a linked question that is not among the results).

#include <functional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/notify/change_notifier.h"
#include "core/theme/color.h"
#include "features/screens/questions/screens/questions_screen_rules.h"
#include "features/screens/questions/widgets/shared/question_card_looks.h"

namespace pexaro {

class QuestionsDisplayNotifier;

namespace bank_icons {
inline constexpr char32_t kSearch = 0xE151;
inline constexpr char32_t kFilter = 0xE0DC;
inline constexpr char32_t kFilterActive = 0xE460;
inline constexpr char32_t kClose = 0xE1B2;
inline constexpr char32_t kMore = 0xE0B7;
inline constexpr char32_t kOlympiad = 0xE373;
inline constexpr char32_t kEnem = 0xE234;
inline constexpr char32_t kBank = 0xE100;
inline constexpr char32_t kRetry = 0xE148;
inline constexpr char32_t kAlert = 0xE193;
inline constexpr char32_t kEmpty = 0xE0F7;
inline constexpr char32_t kInfo = 0xE0F9;
inline constexpr char32_t kCheck = 0xE06C;
inline constexpr char32_t kCorrect = 0xE07C;
inline constexpr char32_t kWrong = 0xE084;
inline constexpr char32_t kUnanswered = 0xE4B0;
inline constexpr char32_t kEraser = 0xE28F;
inline constexpr char32_t kArrow = 0xE049;
inline constexpr char32_t kBook = 0xE05F;
inline constexpr char32_t kNotFound = 0xE4AD;
inline constexpr char32_t kAttach = 0xE12D;
inline constexpr char32_t kSettings = 0xE154;
}  // namespace bank_icons

// The tab strip: pills from 700 wide, an underlined tab bar below; nothing for one tab.
class BankTabBar : public Gtk::Box {
 public:
  BankTabBar(QuestionsDisplayNotifier& display, std::function<void(int)> onSelect);
  void setTabs(std::vector<BankTab> tabs, int index);
  int index() const { return index_; }
  const std::vector<BankTab>& tabs() const { return tabs_; }
  // 48, or 0 with fewer than two tabs.
  int preferredHeight() const { return tabs_.size() < 2 ? 0 : 48; }
  void rebuild();

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  QuestionsDisplayNotifier& display_;
  std::function<void(int)> onSelect_;
  std::vector<BankTab> tabs_;
  int index_ = 0;
  int builtLarge_ = -1;
  Subscription displayChanged_;
  // The tabs are made again on each change: a new selection eases from the old one's look.
  qcard::LookMemory looks_;
};

Gtk::Widget* bankListSkeleton(QuestionsDisplayNotifier& display, int count = 2);
Gtk::Widget* bankErrorState(QuestionsDisplayNotifier& display, const std::string& message,
                            std::function<void()> onRetry);
// `onClear` empty: no button.
Gtk::Widget* bankEmptyState(QuestionsDisplayNotifier& display, bool hasFilters,
                            const std::string& search, std::function<void()> onClear);
Gtk::Widget* bankLoadMoreError(QuestionsDisplayNotifier& display, const std::string& message,
                               std::function<void()> onRetry);
Gtk::Widget* bankFocusedNotFound(QuestionsDisplayNotifier& display, std::function<void()> onClose);
// "Fim das questões..." / the small ring / a gap: a list's last row.
Gtk::Widget* bankListEndText(QuestionsDisplayNotifier& display, const std::string& text);
Gtk::Widget* bankLoadingMore(QuestionsDisplayNotifier& display);

// The filter button's icon: plain, or the active variant with a count badge.
Gtk::Widget* bankFilterIcon(int count, Color idle, Color active);

}  // namespace pexaro

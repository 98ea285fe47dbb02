#pragma once
// The League tab's two layouts over one lazily built list: the wide page (header with the period
// switch and "Atualizar", the board beside a side column with the me card, past weeks and the
// private leagues, keys S, G and R) and the narrow page (one list pulled to refresh, with a bar
// that jumps to the player's own row).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>

#include "core/async/task.h"
#include "features/pages/liga/controllers/liga_controller.h"

namespace pexaro {

class LazyList;
class LigaGlide;
struct LigaScopeReveal;
class PullToRefresh;
class TodayPressable;

// Every gesture of the tab ends in one of these; the views never reach the controller.
struct LigaActions {
  std::function<void(LigaPeriod)> setPeriod;
  std::function<void(LigaScope)> setScope;
  std::function<void()> pickState;
  std::function<void()> openLadder;
  std::function<void(const std::string&)> selectLeague;
  std::function<void()> loadMore;
  std::function<Task<void>()> refresh;
  std::function<void(const RankingEntry&)> openProfile;
  // Whether a row's profile can open (rows without one take no taps).
  std::function<bool(const RankingEntry&)> canOpenProfile;
  std::function<void(const PrivateLeague&)> manageLeague;
  std::function<void(const RankingEntry&)> memberMenu;
  std::function<void()> createLeague;
  std::function<void()> joinLeague;
  std::function<void(const PrivateLeague&)> copyCode;
  std::function<void(const PrivateLeague&)> shareCode;
  std::function<void()> openPractice;
  std::function<void()> openSettings;
  std::function<void()> openFollowing;
};

// The wide layout from this width of the tab on.
inline constexpr int kLigaWideFrom = 980;
inline bool ligaWideLayout(int width) {
  return width >= kLigaWideFrom;
}

class LigaPage : public Gtk::Overlay {
 public:
  enum Kind {
    kHeader,
    kMeCard,
    kScopeBar,
    kContextBar,
    kNotice,
    kLeagueHeader,
    kPodium,
    kTableHeader,
    kRow,
    kYourPosition,
    kOwnRow,
    kLoadMore,
    kEmpty,
    kSkeleton,
    kHistory,
    kTail,
    kKinds
  };
  struct Item {
    Item(Kind k, std::string itemKey, std::optional<RankingEntry> itemRow = std::nullopt)
        : kind(k), key(std::move(itemKey)), row(std::move(itemRow)) {}
    Kind kind;
    std::string key;
    // kRow and kOwnRow: the row, held by the item so that a bind in the middle of an update
    // never reads a board of another shape.
    std::optional<RankingEntry> row;
    // What the item's view is drawn from: an item whose signature is unchanged is not bound
    // again when a new snapshot arrives.
    std::string sig;
  };

  LigaPage(bool wide, const LigaActions& actions);
  ~LigaPage() override;

  void update(const LigaSnapshot& snapshot);
  bool wide() const { return wide_; }
  const std::vector<Item>& items() const { return items_; }
  const LigaSnapshot& snapshot() const { return snapshot_; }
  LazyList& list() { return *list_; }
  // The narrow layout's jump bar.
  bool jumpBarShown() const { return showBar_; }
  int ownRowIndex() const;
  void jumpToOwnRow();

  // The items a snapshot shows, in order.
  static std::vector<Item> itemsFor(const LigaSnapshot& s, bool wide);

 private:
  static std::vector<Item> itemsOf(const LigaSnapshot& s, bool wide);

 public:
 protected:
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_key_release_event(GdkEventKey* event) override;
  void on_map() override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  Gtk::Widget* buildItem(const Item& item, int width);
  void bindSlot(Gtk::Widget& slot, int index);
  void rebuildAside();
  void recomputeBar();
  bool showsTier(int width) const;

  bool wide_;
  const LigaActions& actions_;
  LigaSnapshot snapshot_;
  std::vector<Item> items_;
  LazyList* list_ = nullptr;
  PullToRefresh* pull_ = nullptr;
  Gtk::Box* aside_ = nullptr;
  Gtk::Box* bar_ = nullptr;
  Gtk::Box* barContent_ = nullptr;
  Gtk::Box* meHolder_ = nullptr;
  Gtk::Box* historyHolder_ = nullptr;
  Gtk::Box* leaguesHolder_ = nullptr;
  unsigned heldKey_ = 0;
  bool showBar_ = false;
  bool tierShown_ = false;
  // Blocks bound until the page's first frame take the entrance.
  bool entering_ = true;
  std::shared_ptr<LigaScopeReveal> scopeReveal_;
  std::unique_ptr<LigaGlide> scopeGlide_, jumpGlide_;
  sigc::connection scrolled_, barCheck_, tierCheck_, entranceEnd_;
};

}  // namespace pexaro

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/notify/change_notifier.h"
#include "core/notify/value_notifier.h"

namespace pexaro {
namespace {

TEST(ChangeNotifierTest, ScopedSubscriptionsDisconnect) {
  ChangeNotifier notifier;
  int calls = 0;
  {
    Subscription subscription = notifier.addListener([&] { ++calls; });
    notifier.notifyListeners();
    EXPECT_TRUE(notifier.hasListeners());
  }
  notifier.notifyListeners();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(notifier.hasListeners());

  Subscription moved = notifier.addListener([&] { ++calls; });
  Subscription target = std::move(moved);
  notifier.notifyListeners();
  EXPECT_EQ(calls, 2);
  target.reset();
  notifier.notifyListeners();
  EXPECT_EQ(calls, 2);
}

TEST(ChangeNotifierTest, ListenersMayRemoveThemselvesOrOthersWhileNotified) {
  ChangeNotifier notifier;
  std::vector<std::string> calls;
  std::optional<Subscription> self;
  std::optional<Subscription> later;
  Subscription first = notifier.addListener([&] {
    calls.push_back("first");
    later.reset();  // removes a listener not yet called in this round
  });
  self = notifier.addListener([&] {
    calls.push_back("self");
    self.reset();
  });
  later = notifier.addListener([&] { calls.push_back("later"); });
  notifier.notifyListeners();
  notifier.notifyListeners();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "first"}));
}

TEST(ChangeNotifierTest, ListenerAddedDuringNotificationWaitsForTheNextRound) {
  ChangeNotifier notifier;
  int added = 0;
  std::vector<Subscription> subscriptions;
  subscriptions.push_back(notifier.addListener([&] {
    if (subscriptions.size() == 1) subscriptions.push_back(notifier.addListener([&] { ++added; }));
  }));
  notifier.notifyListeners();
  EXPECT_EQ(added, 0);
  notifier.notifyListeners();
  EXPECT_EQ(added, 1);
}

TEST(ChangeNotifierTest, ThrowingListenerDoesNotStopTheOthers) {
  ChangeNotifier notifier;
  int after = 0;
  Subscription bad = notifier.addListener([] { throw std::runtime_error("listener"); });
  Subscription good = notifier.addListener([&] { ++after; });
  EXPECT_NO_THROW(notifier.notifyListeners());
  EXPECT_EQ(after, 1);
}

TEST(ChangeNotifierTest, SubscriptionMayOutliveTheNotifierAndTheNotifierMayDieInAListener) {
  Subscription orphan;
  {
    ChangeNotifier notifier;
    orphan = notifier.addListener([] {});
  }
  EXPECT_FALSE(orphan.connected());
  orphan.reset();

  auto owned = std::make_unique<ChangeNotifier>();
  Subscription killer = owned->addListener([&] { owned.reset(); });
  owned->notifyListeners();
  EXPECT_EQ(owned, nullptr);
}

TEST(ValueNotifierTest, NotifiesOnlyOnChange) {
  ValueNotifier<std::string> name("Ana");
  std::vector<std::string> seen;
  Subscription subscription = name.addListener([&] { seen.push_back(name.value()); });
  name.setValue("Ana");
  name.setValue("Bia");
  name.setValue("Bia");
  name.setValue("Ana");
  EXPECT_EQ(seen, (std::vector<std::string>{"Bia", "Ana"}));
}

}  // namespace
}  // namespace pexaro

#pragma once
// The followers of one user, or the users one user follows ("/profile/:username/seguidores" and
// "/seguindo"): a lazily built list of windowless rows, each opening that profile and carrying
// a follow, unfollow or (on one's own followers) "Remover" button.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/stack.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "features/user/profile/services/profile_page_service.h"

namespace pexaro {

class CustomAppBar;
class LazyList;
class PullToRefresh;
class Router;

class FollowListScreen : public Gtk::Box {
 public:
  using Loader =
      std::function<Task<std::vector<FollowUserModel>>(std::string username, std::string kind)>;
  // `type`: "seguidores" or "seguindo". Rows come from the page service unless `loader` is given.
  FollowListScreen(std::string username, std::string type, Router* router, Loader loader = {});
  ~FollowListScreen() override;

  bool loading() const { return loading_; }
  const std::vector<FollowUserModel>& users() const { return users_; }
  bool busy(const std::string& userId) const;
  // The list belongs to the signed-in user (by the profile's username, any letter case).
  bool isOwnProfile() const;
  LazyList& list() { return *list_; }
  std::string title() const;

  Task<void> load();
  void toggleFollow(const std::string& userId);
  // Drops the row once the backend agrees.
  void removeFollower(const std::string& userId);
  void openRow(const std::string& username);

 private:
  static Task<void> runToggle(FollowListScreen* self, LifetimeObserver alive, std::string userId);
  static Task<void> runRemove(FollowListScreen* self, LifetimeObserver alive, std::string userId);
  void showState();
  int indexOf(const std::string& userId) const;

  std::string username_, type_;
  Router* router_;
  Loader loader_;
  std::string currentUserId_;
  bool loading_ = true;
  std::vector<FollowUserModel> users_;
  std::map<std::string, bool> busy_;
  Gtk::Stack stack_;
  std::unique_ptr<LazyList> list_;
  std::unique_ptr<PullToRefresh> pull_;
  LifetimeToken life_;
};

}  // namespace pexaro

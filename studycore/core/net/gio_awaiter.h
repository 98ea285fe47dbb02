#pragma once
// Awaits one GIO asynchronous call. Internal to core/net (pulls in GLib).

#include <gio/gio.h>

#include <coroutine>
#include <functional>
#include <memory>

namespace pexaro::detail {

// co_await GioCall{[&](GAsyncReadyCallback cb, gpointer data) { x_async(..., cb, data); }}
// yields the GAsyncResult (owned by the caller: g_object_unref). When the awaiting coroutine is
// destroyed first, the late callback is dropped.
class GioCall {
 public:
  using Start = std::function<void(GAsyncReadyCallback, gpointer)>;
  explicit GioCall(Start start) : start_(std::move(start)) {}
  GioCall(const GioCall&) = delete;
  GioCall& operator=(const GioCall&) = delete;
  ~GioCall() {
    if (box_) box_->abandoned = true;
  }

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) {
    box_ = std::make_shared<Box>();
    box_->handle = handle;
    auto* keep = new std::shared_ptr<Box>(box_);
    start_(&GioCall::done, keep);
  }
  GAsyncResult* await_resume() {
    GAsyncResult* r = box_->result;
    box_->result = nullptr;
    box_.reset();
    return r;
  }

 private:
  struct Box {
    std::coroutine_handle<> handle;
    GAsyncResult* result = nullptr;
    bool abandoned = false;
    ~Box() {
      if (result) g_object_unref(result);
    }
  };
  static void done(GObject*, GAsyncResult* result, gpointer data) {
    auto* keep = static_cast<std::shared_ptr<Box>*>(data);
    std::shared_ptr<Box> box = *keep;
    delete keep;
    if (box->abandoned) return;
    box->result = G_ASYNC_RESULT(g_object_ref(result));
    box->handle.resume();
  }

  Start start_;
  std::shared_ptr<Box> box_;
};

}  // namespace pexaro::detail

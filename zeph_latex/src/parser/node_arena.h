#pragma once

// Memory for the nodes one parse builds. Internal to the library.

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "zeph_latex/front/math_node.h"

namespace zeph::latex {

// A parse makes many small nodes that live and die with its tree: they are cut from a few
// large blocks, and the blocks go back to the heap together once the parse and every node cut
// from them are gone. Nodes may die on any thread, so the count of holders is atomic.
//
// Shares for new nodes come out of a credit the parsing thread takes in bulk and counts
// without atomics; nodes dropped during the parse give theirs back to it. The credit is always
// part of the count, so the count cannot reach zero before the parse settles it.
class NodeArena {
 public:
  // The caller holds the first share. The arena lives at the head of its first block.
  static NodeArena* create();
  // For a node cut on the parsing thread while the arena is current.
  void retainLocal() {
    if (credit_ == 0) {
      holders_.fetch_add(kCredit, std::memory_order_relaxed);
      credit_ = kCredit;
    }
    --credit_;
  }
  void release();
  // A share for a holder on any thread.
  void retainShared() { holders_.fetch_add(1, std::memory_order_relaxed); }
  // Gives the unused credit back; the parse is over on this thread.
  void settle() {
    if (credit_ != 0) holders_.fetch_sub(credit_, std::memory_order_acq_rel);
    credit_ = 0;
  }

  void* allocate(std::size_t size, std::size_t align) {
    if (align <= kGrain) {
      // Every piece is a whole number of grains, so the next one needs no padding.
      size = (size + kGrain - 1) & ~(kGrain - 1);
      if (static_cast<std::size_t>(end_ - cur_) < size) return grow(size, align);
      char* p = cur_;
      cur_ = p + size;
      return p;
    }
    size = (size + kGrain - 1) & ~(kGrain - 1);
    const std::size_t pad = (align - reinterpret_cast<std::uintptr_t>(cur_) % align) % align;
    if (static_cast<std::size_t>(end_ - cur_) < size + pad) return grow(size, align);
    char* p = cur_ + pad;
    cur_ = p + size;
    return p;
  }
  // For a node list grown on a thread where the arena is not current (its parse is over).
  void* allocateShared(std::size_t size, std::size_t align);
  // Whether `p` lies in one of the arena's blocks. Blocks are only added, so a block added on
  // another thread meanwhile can at worst make an arena node look foreign.
  bool owns(const void* p) const noexcept {
    const char* c = static_cast<const char*>(p);
    for (const Block* b = blocks_; b; b = b->next) {
      const char* start = reinterpret_cast<const char*>(b);
      if (c >= start && c < start + b->bytes) return true;
    }
    return false;
  }
  // Shares of pieces that went with the arena instead of one by one; the arena is current.
  void giveBack(long shares) noexcept { credit_ += shares; }

 private:
  NodeArena() = default;
  NodeArena(const NodeArena&) = delete;
  NodeArena& operator=(const NodeArena&) = delete;
  ~NodeArena() = default;
  void* grow(std::size_t size, std::size_t align);
  // Ends the arena and hands its blocks back, the first one, which holds it, last.
  static void destroy(NodeArena* arena) noexcept;

  struct Block {
    Block* next;
    std::size_t bytes;
  };
  static constexpr long kCredit = 1L << 20;
  static constexpr std::size_t kGrain = alignof(void*);
  std::atomic<long> holders_{1};
  long credit_ = 0;  // touched only by the parsing thread
  Block* blocks_ = nullptr;
  char* cur_ = nullptr;
  char* end_ = nullptr;
  std::size_t nextSize_ = 4096;
};

// Every node cut from the arena holds a share of it until the node is gone.
template <typename T>
struct ArenaAllocator {
  using value_type = T;
  NodeArena* arena;

  explicit ArenaAllocator(NodeArena* a) : arena(a) {}
  template <typename U>
  ArenaAllocator(const ArenaAllocator<U>& other) : arena(other.arena) {}

  T* allocate(std::size_t n) {
    void* p = arena->allocate(n * sizeof(T), alignof(T));
    arena->retainLocal();
    return static_cast<T*>(p);
  }
  void deallocate(T*, std::size_t) noexcept { arena->release(); }
  template <typename U>
  bool operator==(const ArenaAllocator<U>& other) const {
    return arena == other.arena;
  }
};

// The arena of the parse running on this thread, or null. A result letting its tree go makes
// its arena current for that while: only one holder at a time does so, since the parse is over
// and each arena has one result.
inline thread_local NodeArena* tNodeArena = nullptr;

inline void NodeArena::release() {
  // A node dropped by the parse that made it: back into the credit, no atomic needed.
  if (tNodeArena == this) {
    ++credit_;
    return;
  }
  if (holders_.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy(this);
}

// Ends a tree whose nodes were cut from `arena` without running each node's release: a node
// that only its dying parent holds is ended in place, its memory left to go with the arena.
// Nodes held from elsewhere, or cut from other memory, are let go the ordinary way. Used
// while the arena is current, with the count of pieces ended given back to it afterwards.
class NodeTeardown {
 public:
  explicit NodeTeardown(NodeArena* arena) noexcept : arena_(arena) {}
  NodeTeardown(const NodeTeardown&) = delete;
  NodeTeardown& operator=(const NodeTeardown&) = delete;

  // Lets go of one share held by a dying node and leaves the pointer empty.
  template <typename T>
  [[gnu::always_inline]] void drop(std::shared_ptr<const T>& p) noexcept {
    dropOne<T, true>(p);
  }
  // Lets go of a dying node's list and its items.
  void dropAll(NodeList& list) noexcept {
    if (list.capacity() == 0) return;
    if (list.get_allocator().arena != arena_) {
      for (NodePtr& item : list) drop(item);
      std::destroy_at(&list);
      return;
    }
    // The list is never read or destroyed again, so its slots need not be emptied.
    for (NodePtr& item : list) dropOne<MathNode, false>(item);
    ++ended_;
  }
  // Whether a text keeps its units outside the node.
  [[gnu::always_inline]] static bool onHeap(const std::u16string& s) noexcept {
    return s.capacity() > kLocalUnits;
  }
  [[gnu::always_inline]] static bool onHeap(const std::optional<std::u16string>& s) noexcept {
    return s && s->capacity() > kLocalUnits;
  }
  long ended() const noexcept { return ended_; }
  // A symbol holds no nodes: only texts too long to be kept inside it need freeing.
  [[gnu::always_inline]] static void endSymbol(SymbolNode& s) noexcept {
    if (onHeap(s.text) || onHeap(s.cmd)) [[unlikely]]
      freeSymbol(s);
  }

 private:
  static void freeSymbol(SymbolNode& s) noexcept;
  // With `kEmpty` false the pointer is left as it was, for a slot that is never read again.
  template <typename T, bool kEmpty>
  [[gnu::always_inline]] void dropOne(std::shared_ptr<const T>& p) noexcept {
    const T* node = p.get();
    if (!node) return;
    if (p.use_count() == 1 && owned(node)) {
      // Nothing else holds the node: forget the share instead of releasing it.
      std::atomic_thread_fence(std::memory_order_acquire);
      if constexpr (kEmpty) ::new (static_cast<void*>(&p)) std::shared_ptr<const T>();
      auto* n = const_cast<MathNode*>(static_cast<const MathNode*>(node));
      if (n->endKind_ == MathNode::EndKind::symbol)
        endSymbol(*static_cast<SymbolNode*>(n));
      else
        n->teardown(*this);
      ++ended_;
      return;
    }
    p.reset();
  }
  // Only the parse makes the nodes of its tree, all from its arena, so the check is left to
  // debug builds (tests and fuzzing).
  bool owned([[maybe_unused]] const void* p) const noexcept {
#ifdef NDEBUG
    return true;
#else
    const bool mine = arena_->owns(p);
    assert(mine);
    return mine;
#endif
  }
  // Not constexpr: not every standard library builds strings at compile time.
  static inline const std::size_t kLocalUnits = std::u16string().capacity();
  NodeArena* arena_;
  long ended_ = 0;
};

// A fresh arena, current on this thread while the scope lives.
class NodeArenaScope {
 public:
  NodeArenaScope() : arena_(NodeArena::create()), saved_(tNodeArena) { tNodeArena = arena_; }
  ~NodeArenaScope() {
    tNodeArena = saved_;
    arena_->settle();
    arena_->release();
  }
  NodeArenaScope(const NodeArenaScope&) = delete;
  NodeArenaScope& operator=(const NodeArenaScope&) = delete;
  NodeArena* arena() const { return arena_; }

 private:
  NodeArena* arena_;
  NodeArena* saved_;
};

// A tree node, in the current parse's arena when there is one.
template <typename T, typename... Args>
std::shared_ptr<T> newNode(Args&&... args) {
  if (tNodeArena)
    return std::allocate_shared<T>(ArenaAllocator<T>(tNodeArena), std::forward<Args>(args)...);
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace zeph::latex

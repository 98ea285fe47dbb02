#pragma once

// Memory for the tree nodes and node lists a parse builds. Internal to the library.

#include <atomic>
#include <bit>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace markdown {

class NodeArena;
// The arena new nodes on this thread are cut from, or null for the heap.
inline thread_local NodeArena* tCurrentArena = nullptr;

// Nodes of one tree are cut from a few blocks, so the tree sits together in memory and its
// blocks go back to the heap together once every node cut from them is gone. A tree may be
// held, and let go, on any thread; the count of holders is atomic.
//
// While the arena is current on a thread (its parser is running there), the slots of nodes
// dropped are put on free lists by size and new nodes are cut from them first: a stream
// re-parses its last segment chunk by chunk, and most nodes of a chunk's tree die with the
// next. Shares for new nodes come out of a credit taken in bulk and counted without atomics;
// nodes dropped while the arena is current give theirs back. The credit is part of the count
// until the owner closes the arena, so the count cannot reach zero before.
class NodeArena {
 public:
  // The caller holds the owner's share.
  static NodeArena* create() { return new NodeArena(); }
  // Arenas not yet freed, for tests.
  static long live() { return sLive.load(std::memory_order_relaxed); }

  // While the arena is current on this thread.
  void* allocate(std::size_t size) {
    void* p = take(rounded(size));
    if (credit_ == 0) {
      holders_.fetch_add(kCredit, std::memory_order_relaxed);
      credit_ = kCredit;
    }
    --credit_;
    return p;
  }
  // On any thread.
  void deallocate(void* p, std::size_t size) noexcept {
    if (tCurrentArena == this) {
      size = rounded(size);
      if (size <= kPooledMax) {
        auto* s = static_cast<Slot*>(p);
        Slot*& head = free_[classOf(size)];
        s->next = head;
        head = s;
      }
      ++credit_;
      return;
    }
    if (holders_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  // The owner lets go, where the arena is not current: the blocks go once the nodes have.
  void close() noexcept {
    const long drop = credit_ + 1;
    credit_ = 0;
    if (holders_.fetch_sub(drop, std::memory_order_acq_rel) == drop) delete this;
  }

  static constexpr std::size_t kGrain = 16;
  // Larger requests are not cut from an arena: a stream's segment would keep a slot for every
  // size its growing lists ever had.
  static constexpr std::size_t kPooledMax = 64 * 1024;

 private:
  NodeArena() { sLive.fetch_add(1, std::memory_order_relaxed); }
  NodeArena(const NodeArena&) = delete;
  NodeArena& operator=(const NodeArena&) = delete;
  ~NodeArena();
  void* take(std::size_t size) {
    if (size <= kPooledMax) {
      Slot*& head = free_[classOf(size)];
      if (head) {
        Slot* s = head;
        head = s->next;
        return s;
      }
    }
    if (static_cast<std::size_t>(end_ - cur_) < size) return grow(size);
    char* p = cur_;
    cur_ += size;
    return p;
  }
  void* grow(std::size_t size);
  // Nodes come in grains; list storage past kSmallMax in powers of two, so that the slots of a
  // list that grew are taken again by the next list of about its size.
  static std::size_t rounded(std::size_t size) {
    if (size <= kSmallMax) return (size + kGrain - 1) & ~(kGrain - 1);
    return std::bit_ceil(size);
  }
  static std::size_t classOf(std::size_t rounded) {
    if (rounded <= kSmallMax) return rounded / kGrain - 1;
    return kSmallMax / kGrain + static_cast<std::size_t>(std::bit_width(rounded / kSmallMax)) - 2;
  }

  struct Slot {
    Slot* next;
  };
  struct Block {
    Block* next;
  };
  static constexpr std::size_t kSmallMax = 512;
  static constexpr std::size_t kClasses =
      kSmallMax / kGrain + static_cast<std::size_t>(std::bit_width(kPooledMax / kSmallMax)) - 1;
  static constexpr long kCredit = 1L << 20;
  static inline std::atomic<long> sLive{0};
  std::atomic<long> holders_{1};
  // Touched only where the arena is current, and by its owner.
  long credit_ = 0;
  Slot* free_[kClasses] = {};
  Block* blocks_ = nullptr;
  char* cur_ = nullptr;
  char* end_ = nullptr;
  std::size_t nextSize_ = 1024;
};

// Every node cut from an arena holds a share of it until the node is gone.
template <typename T>
struct ArenaAllocator {
  using value_type = T;
  NodeArena* arena;

  explicit ArenaAllocator(NodeArena* a) : arena(a) {}
  template <typename U>
  ArenaAllocator(const ArenaAllocator<U>& other) : arena(other.arena) {}

  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= NodeArena::kGrain);
    return static_cast<T*>(arena->allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { arena->deallocate(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const ArenaAllocator<U>& other) const {
    return arena == other.arena;
  }
};

// A tree node, in the current arena when there is one.
template <typename T, typename... Args>
std::shared_ptr<T> newNode(Args&&... args) {
  using V = std::remove_const_t<T>;
  if (NodeArena* a = tCurrentArena)
    return std::allocate_shared<V>(ArenaAllocator<V>(a), std::forward<Args>(args)...);
  return std::make_shared<V>(std::forward<Args>(args)...);
}

// The owner's share of an arena for a tree built over several calls; made on first use.
class OwnedArena {
 public:
  OwnedArena() = default;
  ~OwnedArena() { reset(); }
  OwnedArena(OwnedArena&& o) noexcept : arena_(std::exchange(o.arena_, nullptr)) {}
  OwnedArena& operator=(OwnedArena&& o) noexcept {
    if (this != &o) {
      reset();
      arena_ = std::exchange(o.arena_, nullptr);
    }
    return *this;
  }
  NodeArena* get() {
    if (!arena_) arena_ = NodeArena::create();
    return arena_;
  }
  void reset() {
    if (arena_) std::exchange(arena_, nullptr)->close();
  }

 private:
  NodeArena* arena_ = nullptr;
};

// Makes an arena current on this thread while the scope lives.
class ArenaUse {
 public:
  explicit ArenaUse(NodeArena* a) : saved_(tCurrentArena) { tCurrentArena = a; }
  ~ArenaUse() { tCurrentArena = saved_; }
  ArenaUse(const ArenaUse&) = delete;
  ArenaUse& operator=(const ArenaUse&) = delete;

 private:
  NodeArena* saved_;
};

// A parse's own arena, unless it runs inside a parse that has one: the inner tree is part of
// the outer one.
class TreeArenaScope {
 public:
  TreeArenaScope() {
    if (!tCurrentArena) {
      own_ = NodeArena::create();
      tCurrentArena = own_;
    }
  }
  ~TreeArenaScope() {
    if (own_) {
      tCurrentArena = nullptr;
      own_->close();
    }
  }
  TreeArenaScope(const TreeArenaScope&) = delete;
  TreeArenaScope& operator=(const TreeArenaScope&) = delete;

 private:
  NodeArena* own_ = nullptr;
};

}  // namespace markdown

#include "node_arena.h"

#include <algorithm>
#include <new>

#include "markdown/md_node.h"

namespace markdown {

NodeArena::~NodeArena() {
  sLive.fetch_sub(1, std::memory_order_relaxed);
  while (blocks_) {
    Block* next = blocks_->next;
    ::operator delete(blocks_);
    blocks_ = next;
  }
}

void* NodeArena::grow(std::size_t size) {
  // The header keeps every slot of the block aligned for any node.
  constexpr std::size_t kHeader = kGrain;
  static_assert(sizeof(Block) <= kHeader && alignof(std::max_align_t) <= kGrain);
  const std::size_t bytes = std::max(nextSize_, kHeader + size);
  // Small first blocks: a stream keeps one arena per finished segment, most of them short.
  if (nextSize_ < 64 * 1024) nextSize_ *= 2;
  auto* block = static_cast<Block*>(::operator new(bytes));
  block->next = blocks_;
  blocks_ = block;
  cur_ = reinterpret_cast<char*>(block) + kHeader;
  end_ = reinterpret_cast<char*>(block) + bytes;
  char* p = cur_;
  cur_ += size;
  return p;
}

namespace detail {
namespace {
// Ahead of a list's storage: the arena it was cut from, or null for the heap.
struct alignas(NodeArena::kGrain) ListHeader {
  NodeArena* arena;
};
constexpr std::size_t kListHeader = sizeof(ListHeader);
}  // namespace

void* allocateListStorage(std::size_t bytes) {
  NodeArena* a = tCurrentArena;
  if (bytes > NodeArena::kPooledMax - kListHeader) a = nullptr;
  const std::size_t total = bytes + kListHeader;
  void* p = a ? a->allocate(total) : ::operator new(total);
  new (p) ListHeader{a};
  return static_cast<char*>(p) + kListHeader;
}

void freeListStorage(void* p, std::size_t bytes) noexcept {
  auto* h = reinterpret_cast<ListHeader*>(static_cast<char*>(p) - kListHeader);
  if (NodeArena* a = h->arena)
    a->deallocate(h, bytes + kListHeader);
  else
    ::operator delete(h);
}
}  // namespace detail

}  // namespace markdown

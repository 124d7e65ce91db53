// The pool the document's line nodes come from. A node is 48 bytes; from the general
// allocator each would cost 64, which for a book of short lines is most of its memory.
// Nodes are carved from chunks of a thousand and kept on a free list; when the last
// node is freed (FreeDocument frees the head too) the chunks go back, so memory follows
// the document being read, not the largest one ever read.
//
// In sanitizer builds the free slots are poisoned, so a reference left into a freed
// document is still caught as a use after free.
#include <memory>
#include <new>
#include <vector>

#include "shell/globals.h"

#if defined(__SANITIZE_ADDRESS__)
#define SORVEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVEL_ASAN 1
#endif
#endif
#if defined(SORVEL_ASAN)
#include <sanitizer/asan_interface.h>
#define SORVEL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SORVEL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SORVEL_POISON(p, n) ((void)(p), (void)(n))
#define SORVEL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr size_t kNodesPerChunk = 1024;

union Slot {
  Slot* nextFree;
  alignas(LineNode) unsigned char bytes[sizeof(LineNode)];
};

// Never destroyed: nodes still loaded at exit (and the texts they hold) stay reachable
// through it until the very end.
std::vector<std::unique_ptr<Slot[]>>& chunks = *new std::vector<std::unique_ptr<Slot[]>>;
Slot* freeList = nullptr;  // slots given back
// The untouched rest of the newest chunk, handed out in order, so that its pages are
// not written (and do not become resident) before nodes need them.
Slot* fresh = nullptr;
Slot* freshEnd = nullptr;
size_t liveNodes = 0;

void AddChunk() {
  std::unique_ptr<Slot[]> chunk(new Slot[kNodesPerChunk]);
  SORVEL_POISON(chunk.get(), sizeof(Slot) * kNodesPerChunk);
  fresh = chunk.get();
  freshEnd = fresh + kNodesPerChunk;
  chunks.push_back(std::move(chunk));
}

void ReleaseChunks() {
  for (const std::unique_ptr<Slot[]>& chunk : chunks)
    SORVEL_UNPOISON(chunk.get(), sizeof(Slot) * kNodesPerChunk);
  chunks.clear();
  freeList = fresh = freshEnd = nullptr;
}

}  // namespace

void* LineNode::operator new(size_t size) {
  // Nothing derives from LineNode, so every request is one node.
  (void)size;
  Slot* slot;
  if (freeList != nullptr) {
    slot = freeList;
    SORVEL_UNPOISON(slot, sizeof(Slot));
    freeList = slot->nextFree;
  } else {
    if (fresh == freshEnd) AddChunk();
    slot = fresh++;
    SORVEL_UNPOISON(slot, sizeof(Slot));
  }
  ++liveNodes;
  return slot;
}

void LineNode::operator delete(void* node) noexcept {
  if (node == nullptr) return;
  Slot* slot = static_cast<Slot*>(node);
  slot->nextFree = freeList;
  freeList = slot;
  SORVEL_POISON(slot, sizeof(Slot));
  if (--liveNodes == 0) ReleaseChunks();
}

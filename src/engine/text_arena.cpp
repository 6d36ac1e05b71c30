#include "engine/text_arena.h"

namespace {
constexpr size_t kBlockSize = 64 * 1024;
// A piece larger than this gets a block of its own, so that the current block's rest is not
// thrown away for it.
constexpr size_t kOwnBlockAbove = kBlockSize / 4;
}  // namespace

void* TQKArena::Allocate(size_t size, size_t alignment) {
  // Blocks come from operator new[], aligned for any of the alignments asked for.
  if (size > kOwnBlockAbove) {
    blocks_.push_back(std::unique_ptr<char[]>(new char[size]));
    return blocks_.back().get();
  }
  const size_t skip = (alignment - reinterpret_cast<uintptr_t>(free_) % alignment) % alignment;
  if (skip + size > left_) {
    blocks_.push_back(std::unique_ptr<char[]>(new char[kBlockSize]));
    free_ = blocks_.back().get();
    left_ = kBlockSize;
  } else {
    free_ += skip;
    left_ -= skip;
  }
  char* at = free_;
  free_ += size;
  left_ -= size;
  return at;
}

const char* TQKTextArena::Store(std::string_view text) {
  char* at = Allocate(text.size());
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  return at;
}

const char* TQKTextArena::StoreCounted(std::string_view text) {
  const auto length = static_cast<uint32_t>(text.size());
  char* at = Allocate(sizeof length + text.size());
  std::memcpy(at, &length, sizeof length);
  if (!text.empty()) std::memcpy(at + sizeof length, text.data(), text.size());
  return at;
}

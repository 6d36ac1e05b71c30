// Memory kept for the life of its owner, packed into large blocks: one allocation per block
// instead of one per piece. A piece keeps its address until the arena goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

class TQKArena {
 public:
  // `size` bytes (not cleared) at a multiple of `alignment` (a power of two up to 16).
  void* Allocate(size_t size, size_t alignment = 1);

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  size_t left_ = 0;  // bytes from free_ to the end of the current block
};

// Texts in an arena.
class TQKTextArena {
 public:
  // A copy of `text` (no terminating zero).
  const char* Store(std::string_view text);
  // A copy of `text` behind its length, for CountedText.
  const char* StoreCounted(std::string_view text);

 private:
  char* Allocate(size_t size) { return static_cast<char*>(arena_.Allocate(size)); }

  TQKArena arena_;
};

// The text that StoreCounted stored at `counted`.
inline std::string_view CountedText(const char* counted) {
  uint32_t length;
  std::memcpy(&length, counted, sizeof length);
  return std::string_view(counted + sizeof length, length);
}

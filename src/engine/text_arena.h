// Texts kept for the life of their owner, packed into large blocks: one allocation per block
// instead of one per text. A stored text keeps its address until the arena goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

class TQKTextArena {
 public:
  // A copy of `text` (no terminating zero).
  const char* Store(std::string_view text);
  // A copy of `text` behind its length, for CountedText.
  const char* StoreCounted(std::string_view text);

 private:
  char* Allocate(size_t size);

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  size_t left_ = 0;  // bytes from free_ to the end of the current block
};

// The text that StoreCounted stored at `counted`.
inline std::string_view CountedText(const char* counted) {
  uint32_t length;
  std::memcpy(&length, counted, sizeof length);
  return std::string_view(counted + sizeof length, length);
}

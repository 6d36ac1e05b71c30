// A hash set of numbers that stand for things kept elsewhere (the records of a list, its
// folders). Each slot holds a number and the high 32 bits of its thing's hash, so probing,
// erasing and growing never read the things: the caller compares a thing only when those bits
// agree. Open addressing with linear probing, at most three quarters full: 8 to 22 bytes per
// number.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// A hash of `text` with well-mixed high bits.
inline uint64_t TextHash(std::string_view text) {
  return static_cast<uint64_t>(std::hash<std::string_view>()(text));
}

// `a` and `b` mixed into one hash.
inline uint64_t CombineHashes(uint64_t a, uint64_t b) {
  uint64_t h = a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return h;
}

class TQKIndexSet {
 public:
  TQKIndexSet() : slots_(kFirstSize) {}

  // The number stored with `hash` for which matches(number) is true; -1 when there is none.
  template <typename Matches>
  int64_t Find(uint64_t hash, Matches matches) const {
    const uint32_t high = HighOf(hash);
    for (size_t at = HomeOf(high);; at = Next(at)) {
      const Slot& slot = slots_[at];
      if (slot.numberPlusOne == 0) return -1;
      if (slot.hashHigh == high && matches(slot.numberPlusOne - 1)) return slot.numberPlusOne - 1;
    }
  }

  // Starts loading the first slot that Find(hash) reads, so that other work can go on while
  // it comes in (a large set misses the cache on most lookups).
  void Prefetch(uint64_t hash) const { __builtin_prefetch(&slots_[HomeOf(HighOf(hash))]); }

  // Stores `number` (not yet stored) with `hash`.
  void Insert(uint32_t number, uint64_t hash);
  // Takes out `number`, stored with `hash`.
  void Erase(uint32_t number, uint64_t hash);
  // Stores `to` in place of `from` (stored with `hash`; `to` stands for a thing of that hash).
  void Renumber(uint32_t from, uint32_t to, uint64_t hash);

 private:
  struct Slot {
    uint32_t numberPlusOne = 0;  // 0: empty
    uint32_t hashHigh = 0;
  };
  static constexpr size_t kFirstSize = 16;  // a power of two, as every size

  static uint32_t HighOf(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }
  size_t HomeOf(uint32_t high) const { return high & (slots_.size() - 1); }
  size_t Next(size_t at) const { return (at + 1) & (slots_.size() - 1); }
  size_t SlotOf(uint32_t number, uint64_t hash) const;
  void Place(Slot slot);
  void Grow();

  std::vector<Slot> slots_;
  size_t used_ = 0;
};

// Hash sets of numbers that stand for things kept elsewhere (the records of a list, its
// folders). Each slot holds a number and the high 32 bits of its thing's hash, so probing,
// erasing and growing never read the things: the caller compares a thing only when those bits
// agree. Open addressing with linear probing, at most three quarters full.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/text_arena.h"

// A hash of `text` with well-mixed high bits.
inline uint64_t TextHash(std::string_view text) {
  return static_cast<uint64_t>(std::hash<std::string_view>()(text));
}

struct IndexSlot {
  uint32_t numberPlusOne = 0;  // 0: empty
  uint32_t hashHigh = 0;
};

// The probing over one table of `size` slots (any size above 0) kept by its owner.
class IndexTable {
 public:
  IndexTable(IndexSlot* slots, size_t size) : slots_(slots), size_(size) {}

  // The number stored with `hash` for which matches(number) is true; -1 when there is none.
  template <typename Matches>
  int64_t Find(uint64_t hash, Matches matches) const {
    const uint32_t high = HighOf(hash);
    for (size_t at = HomeOf(high);; at = Next(at)) {
      const IndexSlot& slot = slots_[at];
      if (slot.numberPlusOne == 0) return -1;
      if (slot.hashHigh == high && matches(slot.numberPlusOne - 1)) return slot.numberPlusOne - 1;
    }
  }

  // Starts loading the first slot that Find(hash) reads, so that other work can go on while
  // it comes in.
  void Prefetch(uint64_t hash) const { __builtin_prefetch(&slots_[HomeOf(HighOf(hash))]); }

  // Stores `number` (not yet stored) with `hash`; the table must have an empty slot.
  void Insert(uint32_t number, uint64_t hash) { Place(IndexSlot{number + 1, HighOf(hash)}); }
  // Stores `slot`, taken from another table.
  void Place(IndexSlot slot);
  // Takes out `number`, stored with `hash`.
  void Erase(uint32_t number, uint64_t hash);
  // Stores `to` in place of `from` (stored with `hash`; `to` stands for a thing of that hash).
  void Renumber(uint32_t from, uint32_t to, uint64_t hash);

  // Whether `used` numbers need a larger table than `size` slots.
  static bool Overfull(size_t used, size_t size) { return used * 4 > size * 3; }

 private:
  static uint32_t HighOf(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }
  size_t HomeOf(uint32_t high) const { return static_cast<size_t>((uint64_t{high} * size_) >> 32); }
  size_t Next(size_t at) const { return at + 1 == size_ ? 0 : at + 1; }
  // Steps from `from` forward to `to`.
  size_t Distance(size_t from, size_t to) const { return to >= from ? to - from : to + size_ - from; }
  size_t SlotOf(uint32_t number, uint64_t hash) const;

  IndexSlot* slots_;
  size_t size_;
};

// One set of numbers in a table of its own that doubles as it fills.
class TQKIndexSet {
 public:
  TQKIndexSet() : slots_(kFirstSize) {}

  template <typename Matches>
  int64_t Find(uint64_t hash, Matches matches) const {
    return Table().Find(hash, matches);
  }
  void Insert(uint32_t number, uint64_t hash);

 private:
  static constexpr size_t kFirstSize = 16;

  IndexTable Table() const {
    return IndexTable(const_cast<IndexSlot*>(slots_.data()), slots_.size());
  }

  std::vector<IndexSlot> slots_;
  size_t used_ = 0;
};

// Many small sets in one store, for numbers that come in groups, such as a list's records
// folder by folder: a group's numbers sit together, so a run of lookups in one group stays
// within a few cache lines where one set of all numbers misses the cache on nearly every
// lookup. A set's table grows when three quarters full, to twice its size while small, then by
// half; the room it leaves is taken by the next table that grows to that size.
class TQKIndexSetStore {
 public:
  // One set's place in the store; a default one is empty.
  struct Set {
    IndexSlot* table = nullptr;  // its slots
    uint32_t used = 0;
    uint32_t size = 0;  // slots of its table; 0: no table yet
  };

  template <typename Matches>
  int64_t Find(const Set& set, uint64_t hash, Matches matches) const {
    return set.size == 0 ? -1 : TableOf(set).Find(hash, matches);
  }
  void Prefetch(const Set& set, uint64_t hash) const {
    if (set.size != 0) TableOf(set).Prefetch(hash);
  }
  void Insert(Set& set, uint32_t number, uint64_t hash);
  void Erase(Set& set, uint32_t number, uint64_t hash);
  void Renumber(Set& set, uint32_t from, uint32_t to, uint64_t hash) {
    TableOf(set).Renumber(from, to, hash);
  }

 private:
  static constexpr int kSizeClasses = 64;
  // The table sizes: 4, 8, 16, 32, 48, 72, ...
  static uint32_t SizeAfter(uint32_t size);
  static int SizeClassOf(uint32_t size);

  static IndexTable TableOf(const Set& set) { return IndexTable(set.table, set.size); }
  // An empty table of `size` slots.
  IndexSlot* Take(uint32_t size);
  void Grow(Set& set);

  TQKArena arena_;                                         // the tables
  std::array<std::vector<IndexSlot*>, kSizeClasses> free_;  // empty tables by size
};

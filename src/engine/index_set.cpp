/*
 * Implements the linear probing that IndexTable performs and the growth of the two set kinds built
 * on it. Every probe starts at a home slot derived from the high 32 bits of the hash and walks
 * forward, wrapping at the end, until an empty slot ends the run. Callers keep each table under
 * three quarters full, so every run ends.
 */
#include "engine/index_set.h"

#include <algorithm>

size_t IndexTable::SlotOf(uint32_t number, uint64_t hash) const {
  size_t at = HomeOf(HighOf(hash));
  while (slots_[at].numberPlusOne != number + 1) at = Next(at);
  return at;
}

void IndexTable::Place(IndexSlot slot) {
  size_t at = HomeOf(slot.hashHigh);
  while (slots_[at].numberPlusOne != 0) at = Next(at);
  slots_[at] = slot;
}

void IndexTable::Erase(uint32_t number, uint64_t hash) {
  // Close the gap: move up each later slot of the run whose home lies at or before the hole,
  // so that every probe still meets its number before an empty slot.
  size_t hole = SlotOf(number, hash);
  for (size_t at = Next(hole); slots_[at].numberPlusOne != 0; at = Next(at)) {
    // A later slot fills the hole only if its home does not lie after the hole along the run: with
    // 8 slots, hole 6 and a slot at 1 whose home is 7, Distance(7,1)=2 is below Distance(6,1)=3,
    // so it stays.
    if (Distance(HomeOf(slots_[at].hashHigh), at) >= Distance(hole, at)) {
      slots_[hole] = slots_[at];
      hole = at;
    }
  }
  slots_[hole] = IndexSlot();
}

void IndexTable::Renumber(uint32_t from, uint32_t to, uint64_t hash) {
  slots_[SlotOf(from, hash)].numberPlusOne = to + 1;
}

void TQKIndexSet::Insert(uint32_t number, uint64_t hash) {
  // From 16 slots, the 13th number gives 13*4=52 > 48, so the table doubles to 32 and every stored
  // slot is placed again.
  if (IndexTable::Overfull(used_ + 1, slots_.size())) {
    std::vector<IndexSlot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const IndexSlot& slot : old)
      if (slot.numberPlusOne != 0) Table().Place(slot);
  }
  Table().Insert(number, hash);
  ++used_;
}

uint32_t TQKIndexSetStore::SizeAfter(uint32_t size) {
  // The sizes double up to 32, then grow by half: 48, 72, 108.
  return size == 0 ? 4 : size < 32 ? size * 2 : size + size / 2;
}

int TQKIndexSetStore::SizeClassOf(uint32_t size) {
  int sizeClass = 0;
  // Counts sizes from 4 up to the first one not below `size`: 32 gives class 3, after 4, 8 and 16.
  for (uint32_t s = SizeAfter(0); s < size; s = SizeAfter(s)) ++sizeClass;
  return sizeClass;
}

IndexSlot* TQKIndexSetStore::Take(uint32_t size) {
  std::vector<IndexSlot*>& free = free_[SizeClassOf(size)];
  // Recycled tables were cleared in Grow and fresh ones are cleared below, so both come back
  // empty.
  if (!free.empty()) {
    IndexSlot* const table = free.back();
    free.pop_back();
    return table;
  }
  auto* const table =
      static_cast<IndexSlot*>(arena_.Allocate(size * sizeof(IndexSlot), alignof(IndexSlot)));
  std::fill(table, table + size, IndexSlot());
  return table;
}

void TQKIndexSetStore::Grow(Set& set) {
  const Set old = set;
  set.size = SizeAfter(old.size);
  set.table = Take(set.size);
  if (old.size == 0) return;
  IndexTable table = TableOf(set);
  for (IndexSlot* slot = old.table; slot != old.table + old.size; ++slot)
    if (slot->numberPlusOne != 0) table.Place(*slot);
  std::fill(old.table, old.table + old.size, IndexSlot());
  free_[SizeClassOf(old.size)].push_back(old.table);
}

void TQKIndexSetStore::Insert(Set& set, uint32_t number, uint64_t hash) {
  if (IndexTable::Overfull(set.used + 1, set.size)) Grow(set);
  TableOf(set).Insert(number, hash);
  ++set.used;
}

void TQKIndexSetStore::Erase(Set& set, uint32_t number, uint64_t hash) {
  TableOf(set).Erase(number, hash);
  --set.used;
}

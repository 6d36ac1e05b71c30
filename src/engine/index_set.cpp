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
  if (IndexTable::Overfull(used_ + 1, slots_.size())) {
    std::vector<IndexSlot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const IndexSlot& slot : old)
      if (slot.numberPlusOne != 0) Table().Place(slot);
  }
  Table().Insert(number, hash);
  ++used_;
}

int TQKIndexSetStore::SizeClassOf(uint32_t size) {
  int sizeClass = 0;
  for (uint32_t s = 4; s < size; s += s / 2) ++sizeClass;
  return sizeClass;
}

uint32_t TQKIndexSetStore::Take(uint32_t size) {
  std::vector<uint32_t>& free = free_[SizeClassOf(size)];
  if (!free.empty()) {
    const uint32_t start = free.back();
    free.pop_back();
    return start;
  }
  const auto start = static_cast<uint32_t>(slots_.size());
  slots_.resize(slots_.size() + size);
  return start;
}

void TQKIndexSetStore::Grow(Set& set) {
  const Set old = set;
  set.size = old.size == 0 ? 4 : old.size + old.size / 2;
  set.start = Take(set.size);
  if (old.size == 0) return;
  IndexSlot* const from = slots_.data() + old.start;
  IndexTable table = TableOf(set);
  for (IndexSlot* slot = from; slot != from + old.size; ++slot)
    if (slot->numberPlusOne != 0) table.Place(*slot);
  std::fill(from, from + old.size, IndexSlot());
  free_[SizeClassOf(old.size)].push_back(old.start);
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

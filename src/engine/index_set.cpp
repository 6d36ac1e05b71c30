#include "engine/index_set.h"

size_t TQKIndexSet::SlotOf(uint32_t number, uint64_t hash) const {
  size_t at = HomeOf(HighOf(hash));
  while (slots_[at].numberPlusOne != number + 1) at = Next(at);
  return at;
}

void TQKIndexSet::Place(Slot slot) {
  size_t at = HomeOf(slot.hashHigh);
  while (slots_[at].numberPlusOne != 0) at = Next(at);
  slots_[at] = slot;
}

void TQKIndexSet::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old)
    if (slot.numberPlusOne != 0) Place(slot);
}

void TQKIndexSet::Insert(uint32_t number, uint64_t hash) {
  if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
  Place(Slot{number + 1, HighOf(hash)});
  ++used_;
}

void TQKIndexSet::Erase(uint32_t number, uint64_t hash) {
  // Close the gap: move up each later slot of the run whose home lies at or before the hole,
  // so that every probe still meets its number before an empty slot.
  size_t hole = SlotOf(number, hash);
  for (size_t at = Next(hole); slots_[at].numberPlusOne != 0; at = Next(at)) {
    const size_t home = HomeOf(slots_[at].hashHigh);
    const size_t mask = slots_.size() - 1;
    if (((at - home) & mask) >= ((at - hole) & mask)) {
      slots_[hole] = slots_[at];
      hole = at;
    }
  }
  slots_[hole] = Slot();
  --used_;
}

void TQKIndexSet::Renumber(uint32_t from, uint32_t to, uint64_t hash) {
  slots_[SlotOf(from, hash)].numberPlusOne = to + 1;
}

// The masks of one list arranged for testing many names against them: a name is tried only
// against the masks that can match its last byte (the masks that end in fixed text want that
// text's last byte there; the others are tried for every name) and whose fixed characters it
// holds. Answers as MatchesAny.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/Masks.h"

class TMaskSet {
 public:
  TMaskSet() = default;
  // Every mask of `masks` must be built; they must outlive the set and stay unchanged.
  explicit TMaskSet(const TQKArrayMasks& masks);

  // Whether any of the masks matches `name`. Any thread may call it.
  bool MatchesAny(std::string_view name) const;

 private:
  std::vector<const TMask*> all_;  // for the empty name
  // Per last byte of a name (ASCII letters upper-cased): the masks that may match it.
  std::array<std::vector<const TMask*>, 256> byLastByte_;
};

// The masks of one list arranged for testing many names against them: a name is tried only
// against the masks that can match its last byte (the masks that end in fixed text want that
// text's last byte there) and, of the masks that may end with any byte, only against those
// whose rarest fixed character it holds. Answers as MatchesAny.
#pragma once

#include <array>
#include <cstdint>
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
  // A mask that may end with any byte, and the byte (ASCII, upper-cased) every name it
  // matches holds, the one names hold least often; 0: none.
  struct Keyed {
    uint8_t key;
    const TMask* mask;
  };

  std::vector<const TMask*> all_;  // for the empty name
  // The masks that end with a fixed byte, in order of that byte (ASCII letters upper-cased):
  // endingWith_[byLastByte_[b] .. byLastByte_[b + 1]) end with the byte b.
  std::vector<const TMask*> endingWith_;
  std::array<uint32_t, 257> byLastByte_{};
  std::vector<Keyed> anyEnding_;  // in order of their keys
  // Whether a byte of a name is one of those keys (letters in either case), or any byte is
  // when a mask of anyEnding_ has no key.
  std::array<bool, 256> isKey_{};
};

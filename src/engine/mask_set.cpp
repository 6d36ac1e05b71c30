/*
 * Sorts a list's masks so that a name meets only those that could match it. The constructor puts
 * masks with a fixed last byte into buckets by that byte. It keys every other mask by the rarest
 * byte all its names must hold and marks the bytes that can be such a key. MatchesAny tries the
 * name's last-byte bucket first. It then rejects outright a name holding no key byte, and
 * otherwise tries only the keyed masks whose key the name holds.
 */
#include "engine/mask_set.h"

#include <algorithm>

#include "engine/mask_element.h"
#include "platform/contract_checks.h"

namespace {

// How often names hold the ASCII byte `byte` (upper-cased), roughly: punctuation seldom,
// letters as in English words, digits and the separators of words often.
int Commonness(uint8_t byte) {
  constexpr std::string_view kLettersRarestFirst = "QJZXKVWYBFGHMPUDCLSNTORIAE";
  // Rarer letters get lower numbers: Q gives 1 and E gives 26, while bytes outside these classes
  // give 0 and count as rarest of all.
  if (byte >= 'A' && byte <= 'Z') return 1 + static_cast<int>(kLettersRarestFirst.find(byte));
  if (byte >= '0' && byte <= '9') return 30;
  if (byte == '.' || byte == '_' || byte == '-' || byte == ' ') return 40;
  return 0;
}

// Of the bytes every name `mask` matches holds, the one names hold least often; 0: none.
uint8_t RarestRequiredByte(const TMask& mask) {
  const TMask::AsciiBits& required = mask.RequiredBytes();
  uint8_t rarest = 0;
  // The loop starts at 1 because a key of 0 means the mask has none.
  for (int byte = 1; byte < 0x80; ++byte) {
    // Each word holds 64 bytes, so byte 65 ("A") is bit 1 of word 1.
    if ((required[byte / 64] >> (byte % 64) & 1) == 0) continue;
    const auto b = static_cast<uint8_t>(byte);
    if (rarest == 0 || Commonness(b) < Commonness(rarest)) rarest = b;
  }
  return rarest;
}

// Whether `name` holds `key` (ASCII, upper-cased: a letter in either case).
bool Holds(std::string_view name, uint8_t key) {
  const auto byte = static_cast<char>(key);
  if (name.find(byte) != std::string_view::npos) return true;
  const bool letter = key >= 'A' && key <= 'Z';
  // Setting bit 0x20 turns an upper-case key into its lower-case form, so "E" (0x45) is also found
  // as "e" (0x65).
  return letter && name.find(static_cast<char>(byte | 0x20)) != std::string_view::npos;
}

}  // namespace

TMaskSet::TMaskSet(const TQKArrayMasks& masks) {
  for (const auto& mask : masks) {
    QK_ASSERT(mask != nullptr);
    all_.push_back(mask.get());
    if (mask->LastByte() < 0)
      anyEnding_.push_back(Keyed{RarestRequiredByte(*mask), mask.get()});
    else
      endingWith_.push_back(mask.get());
  }
  std::stable_sort(endingWith_.begin(), endingWith_.end(),
                   [](const TMask* a, const TMask* b) { return a->LastByte() < b->LastByte(); });
  std::stable_sort(anyEnding_.begin(), anyEnding_.end(),
                   [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  // A keyless mask makes every byte a key, so the quick rejection in MatchesAny never passes over
  // it.
  for (int byte = 0; byte < 256; ++byte)
    isKey_[static_cast<size_t>(byte)] = std::any_of(
        anyEnding_.begin(), anyEnding_.end(),
        [&](const Keyed& keyed) { return keyed.key == 0 || keyed.key == kAsciiUpper[byte]; });
  size_t at = 0;
  // byLastByte_[b] is the first mask ending in b or a later byte, so entries b and b+1 bound b's
  // bucket, and entry 256 is the mask count.
  for (int byte = 0; byte <= 256; ++byte) {
    while (at < endingWith_.size() && endingWith_[at]->LastByte() < byte) ++at;
    byLastByte_[static_cast<size_t>(byte)] = static_cast<uint32_t>(at);
  }
}

bool TMaskSet::MatchesAny(std::string_view name) const {
  // An empty name has no last byte, so every mask is tried.
  if (name.empty())
    return std::any_of(all_.begin(), all_.end(), [&](const TMask* m) { return m->IsMatch(name); });
  const size_t last = kAsciiUpper[static_cast<uint8_t>(name.back())];
  for (uint32_t i = byLastByte_[last]; i < byLastByte_[last + 1]; ++i)
    if (endingWith_[i]->IsMatch(name)) return true;
  if (std::none_of(name.begin(), name.end(),
                   [&](char c) { return isKey_[static_cast<uint8_t>(c)]; }))
    return false;
  int heldKey = -1;  // the key last looked for
  bool held = false;
  for (const Keyed& keyed : anyEnding_) {
    // Because anyEnding_ is sorted by key, Holds scans the name once per distinct key.
    if (keyed.key != 0 && keyed.key != heldKey) {
      heldKey = keyed.key;
      held = Holds(name, keyed.key);
    }
    if ((keyed.key == 0 || held) && keyed.mask->IsMatch(name)) return true;
  }
  return false;
}

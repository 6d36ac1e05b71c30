#include "engine/mask_set.h"

#include "engine/mask_element.h"
#include "platform/contract_checks.h"

TMaskSet::TMaskSet(const TQKArrayMasks& masks) {
  for (const auto& mask : masks) {
    QK_ASSERT(mask != nullptr);
    all_.push_back(mask.get());
    const int last = mask->LastByte();
    for (int byte = 0; byte < 256; ++byte)
      if (last < 0 || kAsciiUpper[static_cast<uint8_t>(byte)] == last)
        byLastByte_[static_cast<size_t>(byte)].push_back(mask.get());
  }
}

namespace {

TMask::AsciiBits AsciiBytesOf(std::string_view name) {
  TMask::AsciiBits bits{};
  for (const char c : name) {
    const uint8_t byte = kAsciiUpper[static_cast<uint8_t>(c)];
    if (byte < 0x80) bits[byte / 64] |= uint64_t{1} << (byte % 64);
  }
  return bits;
}

bool Holds(const TMask::AsciiBits& bits, const TMask::AsciiBits& required) {
  return (bits[0] & required[0]) == required[0] && (bits[1] & required[1]) == required[1];
}

}  // namespace

bool TMaskSet::MatchesAny(std::string_view name) const {
  const std::vector<const TMask*>& masks =
      name.empty() ? all_ : byLastByte_[static_cast<uint8_t>(name.back())];
  TMask::AsciiBits bytes;
  bool bytesKnown = false;  // taken from the name for the first mask that needs them
  for (const TMask* mask : masks) {
    const TMask::AsciiBits& required = mask->RequiredBytes();
    if ((required[0] | required[1]) != 0) {
      if (!bytesKnown) bytes = AsciiBytesOf(name);
      bytesKnown = true;
      if (!Holds(bytes, required)) continue;
    }
    if (mask->IsMatch(name)) return true;
  }
  return false;
}

#include "engine/mask_set.h"

#include "engine/mask_element.h"
#include "system/qk_assert.h"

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

bool TMaskSet::MatchesAny(std::string_view name) const {
  const std::vector<const TMask*>& masks =
      name.empty() ? all_ : byLastByte_[static_cast<uint8_t>(name.back())];
  for (const TMask* mask : masks)
    if (mask->IsMatch(name)) return true;
  return false;
}

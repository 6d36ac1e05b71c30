/*
 * Implements the growable memory stream, which is one realloc'd block with a size and a position.
 * Writes and size changes grow the block through SetCapacity, while reads copy only what lies
 * between the position and the size. Wide strings are stored as little-endian byte pairs and read
 * back by Text.
 */
#include "config/smart_mem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

int64_t RoundUp(int64_t value, int64_t granularity) {
  return (value + granularity - 1) / granularity * granularity;
}

}  // namespace

TSmartMemoryStream::~TSmartMemoryStream() { std::free(memory_); }

void TSmartMemoryStream::SetCapacity(int64_t capacity) {
  if (capacity <= 0) {
    std::free(memory_);
    memory_ = nullptr;
    capacity_ = 0;
    size_ = position_ = 0;
    return;
  }
  // A smaller non-zero request keeps the block as it is.
  if (capacity <= capacity_) return;
  // For example, a request for 100 bytes gives 100 + 1048576 = 1048676, which rounds up to 129 ×
  // 8192 = 1056768. Requests near INT64_MAX give -1 instead of a wrapped sum, and the next step
  // turns that into the out-of-memory error.
  const int64_t grown = capacity > INT64_MAX - 2 * kGrowthMargin
                            ? -1
                            : RoundUp(capacity + kGrowthMargin, kGranularity);
  void* block = grown > 0 && static_cast<uint64_t>(grown) <= SIZE_MAX
                    ? std::realloc(memory_, static_cast<size_t>(grown))
                    : nullptr;
  if (block == nullptr) throw EStreamError("Out of memory while expanding memory stream");
  memory_ = static_cast<unsigned char*>(block);
  capacity_ = grown;
}

void TSmartMemoryStream::Write(const void* data, int64_t count) {
  if (count <= 0) return;
  const int64_t end = position_ + count;
  // The position never exceeds the size, so a write leaves no unwritten gap before its bytes.
  if (end > capacity_) SetCapacity(end);
  std::memcpy(memory_ + position_, data, static_cast<size_t>(count));
  position_ = end;
  size_ = std::max(size_, end);
}

int64_t TSmartMemoryStream::Read(void* data, int64_t count) {
  // Returns 0 when the position is at the size or when count is zero or negative.
  const int64_t available = std::max<int64_t>(0, std::min(count, size_ - position_));
  if (available > 0) std::memcpy(data, memory_ + position_, static_cast<size_t>(available));
  position_ += available;
  return available;
}

void TSmartMemoryStream::WriteWideString(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  Write(bytes.data(), static_cast<int64_t>(bytes.size()));
}

std::u16string TSmartMemoryStream::Text() const {
  // An odd trailing byte is dropped; a size of 5 gives 2 code units.
  std::u16string text(static_cast<size_t>(size_ / 2), u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(memory_[2 * i] | (memory_[2 * i + 1] << 8));
  return text;
}

void TSmartMemoryStream::SetSize(int64_t size) {
  size = std::max<int64_t>(0, size);
  if (size > capacity_) SetCapacity(size);
  size_ = size;
  // Shrinking the size pulls the position back with it.
  position_ = std::min(position_, size_);
}

void TSmartMemoryStream::SetPosition(int64_t position) {
  position_ = std::clamp<int64_t>(position, 0, size_);
}

// A growable in-memory stream that receives the XML writer's text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Raised when the stream cannot get the memory it needs.
class EStreamError : public std::runtime_error {
 public:
  explicit EStreamError(const std::string& text) : std::runtime_error(text) {}
};

// A memory stream: a size, a position and one owned block of `Capacity` bytes. When a write
// or a size change needs more room than the block has, the block grows to the needed size
// plus 1 MiB, rounded up to a multiple of 8192 bytes; a smaller non-zero capacity request
// keeps the block, so it never shrinks while the stream lives; capacity 0 frees it.
// Not thread-safe: one thread uses a stream at a time.
class TSmartMemoryStream {
 public:
  static constexpr int64_t kGrowthMargin = 1048576;
  static constexpr int64_t kGranularity = 8192;

  TSmartMemoryStream() = default;
  TSmartMemoryStream(const TSmartMemoryStream&) = delete;
  TSmartMemoryStream& operator=(const TSmartMemoryStream&) = delete;
  ~TSmartMemoryStream();

  // Copies `count` bytes at the position, growing the block as needed, and moves the
  // position past them; the size grows to the position when it passes the end. Throws
  // EStreamError ("Out of memory while expanding memory stream") when the block cannot grow.
  void Write(const void* data, int64_t count);
  // Copies up to `count` bytes from the position into `data`; returns how many it copied.
  int64_t Read(void* data, int64_t count);

  // Appends nothing for an empty string; otherwise writes the UTF-16 code units of `text`,
  // two bytes each, little-endian.
  void WriteWideString(const std::u16string& text);
  // Everything in the stream (from its start to its size) as UTF-16 code units.
  std::u16string Text() const;

  int64_t Size() const { return size_; }
  // Sets the size (growing the block as needed); the position stays within it.
  void SetSize(int64_t size);
  int64_t Position() const { return position_; }
  // Moves the position; it is clamped to 0..Size().
  void SetPosition(int64_t position);
  int64_t Capacity() const { return capacity_; }
  // Applies the growth rule above to a request for `capacity` bytes.
  void SetCapacity(int64_t capacity);
  // The block; null while the capacity is 0.
  const unsigned char* Memory() const { return memory_; }

 private:
  unsigned char* memory_ = nullptr;
  int64_t capacity_ = 0;
  int64_t size_ = 0;
  int64_t position_ = 0;
};

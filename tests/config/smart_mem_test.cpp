/*
 * Checks how TSmartMemoryStream grows its block: to the requested size plus one mebibyte, rounded
 * up to a multiple of 8192. It never shrinks except to zero, grows on writes, stores wide strings
 * as little-endian code units, and raises EStreamError when growth is refused.
 */
#include "config/smart_mem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr int64_t kMiB = 1048576;

// For 8193 the sum is 1056769, which rounds up to 1064960 (kMiB + 16384). For 3 MiB the sum is
// exactly 4 MiB, so no rounding is needed.
TEST(SmartMemoryStream, GrowsToNeedPlusOneMebibyteRoundedTo8192) {
  const struct {
    int64_t request;
    int64_t capacity;
  } rows[] = {{1, kMiB + 8192}, {4096, kMiB + 8192}, {8192, kMiB + 8192},
              {8193, kMiB + 16384}, {3 * kMiB, 4 * kMiB}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.request);
    TSmartMemoryStream stream;
    stream.SetCapacity(row.request);
    EXPECT_EQ(row.capacity, stream.Capacity());
  }
}

TEST(SmartMemoryStream, NeverShrinksAndFreesOnZero) {
  TSmartMemoryStream stream;
  stream.SetCapacity(2 * kMiB);
  const int64_t grown = stream.Capacity();
  stream.SetCapacity(10);
  EXPECT_EQ(grown, stream.Capacity());
  // Only a capacity of zero releases the block, leaving Memory null.
  stream.SetCapacity(0);
  EXPECT_EQ(0, stream.Capacity());
  EXPECT_EQ(nullptr, stream.Memory());
}

TEST(SmartMemoryStream, WritesGrowTheBlockWhenNeeded) {
  TSmartMemoryStream stream;
  const std::string chunk(1000, 'x');
  // The first write of 1000 bytes already reserves kMiB + 8192.
  stream.Write(chunk.data(), 1000);
  EXPECT_EQ(kMiB + 8192, stream.Capacity());
  const std::string big(kMiB + 8192, 'y');
  stream.Write(big.data(), static_cast<int64_t>(big.size()));
  EXPECT_EQ(1000 + static_cast<int64_t>(big.size()), stream.Size());
  // The size of 1057768 is past the capacity. Adding 1048576 gives 2106344, which rounds up to
  // 2113536 (2 * kMiB + 16384).
  EXPECT_EQ(2 * kMiB + 16384, stream.Capacity());
  // Position 998 reads the last two 'x' bytes and the first two 'y' bytes, proving the block was
  // copied when it grew.
  stream.SetPosition(998);
  char back[4] = {};
  EXPECT_EQ(4, stream.Read(back, 4));
  EXPECT_EQ("xxyy", std::string(back, 4));
}

// Each UTF-16 code unit becomes two bytes, low byte first. An empty string writes nothing.
TEST(SmartMemoryStream, WideStringsAreLittleEndianCodeUnits) {
  TSmartMemoryStream stream;
  stream.WriteWideString(u"");
  EXPECT_EQ(0, stream.Size());
  stream.WriteWideString(u"A\u00E9\u3042");
  ASSERT_EQ(6, stream.Size());
  const unsigned char expected[] = {0x41, 0x00, 0xE9, 0x00, 0x42, 0x30};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], stream.Memory()[i]) << i;
  EXPECT_EQ(u"A\u00E9\u3042", stream.Text());
}

TEST(SmartMemoryStream, RefusedGrowthRaisesTheStreamError) {
  TSmartMemoryStream stream;
  try {
    stream.SetCapacity(INT64_MAX / 2);
    FAIL() << "no error";
  } catch (const EStreamError& e) {
    EXPECT_STREQ("Out of memory while expanding memory stream", e.what());
  }
  // A refused growth leaves the stream with no block.
  EXPECT_EQ(0, stream.Capacity());
}

}  // namespace

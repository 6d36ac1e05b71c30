/*
 * Reads the numbers of the configuration file's flag attributes. ParseFlagNumber chooses decimal
 * or hexadecimal from the prefix and bounds the value while reading its digits; ApplyFlagValue
 * keeps only the low byte.
 */
#include "config/config_flags.h"

namespace {

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  // A hexadecimal letter in a decimal number is refused: 'a' gives 10, which is not below 10.
  return value < base ? value : -1;
}

}  // namespace

bool ParseFlagNumber(const std::string& text, int32_t& number) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  int base = 10;
  if (text.compare(i, 1, "$") == 0 || text.compare(i, 1, "x") == 0 || text.compare(i, 1, "X") == 0) {
    base = 16, i += 1;
  } else if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
    base = 16, i += 2;
  }
  // Decimal allows one more magnitude when negative, so "-2147483648" parses; hexadecimal allows
  // the full 32-bit pattern, so "$FFFFFFFF" gives -1.
  const uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
  if (i >= text.size()) return false;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return false;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    // Checked after each digit, so the value stays far from 64-bit overflow.
    if (value > limit) return false;
  }
  const uint32_t bits = static_cast<uint32_t>(negative ? 0 - value : value);
  number = static_cast<int32_t>(bits);
  return true;
}

void ApplyFlagValue(const std::string& text, TQKFlag& flag) {
  int32_t number;
  // Keeps the low 8 bits: "256" gives 0 and "-1" gives 0xFF.
  if (ParseFlagNumber(text, number)) flag = static_cast<TQKFlag>(number & 0xFF);
}

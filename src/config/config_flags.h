// Flag values of the configuration file.
#pragma once

#include <cstdint>
#include <string>

#include "config/qk_config.h"

// Parses `text` as a signed 32-bit number: leading spaces, an optional sign, then decimal
// digits, or hexadecimal digits after "$", "x" or "0x" (up to 8 of them: the bit pattern);
// nothing may follow. False when it does not parse (the empty text included).
bool ParseFlagNumber(const std::string& text, int32_t& number);

// Sets `flag` to the low 8 bits of the number in `text`; leaves it as it is when `text`
// does not parse.
void ApplyFlagValue(const std::string& text, TQKFlag& flag);

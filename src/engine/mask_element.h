// The compiled form of a wildcard mask, shared by its compiler and its matcher only.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

enum TMaskKind : uint8_t {
  mkLiteral = 0,    // one single-byte character
  mkAny = 1,        // any one character ("?")
  mkSet = 2,        // one single-byte character of a set, or not of it ("[...]")
  mkMultiByte = 3,  // one multi-byte UTF-8 character, compared exactly
};

// One element of a compiled mask. The last element of every mask is a mkLiteral with the
// byte 0 that marks the end of the name; it is the only one that matches there.
struct TMaskElement {
  bool AfterStar = false;  // a "*" came before it: it may match further right
  TMaskKind Kind = mkLiteral;
  uint8_t Literal = 0;        // mkLiteral: the byte, ASCII letters upper-cased
  bool Negate = false;        // mkSet: matches what is not a member
  std::bitset<256> Members;   // mkSet: member bytes, ASCII letters upper-cased
  uint8_t Length = 0;         // mkMultiByte: 2 to 4
  std::array<uint8_t, 4> Bytes{};  // mkMultiByte: the character's bytes
};

// Byte values with ASCII "a" to "z" turned into "A" to "Z" and every other byte unchanged.
struct TAsciiUpperTable {
  constexpr TAsciiUpperTable() : bytes() {
    for (int b = 0; b < 256; ++b)
      bytes[b] = static_cast<uint8_t>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
  }
  constexpr uint8_t operator[](uint8_t byte) const { return bytes[byte]; }
  uint8_t bytes[256];
};
inline constexpr TAsciiUpperTable kAsciiUpper;

// Compiles `mask` into its elements, the end mark included. Throws EMaskException when it is
// not a valid mask.
std::vector<TMaskElement> CompileMask(const std::string& mask);

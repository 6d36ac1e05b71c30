// Wildcard masks, always tested against a bare name (never a path).
//
// Syntax: "*" any run of characters, "?" one character, "[...]" one character of a set
// ("[!...]" not of the set, ranges "a-z"), anything else itself. Only ASCII letters are
// compared without regard to case. A multi-byte UTF-8 character is one character. A mask is
// anchored at both ends.
//
// Names and masks are byte strings. A well-formed multi-byte UTF-8 sequence is one character
// (Utf8CharLength, engine/utf8_char.h); every other byte is a character of its own. In a
// mask a multi-byte character stands for itself, compared byte for byte; inside "[...]" it
// is skipped, so a set only ever holds single-byte characters: a multi-byte character of a
// name is never a member (a "[!...]" set takes it whole). "?" takes one whole character. A
// "?" that directly follows "*" is dropped ("*?" is "*", "*??x" is "*x"). In "[...]" a "-"
// spans from the last single member written before it to the character after it (whatever
// that is, "]" included; a multi-byte bound counts as its first byte), and does not change
// that last member ("[a-c-e]" spans "a" to "e"). There is no escape character.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/qk_types.h"

struct TMaskElement;

// A text that is not a valid mask; the message is "'%s' is an invalid mask at (%d)" (looked up
// in the message catalog, then filled in) with the whole mask and the 1-based byte position of
// the error: for a "-" with no member before it, that "-"; for an empty set, its "]"; for a
// missing "]", the length of the mask plus 1; for the 31st element that "*" precedes, its
// last byte (a set's "]"; the length plus 1 when the mask ends with "*").
class EMaskException : public std::runtime_error {
 public:
  explicit EMaskException(const std::string& text) : std::runtime_error(text) {}
};

class TMask {
 public:
  // The most elements that may follow a "*" (a run of "*" counts once).
  static constexpr int kMaxStars = 30;

  // Compiles `mask`; throws EMaskException when it is not a valid mask.
  explicit TMask(const std::string& mask);
  ~TMask();
  TMask(const TMask&) = delete;
  TMask& operator=(const TMask&) = delete;

  // Whether the bare name `name` matches; the empty name is allowed. Allocates nothing, never
  // throws, and takes at most time proportional to the name's length times the mask's. A
  // compiled mask never changes, so any number of threads may call this at once.
  bool IsMatch(std::string_view name) const;

  // The byte (ASCII letters upper-cased) every name this mask matches ends with, or -1.
  int LastByte() const { return tail_.empty() ? -1 : static_cast<uint8_t>(tail_.back()); }

  // The ASCII bytes (letters upper-cased) every name this mask matches holds somewhere: bit
  // b % 64 of word b / 64 for the byte b.
  using AsciiBits = std::array<uint64_t, 2>;
  const AsciiBits& RequiredBytes() const { return required_; }

 private:
  bool EndsWithTail(const uint8_t* begin, const uint8_t* end) const;
  bool MatchElements(const uint8_t* begin, const uint8_t* end) const;

  std::vector<TMaskElement> elements_;  // the last one anchors the end of the name
  int head_;                            // ASCII byte (upper-cased) every match begins with, or -1
  std::string tail_;                    // bytes (ASCII upper-cased) every match ends with
  size_t minLength_;                    // fewest bytes a matching name has
  AsciiBits required_;                  // see RequiredBytes
};

// Compiled masks of one list, in list order. The holder owns them.
using TQKArrayMasks = std::vector<std::unique_ptr<TMask>>;

// Compiles every string of `strings` into `masks` (which the caller passes empty; checked), in
// index order; `masks` gets one entry per string. An invalid mask stops with its
// EMaskException; the entries from that index on stay empty (null), and the caller still owns
// the ones built before (FreeMasks releases them). The thread that owns `masks` calls these.
void BuildMasks(TQKArrayMasks& masks, const TStringList& strings);

// Frees every mask (skipping entries never built) and empties the array.
void FreeMasks(TQKArrayMasks& masks);

// Whether any mask of `masks` matches `name`, trying them in index order and stopping at the
// first match. False for an empty array. Every entry tried must have been built: a null
// entry is a broken contract ("Assertion failure"). Any thread may call it while no one
// changes `masks`.
bool MatchesAny(const TQKArrayMasks& masks, std::string_view name);

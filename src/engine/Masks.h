// Wildcard masks, always tested against a bare name (never a path).
//
// Syntax: "*" any run of characters, "?" one character, "[...]" one character of a set
// ("[!...]" not of the set, ranges "a-z"), anything else itself. Only ASCII letters are
// compared without regard to case. A multi-byte UTF-8 character is one character. A mask is
// anchored at both ends.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/qk_types.h"

// A text that is not a valid mask; the message is "'%s' is an invalid mask at (%d)" with the
// whole mask and the 1-based position of the error, translated.
class EMaskException : public std::runtime_error {
 public:
  explicit EMaskException(const std::string& text) : std::runtime_error(text) {}
};

class TMask {
 public:
  // Compiles `mask`; throws EMaskException when it is not a valid mask.
  explicit TMask(const std::string& mask);
  ~TMask();
  TMask(const TMask&) = delete;
  TMask& operator=(const TMask&) = delete;

  // Whether the bare name `name` matches. Allocates nothing; never throws; safe to call from
  // any number of threads at once.
  bool IsMatch(std::string_view name) const;

 private:
  struct Element;
  std::vector<Element> elements_;
};

// Compiled masks of one list, in list order. The holder owns them.
using TQKArrayMasks = std::vector<std::unique_ptr<TMask>>;

// Compiles every string of `strings` into `masks` (which the caller passes empty), in index
// order. An invalid mask stops with its EMaskException; the entries from that index on stay
// empty (null).
void BuildMasks(TQKArrayMasks& masks, const TStringList& strings);

// Frees every mask (skipping entries never built) and empties the array.
void FreeMasks(TQKArrayMasks& masks);

// Whether any mask of `masks` matches `name`, trying them in index order. False for an
// empty array.
bool MatchesAny(const TQKArrayMasks& masks, std::string_view name);

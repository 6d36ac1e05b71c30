// A reader of the words, literals and groups of one markup declaration of a document type.
#pragma once

#include <cstring>
#include <string>

#include "config/xml_scan_chars.h"

namespace xml_scan {

// Reads the words, literals and groups of one declaration, up to `end` (exclusive; null:
// up to the NUL).
class DeclCursor {
 public:
  DeclCursor(const char* p, const char* end) : p_(p), end_(end) {}

  bool AtEnd() const { return *p_ == '\0' || (end_ != nullptr && p_ >= end_); }
  char Peek() const { return AtEnd() ? '\0' : *p_; }
  const char* Position() const { return p_; }
  void Seek(const char* p) { p_ = p; }
  void Skip() {
    if (!AtEnd()) ++p_;
  }
  void SkipSpaces() {
    while (!AtEnd() && IsSpace(*p_)) ++p_;
  }
  // Characters up to whitespace, a quote, "(", "[", ">" or the end.
  std::string Word() {
    SkipSpaces();
    const char* start = p_;
    while (!AtEnd() && !IsSpace(*p_) && std::strchr("\"'([>", *p_) == nullptr) ++p_;
    return std::string(start, p_);
  }
  // A literal in double or single quotes; false when none begins here.
  bool Quoted(std::string& out) {
    SkipSpaces();
    if (Peek() != '"' && Peek() != '\'') return false;
    const char quote = *p_++;
    const char* start = p_;
    while (!AtEnd() && *p_ != quote) ++p_;
    out.assign(start, p_);
    Skip();
    return true;
  }
  // A group from "(" to its ")" (or the end).
  std::string Group() {
    SkipSpaces();
    if (Peek() != '(') return std::string();
    const char* start = p_;
    int depth = 0;
    do {
      if (*p_ == '(') ++depth;
      if (*p_ == ')') --depth;
      ++p_;
    } while (!AtEnd() && depth > 0);
    return std::string(start, p_);
  }
  // Everything left, trimmed.
  std::string Rest() {
    SkipSpaces();
    const char* start = p_;
    while (!AtEnd()) ++p_;
    const char* last = p_;
    while (last > start && IsSpace(last[-1])) --last;
    return std::string(start, last);
  }

 private:
  const char* p_;
  const char* end_;
};

}  // namespace xml_scan

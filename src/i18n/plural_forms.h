// The "Plural-Forms" rule of a GNU gettext catalog: which of a plural entry's translations a
// count takes, for the program's own .mo reader (the C library's gettext reads it itself).
//
// The rule is the header field "Plural-Forms: nplurals=N; plural=EXPRESSION;". EXPRESSION is
// C-like, over the unsigned count `n` and decimal numbers: ?:, ||, &&, == != < > <= >=, + -,
// * / %, unary !, and parentheses, with C's precedence. It is read once, from untrusted
// bytes: a rule that can't be read or is nested deeper than a catalog ever needs falls back
// to the English rule, a division by zero counts 0, and an index outside nplurals is 0 (as
// the C library takes it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TPluralForms {
 public:
  // The English rule: nplurals=2; plural=(n != 1).
  TPluralForms();
  // The rule of the catalog header `header`, or the English rule when it has none that
  // can be read.
  static TPluralForms FromHeader(const std::string& header);
  ~TPluralForms();
  TPluralForms(TPluralForms&&) noexcept;
  TPluralForms& operator=(TPluralForms&&) noexcept;

  int Count() const { return count_; }
  // The index of the translation that the count `n` takes: 0 to Count() - 1.
  int IndexOf(uint64_t n) const;

  struct Node;

 private:
  int count_ = 2;
  std::unique_ptr<Node> rule_;  // null: the English rule
};

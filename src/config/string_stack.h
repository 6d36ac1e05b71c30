// The bounded stack of open element names of the XML writer.
#pragma once

#include <string>

// At most 256 UTF-16 strings. The top entry lives in `Top`; the entries below it live in
// 255 slots (slot i holds the entry that was on top when the stack grew from i to i+1
// entries). Contract violations raise EAssertionFailed (platform/contract_checks.h).
// Not thread-safe: one thread uses a stack at a time.
class TStringStack {
 public:
  static constexpr int kMaxEntries = 256;

  // Requires room ("require: stack has room for entries."); afterwards the stack is not empty.
  void Push(const std::u16string& text);
  // Requires an entry ("require: stack should not be empty."); the entry below becomes Top.
  void Pop();
  // Removes every entry.
  void Clear();
  bool IsEmpty() const { return count_ == 0; }
  int Count() const { return count_; }
  // The top entry; the empty string when the stack is empty.
  const std::u16string& Top() const { return top_; }

 private:
  std::u16string top_;
  std::u16string slots_[kMaxEntries - 1];
  int count_ = 0;
};

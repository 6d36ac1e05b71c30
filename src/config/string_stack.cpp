/*
 * Keeps the top entry apart from the slots. Push moves the old top into slot count−1 and Pop moves
 * it back, so the entry count never exceeds the 255 slots plus Top.
 */
#include "config/string_stack.h"

#include "platform/contract_checks.h"

void TStringStack::Push(const std::u16string& text) {
  QK_CHECK(count_ < kMaxEntries, "require: stack has room for entries.");
  if (count_ > 0) slots_[count_ - 1] = std::move(top_);
  ++count_;
  top_ = text;
  QK_CHECK(!IsEmpty(), "ensure: stack is not empty anymore.");
}

void TStringStack::Pop() {
  QK_CHECK(!IsEmpty(), "require: stack should not be empty.");
  --count_;
  top_ = count_ > 0 ? std::move(slots_[count_ - 1]) : std::u16string();
}

void TStringStack::Clear() {
  count_ = 0;
  top_.clear();
  QK_CHECK(IsEmpty(), "ensure: stack is empty now.");
}

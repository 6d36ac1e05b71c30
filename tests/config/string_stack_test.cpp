/*
 * Checks TStringStack's contract: last-in-first-out order through Push, Pop and Top, room for
 * exactly 256 entries, and a contract error when pushing past that limit or popping an empty
 * stack. Top on an empty stack gives an empty string instead of failing, and Clear leaves the
 * stack ready for reuse.
 */
#include "config/string_stack.h"

#include <gtest/gtest.h>

#include "contract_matchers.h"

namespace {

using sweepline::test::ContractErrorOf;
using sweepline::test::IsContractError;

TEST(StringStack, PushAndPopKeepTheTopApart) {
  TStringStack stack;
  EXPECT_TRUE(stack.IsEmpty());
  EXPECT_EQ(u"", stack.Top());
  stack.Push(u"a");
  stack.Push(u"b");
  stack.Push(u"c");
  EXPECT_EQ(3, stack.Count());
  EXPECT_EQ(u"c", stack.Top());
  stack.Pop();
  EXPECT_EQ(u"b", stack.Top());
  stack.Pop();
  EXPECT_EQ(u"a", stack.Top());
  stack.Pop();
  EXPECT_TRUE(stack.IsEmpty());
  EXPECT_EQ(u"", stack.Top());
}

TEST(StringStack, HoldsExactly256Entries) {
  TStringStack stack;
  // Each entry is a distinct one-character string, so the pop loop below can confirm the order
  // survives at full capacity.
  for (int i = 0; i < 256; ++i) stack.Push(std::u16string(1, static_cast<char16_t>(u'A' + i)));
  // The 257th push raises the error from the string_stack unit and must leave the count at 256.
  EXPECT_TRUE(IsContractError(ContractErrorOf([&] { stack.Push(u"x"); }),
                              "require: stack has room for entries.", "string_stack"));
  EXPECT_EQ(256, stack.Count());
  for (int i = 255; i >= 0; --i) {
    EXPECT_EQ(std::u16string(1, static_cast<char16_t>(u'A' + i)), stack.Top()) << i;
    stack.Pop();
  }
}

TEST(StringStack, PopOnEmptyIsAContractError) {
  TStringStack stack;
  EXPECT_TRUE(IsContractError(ContractErrorOf([&] { stack.Pop(); }),
                              "require: stack should not be empty.", "string_stack"));
}

TEST(StringStack, ClearEmptiesTheStack) {
  TStringStack stack;
  stack.Push(u"a");
  stack.Push(u"b");
  stack.Clear();
  EXPECT_TRUE(stack.IsEmpty());
  EXPECT_EQ(u"", stack.Top());
  stack.Push(u"c");
  EXPECT_EQ(1, stack.Count());
}

}  // namespace

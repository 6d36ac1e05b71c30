/*
 * Checks the contract macros: a failed QK_CHECK or QK_ASSERT throws EAssertionFailed, whose text
 * ends with the unit name (file name without folder or extension) and the source line.
 */
#include "platform/contract_checks.h"

#include <gtest/gtest.h>

namespace {

TEST(ContractAssertion, TextNamesMessageUnitAndLine) {
  try {
    QK_CHECK(1 + 1 == 3, "require: tag_is_started.");
    FAIL() << "no assertion raised";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(std::string("require: tag_is_started. (contract_checks_test, line ") +
                  std::to_string(__LINE__ - 4) + ")",
              e.what());
  }
}

TEST(ContractAssertion, PlainCheckSaysAssertionFailure) {
  EXPECT_THROW(QK_ASSERT(false), EAssertionFailed);
  EXPECT_NO_THROW(QK_ASSERT(true));
}

TEST(ContractAssertion, UnitNameDropsFolderAndExtension) {
  EXPECT_EQ("xml_writer", AssertionUnitName("src/config/xml_writer.cpp"));
  EXPECT_EQ("Masks", AssertionUnitName("Masks.cpp"));
  EXPECT_EQ("noext", AssertionUnitName("/a/noext"));
}

}  // namespace

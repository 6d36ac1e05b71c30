/*
 * Enters the sandbox before Google Mock reads the arguments, then runs every test.
 */
#include <gmock/gmock.h>

#include "support/sandbox.h"

int main(int argc, char** argv) {
  sweepline::test::EnterSandbox();
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}

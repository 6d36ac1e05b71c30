// Every search test of this area runs with the machine's system folders below /var shadowed
// by empty fixture folders.
#include <gtest/gtest.h>

#include "support/search_fixtures.h"

namespace {

class ShadowSystemFoldersEnvironment : public testing::Environment {
 public:
  void SetUp() override { sweepline::test::ShadowSystemFolders(); }
};

testing::Environment* const kShadowEnvironment =
    testing::AddGlobalTestEnvironment(new ShadowSystemFoldersEnvironment);

}  // namespace

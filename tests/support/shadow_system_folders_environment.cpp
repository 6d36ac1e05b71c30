// The test executables that link this file run every test with the machine's system folders
// below /var shadowed by empty fixture folders.
#include <gtest/gtest.h>

#include "support/search_fixtures.h"

static testing::Environment* const kShadowEnvironment =
    testing::AddGlobalTestEnvironment(sweepline::test::NewShadowSystemFoldersEnvironment());

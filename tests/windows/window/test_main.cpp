// The main of the window tests: the translator on this thread, the services the windows use
// and the helper services.
#include <gtest/gtest.h>

#include "front/qk_helper.h"
#include "i18n/gnugettext.h"
#include "ui_win32/language.h"
#include "ui_win32/startup.h"

int main(int argc, char** argv) {
  DefaultInstance();
  ::testing::InitGoogleTest(&argc, argv);
  PrepareWindowServices();
  SwitchLanguage("en");
  Helper = std::make_unique<TQKHelper>();
  const int result = RUN_ALL_TESTS();
  Helper.reset();
  return result;
}

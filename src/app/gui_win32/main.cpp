// The Windows window program.
#include "platform/windows/win_api.h"

#include <string>
#include <vector>

#include "i18n/gnugettext.h"
#include "platform/windows/win_text.h"
#include "ui_win32/startup.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  DefaultInstance();  // the translator belongs to this thread
  std::vector<std::string> arguments;
  for (int i = 1; i < __argc; ++i) arguments.push_back(Utf8(__wargv[i]));
  return RunSweepline(arguments, showCommand);
}

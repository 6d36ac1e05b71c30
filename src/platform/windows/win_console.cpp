// The console on Windows: SetConsoleCtrlHandler for Ctrl-C, the console's buffer width, and
// UTF-8 in and out.
#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <cstdio>

#include "platform/console.h"
#include "platform/windows/win_text.h"

namespace {

std::atomic<bool> g_interrupted{false};

// Runs on a thread the system starts for the event: Ctrl-C and Ctrl-Break are noted and
// taken; closing the console is left to the default handler.
BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  g_interrupted = true;
  return TRUE;
}

HANDLE StandardError() { return GetStdHandle(STD_ERROR_HANDLE); }

}  // namespace

InterruptCatcher::InterruptCatcher() {
  g_interrupted = false;
  SetConsoleCtrlHandler(OnControl, TRUE);
}

InterruptCatcher::~InterruptCatcher() { SetConsoleCtrlHandler(OnControl, FALSE); }

bool InterruptCatcher::Pending() const { return g_interrupted; }

// Windows delivers Ctrl-C on a thread of its own: nothing to arrange.
void InterruptCatcher::StartThread(const std::function<void()>& start) { start(); }

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(StandardError(), &mode) != 0;
}

int StandardErrorWidth() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(StandardError(), &info)) return 80;
  const int width = info.srWindow.Right - info.srWindow.Left + 1;
  return width > 8 ? width : 80;
}

bool WriteToStandardError(const std::string& text) {
  const HANDLE handle = StandardError();
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    // A console takes UTF-16, whatever its code page.
    const std::wstring wide = Wide(text);
    DWORD written = 0;
    return wide.empty() ||
           (WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                          nullptr) &&
            written == wide.size());
  }
  size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    if (!WriteFile(handle, text.data() + done, static_cast<DWORD>(text.size() - done), &written,
                   nullptr) ||
        written == 0)
      return false;
    done += written;
  }
  return true;
}

// Through the C library, whose text mode and console code page the rest of the output has.
bool WriteToStandardOutput(std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written;
}

// Output that goes to a console is shown as UTF-8; output into a pipe or a file is UTF-8
// bytes as written.
void PrepareConsoleText() {
  SetConsoleOutputCP(CP_UTF8);
}

std::vector<std::string> CommandLineArguments(int, char**) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; words && i < count; ++i) arguments.push_back(Utf8(words[i]));
  LocalFree(words);
  return arguments;
}

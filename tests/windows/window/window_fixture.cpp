/*
 * Helpers for the window tests, all run on the test's thread. They pump its messages and read
 * texts of windows, status parts and menu items. They start other programs and find their windows,
 * and write, copy and remove files. Script drives dialogs from a thread timer that fires inside
 * any message loop, so the tests must keep pumping, through Pump or PumpUntil, for its steps to
 * run. WindowTest gives each test a fresh folder and configuration before it runs and removes
 * them, its windows and saved window state afterwards.
 */
#include "window/window_fixture.h"

#include <commctrl.h>

#include <chrono>

#include "platform/path_text.h"
#include "platform/resources.h"
#include "platform/windows/win_text.h"
#include "ui_win32/qk_frm_main.h"
#include "ui_win32/startup.h"

namespace {

constexpr char kTestsRoot[] = "F:\\window-tests";
constexpr char kConfigFolder[] = "C:\\window-tests";
constexpr int kMessageText = 0xFFFF;  // the text of a message box

// Removes the tree at `path`, which a test made.
void RemoveTree(const std::string& path) {
  // Removes depth first, because RemoveDirectoryW only removes an empty folder. A missing path
  // finds nothing, and every call then just fails.
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(Wide(JoinPath(path, "*")).c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = Utf8(entry.cFileName);
      // Skipping these two entries keeps the recursion from entering the folder itself or its
      // parent.
      if (name == "." || name == "..") continue;
      const std::string child = JoinPath(path, name);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        // Clears read-only and other attributes first, because DeleteFileW refuses a read-only
        // file.
        SetFileAttributesW(Wide(child).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(Wide(child).c_str());
      }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryW(Wide(path).c_str());
}

// Makes the missing ancestors first, from the top down. The recursion stops where FolderOfPath
// gives an empty path or the same path, as at a drive's root. CreateDirectoryW on a folder that
// already exists just fails.
void MakeFolders(const std::string& folder) {
  const std::string parent = FolderOfPath(folder);
  if (!parent.empty() && parent != folder && !Exists(parent)) MakeFolders(parent);
  CreateDirectoryW(Wide(folder).c_str(), nullptr);
}

}  // namespace

// Only one script is active at a time: a newer one replaces the older, and Tick only serves the
// current one.
Script* Script::current_ = nullptr;

Script::Script(std::vector<Step> steps) : steps_(std::move(steps)) {
  current_ = this;
  // A thread timer without a window fires every 20 ms. Its WM_TIMER is dispatched by whatever
  // message loop is running on this thread, a modal dialog's included.
  timer_ = SetTimer(nullptr, 0, 20, &Script::Tick);
}

// Kills the timer so no Tick reaches this script's steps after it is gone.
Script::~Script() {
  KillTimer(nullptr, timer_);
  current_ = nullptr;
}

void CALLBACK Script::Tick(HWND, UINT, UINT_PTR, DWORD) {
  Script* script = current_;
  if (script == nullptr || script->Done()) return;
  const Step& step = script->steps_[script->next_];
  HWND window = step.first();
  // A step whose window isn't shown yet is simply tried again on a later tick.
  if (window == nullptr || !IsWindowVisible(window)) return;
  // Advanced before the step runs: if the step opens a modal box, Tick fires again inside that
  // box's loop and must move on to the next step instead of repeating this one.
  ++script->next_;
  step.second();  // a modal box it opens runs the next steps in its own message loop
}

// Passes through the loop at least once, even for 0 ms.
void Pump(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  do {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) continue;  // the main window's end: the test goes on
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // With no handles this only sleeps until new input arrives or 10 ms pass.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (std::chrono::steady_clock::now() < end);
}

// Tests `done` before each pump, so a condition that already holds returns true at once. The time
// limit is checked only between pumps of about 10 ms.
bool PumpUntil(const std::function<bool()>& done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pump(10);
  }
  return true;
}

std::wstring TextOf(HWND window) {
  wchar_t text[512] = L"";
  GetWindowTextW(window, text, 512);
  return text;
}

std::wstring StatusText(HWND main, int part) {
  wchar_t text[512] = L"";
  HWND status = GetDlgItem(main, 1020);  // sbStatus
  SendMessageW(status, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
  return text;
}

std::wstring MenuText(HWND main, int id) {
  wchar_t text[256] = L"";
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = text;
  info.cch = 256;
  GetMenuItemInfoW(GetMenu(main), static_cast<UINT>(id), FALSE, &info);
  return text;
}

HANDLE StartProgram(const std::string& program, const std::wstring& arguments) {
  return StartProgramFile(ResourcePath(program), arguments);
}

HANDLE StartProgramFile(const std::string& path, const std::wstring& arguments) {
  // The path is quoted so that spaces in it survive. The command is built in a writable string
  // because CreateProcessW may write into its command line.
  std::wstring command = L"\"" + Wide(path) + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return nullptr;
  // Only the process handle is handed back; the caller owns it, and FinishProgram closes it.
  CloseHandle(process.hThread);
  return process.hProcess;
}

// Pumps this thread's messages while waiting, so its own windows keep answering. On timeout it
// kills the process with code 1 but returns -1. The handle is closed on both paths.
int FinishProgram(HANDLE process, int seconds) {
  if (process == nullptr) return -1;
  const bool ended =
      PumpUntil([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }, seconds);
  DWORD code = static_cast<DWORD>(-1);
  if (ended) {
    GetExitCodeProcess(process, &code);
  } else {
    TerminateProcess(process, 1);
  }
  CloseHandle(process);
  return ended ? static_cast<int>(code) : -1;
}

int RunProgram(const std::string& program, const std::wstring& arguments, int seconds) {
  return FinishProgram(StartProgram(program, arguments), seconds);
}

namespace {

// The first visible top-level window of `process` that `wanted` accepts, or null.
HWND FindProgramWindow(HANDLE process, const std::function<bool(HWND)>& wanted) {
  // The search state travels through the LPARAM because the callback is a captureless lambda
  // turned into a plain function pointer.
  struct Search {
    DWORD id;
    const std::function<bool(HWND)>& wanted;
    HWND found;
  } search{GetProcessId(process), wanted, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) {
        auto* search = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != search->id || !IsWindowVisible(window) || !search->wanted(window))
          return TRUE;
        search->found = window;
        // Returning FALSE ends the enumeration at the first match.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

HWND ProgramWindow(HANDLE process) {
  return FindProgramWindow(process, [](HWND window) { return GetMenu(window) != nullptr; });
}

HWND ProgramMessageBox(HANDLE process) {
  return ProgramWindowWith(process, kMessageText);
}

HWND ProgramWindowWith(HANDLE process, int controlId) {
  return FindProgramWindow(
      process, [&](HWND window) { return GetDlgItem(window, controlId) != nullptr; });
}

std::wstring MessageText(HWND box) {
  return TextOf(GetDlgItem(box, kMessageText));
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteFile(const std::string& path) {
  MakeFolders(FolderOfPath(path));
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  ::WriteFile(file, "junk", 4, &written, nullptr);
  CloseHandle(file);
}

void CopyFileTo(const std::string& from, const std::string& to) {
  MakeFolders(FolderOfPath(to));
  CopyFileW(Wide(from).c_str(), Wide(to).c_str(), FALSE);
}

// The folder is named after the suite and the test, e.g.
// ReviewedRun.ReviewClosedWithoutNextCancelsTheRun. It is removed first so that files left by an
// earlier run can't leak into this one.
void WindowTest::SetUp() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  folder_ = JoinPath(kTestsRoot, std::string(test->test_suite_name()) + "." + test->name());
  RemoveTree(folder_);
  MakeFolders(folder_);
  MakeFolders(kConfigFolder);
  config_ = std::make_unique<TQKConfig>(JoinPath(kConfigFolder, "system.dat"));
  PrepareConfig(*config_, false);
}

void WindowTest::TearDown() {
  if (main_ != nullptr) FreeWindows();
  main_ = nullptr;
  DeleteFileW(Wide(config_->FileName).c_str());
  // Deleted so that dialog sizes saved by one test don't carry over into the next.
  DeleteFileW(Wide(JoinPath(kConfigFolder, "window-state.ini")).c_str());  // the dialogs' sizes
  RemoveTree(folder_);
}

void WindowTest::PrepareConfig(TQKConfig& config, bool review) {
  auto& settings = config.Settings;
  settings.Drives.Entries = {{1, "F:\\"}, {0, "E:\\"}};
  settings.Browsers = TQKBrowserFlags{};
  settings.Browsers.Options = {0, 0, 0};
  settings.AdditionalOptions = TQKAdditionalOptions{1, 0, 0, 0, 0, 0, 24, 0, 0, 0, 0, {}};
  settings.DeleteFiles.ConformationDialog = review ? 1 : 0;
  settings.DeleteFiles.Mode = dmRemove;
  settings.Language = "en";
}

HWND WindowTest::CreateProgramWindows(bool autorun) {
  main_ = CreateWindows(*config_, autorun, "Sweepline");
  main_->Show(SW_SHOWNORMAL);
  // Lets the newly shown window handle its first messages before the test reads or clicks it.
  Pump(50);
  return main_->Handle();
}

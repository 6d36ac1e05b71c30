// The Win32 windows driven for real under wine: each test makes the program's windows over a
// configuration that ticks only the window tests' own fixture drive F: and searches it by the
// file masks only, in a folder of its own below F:\window-tests, which it removes again.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/qk_config.h"

class TFrmMain;

// Handles the waiting messages of this thread until `done` holds, for at most `seconds`.
// Returns whether `done` held.
bool PumpUntil(const std::function<bool()>& done, int seconds = 30);
// Handles the waiting messages for about `milliseconds`.
void Pump(int milliseconds);

// The text of a window, of the status line's part `part`, of the menu item `id`.
std::wstring TextOf(HWND window);
std::wstring StatusText(HWND main, int part);
std::wstring MenuText(HWND main, int id);

// Starts the program file `program` (a file next to this test's executable) with
// `arguments`; returns its process handle, null when it can't be started.
HANDLE StartProgram(const std::string& program, const std::wstring& arguments);
// The same for the program file at `path`.
HANDLE StartProgramFile(const std::string& path, const std::wstring& arguments);
// Waits for `process` to end, handling this thread's messages meanwhile, closes its handle and
// returns its exit code, or -1 when it had to be stopped after `seconds`.
int FinishProgram(HANDLE process, int seconds = 60);
// StartProgram, then FinishProgram.
int RunProgram(const std::string& program, const std::wstring& arguments, int seconds = 60);
// The visible main window (the one with a menu) of `process`, or null.
HWND ProgramWindow(HANDLE process);
// The message box `process` shows, or null; the text of a message box.
HWND ProgramMessageBox(HANDLE process);
// The visible top-level window of `process` with the control `controlId`, or null.
HWND ProgramWindowWith(HANDLE process, int controlId);
std::wstring MessageText(HWND box);

// A file's existence; writing a small file (its folders made); copying a file.
bool Exists(const std::string& path);
void WriteFile(const std::string& path);
void CopyFileTo(const std::string& from, const std::string& to);

// Runs `steps` one after the other, each once the window it names is showing, from a timer
// of this thread (so also inside a modal dialog's message loop); a step may open a nested
// modal box, in which the next step runs. Done once every step has run.
class Script {
 public:
  using Step = std::pair<std::function<HWND()>, std::function<void()>>;

  explicit Script(std::vector<Step> steps);
  ~Script();
  bool Done() const { return next_ == steps_.size(); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

  static Script* current_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  UINT_PTR timer_ = 0;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The configuration of a test (at C:\window-tests\system.dat): only F: ticked, only the
  // file-mask sweep, the review as `review` says, English.
  static void PrepareConfig(TQKConfig& config, bool review);
  // Makes the windows over config_ (the main window shown) and returns the main window.
  HWND CreateProgramWindows(bool autorun = false);

  // The test's own folder on the fixture drive: F:\window-tests\<test name>.
  std::string folder_;
  std::unique_ptr<TQKConfig> config_;
  TFrmMain* main_ = nullptr;
};

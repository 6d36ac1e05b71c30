// The start-up both window programs run before they make their windows: the usage, the
// single-instance guard, the program's title from the branding file, its icon, the helper
// services, the command line, the configuration and the language, in that order. The
// toolkit's part of each step is the host's. Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/qk_config.h"

// What a window program does itself at start-up, with its own toolkit.
class TQKStartupHost {
 public:
  virtual ~TQKStartupHost() = default;

  // Shows the usage `text` (asked for with "--help"); start-up ends then.
  virtual void ShowUsage(const std::string& text) = 0;
  // Whether this is the first instance of the program. When not, it has asked the running one
  // to show itself, and start-up ends.
  virtual bool BecomeFirstInstance() = 0;
  // Readies the toolkit before anything is read: the translation layer's problems reach the
  // user from now on, and the windows find the system services they need.
  virtual void Prepare() = 0;
  // Takes `title` (the branding's "Name") as the program's title.
  virtual void UseTitle(const std::string& title) = 0;
  // Takes the icon in the file `path` as the program's icon; false when it can't be read.
  virtual bool UseIcon(const std::string& path) = 0;
  // Makes `code` the language of the program's texts and of the toolkit's own.
  virtual void UseLanguage(const std::string& code) = 0;
  // Tells the user why start-up can't go on.
  virtual void ReportStartupError(const std::string& text) = 0;
};

// What start-up has made for the windows: the configuration, loaded, with its language in
// force, and the helper services (Helper), their texts in that language. Freeing it frees the
// configuration, then the helper services; the windows must be gone by then.
struct TQKStartedProgram {
  TQKStartedProgram() = default;
  ~TQKStartedProgram();
  TQKStartedProgram(const TQKStartedProgram&) = delete;
  TQKStartedProgram& operator=(const TQKStartedProgram&) = delete;

  std::unique_ptr<TQKConfig> Config;
  bool Autorun = false;  // "/autorun": one unattended run
};

// Runs start-up with `arguments` (the command line without the program's path). Returns the
// exit code when the program ends here: 0 after the usage or after handing over to the
// running instance, 1 when the branding file or the icon can't be read (the error names the
// file), 2 for an argument the program does not accept (ECommandLineError::kExitCode).
// Returns nothing when `started` is ready for the windows.
std::optional<int> StartProgram(const std::vector<std::string>& arguments, TQKStartupHost& host,
                                TQKStartedProgram& started);

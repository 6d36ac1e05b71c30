/*
 * Runs the start-up steps in a fixed order and stops at the first one that ends the program,
 * returning its exit code. The host does each step's toolkit work. LoadSettings comes last, once
 * the host is prepared and the title and icon are set. It fills `started` and the global Helper,
 * which ~TQKStartedProgram frees after the configuration.
 */
#include "front/startup_sequence.h"

#include "front/qk_helper.h"
#include "front/usage_text.h"
#include "platform/resources.h"
#include "system/UtilFuncs.h"

namespace {

constexpr int kMissingFile = 1;

// The helper services, the command line, the configuration and the language.
std::optional<int> LoadSettings(const std::vector<std::string>& arguments, TQKStartupHost& host,
                                TQKStartedProgram& started) {
  // The helper services must exist first, because the command line is parsed through them.
  Helper = std::make_unique<TQKHelper>();
  TQKCommandLine commandLine;
  try {
    commandLine = Helper->ParseCommandLine(arguments);
  } catch (const ECommandLineError& error) {
    host.ReportStartupError(error.what());
    return ECommandLineError::kExitCode;
  }
  started.Autorun = commandLine.Autorun;
  started.Config = std::make_unique<TQKConfig>(commandLine.ConfigPath);
  started.Config->Load();
  // The configuration's language is put in force before BuildTexts, so the helper's texts come out
  // in that language.
  host.UseLanguage(started.Config->Settings.Language);
  Helper->BuildTexts();
  return std::nullopt;
}

}  // namespace

TQKStartedProgram::~TQKStartedProgram() {
  Config.reset();
  Helper.reset();
}

std::optional<int> StartProgram(const std::vector<std::string>& arguments, TQKStartupHost& host,
                                TQKStartedProgram& started) {
  if (AsksForUsage(arguments)) {
    host.ShowUsage(UsageText());
    return 0;
  }
  // A second instance returns 0 before Prepare, so it reads no branding, icon or configuration.
  if (!host.BecomeFirstInstance()) return 0;
  host.Prepare();
  try {
    host.UseTitle(ReadBranding("Name", ""));
  } catch (const EBrandingFileError& error) {
    host.ReportStartupError(error.what());
    return kMissingFile;
  }
  const std::string icon = ResourcePath("icon.ico");
  if (!host.UseIcon(icon)) {
    host.ReportStartupError("Cannot read the program's icon \"" + icon + "\".");
    return kMissingFile;
  }
  // Success returns nullopt, and a rejected argument returns ECommandLineError::kExitCode.
  return LoadSettings(arguments, host, started);
}

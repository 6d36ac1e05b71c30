// The command-line program's shared pieces: global options, the command registry, and the
// configuration in force for one run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/qk_config.h"

// Options that stand before the command.
struct CliOptions {
  std::string configFile;          // --config FILE; empty: the default location
  std::vector<std::string> drives; // --drive ROOT...; empty: the configured ticks
  std::vector<std::string> folders;  // --folder PATH...; set: only the file masks, only there
  bool json = false;               // --json
  bool progress = false;           // --progress
  bool admin = false;              // --admin: the administrator's part too, through pkexec
};

// Exit codes.
enum : int {
  kExitOk = 0,
  kExitNoMatch = 1,
  kExitNotDeleted = 1,  // clean: a found entry stayed
  kExitUsage = 2,
  kExitInterrupted = 130
};

// Thrown by a command for bad input; main prints the text to standard error and exits 2.
struct CliUsageError {
  std::string text;
};

using CliCommandFn = int (*)(const CliOptions& options, const std::vector<std::string>& args);

struct CliCommand {
  int order;           // place in the usage text
  const char* name;    // "drives"
  const char* synopsis;// "match MASK NAME..."
  const char* summary; // one line
  CliCommandFn run;
};

// Registers a command; used through SWEEPLINE_CLI_COMMAND at namespace scope.
bool RegisterCliCommand(const CliCommand& command);

#define SWEEPLINE_CLI_COMMAND(ident, ...) \
  static const bool ident##_registered = RegisterCliCommand(CliCommand{__VA_ARGS__})

// The configuration for this run: the file of --config (or the default one) loaded over the
// factory defaults, then the ticks of --drive applied. Throws CliUsageError for a --drive that
// is not a drive of this machine.
std::unique_ptr<TQKConfig> LoadRunConfig(const CliOptions& options);

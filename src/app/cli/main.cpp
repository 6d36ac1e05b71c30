/*
 * Entry point of the command-line program. Commands are kept in a list through RegisterCliCommand;
 * main converts the arguments to UTF-8, reads the global options up to the command word, then
 * hands the remaining words to the command whose name matches. Help and version are handled here,
 * not by registered commands. A CliUsageError or any other std::exception from a command ends with
 * kExitUsage after one line on standard error.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "i18n/gnugettext.h"
#include "platform/console.h"
#include "platform/open_file_limit.h"
#include "system/UtilFuncs.h"

namespace {

std::vector<CliCommand>& Commands() {
  // A function-local static, so a registration made while other files are statically initialized
  // finds the vector already built, whatever order the files initialize in.
  static std::vector<CliCommand> commands;
  return commands;
}

void PrintUsage(FILE* to) {
  std::fputs(
      "usage: sweepline-cli [--config FILE] [--drive ROOT]... [--folder PATH]... [--json]\n"
      "                     [--progress] COMMAND\n"
      "       sweepline-cli -h | --help | --version\n"
      "  --folder PATH          search only the files below the folder PATH (a full path, no\n"
      "                         link on the way, your own) with the file masks\n"
#if SWEEPLINE_ADMIN_HELPER
      "  --admin                preview, clean: the administrator's part too (what only root\n"
      "                         may delete), by the helper that pkexec starts once allowed\n"
#endif
      ,
      to);
  // A copy: sorting it by `order` for the help text leaves the registration order that main
  // searches untouched.
  auto commands = Commands();
  std::sort(commands.begin(), commands.end(),
            [](const CliCommand& a, const CliCommand& b) { return a.order < b.order; });
  for (const CliCommand& c : commands) std::fprintf(to, "  %-22s %s\n", c.synopsis, c.summary);
}

// "sweepline-cli <version>" from the branding file; 1 when the file cannot be read.
int PrintVersion() {
  try {
    std::printf("sweepline-cli %s\n", ReadBranding("Version", "").c_str());
    return kExitOk;
  } catch (const EBrandingFileError& e) {
    std::fprintf(stderr, "sweepline-cli: %s\n", e.what());
    return 1;
  }
}

int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "sweepline-cli: %s\n", problem.c_str());
  PrintUsage(stderr);
  return kExitUsage;
}

// Reads the global options; returns the index of the command word, or -1 after an error.
// --help (and -h, which ends the options as any word without "--" does) and --version stand
// for the commands "help" and "version".
int ParseOptions(int argc, char** argv, CliOptions& options, std::string& problem) {
  int i = 1;
  // Only words starting with "--" are options; the first other word, "-h" among them, ends the
  // loop and is taken as the command.
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "--version") {
      return i;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--progress") {
      options.progress = true;
#if SWEEPLINE_ADMIN_HELPER
    } else if (arg == "--admin") {
      options.admin = true;
#endif
    } else if ((arg == "--config" || arg == "--drive" || arg == "--folder") && i + 1 < argc) {
      if (arg == "--config")
        options.configFile = argv[++i];
      else
        (arg == "--drive" ? options.drives : options.folders).emplace_back(argv[++i]);
    } else {
      problem = (arg == "--config" || arg == "--drive" || arg == "--folder")
                    ? arg + " needs a value"
                    : "unknown option " + arg;
      return -1;
    }
  }
  return i;
}

}  // namespace

bool RegisterCliCommand(const CliCommand& command) {
  Commands().push_back(command);
  return true;
}

int main(int argc, char** argv) {
  RaiseOpenFileLimit();
  PrepareConsoleText();
  // The arguments as UTF-8, whatever the system passes them as.
  std::vector<std::string> words = CommandLineArguments(argc, argv);
  // A program name is put in front because the option loop and the command's argument slice both
  // start after argv[0].
  words.insert(words.begin(), "sweepline-cli");
  std::vector<char*> wordPointers;
  // The pointers point into `words`, which is not resized after this and lives until main returns.
  for (std::string& word : words) wordPointers.push_back(word.data());
  argc = static_cast<int>(wordPointers.size());
  argv = wordPointers.data();
  DefaultInstance();  // the main thread becomes the translator's thread
  CliOptions options;
  std::string problem;
  const int at = ParseOptions(argc, argv, options, problem);
  if (at < 0) return Usage(problem);
  // The options used up every word and no command followed: usage without a problem line.
  if (at >= argc) return Usage("");
  const std::string name = argv[at];
  // --help reaches this check because ParseOptions returns its index as the command word.
  if (name == "help" || name == "--help" || name == "-h") {
    PrintUsage(stdout);
    return kExitOk;
  }
  if (name == "--version") return PrintVersion();
  for (const CliCommand& command : Commands()) {
    if (name != command.name) continue;
    try {
      // The words after the command are its arguments; `--json preview x` gives preview the one
      // argument "x", which it rejects.
      return command.run(options, std::vector<std::string>(argv + at + 1, argv + argc));
    } catch (const CliUsageError& e) {
      std::fprintf(stderr, "sweepline-cli: %s\n", e.text.c_str());
      return kExitUsage;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "sweepline-cli: %s\n", e.what());
      return kExitUsage;
    }
  }
  return Usage("unknown command " + name);
}

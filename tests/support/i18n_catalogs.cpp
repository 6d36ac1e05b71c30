/*
 * Builds gettext catalogs for tests: PO text is assembled with quoting, written next to the
 * catalog path and compiled by running msgfmt as a child process.
 */
#include "support/i18n_catalogs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/sandbox.h"

namespace sweepline::test {
namespace {

std::string PoQuoted(const std::string& text) {
  // Escapes quotes, backslashes and newlines in PO string syntax, so a"b becomes "a\"b".
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\n') {
      quoted += "\\n";
    } else if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    execvp(args[0], args.data());
    // Reached only when exec fails; 127 then comes back as a normal exit status, not as -1.
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string PoText(const PoEntries& entries, const std::string& contentType) {
  // The msgstr of the empty msgid is the catalog header; the Content-Type line continues that same
  // string.
  std::string text = "msgid \"\"\nmsgstr \"Project-Id-Version: test\\n\"\n";
  if (!contentType.empty()) text += "\"Content-Type: " + contentType + "\\n\"\n";
  for (const auto& [english, translation] : entries)
    text += "\nmsgid " + PoQuoted(english) + "\nmsgstr " + PoQuoted(translation) + "\n";
  return text;
}

std::string CompileCatalog(const std::string& folder, const std::string& code,
                           const std::string& poText, const std::vector<std::string>& options) {
  const std::string po = folder + "/" + code + ".po";
  const std::string mo = folder + "/" + code + "/LC_MESSAGES/default.mo";
  WriteFile(po, poText);
  WriteFile(mo, "");
  // Extra options sit between the output path and the PO file, which msgfmt takes last.
  std::vector<std::string> argv = {"msgfmt", "-o", mo};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(po);
  EXPECT_EQ(0, RunProgram(argv)) << "msgfmt failed on " << po;
  return mo;
}

}  // namespace sweepline::test

// `match MASK NAME...`: tries a wildcard mask on names before it goes into the settings.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "engine/Masks.h"

namespace {

// Prints each NAME that MASK matches, one per line. Exit 0 when one matched, 1 when none
// did, 2 with the mask's error text on standard error when MASK is not a valid mask.
int RunMatch(const CliOptions& /*options*/, const std::vector<std::string>& args) {
  if (args.size() < 2)
    throw CliUsageError{"match needs a MASK and at least one NAME (match MASK NAME...)"};
  std::unique_ptr<TMask> mask;
  try {
    mask = std::make_unique<TMask>(args[0]);
  } catch (const EMaskException& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return kExitUsage;
  }
  bool matched = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (!mask->IsMatch(args[i])) continue;
    std::printf("%s\n", args[i].c_str());
    matched = true;
  }
  return matched ? kExitOk : kExitNoMatch;
}

}  // namespace

SWEEPLINE_CLI_COMMAND(match, 30, "match", "match MASK NAME...",
                      "print each NAME (a bare file name) that the wildcard MASK matches",
                      RunMatch);

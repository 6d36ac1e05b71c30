// Running the cleaning engine from the command line: the configuration of an unattended run
// and the search. Shared by `preview` and `clean`.
#pragma once

#include <memory>

#include "app/cli/cli.h"
#include "app/cli/cli_owner.h"
#include "engine/qk_files.h"

// LoadRunConfig with the review of found files off for this run (nothing is saved), so
// every record is ticked.
std::unique_ptr<TQKConfig> LoadUnattendedConfig(const CliOptions& options);

// Fills `list` with what a search with `config` finds, handling the search thread's messages
// through `owner`. Throws EMaskException for an invalid search mask or directory exception
// before searching. Returns false when Ctrl-C cut the search short.
bool SearchInto(const TQKConfig& config, TQKFileList& list, CliOwner& owner);

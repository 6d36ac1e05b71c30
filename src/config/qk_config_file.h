// The configuration file: the document that TQKConfig::Save writes and TQKConfig::Load
// reads, also usable on a settings record of its own.
#pragma once

#include <string>

#include "config/qk_config.h"

// The document for `settings`, as UTF-8 bytes declared encoding="UTF-8": the root ORX with
// "Version" and "Language", then the sections FileSearchMasks, Exceptions, DeleteFiles,
// Browsers (with Options), AdditionalOptions and Drives (the roots of the ticked drives).
// Throws only when memory runs out.
std::string ConfigDocumentText(const TQKRecordConfig& settings);

// Writes the document for `settings` to `fileName`, replacing the file at once (a failed or
// interrupted save leaves the old file as it was). A link on the way that belongs to another
// user, or a folder of another user, refuses the save. False when it could not be written,
// with `problem` (when given) saying why. Never throws.
bool SaveConfigFile(const TQKRecordConfig& settings, const std::string& fileName,
                    std::string* problem = nullptr);

// Reads the file `fileName` over `settings`. A missing or unreadable file changes nothing;
// the first element or attribute out of place ends the reading, and what was applied before
// it stays. Never throws.
void LoadConfigFile(const std::string& fileName, TQKRecordConfig& settings);

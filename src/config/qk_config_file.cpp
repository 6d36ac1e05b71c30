/*
 * Connects TQKConfig to the file functions by passing its FileName and Settings.
 */
#include "config/qk_config_file.h"

#include "platform/document_file.h"

bool SaveConfigFile(const TQKRecordConfig& settings, const std::string& fileName,
                    std::string* problem) {
  // Any exception, including one from building the text, becomes false.
  try {
    return ReplaceDocumentFile(fileName, ConfigDocumentText(settings), problem);
  } catch (...) {
    return false;
  }
}

void TQKConfig::Load() { LoadConfigFile(FileName, Settings); }

void TQKConfig::Save() const { SaveConfigFile(Settings, FileName); }

#include "config/qk_config_file.h"

#include "platform/document_file.h"

bool SaveConfigFile(const TQKRecordConfig& settings, const std::string& fileName) {
  try {
    return ReplaceDocumentFile(fileName, ConfigDocumentText(settings));
  } catch (...) {
    return false;
  }
}

void TQKConfig::Load() { LoadConfigFile(FileName, Settings); }

void TQKConfig::Save() const { SaveConfigFile(Settings, FileName); }

#include "config/qk_config.h"

#include <cstdlib>

TQKConfig::TQKConfig(std::string fileName) : FileName(std::move(fileName)) { ResetToDefaults(); }

void TQKConfig::ResetToDefaults() {
  GetDefaults(Defaults);
  GetDefaults(Settings);
}

void TQKConfig::GetDefaults(TQKRecordConfig& record) const { record = TQKRecordConfig(); }

std::string DefaultConfigFileName() {
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config/sweepline/system.dat";
}

// Writing the configuration document.
#include <string>
#include <utility>
#include <vector>

#include "config/flag_settings.h"
#include "config/qk_config_file.h"
#include "config/xml_writer.h"

namespace {

// Passed to every TXMLWriter built by ConfigDocumentText.
constexpr int32_t kWriterCapacity = 4096;

using NamedList = std::pair<const char*, const TStringList*>;

// A section holding one element per entry of each list, the lists one after the other.
void WriteLists(TXMLWriter& writer, const char* section, const std::vector<NamedList>& lists) {
  // An empty list still writes its section; the reader then clears the list and adds nothing.
  writer.StartTag(section);
  for (const auto& [item, entries] : lists) {
    for (const std::string& entry : *entries) {
      writer.StartTag(item);
      writer.WriteText(entry);
      writer.EndTag();
    }
  }
  writer.EndTag();
}

// The flags of `section` as attributes, in the order of the table.
void AddFlags(TXMLWriter& writer, const TQKRecordConfig& settings, TQKFlagSection section) {
  // Each flag's value is written as a decimal number under its table name, which is the name
  // ApplyFlags looks up when reading.
  for (const TQKFlagSetting& setting : FlagSettings())
    if (setting.section == section)
      writer.AddAttribute(setting.name, std::to_string(setting.flagOf(settings)));
}

void WriteDeleteFiles(TXMLWriter& writer, const TQKRecordConfig& settings) {
  writer.StartTag("DeleteFiles");
  // The mode attributes appear only for the mode in force; without either one the reader leaves
  // the mode as it finds it.
  if (settings.DeleteFiles.Mode == dmMoveToRecycleBin) writer.AddAttribute("MoveToRecycleBin", "1");
  if (settings.DeleteFiles.Mode == dmShred) writer.AddAttribute("Shred", "1");
  AddFlags(writer, settings, TQKFlagSection::DeleteFiles);
  writer.EndTag();
}

void WriteBrowsers(TXMLWriter& writer, const TQKRecordConfig& settings) {
  writer.StartTag("Browsers");
  AddFlags(writer, settings, TQKFlagSection::Browsers);
  writer.StartTag("Options");
  AddFlags(writer, settings, TQKFlagSection::BrowserOptions);
  writer.EndTag();
  writer.EndTag();
}

void WriteAdditionalOptions(TXMLWriter& writer, const TQKRecordConfig& settings) {
  writer.StartTag("AdditionalOptions");
  AddFlags(writer, settings, TQKFlagSection::AdditionalOptions);
  // Written after the table flags; the reader takes it through ApplyAdditionalValue and accepts
  // only numbers from 0 up.
  writer.AddAttribute("TemporaryMinimumAge",
                      std::to_string(settings.AdditionalOptions.TemporaryMinimumAge));
  writer.EndTag();
}

void WriteDrives(TXMLWriter& writer, const TQKRecordDrives& drives) {
  TStringList ticked;
  // Only ticked drives are written; the reader clears every tick, then ticks the entries whose
  // letter matches a written root.
  for (const TQKDriveEntry& entry : drives.Entries)
    if (entry.Ticked) ticked.push_back(entry.Letter);
  WriteLists(writer, "Drives", {{"Drive", &ticked}});
}

}  // namespace

std::string ConfigDocumentText(const TQKRecordConfig& settings) {
  // The sections follow in a fixed order, but the reader dispatches by element name and accepts
  // them in any order.
  TXMLWriter writer(kWriterCapacity, xeUTF8);
  writer.StartTag("ORX");
  // The reader accepts only Version and Language on the root and applies only a non-empty
  // Language.
  writer.AddAttribute("Version", "1.0.0");
  writer.AddAttribute("Language", settings.Language);
  WriteLists(writer, "FileSearchMasks", {{"FileMask", &settings.FileSearchMasks}});
  WriteLists(writer, "Exceptions", {{"FileMask", &settings.Exceptions.FileMasks},
                                    {"DirectoryMask", &settings.Exceptions.DirectoryMasks}});
  WriteDeleteFiles(writer, settings);
  WriteBrowsers(writer, settings);
  WriteAdditionalOptions(writer, settings);
  WriteDrives(writer, settings.Drives);
  WriteLists(writer, "KeptApplicationCaches",
             {{"CacheMask", &settings.AdditionalOptions.ApplicationCacheKeepList}});
  writer.EndTag();
  return writer.GetAnsiText();
}

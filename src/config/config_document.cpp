// Writing the configuration document.
#include <string>
#include <utility>
#include <vector>

#include "config/qk_config_file.h"
#include "config/xml_writer.h"

namespace {

constexpr int32_t kWriterCapacity = 4096;

using NamedList = std::pair<const char*, const TStringList*>;
using NamedFlag = std::pair<const char*, TQKFlag>;

// A section holding one element per entry of each list, the lists one after the other.
void WriteLists(TXMLWriter& writer, const char* section, const std::vector<NamedList>& lists) {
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

void AddFlags(TXMLWriter& writer, const std::vector<NamedFlag>& flags) {
  for (const auto& [name, flag] : flags) writer.AddAttribute(name, std::to_string(flag));
}

void WriteDeleteFiles(TXMLWriter& writer, const TQKDeleteFiles& deleteFiles) {
  writer.StartTag("DeleteFiles");
  if (deleteFiles.Mode == dmMoveToRecycleBin) writer.AddAttribute("MoveToRecycleBin", "1");
  if (deleteFiles.Mode == dmShred) writer.AddAttribute("Shred", "1");
  AddFlags(writer, {{"ConformationDialog", deleteFiles.ConformationDialog}});
  writer.EndTag();
}

void WriteBrowsers(TXMLWriter& writer, const TQKBrowserFlags& browsers) {
  writer.StartTag("Browsers");
  AddFlags(writer, {{"InternetExplorer", browsers.InternetExplorer},
                    {"Firefox", browsers.Firefox},
                    {"Opera", browsers.Opera},
                    {"Safari", browsers.Safari},
                    {"Chrome", browsers.Chrome}});
  writer.StartTag("Options");
  AddFlags(writer, {{"Cookies", browsers.Options.Cookies},
                    {"Cache", browsers.Options.Cache},
                    {"History", browsers.Options.History}});
  writer.EndTag();
  writer.EndTag();
}

void WriteAdditionalOptions(TXMLWriter& writer, const TQKAdditionalOptions& options) {
  writer.StartTag("AdditionalOptions");
  AddFlags(writer, {{"FileSearchMasks", options.FileSearchMasks},
                    {"TemporaryDirectory", options.TemporaryDirectory},
                    {"RecentDocuments", options.RecentDocuments},
                    {"RecycleBin", options.RecycleBin},
                    {"OldUpdateFiles", options.OldUpdateFiles},
                    {"SystemLog", options.SystemLog}});
  writer.AddAttribute("TemporaryMinimumAge", std::to_string(options.TemporaryMinimumAge));
  writer.EndTag();
}

void WriteDrives(TXMLWriter& writer, const TQKRecordDrives& drives) {
  TStringList ticked;
  for (const TQKDriveEntry& entry : drives.Entries)
    if (entry.Ticked) ticked.push_back(entry.Letter);
  WriteLists(writer, "Drives", {{"Drive", &ticked}});
}

}  // namespace

std::string ConfigDocumentText(const TQKRecordConfig& settings) {
  TXMLWriter writer(kWriterCapacity, xeUTF8);
  writer.StartTag("ORX");
  writer.AddAttribute("Version", "1.0.0");
  writer.AddAttribute("Language", settings.Language);
  WriteLists(writer, "FileSearchMasks", {{"FileMask", &settings.FileSearchMasks}});
  WriteLists(writer, "Exceptions", {{"FileMask", &settings.Exceptions.FileMasks},
                                    {"DirectoryMask", &settings.Exceptions.DirectoryMasks}});
  WriteDeleteFiles(writer, settings.DeleteFiles);
  WriteBrowsers(writer, settings.Browsers);
  WriteAdditionalOptions(writer, settings.AdditionalOptions);
  WriteDrives(writer, settings.Drives);
  writer.EndTag();
  return writer.GetAnsiText();
}

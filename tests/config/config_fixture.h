// Settings records and documents for the configuration file tests.
#pragma once

#include <string>
#include <vector>

#include "config/qk_config.h"

namespace sweepline::test {

inline const TStringList& FactorySearchMasks() {
  static const TStringList masks = {
      "*.---", "*.$$$", "*.??~", "*.?~?", "*._mp", "*.~*", "*.001", "*.002", "*.alt", "*.bak",
      "*.cb", "*.cln", "*.cor", "*.cpy", "*.dmp", "*.err", "*.fix", "*.fts", "*.gid", "*.nav",
      "*.old", "*.prv", "*.qdk", "*.sc0", "*.sik", "*.syd", "*.tmp", "*.ubk", "*.umb", "*.ump",
      "*~.*", "~*.*", "0???????.nch", "bootlog.txt", "chkdsk.chk", "Deleted Items.dbx",
      "drwtsn32.log", "file*.chk", "modem.log", "mscreate.dir", "scandisk.log", "swapfile.*",
      "Thumbs.db"};
  return masks;
}

inline const TStringList& FactoryFileExceptions() {
  static const TStringList masks = {
      "AUTOEXEC.BAT", "boot.ini", "CONFIG.SYS", "DATA.BAK", "Data.sav", "EDB.chk", "INFO2",
      "INSTAL.log", "INSTALL.log", "IO.SYS", "MSDOS.SYS", "MSFORMS.exd", "NTGRDT.log",
      "OPA??.bak", "REFEDIT.EXD", "Script.bak", "SETUP LOG File.log", "System.bak",
      "System.old", "UNINSTAL.log", "UNINSTALL.log", "UNPATCH.bak", "User.old", "WBEMESS.log",
      "Win.bak", "Win.old", "WNCCDCTL.log"};
  return masks;
}

// The factory settings of a machine with Internet Explorer and Chrome, the interface in
// English and the drives "/" (ticked) and "/home".
inline TQKRecordConfig ExampleSettings() {
  TQKRecordConfig settings;
  settings.Language = "en";
  settings.FileSearchMasks = FactorySearchMasks();
  settings.Exceptions.FileMasks = FactoryFileExceptions();
  settings.Exceptions.DirectoryMasks = {"$hf_mig$", "winsxs"};
  settings.DeleteFiles = TQKDeleteFiles{dmRemove, 1};
  settings.Browsers = TQKBrowserFlags{1, 0, 0, 0, 1, TQKBrowserOptions{1, 1, 1}};
  settings.AdditionalOptions = TQKAdditionalOptions{1, 1, 1, 1, 1, 1};
  settings.Drives.Entries = {TQKDriveEntry{1, "/"}, TQKDriveEntry{0, "/home"}};
  return settings;
}

// The document that ExampleSettings gives.
inline std::string ExampleDocument() {
  std::vector<std::string> lines = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                    "<ORX Version=\"1.0.0\" Language=\"en\">",
                                    "  <FileSearchMasks>"};
  for (const std::string& mask : FactorySearchMasks())
    lines.push_back("    <FileMask>" + mask + "</FileMask>");
  lines.push_back("  </FileSearchMasks>");
  lines.push_back("  <Exceptions>");
  for (const std::string& mask : FactoryFileExceptions())
    lines.push_back("    <FileMask>" + mask + "</FileMask>");
  for (const char* line :
       {"    <DirectoryMask>$hf_mig$</DirectoryMask>", "    <DirectoryMask>winsxs</DirectoryMask>",
        "  </Exceptions>", "  <DeleteFiles ConformationDialog=\"1\"/>",
        "  <Browsers InternetExplorer=\"1\" Firefox=\"0\" Opera=\"0\" Safari=\"0\" Chrome=\"1\">",
        "    <Options Cookies=\"1\" Cache=\"1\" History=\"1\"/>", "  </Browsers>",
        "  <AdditionalOptions FileSearchMasks=\"1\" TemporaryDirectory=\"1\" "
        "RecentDocuments=\"1\" RecycleBin=\"1\" OldUpdateFiles=\"1\" SystemLog=\"1\"/>",
        "  <Drives>", "    <Drive>/</Drive>", "  </Drives>", "</ORX>"})
    lines.push_back(line);
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Every field of `settings`, one per line, for comparing whole records with readable
// failure messages.
inline std::string Describe(const TQKRecordConfig& settings) {
  std::string out = "Language=" + settings.Language + "\n";
  auto list = [&out](const char* name, const TStringList& entries) {
    for (const std::string& entry : entries) out += std::string(name) + "=[" + entry + "]\n";
  };
  list("FileSearchMasks", settings.FileSearchMasks);
  list("Exceptions.FileMasks", settings.Exceptions.FileMasks);
  list("Exceptions.DirectoryMasks", settings.Exceptions.DirectoryMasks);
  const auto& b = settings.Browsers;
  const auto& a = settings.AdditionalOptions;
  const std::pair<const char*, int> flags[] = {
      {"Mode", settings.DeleteFiles.Mode}, {"ConformationDialog", settings.DeleteFiles.ConformationDialog},
      {"InternetExplorer", b.InternetExplorer}, {"Firefox", b.Firefox}, {"Opera", b.Opera},
      {"Safari", b.Safari}, {"Chrome", b.Chrome}, {"Cookies", b.Options.Cookies},
      {"Cache", b.Options.Cache}, {"History", b.Options.History},
      {"FileSearchMasks", a.FileSearchMasks}, {"TemporaryDirectory", a.TemporaryDirectory},
      {"RecentDocuments", a.RecentDocuments}, {"RecycleBin", a.RecycleBin},
      {"OldUpdateFiles", a.OldUpdateFiles}, {"SystemLog", a.SystemLog}};
  for (const auto& [name, value] : flags) out += std::string(name) + "=" + std::to_string(value) + "\n";
  for (const auto& drive : settings.Drives.Entries)
    out += "Drive " + drive.Letter + "=" + std::to_string(drive.Ticked) + "\n";
  return out;
}

}  // namespace sweepline::test
